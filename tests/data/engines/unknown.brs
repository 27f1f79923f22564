# Characters without a group are written as their codes (" ;$u+263a ").
name "unknown characters"
unknown semicolon
class letter 'a'-'z'
letter => @copy consume 0
