# Unified English Braille, uncontracted (grade 1), braille to print. Input
# table ueb1b.sct; the rules shared with contracted braille are in
# uebb.inc. Every letter is itself; the lower cells are punctuation.
name "UEB uncontracted, braille to print"
output print
linemode 1

include "uebb.inc"
