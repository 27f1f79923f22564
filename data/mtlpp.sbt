| mtlpp.sbt: the first scrub of an equation's LaTeX, as the equation editor's
| companion returns it: the text becomes one piece of inline mathematics for
| the mathematics translation, "$" before and after it, and its line ends
| become spaces, so that no blank line can end the paragraph inside it.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. Written for zindle.
|256~$~~~~
|257~$~~~~
|258~ ~~~~
