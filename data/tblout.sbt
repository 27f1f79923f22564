| tblout.sbt: the table scrub, run over documents that were imported without a recipe
| (text with codes and user-defined converters). It has no rules: tables in
| such documents are kept as they are written, and the pass ends in state 1.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. Written for zindle.
