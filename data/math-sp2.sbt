| math-sp2.sbt: run for documents with the style "math-nle": spaces after a
| displayed equation go, since the text after it starts a new line.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<?zormathparaend?> ~<?zormathparaend?>~~~~
