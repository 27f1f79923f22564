| amspcob.sbt: run for braille documents when the import option
| "AddSpaces" is on: a braille full stop (the ASCII braille "4") directly
| followed by a capital sign (",") gets the space between the sentences.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
4,~4 ,~~~~
