# A small table that uses every part of the file: two state words, classes,
# patterns, conditions and changes. The loader tests damage it in many ways.
name "loader test"
words 2
unknown semicolon
linemode 5
class letter 'a'-'z'
class digit '0'-'9'
state inword number
pattern letters = letter letters | letter
"ab" before letters if !inword => "X" set inword
"ac" before digit digit => "Y" clear number
'a' before digit => "Z" toggle number
letter => @copy consume 0 set inword
fallback ' ' => ' ' clear inword
