# Uncontracted English braille (UEB grade 1), braille to print: the test
# table of the translator. Input is North American ASCII braille folded to
# lower case by eg1b.sct; output is print with capitals.
name "UEB grade 1 braille to print (test)"
output print
linemode 1

class letter 'a'-'z'
class aj 'a'-'j'
class opener 'a'-'z' ',' '#'
class any 0x20-0xff
state number capword passage incode

0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0 prio 100

# Capitals: letter, word, passage, terminator.
",,," => @capall set capword passage
",," => @capall set capword
",'" => @capoff clear capword passage
',' before letter => @capnext

# Numbers.
'#' before aj => nothing set number
'a' if number => '1'
'b' if number => '2'
'c' if number => '3'
'd' if number => '4'
'e' if number => '5'
'f' if number => '6'
'g' if number => '7'
'h' if number => '8'
'i' if number => '9'
'j' if number => '0'
'4' before aj if number => '.'
'1' before aj if number => ','
';' before aj if number => nothing clear number

letter => @copy consume 0 clear number

# Punctuation.
'1' => ',' clear number
'2' => ';' clear number
'3' => ':' clear number
'4' => '.' clear number
'6' => '!' clear number
'8' before opener => '"' clear number
'8' => '?' clear number
'0' => '"' clear number
'\'' => '\'' clear number
'-' => '-' clear number
"\"<" => '(' clear number
"\">" => ')' clear number
' ' if capword !passage => @capoff ' ' clear capword number
fallback ' ' => ' ' clear number
