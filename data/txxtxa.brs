# txxtxa: the pre-translation of the LaTeX and MathJax exports, with the
# input table binary.sct, which hands over every byte of the coded text as
# it stands. Every byte has a group of its own whose fallback writes it, so
# codes and text pass through for the export's script table, which turns
# them into LaTeX or HTML; only the blank placeholder (30) becomes a space,
# so that the script tables see the characters a reader sees.
name "Text with codes for typesetting"
output direct
linemode 0

class any 0x01-0xff
# The lead bytes of vemsi: a two-byte character is copied whole, where a
# fallback would write its first byte alone.
class lead 0x9c 0xb0-0xf5 0xfa-0xff

0x1e => ' '
lead => @copy consume 0
