#!/usr/bin/env python3
"""Writes data/wpsets.txt: the Unicode text of every code of WordPerfect's
character sets 1-12, as an independent reader of the format (wpd2text, from
libwpd-tools) reads them out of a 5.1 document holding each code as an
extended character. Run it again only to check or refresh the listing; the
build reads the listing, not this script."""
import struct
import subprocess
import sys
import tempfile

HIGHEST = [233, 27, 87, 84, 34, 234, 228, 206, 43, 101, 184, 255]


def document(text):
    # One empty prefix block at 16, then the text.
    prefix = struct.pack('<HHHI', 0xFFFB, 6, 10, 0) + b'\0' * 50
    header = b'\xffWPC' + struct.pack('<I', 16 + len(prefix)) + bytes([1, 10, 0, 1]) + struct.pack('<HH', 0, 0)
    return header + prefix + text


def main():
    out = [
        '# WordPerfect character sets 1-12: one line per code,',
        '#   <set> <code> <Unicode value>[ <Unicode value>...]',
        '# (hexadecimal values; a letter with a combining mark holds two; a code',
        '# with no value has no known character and converts as unmappable).',
        '# Made by tools/zq_wpsets_probe.py; compiled by tools/zq_mkcsm into the',
        '# line tables "wpset001.csm" .. "wpset012.csm".',
    ]
    with tempfile.NamedTemporaryFile(suffix='.wpd') as f:
        for s in range(1, 13):
            body = b''.join(b'[' + bytes([0xC0, c, s, 0xC0]) + b']\n' for c in range(HIGHEST[s - 1] + 1))
            f.seek(0)
            f.truncate()
            f.write(document(body))
            f.flush()
            text = subprocess.run(['wpd2text', f.name], capture_output=True, check=True).stdout.decode('utf-8')
            lines = text.split('\n')
            for c in range(HIGHEST[s - 1] + 1):
                line = lines[c]
                if not (line.startswith('[') and line.endswith(']')):
                    sys.exit('set %d code %d: unexpected reading %r' % (s, c, line))
                # A lone space is how the reader shows a code it has no character for.
                inner = line[1:-1]
                values = '' if inner == ' ' else ' '.join('%04X' % ord(ch) for ch in inner)
                out.append('%d %d %s' % (s, c, values) if values else '%d %d' % (s, c))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
