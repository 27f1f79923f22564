// The Word and WordPerfect readers as import steps use them.
#include "import/zorWordImport.h"

#include "app/zorSettings.h"
#include "converters/zqwrd.h"
#include "core/zqebw.h"
#include "converters/zqwrd_equation.h"
#include "core/zqerr.h"
#include "core/zqslistr.h"
#include "documents/zorWindSpecs.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTRes.h"

#include <memory>

#include <cstdlib>
#include <cstring>

namespace {

void CopyCut(char *target, size_t size, const char *source) {
  size_t n = source ? strlen(source) : 0;
  if (n > size - 1) n = size - 1;
  memcpy(target, source ? source : "", n);
  target[n] = 0;
}

}  // namespace

int32_t zorWPIndent(int indent, const wchar_t *units) {
  int hundredths = indent;
  if (units && !wcscmp(units, L"Centimeters")) hundredths = indent * 100 / 254;
  return (hundredths * 1200 + 50) / 100;
}

void zorFillWPDateTexts(s_zq_slistr_sl_def *list, wp_datestr *t) {
  memset(t, 0, sizeof *t);
  int count = zq_xvtr_slist_count(list);
  auto item = [&](int n) -> const char * {  // n counts from 1
    return n <= count ? zq_xvtr_slist_get_elt(list, n - 1, nullptr) : nullptr;
  };
  CopyCut(t->code, sizeof t->code, item(1));
  CopyCut(t->name, sizeof t->name, item(2));
  CopyCut(t->am, sizeof t->am, item(3));
  CopyCut(t->pm, sizeof t->pm, item(4));
  for (int m = 0; m < 12; m++) {
    CopyCut(t->months[m], sizeof t->months[m], item(5 + 2 * m));
    CopyCut(t->month_abbrevs[m], sizeof t->month_abbrevs[m], item(6 + 2 * m));
  }
  for (int d = 0; d < 7; d++) {
    CopyCut(t->weekdays[d], sizeof t->weekdays[d], item(29 + 2 * d));
    CopyCut(t->weekday_abbrevs[d], sizeof t->weekday_abbrevs[d], item(30 + 2 * d));
  }
}

int zorWordDocumentEncrypted(const wchar_t *path) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqwrd__s_document *doc = zqwrd_document_malloc();
  if (!doc) return 0;
  zqwrd_document_create(doc, &report);
  int encrypted = 0;
  if (path && zqwrd_document_activate_w(doc, path) == 0) {
    zqwrd__s_stream *stream = zqwrd_document_main_stream(doc);
    if (zqwrd_stream_activate(stream, doc, "WordDocument") == 0) {
      encrypted = zqwrd_read_header(doc) == ZQWRD_E_ENCRYPTED;
      zqwrd_stream_deactivate(stream, doc);
    }
    zqwrd_document_deactivate(doc);
  }
  zqwrd_document_destroy(doc);
  free(doc);
  return encrypted;
}
int zorConvertWPFile(ebwh *editBuffer, const wchar_t *path, long *length) {
  const zorWordPerfectSettings &s = globalSettings.wordPerfect;
  wpbri_options options{};
  options.output = 0;
  options.grade2 = 1;
  options.courier_computer = s.CBCForCourier ? 1 : 0;
  options.mark_print_pages = s.MarkPrintPageBreaks ? 1 : 0;
  options.preserve_hard_pages = s.PreserveHardPageBreaks ? 1 : 0;
  options.compress_skipped = s.CompressSkippedLines ? 1 : 0;
  options.paragraph_style = s.ParagraphStyle;
  options.indent_unit = zorWPIndent(s.Indent, s.Units == 1 ? L"Centimeters" : L"Inches");
  options.styles_based = s.StylesBasedImport ? 1 : 0;
  std::unique_ptr<wp_datestr> dates(new (std::nothrow) wp_datestr());
  std::unique_ptr<wp_datestr> work(new (std::nothrow) wp_datestr());
  if (!dates || !work) return ERRSTR_WPBRI_DR_MEMORY;
  s_zq_slistr_sl_def *list = xvt_res_get_str_as_list(WPBRI_DATE_STR_RES_FIRST);
  if (!list) return ERRSTR_WPBRI_DR_RDERROR;
  zorFillWPDateTexts(list, dates.get());
  zq_xvtr_slist_destroy(list);
  zqerr__s_report report;
  zqerr_report_create(&report);
  if (wpbri(&report, path, editBuffer, &options, dates.get(), work.get()) != 0) return ERRSTR_WPBRI_FAILED;
  if (length) *length = long(ebwgel(editBuffer));
  return 0;
}

int zorWordConversionResult(int code) {
  switch (code) {
    case 0: return 0;
    case 2: return ERRSTR_WORD_TFP_SYNTAX;
    case 160: return ERRSTR_WORD_NO_FILE;
    case 180: return ERRSTR_WORD_UNKNOWN_BUILTIN;
    case 190: return ERRSTR_WORD_DOC_ENCRYPTED;
    case -2:
      xdDisplayWarning(ERRSTR_WORD_CANNOT_INVOKE_PAGEBREAK_MACRO);
      return 0;
  }
  return ERRSTR_WORD_IMPORT_FAILED;
}

void zorWordEquationWarning(int firstFailure) {
  if (firstFailure == ZQWRD_MT_NOT_FOUND) xdDisplayWarning(ERRSTR_WORD_MATHTYPE_NOT_FOUND);
  else if (firstFailure != 0) xdDisplayWarning(ERRSTR_WORD_MATHTYPE_FAILURE);
}

int include_style(zorWindSpecs *doc, const char *styleName) {
  if (!styleName) return 0;
  size_t n = strlen(styleName);
  if (n > 0 && styleName[n - 1] == '.') return 1;
  return doc && doc->StyleExists(styleName) ? 1 : 0;
}
