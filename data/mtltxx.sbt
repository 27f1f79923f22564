| mtltxx.sbt: the last scrub of an equation: the mathematics translation wraps
| every conversion in its span ("tcs" ... "tce") and a body paragraph; an
| equation stands inside a paragraph of its document, so those four codes go
| and the equation's own codes and characters stay as they are. ("|126" is
| the "~" inside a code name, which would end a field.)
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. Written for zindle.
|028tcs|031~~~~~
|028tce|031~~~~~
|028es|126para.|031~~~~~
|028ee|126para.|031~~~~~
