
#include "base/zorres_ids.h"
// Translating documents: the whole text of a document through the braille
// translator with its table pair (File > Translate and the exports that
// translate first), what a translation takes over from its source, and the
// short-text translator that keeps one set of tables loaded between calls.
#pragma once

#include <cstddef>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "engines/zqbte.h"
#include "engines/zqnin.h"

class zorWindSpecs;
class zorWindSpecsBase;
struct zqios__s_stream;

// String numbers of the translation's failures.
using zorres::ERRSTR_BTE_ACTIVATE_FAILED;
using zorres::ERRSTR_BTE_PROCESS_FAILED;
using zorres::ERRSTR_CANT_OPEN_BTB_TABLE;
using zorres::ERRSTR_CANT_OPEN_SCT_TABLE;

// Longest table base name taken into a file name.
enum { ZOR_TABLE_BASE_MAX = 250 };

// The rules base name whose tables the short-text translator holds; empty
// while it holds none.
extern char transm_table[256];

// Translates input into output with the document's pair (a print document
// its forward tables, a braille document its backward ones). 0, or one of
// the ERRSTR_ numbers above; for a table that does not open, its file name
// goes into name[size]. Nothing is written to output before both tables
// are open.
int zorCallTransFunctions(zorWindSpecs *document, zqios__s_stream *input, zqios__s_stream *output,
                          char *name, size_t size);
// What a translation takes from its source: the other kind, page numbers,
// the four table names, hyphenation, catalogue indices, contents options,
// the file (no longer a native file), the print page, a copy of the
// embosser configuration and of the print record.
void zorCopyTransDocItems(zorWindSpecs *document, zorWindSpecs *source);
// The active rules and input base names of a document: forward for print,
// backward for braille.
const char *zorGetBTBTable(const zorWindSpecsBase *document);
const char *zorGetSCTTable(const zorWindSpecsBase *document);
// name (cut so that the extension fits) followed by ".BTB" into out[size].
void zorSetupBTBFullName(char *out, const char *name, size_t size);
// Translates one short text (a line) with the rules and input tables named,
// starting from the document's style "initial", into out[size]; the length
// written. It never fails visibly: on any failure out holds the error text.
int zorTranslateBuf(zorWindSpecs *document, const char *rules, const char *input, const char *text,
                    int length, char *out, int size);
// Forgets the held tables' name, so that the next call loads them again.
void zorInitBTM();
// Deactivates the engine when it holds tables, and forgets them.
void zorFreeBTM();

// The short-buffer translator's engine set, made at the start of the
// program's start-up and destroyed by every destroy event.
extern zqerr__s_report zorTranslateBufError;
extern zqios__s_stream zorTranslateBufInStream;
extern zqios__s_stream zorTranslateBufOutStream;
extern zqnin__s_engine zorTranslateBufScanner;
extern zqbte__s_engine zorTranslateBufEngine;
