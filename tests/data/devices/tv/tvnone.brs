# A table that answers no information key: codes pass through.
name "No language test"
translation verbatim
class any 0x20-0xff
state incode
0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0 prio 100
# The input table's end markers write nothing.
0xff => nothing
0x7f => nothing
