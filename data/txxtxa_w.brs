# txxtxa_w: the pre-translation of the Word-package export, with the input
# table binary.sct, which hands over every byte of the coded text as it
# stands. Every byte has a group of its own whose fallback writes it, so
# codes and text pass through for the export's script table; the blank
# placeholder (30) becomes the no-break space (vemsi F5 20), so that a hard
# space of the braille stays one in the word processor, and the assisted
# hyphen (29) the hyphen it shows.
name "Text with codes for word processors"
output direct
linemode 0

class any 0x01-0xff
# The lead bytes of vemsi: a two-byte character is copied whole, where a
# fallback would write its first byte alone.
class lead 0x9c 0xb0-0xf5 0xfa-0xff

0x1e => 0xf5 0x20
0x1d => '-'
lead => @copy consume 0
