| math-nsw.sbt: run for documents without the style "math-nle": a
| displayed equation stays in the text, with one space before and after it.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<?zormathpara?>~ ~~~~
<?zormathparaend?>~ ~~~~
