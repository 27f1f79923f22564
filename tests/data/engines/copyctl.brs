# A rule that copies any byte of a code without consuming it: the engine must
# still move on (a copy takes its character) and never loop.
name "copy inside codes"
state incode
class any 0x01-0xff
0x1c => 0x1c set incode
0x1f => 0x1f clear incode
any if incode => @copy consume 0
