// File specifications of the window layer: a folder, an extension and a
// file name, all wide strings in fixed-size arrays, so that callers keep
// them by value in their own records.
#pragma once

#include <cstdint>

// A folder path without a trailing separator (as the toolkit gives it), or ".".
enum { XVT_DIR_CHARS = 1025, XVT_EXT_CHARS = 6, XVT_NAME_CHARS = 1025 };

struct DIRECTORY {
  wchar_t path[XVT_DIR_CHARS];   // zero-terminated
};

struct FILE_SPEC {
  DIRECTORY dir;                 // the folder
  wchar_t ext[XVT_EXT_CHARS];    // extension without its dot, at most 5 characters
  wchar_t name[XVT_NAME_CHARS];  // file name with its extension, at most 1,024 characters
  uint64_t spare[3];             // cleared whenever the record is filled
};
