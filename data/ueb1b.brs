# Unified English Braille, uncontracted (grade 1), braille to print. Input
# table ueb1b.sct; the rules shared with contracted braille are in
# uebb.inc. Every letter is itself; the lower cells are punctuation.
name "UEB uncontracted, braille to print"
output print
linemode 1

include "uebb.inc"
include "uebmb.inc"
include "uebmb1.inc"

# Shapes, therefore and the integral sign need no grade 1 indicator here.
class notlet1 0x20-0xff except 'a'-'z'
"$#d" => 0xdf 0x51 clear nows
"$#c" => 0xdf 0x63 clear nows
"$=" => 0xdf 0x7b clear nows
",*" before notlet1 => 0xf0 0x64 clear nows
'!' => 0xf0 0x5b clear nows
