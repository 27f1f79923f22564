// Messages that opening and creating documents show: by string id, with an
// optional argument, through the document layer's hooks (the window layer's
// message calls without them).
#pragma once

class wxString;

// Shows message id with argument (UTF-8, may be null) in an error box.
void zorDocShowError(int id, const char *argument = nullptr);
void zorDocShowError(int id, const wxString &argument);

// String ids of the messages and results of opening documents.
enum {
  ERRSTR_BAD_HYPHEN_TABLE = 2149,
  ERRSTR_CANNOT_CREATE_EMB = 2179,
  ERRSTR_CANT_CREATE_EBWBUFFER = 2193,
  ERRSTR_CANT_CREATE_TMPFILE = 2197,
  ERRSTR_DLG_FAILED = 2297,
  ERRSTR_EBWINI_FAILED = 2307,
  ERRSTR_EDCOCE_FAILED = 2311,
  ERRSTR_EXCEL_97_UNSUPPORTED = 2363,
  ERRSTR_FILE_ALREADY_OPEN = 2377,
  ERRSTR_INIT_DOC = 2483,
  ERRSTR_IMPORT_NO_MEMORY = 2485,
  ERRSTR_IOS_ACTIVATE_FAILURE = 2497,
  ERRSTR_IOS_DEACTIVATE_FAILURE = 2499,
  ERRSTR_FILE_EMPTY = 2513,
  ERRSTR_LOWMEM_DOCWIN = 2527,
  ERRSTR_MEMORY_IMPORT = 2563,
  ERRSTR_READ_CONVERTER_COMMAND = 2657,
  ERRSTR_READ_STYLE_INFO = 2669,
  ERRSTR_TRANS_EMPTY_FILE = 2809,
  ERRSTR_TRANS_ERROR = 2811,
  ERRSTR_UNSUPPORTED_FILE_FORMAT = 2839,
  ERRSTR_UNSUPPORTED_RTF = 2841,
  ERRSTR_WINDOW_FAILED = 2879,
  ERRSTR_WORD_IMPORT_FAILED = 2913,
  ERRSTR_WORD_NO_FILE = 2919,
  ERRSTR_WORD_TFP_SYNTAX = 2921,
  ERRSTR_WORD_UNKNOWN_BUILTIN = 2923,
  WARNING_BRAILLE_REFORMAT = 3638,
};
