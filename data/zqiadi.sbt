| zqiadi.sbt: the second pass of the SGML and HTML exports: the paragraphs
| that two codes in a row leave empty go, and the blank placeholder (30) and
| the assisted hyphen (29) are written as what they show.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. State 1 is the text, state -2 the inside of a code, whose bytes
| the engine drops. Written for zindle.
<p></p>|010~~~~~
<p>|010</p>|010~~~~~
|030~ ~~~~
|029~-~~~~
