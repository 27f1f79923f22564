| brfeof.sbt: the end mark of braille-ready files (the byte 26) is no
| braille: it goes before the pages are read.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
|026~~~~~
