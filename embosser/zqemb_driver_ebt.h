// The Velloc typewriter family: embossing on the chording braille
// typewriter, through the application's registered device connection or on
// the FTDI device opened directly, in the device's own frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "embosser/zqemb_api.h"

class zqwxVelloc;
struct Emb_Job__struct;
struct structZOR_DEVICE_THREAD_DATA;

// Cells one emboss frame carries on the direct device.
enum { EMB_TYPEWRITER_MAX_CELLS = 62 };

// Answers of the device.
enum { EMB_TYPEWRITER_ACK = 0x06, EMB_TYPEWRITER_NAK = 0x15 };

extern "C" {
// The application's connection, which it keeps alive while jobs run; null
// clears it. The library never creates or destroys it.
ZQEMB_EXPORT void Emb_SetGlobalEBTConnection(zqwxVelloc *connection);
}

// Whether the registered connection has a device of that USB description
// (any case). With a job and a yes, the connection is set up for the job:
// its status-retry mask and byte-by-byte writing follow the configuration.
bool Emb_CanUseGlobalEBTConnection(const char *description, Emb_Job__struct *job);
// The registered connection, or null.
zqwxVelloc *Emb_GlobalEBTConnection();
// Loads the FTDI library; false when it is not there.
bool Emb_Typewriter_Init();
// The USB descriptions of the attached devices of that id (vendor in the
// upper 16 bits, product in the lower), sorted; empty without the library.
std::vector<std::string> Emb_FtdiList(uint32_t id);

// The frames of the direct device: an emboss frame of at most 62 cells
// (an empty one feeds a line), a form feed, a status request.
std::string Emb_Typewriter_EmbossFrame(const char *cells, int length);
extern const char kEmbTypewriterFormFeed[3];
extern const char kEmbTypewriterStatus[3];

// At the end of a job on the registered connection: waits until the
// connection's queue has gone out, asking the job's cancel test as it
// waits. A cancel, a failed job (keep false), a device that has gone or a
// queue that takes no line for the port's stall limit clears the queue, so
// nothing more is embossed; the last two fail with their reason. 0 on
// other ports.
int Emb_Typewriter_Finish(Emb_Job__struct *job, bool keep);

extern "C" {
// For the direct device: 38400 baud, 8 data bits, one stop bit, no parity;
// -1 without the device or when a setting fails. 0 for other ports.
int Emb_Typewriter_OnJobOpened(Emb_Job__struct *job);
int Emb_Typewriter_OpenPage(Emb_Job__struct *job, int pageKind);
int Emb_Typewriter_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                            int justification);
int Emb_Typewriter_ClosePage(Emb_Job__struct *job);
// Around a write on the direct device: waits until the device reports
// ready (-1 when it refuses the status request), and for its answer to the
// write (-1 for a refusal). 0 on the registered connection.
int Emb_Typewriter_PreSend(structZOR_DEVICE_THREAD_DATA *port);
int Emb_Typewriter_PostSend(structZOR_DEVICE_THREAD_DATA *port);
}
