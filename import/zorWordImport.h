// The Word and WordPerfect readers as import steps use them: the reader's
// options from the settings, the WordPerfect date texts, the encryption
// check of a Word document, the style filter of the Word reader, and the
// program's messages for the readers' results.
#pragma once

#include <cstdint>
#include <cwchar>

struct s_zq_slistr_sl_def;
class zorWindSpecs;

// String numbers of the messages.
enum {
  ERRSTR_WORD_CANNOT_CREATE_PAGE_MAP = 2899,
  ERRSTR_WORD_CANNOT_INVOKE_PAGEBREAK_MACRO = 2901,
  ERRSTR_WORD_DOC_ENCRYPTED = 2903,
  ERRSTR_WORD_IMPORT_FAILED = 2913,
  ERRSTR_WORD_MATHTYPE_FAILURE = 2915,
  ERRSTR_WORD_MATHTYPE_NOT_FOUND = 2917,
  ERRSTR_WORD_NO_FILE = 2919,
  ERRSTR_WORD_TFP_SYNTAX = 2921,
  ERRSTR_WORD_UNKNOWN_BUILTIN = 2923,
  ERRSTR_WPBRI_DR_MEMORY = 2925,
  ERRSTR_WPBRI_DR_RDERROR = 2927,
  ERRSTR_WPBRI_FAILED = 2929,
  WPBRI_DATE_STR_RES_FIRST = 3657,
};

// The options the WordPerfect reader takes, in its order.
struct zorWPOptions {
  int32_t zero;                    // always 0
  int32_t one;                     // always 1
  int32_t cbcForCourier;           // "CBCForCourier"
  int32_t markPrintPageBreaks;     // "MarkPrintPageBreaks"
  int32_t preserveHardPageBreaks;  // "PreserveHardPageBreaks"
  int32_t compressSkippedLines;    // "CompressSkippedLines"
  int32_t paragraphStyle;          // 0 None, 1 SkipLine, 2 NewlineTag, 3 SkipAndTag
  int32_t indent;                  // in 1/1200 inch
  uint8_t stylesBasedImport;       // "StylesBasedImport"
};

// The date texts of the WordPerfect reader: 8-bit texts, each cut to its
// field and terminated.
struct zorWPDateTexts {
  char text1[4];
  char text2[52];
  char text3[22];
  char text4[22];
  char months[12][52];
  char monthAbbreviations[12][12];
  char weekdays[7][52];
  char weekdayAbbreviations[7][12];
};
static_assert(sizeof(zorWPDateTexts) == 1316, "the reader takes 1316 bytes");

// The indent option from "Indent" (hundredths of an inch, or of a
// centimetre when units is "Centimeters").
int32_t zorWPIndent(int indent, const wchar_t *units);
// Fills texts (cleared first) from the items of list in order: four texts,
// twelve month name and abbreviation pairs, seven weekday pairs. Missing
// items stay empty.
void zorFillWPDateTexts(s_zq_slistr_sl_def *list, zorWPDateTexts *texts);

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
