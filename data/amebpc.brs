# English Braille American Edition (the American code before the unified
# code), contracted, braille to print. Input table amezqb.sct. It reads as
# Unified English Braille (ueb2b.brs, whose name it carries) except where
# the codes differ: the rules both older codes share are in preueb.inc, the
# American ones below. Written for zindle.
include "ueb2b.brs"
include "preueb.inc"

# Square brackets: ",7" opens and "7'" closes; a single quotation mark
# closes with "0'".
",7" before jstart if !wd => '[' prio 47 clear wd clear nows
"7'" if wd => ']' prio 47 clear nows
"0'" if wd => '\'' prio 47 clear nows
