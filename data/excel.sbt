| excel.sbt: the row and column marks that post-processing writes between
| the cells of a worksheet become codes: each row skipped over ends a line,
| each column a tab.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<zor:&lt;>~|028<|031~~~~
<zor:&gt;>~|028>|031~~~~
