| txxtbl.sbt: the first pass of the text exports. Inside a table (from its
| start code "htbs" to its end code "htbe") the code that ends a cell
| becomes "htbc" and the code that ends a row "htbr", so that the export's
| own table can tell them from a tab and a new line outside tables.
| Everything else passes as it stands.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd; a line that
| starts with "| " is a comment. State 1 is the text, state 3 the inside of
| a table. Written for zindle.
|028htbs~|028htbs~1~3~~
|028>|031~|028htbc|031~3~~~
|028<|031~|028htbr|031~3~~~
|028htbe|031~|028htbe|031~3~1~~
