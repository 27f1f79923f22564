# Style codes seen through: a rule before a style code sees the style's codes.
name "style test"
class letter 'a'-'z'
class any 0x20-0xff
state incode
'x' before 0x1c 'b' 0x1f => "X!"
'q' before 0x1c 'b' 0x1f => "Q" consume 4
'r' before 0x1c 'b' => "R" consume 2
0x1c 'b' 0x1f => "<B>"
0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0 prio 100
letter => @copy consume 0
# Injection: the collected name's style codes are read next, written or not.
0x1c "sty~" => @designator @style-start @inject-on
0x1c "styoff~" => @designator @style-end
