# Rule search and commands: priority, contexts, conditions, a rule that
# matches again under new states, bit stacks, moves in the input, holds.
name "rules and commands test"
linemode 1
class letter 'a'-'z'
class digit '0'-'9'
class vowel 'a' 'e' 'i' 'o' 'u'
state s1 s2

"the" => "<the>"
"th" => "<th>"
"tha" => "<THA>" prio -1
'x' if s1 => "<x1>"
'x' => "<x>" set s1
'c' before digit digit => "<c22>"
'c' before vowel+ digit => "<cv+d>"
'c' => "<c>"
'q' if !s2 => "[" set s2 consume 0
'q' if s2 => "q]" clear s2
'p' => @push s1 clear s1
'o' => @pop s1
'k' => "<k>" @swap 0
'w' => "<w>" @drop
'y' => "<y>" @eat
'z' => "<z>" @take 1
'h' => @hold "H" @endhold @release-after
'd' => "<d>" @defer 1
'f' before . 0x1c => "<f>" @found-code
'g' => "<g>" @endcode
