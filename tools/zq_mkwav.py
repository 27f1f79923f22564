#!/usr/bin/env python3
# zq_mkwav.py: writes a short tone as a WAV file (16-bit PCM, mono).
#
#   zq_mkwav.py OUTPUT FREQUENCY_HZ MILLISECONDS
#
# The tone rises and falls over its first and last 5 ms, so that it starts
# and stops without a click. The editor plays it as the sound "margin".
import math
import os
import struct
import sys
import wave

RATE = 22050
FADE_MS = 5
VOLUME = 0.4   # of full scale


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: zq_mkwav.py OUTPUT FREQUENCY_HZ MILLISECONDS\n")
        return 2
    try:
        frequency = float(argv[2])
        ms = int(argv[3])
    except ValueError:
        sys.stderr.write("zq_mkwav.py: frequency and length must be numbers\n")
        return 2
    if not (20 <= frequency <= RATE / 2) or not (2 * FADE_MS <= ms <= 10000):
        sys.stderr.write("zq_mkwav.py: frequency or length out of range\n")
        return 2
    count = RATE * ms // 1000
    fade = RATE * FADE_MS // 1000
    frames = bytearray()
    for i in range(count):
        gain = min(1.0, i / fade, (count - 1 - i) / fade)
        sample = VOLUME * gain * math.sin(2 * math.pi * frequency * i / RATE)
        frames += struct.pack("<h", int(round(sample * 32767)))
    os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
    temp = argv[1] + ".tmp"
    try:
        with wave.open(temp, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(bytes(frames))
        os.replace(temp, argv[1])
    except OSError as e:
        sys.stderr.write(f"zq_mkwav.py: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
