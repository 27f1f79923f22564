| mathstyl.sbt: run for documents with the style "math": each equation of
| an import (between the marks "<?zormath?>" and "<?zormathend?>") is put
| in that style.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<?zormath?>~|028es|126math|031~~~~
<?zormathend?>~|028ee|126math|031~~~~
