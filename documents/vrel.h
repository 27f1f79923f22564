// The program's side of the Velloc typewriter: one device object from
// start-up to shutdown, lent to the embosser library, whose typed chords
// arrive in the front document like keys typed on the keyboard.
#pragma once

#include <cstdint>

class zqwxFTDI;
class zqwxVelloc;

extern zqwxVelloc *velloc;

// Creates the device object with "VellocID" and "VellocLog" and registers it
// with the embosser library. access: the FTDI access to use (a test passes
// its own device); null, as the program passes, is the process's library.
void vrelStartup(zqwxFTDI *access = nullptr);
// Stops the device's reading thread, withdraws the registration and
// destroys the object.
void vrelShutdown();
bool zorIsVellocConnected();
// The chord callback, on the device's reading thread: kind 3 only.
void PostVellocChord(void *data, unsigned kind, uint8_t reserved, unsigned character, unsigned keyData,
                     const uint8_t *bytes);
