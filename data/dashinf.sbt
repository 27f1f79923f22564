| dashinf.sbt: run when the import option "RemoveDashSpaces" is on: the
| spaces around a dash go (em dash, en dash, and a double hyphen standing
| for a dash), as braille writes dashes closed up.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
 |226|128|148 ~|226|128|148~~~~
 |226|128|147 ~|226|128|147~~~~
 -- ~--~~~~
