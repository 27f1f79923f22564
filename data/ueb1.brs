# Unified English Braille, uncontracted (grade 1), print to braille. Input
# table ueb1.sct; the rules shared with contracted braille are in uebp.inc.
# Letters stand for themselves, so a single letter needs no grade 1
# indicator; only a letter a..j after a digit does.
name "UEB uncontracted, print to braille"
output braille
linemode 1
unknown space-at-hex

include "uebp.inc"
include "uebm.inc"

# Addresses are uncontracted like everything else.
0x0e 'c' 0x0f => nothing set addr
