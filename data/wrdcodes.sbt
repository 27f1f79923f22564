| wrdcodes.sbt: run when the Word setting "AllowZORCodes" is on: a code
| typed into a Word document between double brackets ("[[es~h1]]") becomes
| that code. State 2 is inside such a code.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
[[~|028~1~2~~
]]~|031~2~1~~
