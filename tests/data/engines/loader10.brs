# The same kind of table in the oldest file version: 16-bit values, no
# patterns, short literals.
name "version ten"
version 10
class letter 'a'-'z'
state s0 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 s12 s13 s14 s15
"abc" before letter if s15 => "Q" set s0 clear s15
letter => @copy consume 0
