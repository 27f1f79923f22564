
#include "base/zorres_ids.h"
// User-defined importers: the file "zor.uit" routes file extensions to a
// built-in import method or to an import method of its own, a named command
// line that converts a file into text. Read once at start-up, freed at
// shutdown; main thread only.
#pragma once

#include <cstddef>
#include <string>

struct FILE_SPEC;
struct zqios__s_stream;
struct zorImportSpec;

// String numbers of the messages shown here.
using zorres::ERRSTR_READ_CONVERTER_COMMAND;
using zorres::ERRSTR_UDI_DUPLICATE;
using zorres::ERRSTR_UDI_MEMORY;
using zorres::ERRSTR_UDI_NO_FILE;
using zorres::ERRSTR_UDI_SYNTAX;
using zorres::ERRSTR_UDI_UNDEF;

// The open method of a file routed to a user-declared method.
enum { ZOR_UDI_METHOD = 21 };
// Longest display name of an extension, in characters.
enum { ZOR_UDI_DISPLAY_NAME = 150 };

// Reads "zor.uit" from the table search path into the lists, emptied
// first. A missing file, a syntax error, a duplicate or an undefined method
// is shown with its message and the program goes on; entries read before a
// syntax error or a duplicate are resolved as at the end of the file.
void zorUDImportInitialize();
// Results of zorUDImportRead.
enum {
  ZOR_UDI_READ_OK = 0,
  ZOR_UDI_READ_SYNTAX = 1,     // *line: where
  ZOR_UDI_READ_DUPLICATE = 2,  // *text: the extension or method given twice
  ZOR_UDI_READ_UNDEFINED = 3,  // *text: the last identifier neither built in nor declared
};
// The reading of zorUDImportInitialize over an open stream, without its
// messages: the lists are emptied, filled and resolved.
int zorUDImportRead(zqios__s_stream *stream, int *line, std::string *text);
// Empties both lists.
void zorUDImportFinish();
// 1 when extension (without the dot, compared without case) is listed: the
// choice gets the entry's open method and, for a declared method, its 0-based
// position as the method detail. 0, choice untouched, otherwise.
int zorUDImportMapFileType(const char *extension, zorImportSpec *choice);
// The display name of a listed extension into buffer[size] characters, cut
// and terminated; 1, or 0 when it is not listed.
int zorUDImportDisplayName(const char *extension, wchar_t *buffer, size_t size);
int zorUDImportCount();
// The name of the method at position n, widened into a buffer of
// bufferBytes bytes; 1, or 0 when there is no such method.
int zorUDImportName(int n, wchar_t *buffer, int bufferBytes);
// Its command line into buffer[size], cut and terminated; 1, or 0.
int zorUDImportCommandLine(int n, char *buffer, size_t size);
// Runs the converter of method methodIndex into the temporary file of
// tempNumber. No converter can be run on this platform: the message says
// so and the result is -1; ERRSTR_READ_CONVERTER_COMMAND for a method that
// is not declared.
int zorRunExternalImporter(int tempNumber, const FILE_SPEC *target, int methodIndex);
