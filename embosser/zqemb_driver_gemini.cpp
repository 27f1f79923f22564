// The Gemini driver: a page header at the start of each pass, then per page
// an ink block (text lines, or bitmaps of the ink under each braille line)
// and a braille block, separated by form feeds; 0x03 ends a pass.
#include "embosser/zqemb_driver_gemini.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/zqstr.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

const int ROWS = EMB_GEMINI_ROWS, CELLS = EMB_GEMINI_CELLS;

const Emb_Configuration__struct *cfg(const Emb_Job__struct *job) { return job->configuration; }
const Emb_Model__struct *model(const Emb_Job__struct *job) { return job->configuration->model; }
unsigned char **braille_page(Emb_Job__struct *job) {
  return static_cast<unsigned char **>(job->driverData);
}
wchar_t ***ink_page(Emb_Job__struct *job) { return static_cast<wchar_t ***>(job->driverData2); }

// The models whose ink printer takes the ink as a bitmap of two rows a line.
bool bitmap_ink(const Emb_Job__struct *job) {
  return model(job)->SubModel > 0 && cfg(job)->defaults.Interline &&
         cfg(job)->defaults.Customize != 2;
}

int write(Emb_Job__struct *job, const std::string &bytes, int force = 0) {
  return Emb_Job_Write(job, bytes.data(), static_cast<int>(bytes.size()), force);
}

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b & 0xFF);
  return s;
}

// Cells from the left edge of the embosser's line to the text: on the back
// of a sheet embossed in two passes, measured from the other edge.
int margin(const Emb_Job__struct *job) {
  const Emb_Configuration__struct *c = cfg(job);
  const bool back = !(job->pagesInCopy & 1);
  if (back && job->interpoint && Emb_Job_GetPassCount(const_cast<Emb_Job__struct *>(job)) > 1)
    return Emb_Job_RightEdge(job) + c->LeftProg - job->charsPerLine - job->leftMargin;
  return job->leftMargin - c->LeftProg;
}

int send_header(Emb_Job__struct *job) {
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  const Emb_Configuration__struct *c = cfg(job);
  const int sub = model(job)->SubModel;
  // The header counts the bytes of the user's start text as they are sent.
  int custom = 0;
  if (c->UseCustomSetup) {
    std::vector<char> out(strlen(c->CustomSetupStart) + 4096);
    if (Convert_user_escapes(job, out.data(), c->CustomSetupStart))
      custom = static_cast<int>(strlen(out.data()));
  }
  const bool bitmap = bitmap_ink(job);
  const int length = 24 + custom + (bitmap ? 3 : 0);
  const int ink = sub == 0 && (job->interlineMode || job->interpointRequested) ? 0x13 : 0;
  int cells = job->interlineMode ? form->maxCellsLarge : form->maxCells;
  if (sub == 2) cells = job->charsPerLine + job->leftMargin;
  const int customize = c->defaults.Customize;
  int mode;
  if (job->interpointRequested && Emb_Job_GetPassCount(job) == 1) mode = 4;
  else if (job->passNumber == 1) mode = job->interlineMode ? 2 : 0;
  else if (job->passNumber == 2) mode = job->interlineMode ? 6 : 1;
  else mode = 2;
  std::string head = bytes({0x01, length, ink, 0x1B, 0x1B, 0x43, cells, 0x1B, 0x1B, 0x48,
                            form->paperWidth, 0x1B, 0x1B, 0x56, form->paperLength, 0x1B, 0x1B,
                            0x49, customize ? customize - 2 : 2, 0x1B, 0x1B, 0x42, 0x02, 0x1B,
                            0x1B, 0x4D, mode});
  if (bitmap) head += bytes({0x1B, 0x1B, 0x44});
  if (write(job, head)) return -1;
  if (c->UseCustomSetup && Emb_JobWriteSequence(job, c->CustomSetupStart, 1)) return -1;
  if (ink == 0x13 &&
      write(job, bytes({0x1B, 0x40, 0x1C, 0x2E, 0x1B, 0x74, 0x01, 0x1B, 0x50, 0x1B, 0x6C, 0x0F,
                        0x1B, 0x51, form->paperWidth - 10, 0x1C, 0x53, 0x00, 0x0D})))
    return -1;
  return 0;
}

// The ink text of a line for the ink printer: each cell's text at its place,
// then made to fit the paper by narrowing the widest gaps first.
std::string ink_line(wchar_t **row, int limit) {
  std::string text;
  for (int cell = 0; cell < CELLS; cell++) {
    if (!row[cell]) continue;
    if (!text.empty()) text += ' ';
    const size_t at = static_cast<size_t>(cell * 207 / 100);
    if (text.size() < at) text.resize(at, ' ');
    for (const wchar_t *p = row[cell]; *p && text.size() < 400; p++)
      text += static_cast<char>(*p & 0xFF);
    free(row[cell]);
    row[cell] = nullptr;
  }
  if (limit < 0) limit = 0;
  while (text.size() > static_cast<size_t>(limit)) {
    // The last of the widest runs of spaces loses one.
    size_t best = std::string::npos, best_len = 1;
    for (size_t i = 0; i < text.size();) {
      if (text[i] != ' ') {
        i++;
        continue;
      }
      size_t j = i;
      while (j < text.size() && text[j] == ' ') j++;
      if (j - i >= 2 && j - i >= best_len) best = i, best_len = j - i;
      i = j;
    }
    if (best == std::string::npos) {
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      break;
    }
    text.erase(best, 1);
  }
  if (text.size() > static_cast<size_t>(limit)) text.resize(static_cast<size_t>(limit));
  return text;
}

}  // namespace

bool Emb_Gemini_Load_Compression(Emb_Job__struct *) { return false; }
bool Emb_Gemini_Using_Compression(Emb_Job__struct *) { return false; }
void Emb_Gemini_Unload_Compression(Emb_Job__struct *) {}

extern "C" int Emb_Gemini_OnJobOpening(Emb_Job__struct *job) {
  assert(job && job->configuration);
  unsigned char **page = braille_page(job);
  wchar_t ***ink = ink_page(job);
  if (Emb_AllocateBraillePage(&page, ROWS, CELLS)) return -1;
  job->driverData = page;
  if (Emb_AllocateInterlinePage(&ink, ROWS, CELLS)) return -1;
  job->driverData2 = ink;
  return Emb_Generic_OnJobOpening(job);
}

extern "C" int Emb_Gemini_OnJobOpened(Emb_Job__struct *) { return 0; }

extern "C" int Emb_Gemini_OnJobClosing(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (cfg(job)->UseCustomSetup) {
    if (int rc = Emb_JobWriteSequence(job, cfg(job)->CustomSetupEnd, 1)) return rc;
  }
  free(job->codePage);
  free(job->lineBuffer);
  job->codePage = job->lineBuffer = nullptr;
  return 0;
}

extern "C" int Emb_Gemini_OnJobClosed(Emb_Job__struct *job) {
  unsigned char **page = braille_page(job);
  wchar_t ***ink = ink_page(job);
  if (page) Emb_FreeBraillePage(&page, ROWS, CELLS);
  if (ink) Emb_FreeInterlinePage(&ink, ROWS, CELLS);
  job->driverData = job->driverData2 = nullptr;
  return 0;
}

extern "C" int Emb_Gemini_OrderPage(Emb_Job__struct *job, int position, int *page) {
  assert(job && page);
  int last = job->pageCount;
  if (job->interpoint && (job->pagesInCopy & 1)) last++;
  if (position < 1 || position > last) *page = -1;
  else if (position > job->pageCount) *page = 0;
  else *page = position;
  return 0;
}

extern "C" int Emb_Gemini_OpenPage(Emb_Job__struct *job, int) {
  assert(job && job->configuration);
  if (!job->suppressOutput) {
    if (job->pageHeaderSent) {
      if (int rc = Emb_Job_Write(job, "\f", 1, 0)) return rc;
    } else {
      if (send_header(job)) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
      job->pageHeaderSent = 1;
    }
  }
  Emb_ClearBraillePage(braille_page(job), ROWS, CELLS);
  Emb_ClearInterlinePage(ink_page(job), ROWS, CELLS);
  job->pagesInCopy++;
  job->linesOnPage = 0;
  return 0;
}

extern "C" int Emb_Gemini_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                   int lineKind, int) {
  assert(job && job->configuration);
  const Emb_Model__struct *m = model(job);
  if (lineKind >= 2 && !(m->VPGraphics || m->Index16Graphics || m->Index20Graphics)) return 0;
  // The machine's page holds ROWS lines: a line beyond them would be
  // announced and never sent.
  if (job->linesOnPage >= ROWS)
    return Emb_Job_SetErrorReason(job, "zqemb_driver_gemini", __LINE__, EINVAL,
                                  "the embosser takes at most %d lines a page", ROWS);
  if (int rc = zqemb_graphics_command(job, lineKind)) return rc;
  std::string row(static_cast<size_t>(std::max(0, margin(job))),
                  static_cast<char>(job->codePage ? job->codePage[32] : ' '));
  for (int i = 0; cells && i < length; i++) {
    const unsigned char ch = static_cast<unsigned char>(cells[i]);
    row += static_cast<char>(job->codePage ? job->codePage[ch < 128 ? ch : 0] : ch);
  }
  if (length <= 0) row += ' ';
  const int rc = Emb_Job_Write_2buffer(job, row.data(), static_cast<int>(row.size()), ROWS, CELLS);
  job->linesOnPage++;
  return rc;
}

extern "C" int Emb_Gemini_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text,
                                             int length, int row, int column) {
  assert(job && job->configuration);
  if (length == 0) return 0;
  if (!text) return -1;
  const int shift = margin(job);
  if (shift >= 0) column += shift;
  if (row < 0 || row > ROWS - 1 || column < 0 || column > CELLS - 1) return -1;
  wchar_t ***page = ink_page(job);
  if (!page || !page[row]) return -1;
  const size_t n = length < 0 ? wcslen(text) : static_cast<size_t>(length);
  wchar_t *&cell = page[row][column];
  if (bitmap_ink(job)) {
    if (cell) return 0;  // the first text at a cell stays
    cell = static_cast<wchar_t *>(calloc(n + 1, sizeof(wchar_t)));
    if (!cell) return -1;
    wmemcpy(cell, text, n);
    return 0;
  }
  // The ink printer's own 8-bit characters, at most 199 of them, one to a
  // wide character of the page.
  std::vector<unsigned> source(text, text + n);
  source.push_back(0);
  std::vector<char> target(n + 2);
  int got = strconv(source.data(), ZQSTR_UNICODE, target.data(), ZQSTR_8BIT,
                    static_cast<int>(target.size()), nullptr);
  if (got < 0) got = 0;
  target.back() = '\0';
  const size_t kept = std::min<size_t>(strlen(target.data()), 199);
  auto *copy = static_cast<wchar_t *>(calloc(kept + 1, sizeof(wchar_t)));
  if (!copy) return -1;
  for (size_t i = 0; i < kept; i++) copy[i] = static_cast<unsigned char>(target[i]);
  free(cell);
  cell = copy;
  return 0;
}

int Emb_Job_Bitmap_Write_Gemini(Emb_Job__struct *job, int, wchar_t **ink,
                                const unsigned char *braille, int bytesPerColumn, int force) {
  const int width = 1280, height = 8 * bytesPerColumn;
  if (height <= 0) return -1;
  std::vector<bool> dots(static_cast<size_t>(width) * height, false);
  int cells = 0;
  while (cells < CELLS && braille && braille[cells]) cells++;
  bool any = false;
  for (int j = 0; ink && j < cells; j++) any = any || ink[j];
  if (any) {
    wxBitmap bitmap(width, height, 24);
    {
      wxMemoryDC dc(bitmap);
      for (int points = 2 * height;;) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS)));
        dc.SetTextForeground(*wxBLACK);
        bool fitted = true;
        for (int j = 0; j < cells && fitted; j++) {
          if (!ink[j]) continue;
          const wxString text(ink[j]);
          wxCoord w = 0, h = 0;
          dc.GetTextExtent(text, &w, &h);
          if (h > height) {
            fitted = false;
            break;
          }
          dc.DrawText(text, 32 + 40 * j, 0);
        }
        if (fitted || --points <= height / 2) break;
      }
      dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char *rgb = image.GetData();
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
        const unsigned char *p = rgb + (static_cast<size_t>(y) * width + x) * 3;
        dots[static_cast<size_t>(y) * width + x] = !(p[0] == 255 && p[1] == 255 && p[2] == 255);
      }
  }
  for (int j = 0; ink && j < CELLS; j++) {
    free(ink[j]);
    ink[j] = nullptr;
  }
  for (int top = 0; top < height; top += 24) {
    std::string band;
    size_t cut = 0;
    for (int x = 0; x < width; x++) {
      bool dotted = false;
      for (int byte = 0; byte < 3; byte++) {
        unsigned char bits = 0;
        for (int bit = 0; bit < 8; bit++) {
          const int y = top + byte * 8 + bit;
          if (y < height && dots[static_cast<size_t>(y) * width + x]) bits |= 0x80 >> bit;
        }
        band += static_cast<char>(bits);
        dotted = dotted || bits;
      }
      if (dotted) cut = band.size();
    }
    band.resize(cut);
    band += "\r\n";
    const std::string head = bytes({static_cast<int>(band.size() & 0xFF),
                                    static_cast<int>((band.size() >> 8) & 0xFF)});
    if (int rc = write(job, head + band, force)) return rc;
  }
  return 0;
}

extern "C" int Emb_Gemini_ClosePage(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  unsigned char **page = braille_page(job);
  wchar_t ***ink = ink_page(job);
  if (!form || !page) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
  const int top = job->topMargin - cfg(job)->TopProg;
  const int lines = std::min(job->linesOnPage, ROWS);
  int rc = 0;
  if (job->interlineMode == 1 && ink) {
    const bool bitmap = bitmap_ink(job);
    const int per_line = bitmap ? 2 : 1;
    std::string block = bytes({0x02, 0x00, per_line * (top + lines)});
    for (int i = 0; i < top; i++)
      for (int k = 0; k < per_line; k++) block += bytes({0x02, 0x00, 0x0D, 0x0A});
    if ((rc = write(job, block))) return rc;
    for (int i = 0; i < lines; i++) {
      if (bitmap) {
        rc = Emb_Job_Bitmap_Write_Gemini(job, i, ink[i], page[i], 3 * per_line, 0);
      } else {
        const std::string text = ink_line(ink[i], form->paperWidth - 25);
        rc = write(job, bytes({static_cast<int>(text.size() + 2), static_cast<int>((text.size() + 2) >> 8)}) +
                            text + "\r\n");
      }
      if (rc) return rc;
    }
  }
  std::string block = bytes({0x02, 0x01, lines + top});
  for (int i = 0; i < top; i++) block += bytes({0x02, 0x0D, 0x0A});
  for (int i = 0; i < lines; i++) {
    const size_t n = strnlen(reinterpret_cast<const char *>(page[i]), CELLS);
    if (n == 0) continue;
    block += static_cast<char>(n + 2);
    block.append(reinterpret_cast<const char *>(page[i]), n);
    block += "\r\n";
  }
  return write(job, block);
}

extern "C" int Emb_Gemini_CloseCopy(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (job->interpoint && (job->pagesInCopy & 1)) {
    if (int rc = Emb_Job_Write_EOP(job)) return rc;
    job->pagesInCopy++;
  }
  job->copyIndex++;
  return 0;
}

extern "C" int Emb_Gemini_PassEnd(Emb_Job__struct *job) {
  job->suppressOutput = 0;
  return Emb_Job_Write(job, "\x03", 1, 1) ? -1 : 0;
}
