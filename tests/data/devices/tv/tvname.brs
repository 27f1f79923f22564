# Language answers: the table's own language name wins over its list.
name "Language name test"
translation verbatim
class any 0x20-0xff
state incode
0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0 prio 100
# The input table's end markers write nothing.
0xff => nothing
0x7f => nothing
0x1c "bqtbi~lnn" 0x1f => "French" prio 101
0x1c "bqtbi~lng" 0x1f => "German" prio 101
