// The hidden task window's handler: the staged start-up behind the splash,
// the close and quit decisions, menu commands, and the staged shutdown that
// takes down exactly what start-up reached.
#pragma once

#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqbte.h"
#include "engines/zqnin.h"
#include "framework/zqwxXVT.h"

#include <cstddef>

class wxWindow;
struct doeh;

// How far start-up got: 0, 1, 2, 4, 5, 6, 8 ... 16 by init_sequence, then 17
// and 18 (running) by the create event; 3 and 7 are never set.
extern int stage;
// Set by the first destroy event; later destroy events do nothing.
extern unsigned char eDestroyReceived;

// The handler of the task window; always 0.
long task_eh(wxWindow *window, s_event *event);
// The start-up stages 0 to 16; 0 when start-up completed, non-zero when a
// fatal error ended it (the destroy event has then run).
int init_sequence(wxWindow *splash, wxWindow *taskWindow);
// The start-up splash (dialog 1000): its create event shows it, runs
// init_sequence with it and ends it.
long DLG_SPLASH_eh(wxWindow *window, s_event *event);
// Non-zero when every document was closed and the program may end.
int is_quit_OK();

// The first argument after the program asks for the command-line note:
// "?", a "/" followed by "?", or the text of string 1078 in any case.
bool zorIsCommandLineHelp(int argc, const wchar_t *const *argv);

// Today's local date as "%Y-%m-%d" into out[capacity].
void zorGetCurrentDate(wchar_t *out, unsigned long capacity);

// Ends the typewriter's and the braille display's threads; the destroy event
// and the application's exit both call it.
void zorStopDeviceThreads();

// The character tables and the hard space's display character (0 unset);
// a failure ends the process with exit code 1 after its fatal message.
int zorInitializeChi();

// The shutdown steps S1 to S13 run in order from the entry step of the
// stage reached to S13: the entry step of a stage (14 for none, past 18).
enum { ZOR_SHUTDOWN_NONE = 14 };
int zorShutdownEntry(int stage);
// The entry step of the destroy event that ran (0 before any).
extern int zorShutdownEntryRun;

// The menu command dispatcher: Exit (1113) ends the program when every
// document agrees; the other commands come with their own pieces.
void do_EDITING_MB(wxWindow *window, s_event *event);
