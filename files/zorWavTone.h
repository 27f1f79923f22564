// Sine tones as complete WAV files in memory, for any player of WAV data.
#pragma once

// A block from malloc (the caller frees it): a 44-byte header and the
// samples of a tone of frequency hertz lasting milliseconds, 8-bit mono at
// 11025 samples a second. Null when memory runs out.
unsigned char *alloc_wavtone(int frequency, int milliseconds);
