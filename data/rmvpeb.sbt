| rmvpeb.sbt: run when formatted braille is imported with its formatting
| kept: blank lines at the end of a page go before the page code, since the
| formatter makes its own page ends.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
|010|010|028pg|031~|010|028pg|031~~~~
|010|028pg|031~|028pg|031~~~~
|010|012~|012~~~~
