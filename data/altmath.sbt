| altmath.sbt: the mathematics scrub, run after tblout.sbt over documents imported
| without a recipe. It has no rules: mathematics is kept as it is written,
| and the pass ends in state 1.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. Written for zindle.
