// The page of braille rows and ink texts that the BMP and DotnPrint families
// collect before they write it, and the slots the two share.
#include "embosser/zqemb_driver_bmp.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/zqstr.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

unsigned char ***braille_page(Emb_Job__struct *job) {
  return reinterpret_cast<unsigned char ***>(&job->driverData);
}
wchar_t ****ink_page(Emb_Job__struct *job) {
  return reinterpret_cast<wchar_t ****>(&job->driverData2);
}

}  // namespace

int Emb_InkPage_OnJobOpening(Emb_Job__struct *job, const embInkPageShape &shape) {
  assert(job && job->configuration);
  if (int rc = Emb_AllocateBraillePage(braille_page(job), shape.rows, shape.cells)) return rc;
  if (int rc = Emb_AllocateInterlinePage(ink_page(job), shape.rows, shape.cells)) return rc;
  return Emb_Allocate_and_Populate_codepage(job);
}

int Emb_InkPage_OnJobClosed(Emb_Job__struct *job, const embInkPageShape &shape) {
  assert(job);
  const int braille = Emb_FreeBraillePage(braille_page(job), shape.rows, shape.cells);
  const int ink = Emb_FreeInterlinePage(ink_page(job), shape.rows, shape.cells);
  return braille ? braille : ink;
}

int Emb_InkPage_OpenPage(Emb_Job__struct *job, const embInkPageShape &shape, bool topMargin) {
  assert(job && job->configuration);
  if (int rc = Emb_ClearBraillePage(*braille_page(job), shape.rows, shape.cells)) return rc;
  if (int rc = Emb_ClearInterlinePage(*ink_page(job), shape.rows, shape.cells)) return rc;
  if (topMargin) {
    if (int rc = Emb_InkPage_WriteTopMargin(job)) return rc;
  }
  job->pagesInCopy++;
  job->linesOnPage = 0;
  return 0;
}

int Emb_InkPage_WriteTopMargin(Emb_Job__struct *job) {
  assert(job && job->configuration);
  for (int i = 0; i < job->topMargin - job->configuration->TopProg; i++) {
    if (int rc = Emb_Job_Write_EOL(job)) return rc;
  }
  return 0;
}

int Emb_InkPage_SendLine(Emb_Job__struct *job, const embInkPageShape &shape, const char *cells,
                         int length, int lineKind) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  const Emb_Model__struct *m = c->model;
  if (lineKind >= 2 && !(m->VPGraphics || m->Index16Graphics || m->Index20Graphics)) return 0;
  if (int rc = zqemb_graphics_command(job, lineKind)) return rc;
  if (!cells) length = 0;

  const bool back = job->interpoint && !(job->pagesInCopy & 1);
  int margin = back ? Emb_Job_RightEdge(job) + c->LeftProg - job->charsPerLine - job->leftMargin
                    : job->leftMargin - c->LeftProg;
  // What lies beyond the row is dropped anyway.
  margin = std::max(0, std::min(margin, shape.cells));
  const int kept = std::max(0, std::min(length, shape.cells));
  const unsigned char *map = job->codePage;
  const unsigned char space = map ? map[32] : ' ';
  std::vector<unsigned char> row(static_cast<size_t>(margin), shape.codePageSpaces ? space : ' ');
  for (int i = 0; i < kept; i++) {
    const unsigned char ch = static_cast<unsigned char>(cells[i]);
    row.push_back(map ? map[ch < 128 ? ch : 0] : ch);
  }
  if (length <= 0) row.push_back(space);
  if (int rc = Emb_Job_Write_2buffer(job, row.data(), static_cast<int>(row.size()), shape.rows,
                                     shape.cells))
    return rc;
  job->linesOnPage++;
  return 0;
}

int Emb_InkPage_SendInterlinePrint(Emb_Job__struct *job, const embInkPageShape &shape,
                                   const wchar_t *text, int length, int row, int column) {
  assert(job);
  wchar_t ***page = *ink_page(job);
  if (!page || !text || row < 0 || row >= shape.rows || column < 0 || column >= shape.cells)
    return -1;
  // Windows ANSI has one byte for each character: what lies beyond the
  // longest text sent is never needed.
  size_t n = 0;
  while (n < static_cast<size_t>(std::max(length, 0)) && n < EMB_INK_TEXT_MAX && text[n]) n++;
  auto *copy = static_cast<wchar_t *>(malloc((n + 1) * sizeof(wchar_t)));
  if (!copy) return -1;
  wmemcpy(copy, text, n);
  copy[n] = L'\0';
  free(page[row][column]);
  page[row][column] = copy;
  return 0;
}

int Emb_InkPage_OrderPage(Emb_Job__struct *job, int position, int *page) {
  assert(job && page);
  int last = job->pageCount;
  if (job->interpoint && (job->pagesInCopy & 1)) last++;
  if (position < 1 || position > last) *page = -1;
  else if (position > job->pageCount) *page = 0;
  else *page = position;
  return 0;
}

std::string Emb_InkPage_Ansi(const wchar_t *text, int length) {
  if (!text) return std::string();
  std::vector<unsigned> chars;
  for (int i = 0; (length < 0 || i < length) && text[i]; i++)
    chars.push_back(static_cast<unsigned>(text[i]));
  // The converter writes nothing when the text does not fit: cut it until
  // it does rather than lose it.
  size_t n = std::min(chars.size(), static_cast<size_t>(EMB_INK_TEXT_MAX));
  char out[EMB_INK_TEXT_MAX + 1];
  for (;;) {
    std::vector<unsigned> source(chars.begin(), chars.begin() + static_cast<long>(n));
    source.push_back(0);
    const int rc = strconv(source.data(), ZQSTR_UNICODE, out, ZQSTR_ANSI, sizeof out, nullptr);
    if (rc >= 0 && rc < static_cast<int>(sizeof out)) return std::string(out, strnlen(out, sizeof out));
    if (n == 0 || rc < 0) return std::string();
    n -= std::min(n, static_cast<size_t>(std::max(1, rc - static_cast<int>(sizeof out) + 1)));
  }
}

bool Emb_InkPage_TakeInk(Emb_Job__struct *job, int row, int column, std::string *ink) {
  assert(job && ink);
  wchar_t ***page = *ink_page(job);
  if (!page || !page[row] || !page[row][column]) return false;
  *ink = Emb_InkPage_Ansi(page[row][column], -1);
  free(page[row][column]);
  page[row][column] = nullptr;
  return true;
}

int Emb_InkPage_WriteBrailleRow(Emb_Job__struct *job, int row) {
  assert(job && job->driverData);
  const unsigned char *bytes = (*braille_page(job))[row];
  // One call per byte: the row ends at its first zero.
  for (const unsigned char *b = bytes; *b; b++) {
    if (int rc = Emb_Job_Write(job, b, 1, 0)) return rc;
  }
  return Emb_Job_Write_EOL(job);
}

int Emb_InkPage_WriteSpaces(Emb_Job__struct *job, int n) {
  for (int i = 0; i < n; i++) {
    if (int rc = Emb_Job_Write(job, " ", 1, 0)) return rc;
  }
  return 0;
}
