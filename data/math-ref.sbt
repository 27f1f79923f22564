| math-ref.sbt: run for documents with the style "math-nle": the number
| sign that separates a displayed equation from its reference number in an
| equation array ("#(1)") becomes a space, so that the number reads "(1)".
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
#(~ (~~~~
