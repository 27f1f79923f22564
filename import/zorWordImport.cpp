// The Word and WordPerfect readers as import steps use them.
#include "import/zorWordImport.h"

#include "base/zorSettings.h"
#include "base/zorAppUtil.h"
#include "base/zorFolders.h"
#include "converters/zqwrd.h"
#include "converters/zqwrd_convert.h"
#include "core/zqebw.h"
#include "converters/zqwrd_equation.h"
#include "core/zqerr.h"
#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTRes.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTWin.h"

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

int zorConvertWordFile(zorWindSpecs *doc, ebwh *editBuffer, const wchar_t *path, long *length,
                       const wchar_t *styleMapName, wchar_t *message, int messageSize, int *flag) {
  if (zorWordDocumentEncrypted(path)) return ERRSTR_WORD_DOC_ENCRYPTED;
  const zorWordSettings &w = globalSettings.word;
  zqwrd__s_options options{};
  options.braille_fonts = w.BrailleFonts;
  options.cbc = w.CBC;
  options.preserve_hard_page_breaks = w.PreserveHardPageBreaks;
  options.preserve_skipped_lines = w.PreserveSkippedLines;
  options.print_pages = w.PrintPages;
  options.ignore_bold = w.IgnoreBold;
  options.ignore_italics = w.IgnoreItalics;
  options.ignore_underline = w.IgnoreUnderline;
  options.ignore_language_switches = w.IgnoreLanguageSwitches;
  options.end_of_word = 0;  // "Math" is off for this reader
  options.allow_codes = w.AllowZORCodes;
  options.eqn_editor = zorConfigFlagIsSet("EqnEditor", 1) ? 1 : 0;
  options.debug_language_switches = w.DebugLanguageSwitches;
  // The reader's own switches: styles the document defines, font codes and
  // equation data for the translator.
  options.user_styles_allowed = 1;
  options.font_codes = 1;
  options.mathtype = 1;
  zorPathFromTemplate(options.translator_path, 256, w.MTTexPath);
  for (int k = 0; k < 6; ++k) CopyCut(options.typeform[k], sizeof options.typeform[k], w.typeforms.rule[k]);
  if (w.PrintPages == ZQWRD_PRINT_INTERNAL) xdDisplayWarning(ERRSTR_WORD_CANNOT_CREATE_PAGE_MAP);

  zqerr__s_report report;
  zqerr_report_create(&report);
  zqwrd__s_document *reader = zqwrd_document_malloc();
  if (!reader) return -1;
  zqwrd_document_create(reader, &report);
  auto accept = [](void *user, const char *name) {
    return include_style(static_cast<zorWindSpecs *>(user), name);
  };
  int line = 0, rc = zqwrd_document_activate_w(reader, path);
  bool documentOpen = rc == 0, streamOpen = false;
  zqwrd__s_stream *stream = zqwrd_document_main_stream(reader);
  if (rc == 0) streamOpen = (rc = zqwrd_stream_activate(stream, reader, "WordDocument")) == 0;
  if (rc == 0) rc = zqwrd_read_header(reader);
  int64_t end = 0;
  if (rc == 0)
    rc = zqwrd_convert_word_document(reader, editBuffer, &end, &options, nullptr, styleMapName, accept,
                                     doc, message, messageSize > 0 ? size_t(messageSize) : 0, &line);
  if (streamOpen) zqwrd_stream_deactivate(stream, reader);
  if (documentOpen) zqwrd_document_deactivate(reader);
  if (flag) *flag = line;
  if (length) *length = long(end);
  int result = zorWordConversionResult(rc);
  zorWordEquationWarning(zqwrd_get_first_mathtype_failure(reader));
  zqwrd_document_destroy(reader);
  free(reader);
  return result;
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

void zorInstallWordTemplates() {}

void zorDoFennixImport(const wchar_t **, int) {
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  if (!app || !app->m_taskWin) return;
  s_event ev;
  memset(&ev, 0, sizeof ev);
  ev.type = XVT_EV_CLOSE;
  xvt_win_dispatch_event(app->m_taskWin, &ev);
}

void zorExitFennixImport() { exit(0); }
