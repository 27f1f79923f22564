// Page geometry of documents.
#include "base/zorDocGeometry.h"

#include "base/zorSettings.h"
#include "editor/doe.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"

#include <cassert>

namespace {

// The braille page figures of a configuration's program area.
const s__zqemb_braille_dim *PageOf(Emb_Configuration__struct *config) {
  if (!config) return nullptr;
  int length = 0;
  void *area = Emb_Configuration_ExtraBytes(config, &length);
  if (!area || length < static_cast<int>(sizeof(s__zqemb_braille_dim))) return nullptr;
  return static_cast<const s__zqemb_braille_dim *>(area);
}

long RowsWithSeparator(const doeh *model) { return (model && model->rowsPerPage > 0 ? model->rowsPerPage : 0) + 1; }

}  // namespace

int zorPageLinesPerPage(int kind, int printDepth, Emb_Configuration__struct *config) {
  if (kind == ZOR_DOC_PRINT) return printDepth ? printDepth : ZOR_DEFAULT_PRINT_LINES;
  const s__zqemb_braille_dim *page = PageOf(config);
  int lines = page ? page->LinesPerPage : 0;
  return lines ? lines : ZOR_DEFAULT_BRAILLE_LINES;
}

int zorPageCharsPerLine(int kind, int printWidth, Emb_Configuration__struct *config) {
  int chars = printWidth;
  if (kind != ZOR_DOC_PRINT) {
    const s__zqemb_braille_dim *page = PageOf(config);
    chars = page ? page->CharsPerLine : 0;
  }
  return chars ? chars : ZOR_DEFAULT_CHARS;
}

int zorMinPageDepth(char) {
  int depth = 1;
  gAppSettings.ReadIntA(nullptr, "MinPageDepth", &depth, ZQCNF_USER, 1);
  return depth;
}

int zorMinPageWidth(char braille) {
  int fallback = braille ? 10 : 7;
  int width = fallback;
  gAppSettings.ReadIntA(nullptr, "MinPageWidth", &width, ZQCNF_USER, fallback);
  return width;
}

int zorLineNumberMargin(int kind, bool drawingWindow, bool codedView, bool total) {
  if (kind == ZOR_DOC_PRINT) return 0;
  if (drawingWindow && codedView) return 0;
  if (!globalSettings.view.ShowLineNumbers) return 0;
  int left = drawingWindow ? 20 : 150;
  return total ? 2 * left : left;
}

long zorComputeRowOnlyOf(const doeh *model, long absoluteRow) { return absoluteRow % RowsWithSeparator(model); }

long zor_row_to_doe_row_of(const doeh *model, long absoluteRow) {
  return absoluteRow - absoluteRow / RowsWithSeparator(model);
}

long zorComputePageAndRowOf(doeh *model, long absoluteRow, const pgih **page) {
  if (page) *page = model ? doePagesGetPageByRow(model, zor_row_to_doe_row_of(model, absoluteRow)) : nullptr;
  return zorComputeRowOnlyOf(model, absoluteRow);
}

long zorAbsoluteRowOf(const doeh *model, bool codedView, int page, int row) {
  long rows = model ? model->rowsPerPage : 0;
  if (codedView) return page * rows + row;
  return page * (rows + 1) + row;
}
