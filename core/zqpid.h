// Per-process temporary files: numbered files "<prefix><nnnnn>.<pid>" in a
// folder of this user's own, so that instances never collide.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cwchar>

// Largest number a temporary file may carry (exclusive).
enum { PID_NUMBERS = 99999 };

// Room a name needs: the folder (at most PID_FOLDER_MAX bytes) plus the
// prefix, five digits, a dot and a process id.
enum { PID_FOLDER_MAX = 200, PID_NAME_MAX = PID_FOLDER_MAX + 32 };

// A namer. One per prefix; the application keeps a single one for the whole
// process. Read-only after pidini.
struct pidh {
  char prefix[4];                // three capitals and a terminator; "" before pidini
  char folder[PID_FOLDER_MAX];   // where the files go, with a trailing '/'
};

// Codes of pidini.
enum { PID_OK = 1, PID_BADPREFIX = 4 };

// Stores a three-letter prefix (letters upper-cased) and picks the folder:
// "$TMPDIR/zindle-<uid>/", or "/tmp/zindle-<uid>/" when TMPDIR is unset,
// relative or too long. 1, or 4 for a prefix that is not three characters
// long (the namer is then unchanged).
int pidini(pidh *namer, const char *prefix);
// The file name of number into buffer[size]; buffer, or null when it does
// not fit.
char *pidgfn(const pidh *namer, char *buffer, size_t size, int number);
wchar_t *pidgfn_w(const pidh *namer, wchar_t *buffer, int number, size_t size);
// Makes the namer's folder, or accepts an existing one only when it is a
// real folder owned by this user that nobody else may enter. False otherwise;
// callers that place files of their own there check it first.
bool pidfolder(const pidh *namer);
// The first number from start on whose file does not exist; -1 when none.
int pidgnn(const pidh *namer, int start);
// Creates the lowest free-numbered file, exclusively (it cannot be a file or
// link someone else placed there), opened "w+b", and stores its number.
// Null when every number is taken, the folder is not safely ours, or the
// file cannot be created.
FILE *pidctf(const pidh *namer, int *number);
// Closes file (when not null) and deletes the file of number: 1 when it was
// deleted; 0 when the close failed (nothing deleted) or the deletion did.
int pidrtf(const pidh *namer, FILE *file, int number);
// Nothing to release; 1.
int pidfin();
