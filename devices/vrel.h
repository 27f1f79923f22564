// The program's side of the Velloc typewriter: one device object from
// start-up to shutdown, lent to the embosser library, whose typed chords
// arrive in the front document like keys typed on the keyboard.
#pragma once

#include <cstdint>

class zqwxFTDI;
class zqwxVelloc;

extern zqwxVelloc *velloc;

// Creates the device object with "VellocID" and "VellocLog" and registers it
// with the embosser library. access stands in for the process's FTDI
// access (tests); null: the process's.
void vrelStartup(zqwxFTDI *access = nullptr);
// Stops the device's reading thread, withdraws the registration and
// destroys the object.
void vrelShutdown();
bool zorIsVellocConnected();
// The chord callback, on the device's reading thread: kind 3 only.
void PostVellocChord(void *data, unsigned kind, uint8_t reserved, unsigned character, unsigned keyData,
                     const uint8_t *bytes);
