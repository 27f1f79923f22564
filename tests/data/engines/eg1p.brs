# Uncontracted English braille (UEB grade 1), print to braille: the test table
# of the translator. Output is North American ASCII braille.
#
# The input table eg1p.sct folds letters to lower case and marks capitals
# with 0x7F (one per capital letter, two for a capitalised word, three for a
# passage) and ends a capitalised word with 0x19.
name "UEB grade 1 print to braille (test)"
output braille
linemode 1

class letter 'a'-'z'
class aj 'a'-'j'
class digit '0'-'9'
class any 0x20-0xff
state number incode

# Codes pass through unchanged.
0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0 prio 100

# Capitals.
0x7f 0x7f 0x7f => ",,,"
0x7f 0x7f => ",,"
0x7f => ","
0x19 => ",'"

# Numbers: the numeric indicator, then the letters a..j; a decimal point or
# a comma between digits keeps the numeric mode.
'1' if !number => "#a" set number
'2' if !number => "#b" set number
'3' if !number => "#c" set number
'4' if !number => "#d" set number
'5' if !number => "#e" set number
'6' if !number => "#f" set number
'7' if !number => "#g" set number
'8' if !number => "#h" set number
'9' if !number => "#i" set number
'0' if !number => "#j" set number
'1' => 'a'
'2' => 'b'
'3' => 'c'
'4' => 'd'
'5' => 'e'
'6' => 'f'
'7' => 'g'
'8' => 'h'
'9' => 'i'
'0' => 'j'
'.' before digit if number => '4'
',' before digit if number => '1'

# A letter a..j right after a number needs the grade 1 indicator.
aj if number => ';' @copy consume 0 clear number
letter => @copy consume 0 clear number

# Punctuation.
',' => '1' clear number
';' => '2' clear number
':' => '3' clear number
'.' => '4' clear number
'!' => '6' clear number
'?' => '8' clear number
'"' before letter | digit | 0x7f => '8' clear number
'"' => '0' clear number
'\'' => '\'' clear number
'-' => '-' clear number
'(' => "\"<" clear number
')' => "\">" clear number
fallback ' ' => ' ' clear number
