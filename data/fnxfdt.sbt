| fnxfdt.sbt: the format scrub, run over every imported document after its import. A
| final state of 2 would make the document a braille document and 3 a print
| document; this table has no rules, so the text stays as it is and the pass
| ends in state 1, which leaves the kind that the import chose.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. Written for zindle.
