| math-nl1.sbt: run for documents with the style "math-nle": a displayed
| equation (between "<?zormathpara?>" and "<?zormathparaend?>") starts the
| style, which sets it on its own line.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<?zormathpara?>~|028es|126math-nle|031~~~~
