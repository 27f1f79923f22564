| math-nl2.sbt: run for documents with the style "math-nle": a displayed
| equation ends its style, and the text after it goes on in a new line.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<?zormathparaend?>~|028ee|126math-nle|031~~~~
