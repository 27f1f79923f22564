| wrdpub.sbt: run when the Word setting "PrintPages" is "Publishers": the
| publisher's hard page breaks are the print pages, so each page code of
| the import becomes a print page indicator.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
|028pg|031~|028lea;f1|031~~~~
