# Table-switch test: letters are copied; a code "bqtbi~NAME" switches to the
# table the designator NAME names, "bqtbi~" alone goes back a level.
name "switch test, inner"
output braille
linemode 1
class letter 'a'-'z'
class any 0x20-0xff
state incode
0x1c "bqtbi~" => 0x1c "bqtbi~" @designator @switch
0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0 prio 100
letter => "[" @copy "]" consume 0
