| xmlcodes.sbt: the marks that post-processing leaves in imported text
| become bytes: the start and end marks of the code texts of style maps
| ("<?$" and "`?>") become the code delimiters 0x1C and 0x1F, and the marks
| of a hyperlink ("<?zorlink?>") the link byte 0x10 that the hyperlink pass
| reads (address, text, end).
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<?$~|028~~~~
`?>~|031~~~~
<?zorlink?>~|016~~~~
