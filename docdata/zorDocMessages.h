
#include "base/zorres_ids.h"
// Messages that opening and creating documents show: by string id, with an
// optional argument, through the document layer's hooks (the window layer's
// message calls without them).
#pragma once

class wxString;

// Shows message id with argument (UTF-8, may be null) in an error box.
void zorDocShowError(int id, const char *argument = nullptr);
void zorDocShowError(int id, const wxString &argument);

// String ids of the messages and results of opening documents.
using zorres::ERRSTR_IMPORT_NO_MEMORY;
using zorres::ERRSTR_FILE_EMPTY;
using zorres::ERRSTR_BAD_HYPHEN_TABLE;
using zorres::ERRSTR_CANNOT_CREATE_EMB;
using zorres::ERRSTR_CANT_CREATE_EBWBUFFER;
using zorres::ERRSTR_CANT_CREATE_TMPFILE;
using zorres::ERRSTR_DLG_FAILED;
using zorres::ERRSTR_EBWINI_FAILED;
using zorres::ERRSTR_EDCOCE_FAILED;
using zorres::ERRSTR_EXCEL_97_UNSUPPORTED;
using zorres::ERRSTR_FILE_ALREADY_OPEN;
using zorres::ERRSTR_INIT_DOC;
using zorres::ERRSTR_IOS_ACTIVATE_FAILURE;
using zorres::ERRSTR_IOS_DEACTIVATE_FAILURE;
using zorres::ERRSTR_LOWMEM_DOCWIN;
using zorres::ERRSTR_MEMORY_IMPORT;
using zorres::ERRSTR_READ_CONVERTER_COMMAND;
using zorres::ERRSTR_READ_STYLE_INFO;
using zorres::ERRSTR_TRANS_EMPTY_FILE;
using zorres::ERRSTR_TRANS_ERROR;
using zorres::ERRSTR_UNSUPPORTED_FILE_FORMAT;
using zorres::ERRSTR_UNSUPPORTED_RTF;
using zorres::ERRSTR_WINDOW_FAILED;
using zorres::ERRSTR_WORD_IMPORT_FAILED;
using zorres::ERRSTR_WORD_NO_FILE;
using zorres::ERRSTR_WORD_TFP_SYNTAX;
using zorres::ERRSTR_WORD_UNKNOWN_BUILTIN;
using zorres::WARNING_BRAILLE_REFORMAT;
