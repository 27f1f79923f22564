// The Word and WordPerfect readers as import steps use them: the reader's
// options from the settings, the WordPerfect date texts, the encryption
// check of a Word document, the style filter of the Word reader, and the
// program's messages for the readers' results.
#pragma once

#include "base/zorres_ids.h"
#include "converters/zqwpf.h"

#include <cstdint>
#include <cwchar>

struct s_zq_slistr_sl_def;
class zorWindSpecs;

// String numbers of the messages.
using zorres::ERRSTR_WORD_CANNOT_CREATE_PAGE_MAP;
using zorres::ERRSTR_WORD_CANNOT_INVOKE_PAGEBREAK_MACRO;
using zorres::ERRSTR_WORD_DOC_ENCRYPTED;
using zorres::ERRSTR_WORD_IMPORT_FAILED;
using zorres::ERRSTR_WORD_MATHTYPE_FAILURE;
using zorres::ERRSTR_WORD_MATHTYPE_NOT_FOUND;
using zorres::ERRSTR_WORD_NO_FILE;
using zorres::ERRSTR_WORD_TFP_SYNTAX;
using zorres::ERRSTR_WORD_UNKNOWN_BUILTIN;
using zorres::ERRSTR_WPBRI_DR_MEMORY;
using zorres::ERRSTR_WPBRI_DR_RDERROR;
using zorres::ERRSTR_WPBRI_FAILED;
using zorres::WPBRI_DATE_STR_RES_FIRST;

// The options the WordPerfect reader takes are its wpbri_options, and its
// date texts a wp_datestr (converters/zqwpf.h): one record each, shared with
// the reader, so that the two never disagree on a field.

// The indent option from "Indent" (hundredths of an inch, or of a
// centimetre when units is "Centimeters").
int32_t zorWPIndent(int indent, const wchar_t *units);
// Fills texts (cleared first) from the items of list in order: four texts,
// twelve month name and abbreviation pairs, seven weekday pairs. Missing
// items stay empty.
void zorFillWPDateTexts(s_zq_slistr_sl_def *list, wp_datestr *texts);

// Converts the WordPerfect file at path into editBuffer with the reader's
// options from the settings; *length gets the end of the text. 0, or
// ERRSTR_WPBRI_DR_MEMORY, ERRSTR_WPBRI_DR_RDERROR (no date texts) or
// ERRSTR_WPBRI_FAILED.
struct ebwh;
int zorConvertWPFile(ebwh *editBuffer, const wchar_t *path, long *length);

// Converts the binary Word document at path into editBuffer with the
// reader's options from the Word settings and the style map styleMapName;
// *length gets the end of the text, message[messageSize] the reader's
// message, *flag its line. 0, -1 when no reader can be made, or a string id
// (ERRSTR_WORD_DOC_ENCRYPTED for an encrypted document, which is refused
// before any conversion).
int zorConvertWordFile(zorWindSpecs *doc, ebwh *editBuffer, const wchar_t *path, long *length,
                       const wchar_t *styleMapName, wchar_t *message, int messageSize, int *flag);

// 1 when the Word document at path opens and its header reports it
// encrypted, else 0. The reader used is destroyed in every case.
int zorWordDocumentEncrypted(const wchar_t *path);
// The result of a Word conversion step as the program reports it: 0, or an
// error number; -2 (the page-break macro could not run) is a success after
// its warning is shown.
int zorWordConversionResult(int code);
// After a conversion: the warning for the reader's first equation failure.
void zorWordEquationWarning(int firstFailure);

// The style filter of the Word reader: 1 for a linear style (its name ends
// with "."), else whether the document has the style.
int include_style(zorWindSpecs *doc, const char *styleName);

// The Word templates live with the program's own templates on this system:
// nothing to install.
void zorInstallWordTemplates();
// The importer helper has no work of its own here: it asks the task window to
// close (the arguments are not used), and the close ends the process.
void zorDoFennixImport(const wchar_t **arguments, int count);
// Ends the importer helper at once with status 0.
[[noreturn]] void zorExitFennixImport();
