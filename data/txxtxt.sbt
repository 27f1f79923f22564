| txxtxt.sbt: the first pass of the unformatted export of a print document:
| text without codes. Line codes ("l", "<", "<-") and paragraph codes ("p")
| become line ends, a new page a blank line; every other code goes.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. State 1 is the text, state -2 the inside of a code, whose bytes
| the engine drops. Written for zindle.
|028l|031~|010~1~~~
|028<|031~|010~1~~~
|028<-|031~|010~1~~~
|028p|031~|010~1~~~
|028pg|031~|010|010~1~~~
|028~~1~-2~~
|031~~-2~1~~
