// The contents templates of "tocdef.txt", the table of contents that Layout
// > Generate Table of Contents puts into a document, and its dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/zorres_ids.h"
#include "docdata/zorToc.h"
#include "framework/zqwxXVT.h"

class zorWindSpecs;
struct zqios__s_stream;

// Messages, questions and strings of the table of contents, and its dialog.
using zorres::DLG_TOC;
using zorres::DLG_TOC_GUIDE_FIRST;
using zorres::DLG_TOC_NUMBERS_LEFT_TEMPLATE;
using zorres::DLG_TOC_NUMBERS_RIGHT;
using zorres::DLG_TOC_STYLE_CUSTOM;
using zorres::DLG_TOC_USE_FIRST;
using zorres::ERRSTR_GENERIC_INVALID_INT_MAX;
using zorres::ERRSTR_GENERIC_INVALID_INT_MIN;
using zorres::ERRSTR_GENERIC_TEXT_TOO_LONG;
using zorres::ERRSTR_TOC_MEMORY;
using zorres::ERRSTR_TOC_NO_FILE;
using zorres::ERRSTR_TOC_NO_PRINT_PAGES;
using zorres::ERRSTR_TOC_SYNTAX;
using zorres::ERRSTR_TOC_UNKNOWN;
using zorres::QUERY_TOC_ADD_RPS_CODES;
using zorres::QUERY_TOC_INSERTED_IN_STYLE;

// Results of zorTOCGenerate.
enum { ZOR_TOC_NOT_MADE = 0, ZOR_TOC_MADE = 1, ZOR_TOC_DECLINED = 255 };

// Error numbers of reading "tocdef.txt" besides the tokenizer's syntax error
// (2): the end of the file inside a template (1), a value or name too long
// (3), the end of the file inside a quoted text (4).
enum { ZOR_TOC_READ_EOF = 1, ZOR_TOC_READ_SYNTAX = 2, ZOR_TOC_READ_TOO_LONG = 3, ZOR_TOC_READ_EOF_QUOTE = 4 };

// One template of "tocdef.txt"; its id is its place in the file.
struct zorTocTemplate {
  std::string name;
  ZOR_TOC_OPTIONS options;
};

// The values a template starts with before its assignments.
void zorTocTemplateDefaults(ZOR_TOC_OPTIONS *options);
// Reads templates from stream into out, in file order: 0, or the error
// number of the first fault with its line (from 1) in *line; the templates
// before the fault stay in out.
int zorTocReadTemplates(zqios__s_stream *stream, std::vector<zorTocTemplate> *out, int *line);
// "tocdef.txt" from the table search path, once per run; its failure is
// shown at that first reading (the options command's unknown error names
// its number "error_num" where generation says "errorNum").
void zorTocLoadTemplates(bool optionsCommand);
// The templates read; null when no list could be read.
const std::vector<zorTocTemplate> *zorTocTemplates();
// Forgets the templates and that they were read (tests, and a changed file).
void zorTocForgetTemplates();
// The template numbers (id + 1) in the order the dialog lists them: by name
// without regard to case.
std::vector<int> zorTocSortedTemplateNumbers();

// The template number of the template called name (exact comparison), -1
// for none; its name, "Custom" for none. Both read "tocdef.txt" when no list
// is held.
int zorTOCStyleFindByName(const char *name);
std::string zorTOCStyleGetName(int number);

// Loads the layout of template number into options; for a number that is no
// template, the document's stored layout and its styles "TOC:numpos" and
// "TOC:end".
void zorTocLoadTemplateValues(zorWindSpecs *doc, ZOR_TOC_OPTIONS *options, int number);

// The heading styles "h1." to "h3." (or "h1" to "h3") get the contents entry
// codes "rps" and "rpe" with their level, when the user agrees and "h1"
// lacks them.
void check_header_styles(zorWindSpecs *doc);

// An entry template: "^" the escape 27, "[" and "]" a code's delimiters,
// then printf-formatted.
class zorTocString {
 public:
  explicit zorTocString(const wchar_t *format, ...);
  const std::wstring &text() const { return m_Text; }
  // The editor model's characters of the text, ending with 0.
  const uint32_t *convert();

 private:
  std::wstring m_Text;
  std::vector<uint32_t> m_Buffer;
};

// The table at offset from the entries in stream (codes and texts of the
// layout around them): the number of characters inserted.
int64_t toc_insert_file(zorWindSpecs *doc, int64_t offset, const ZOR_TOC_OPTIONS &options, int levels,
                        zqios__s_stream *entries);

// Layout > Generate Table of Contents: ZOR_TOC_MADE, ZOR_TOC_NOT_MADE (the
// dialog failed or was cancelled) or ZOR_TOC_DECLINED.
int zorTOCGenerate(zorWindSpecs *doc);
// The table from accepted options: the two collections, the place of the
// table and its insertions (zorTOCGenerate after its dialog).
int zorTocMake(zorWindSpecs *doc, const ZOR_TOC_OPTIONS &options);
// The dialog alone, storing the choices in the document.
void zorTOCSetOptions(zorWindSpecs *doc);

// The build's date and time; null outputs are skipped. The texts are the
// compiler's forms ("Mar  7 2024", "09:05:01"); the first form takes them.
void zorGetBuildTime(int *year, int *month, int *day, int *hour, int *minute, int *second);
void zorGetBuildTime(const char *date, const char *time, int *year, int *month, int *day, int *hour, int *minute,
                     int *second);

// The dialog's handler over a ZOR_TOC_OPTIONS, and its registration.
long DLG_TOC_eh(wxWindow *window, s_event *event);
void zorInstallTocDialog();
