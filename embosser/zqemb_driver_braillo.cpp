// The Braillo driver. Text pages are the generic driver's; a page with
// graphics is drawn into a dot picture and read back as cells when it
// closes, so that graphics and text share the embosser's cell grid.
#include "embosser/zqemb_driver_braillo.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "embosser/zqemb_bitmap.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

const Emb_Configuration__struct *cfg(const Emb_Job__struct *job) { return job->configuration; }
const Emb_Model__struct *model(const Emb_Job__struct *job) { return job->configuration->model; }
int sub_model(const Emb_Job__struct *job) { return model(job) ? model(job)->SubModel : 0; }
int sub_model(Emb_Configuration__struct *c) {
  const Emb_Model__struct *m = c ? Emb_Configuration_Model(c) : nullptr;
  return m ? m->SubModel : -1;
}

// The models that fold their sheets into booklets themselves.
bool folding(int sub) { return sub == 7 || sub == 8 || sub == 9 || sub == 11; }

zqwxBumpyPicBase *picture(Emb_Job__struct *job) {
  return static_cast<zqwxBumpyPicBase *>(job->driverData);
}

bool folio(Emb_Job__struct *job) {
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  return form && form->folio;
}

int write_text(Emb_Job__struct *job, const char *format, int value) {
  char text[32];
  const int n = snprintf(text, sizeof text, format, 0x1B, value);
  return Emb_Job_Write(job, text, n, 0);
}

// The picture's grid for a page of this kind: text lines on a graphics page
// take the gaps the model leaves between cells and lines.
int cell_width(const Emb_Job__struct *job) {
  return job->pageKind != EMB_PAGE_TEXT && model(job)->BrailloVGapGraphics ? 3 : 2;
}
int line_height(const Emb_Job__struct *job) {
  return job->pageKind != EMB_PAGE_TEXT && model(job)->BrailloHGapGraphics ? 4 : 3;
}

}  // namespace

int SendSheetHeader(Emb_Job__struct *job, bool separator) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
  const Emb_Configuration__struct *c = cfg(job);
  const int sub = sub_model(job);
  int length = form->paperLength;
  const int width = job->leftMargin + job->charsPerLine;
  if (separator && (sub == 10 || sub == 4))
    length = length == 117 ? 120 : std::min(140, std::max(40, length + 5));
  char text[160];
  if (folding(sub)) {
    snprintf(text, sizeof text, "<esc>A%d<esc>H%d<esc>B%02d", form->folio ? 1 : 0,
             form->folio || job->interpoint ? 1 : 0, width);
  } else if (sub == 2 || sub == 3) {
    std::string s = "<esc>6<esc>A";
    if (width >= 37 && width <= 42) s += std::string("<esc>\x1f") + static_cast<char>(width + 28);
    else if (width >= 27 && width <= 36) s += std::string("<esc>\x1f") + static_cast<char>(width + 21);
    static const struct { int length; char code; } kLengths[] = {
        {40, '0'},  {50, '1'},  {60, '2'},  {70, '3'},  {80, '4'},  {90, '5'},
        {95, '6'},  {100, '7'}, {105, '8'}, {110, '9'}, {115, 'A'}, {120, 'B'},
        {125, 'C'}, {130, 'D'}, {135, 'E'}, {140, 'F'}};
    for (const auto &l : kLengths)
      if (l.length == length) s += std::string("<esc>\x1e") + l.code;
    s += "<esc>E";
    snprintf(text, sizeof text, "%s", s.c_str());
  } else {
    if (length != 117 && length % 5 != 0) return 0;  // no length code for this paper
    char paper[16];
    if ((sub == 10 || sub == 4) && length == 117) snprintf(paper, sizeof paper, "02");
    else snprintf(paper, sizeof paper, "%02d", length / 5);
    snprintf(text, sizeof text,
             "<esc>S1<esc>C%d<esc>J0<esc>A%s<esc>B%02d<esc>N%d<esc>M%02d<esc>R0",
             job->interpoint ? 1 : 0, paper, width, c->BrailloDouble, c->BrailloSpacing);
  }
  return Emb_JobWriteSequence(job, text, 0);
}

extern "C" int Emb_Braillo_OnJobOpening(Emb_Job__struct *job) {
  const int rc = Emb_Generic_OnJobOpening(job);
  if (!job->driverData) job->driverData = new zqwxBumpyPicBase;
  return rc;
}

extern "C" int Emb_Braillo_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (int rc = SendSheetHeader(job, false)) return rc;
  const int sub = sub_model(job);
  if ((sub == 9 || sub == 11) && job->copies >= 2 && job->copies <= 999) {
    if (int rc = write_text(job, "%cU%03d", job->copies)) return rc;
    job->copiesToSend = 1;  // the embosser makes the copies
  }
  if (cfg(job)->UseCustomSetup) return Emb_JobWriteSequence(job, cfg(job)->CustomSetupStart, 1);
  return 0;
}

extern "C" int Emb_Braillo_OnJobClosing(Emb_Job__struct *job) {
  delete picture(job);
  job->driverData = nullptr;
  return Emb_Generic_OnJobClosing(job);
}

extern "C" int Emb_Braillo_OnJobClosed(Emb_Job__struct *job) {
  // A job closed before its last pass ended still holds its picture.
  delete picture(job);
  job->driverData = nullptr;
  return 0;
}

extern "C" int Emb_Braillo_OpenCopy(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
  job->linesOnPage = 0;
  job->pagesInCopy = 0;
  if (!folding(sub_model(job))) return 0;
  int sheets;
  if (form->folio) {
    if (cfg(job)->defaults.SignatureSheets) return 0;  // each signature announces its own
    sheets = job->interpoint ? (job->pageCount + 3) / 4 : (job->pageCount * 2 + 3) / 4;
  } else {
    sheets = job->interpoint ? (job->pageCount + 1) / 2 : job->pageCount;
  }
  return write_text(job, "%cP%02d", sheets);
}

extern "C" int Emb_Braillo_OpenPage(Emb_Job__struct *job, int pageKind) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = cfg(job);
  const Emb_Model__struct *m = model(job);
  if (c->defaults.SignatureSheets && folding(sub_model(job)) && folio(job)) {
    const Emb_Braillo_SigInfo sig = Emb_Braillo_Compute_SigInfo(job, job->pagesInCopy);
    if (sig.group >= 0 && sig.position == 0) {
      if (int rc = write_text(job, "%cP%02d", sig.groups[sig.group].sheetsPerSignature)) return rc;
    }
  }
  if ((job->pagesInCopy & 1) && job->interpoint) {
    pageKind = job->pageKind;  // the back of a sheet is embossed as its front
  } else if (m->BrailloHGapGraphics) {
    char text[64];
    if (pageKind == EMB_PAGE_TEXT)
      snprintf(text, sizeof text, "<esc>N%d<esc>M%02d", c->BrailloDouble, c->BrailloSpacing);
    else
      snprintf(text, sizeof text, "<esc>N0<esc>M08");
    if (int rc = Emb_JobWriteSequence(job, text, 0)) return rc;
  }
  if (int rc = Emb_Generic_OpenPage(job, pageKind)) return rc;
  if (zqwxBumpyPicBase *pic = picture(job)) {
    pic->SetSize(cell_width(job) * std::max(0, job->charsPerLine),
                 line_height(job) * std::max(0, job->linesPerPage), false);
    pic->Clear();
  }
  job->driverPosition = 0;
  return 0;
}

extern "C" int Emb_Braillo_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                    int lineKind, int justification) {
  if (job->pageKind == EMB_PAGE_TEXT)
    return Emb_Generic_SendLine(job, cells, length, lineKind, justification);
  zqwxBumpyPicBase *pic = picture(job);
  if (!pic) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
  const bool text = lineKind < 2;
  const int step = text ? cell_width(job) : 2;
  for (int i = 0, x = 0; cells && i < length; i++, x += step)
    pic->DrawCell(x, job->driverPosition, static_cast<unsigned char>(cells[i]), 1, 1);
  job->driverPosition += text ? line_height(job) : 3;
  return 0;
}

extern "C" int Emb_Braillo_ClosePage(Emb_Job__struct *job) {
  if (job->pageKind == EMB_PAGE_TEXT) return Emb_Generic_ClosePage(job);
  zqwxBumpyPicBase *pic = picture(job);
  if (!pic) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
  const int rows = pic->GetCellHeight(), columns = std::min(100, pic->GetCellWidth());
  for (int r = 0; r < rows; r++) {
    std::string line;
    for (int col = 0; col < columns; col++) {
      const wchar_t ch = pic->GetCell(r, col);
      line += ch > 0 && ch < 128 ? static_cast<char>(ch) : ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) line = "  ";
    if (int rc = Emb_Generic_SendLine(job, line.data(), static_cast<int>(line.size()),
                                      EMB_LINE_TEXT, EMB_JUSTIFY_LEFT))
      return rc;
  }
  return Emb_Generic_ClosePage(job);
}

extern "C" int Emb_Braillo_CloseCopy(Emb_Job__struct *job) {
  if (int rc = Emb_Generic_CloseCopy(job)) return rc;
  if (!cfg(job)->BrailloSepSheet) return 0;
  job->copyIndex--;  // the separator belongs to the copy just ended
  int rc = SendSheetHeader(job, true);
  if (rc == 0) rc = Emb_Braillo_OpenPage(job, EMB_PAGE_BLANK_BACK);
  if (rc == 0) rc = Emb_Braillo_ClosePage(job);
  if (rc == 0) rc = Emb_Generic_CloseCopy(job);
  else job->copyIndex++;
  if (rc == 0) rc = SendSheetHeader(job, false);
  return rc;
}

Emb_Braillo_SigInfo Emb_Braillo_Compute_SigInfo(Emb_Job__struct *job, int k) {
  const Emb_Configuration__struct *c = cfg(job);
  const int p = job->pageCount;
  const int n = (p - 1) / 4 + 1;
  const int t = std::max(1, c->defaults.SignatureSheetsTarget);
  const int m = std::max(0, c->defaults.SignatureSheetsMinimum);
  int s = t;
  int f = p > 0 ? (p - 1) / (4 * t) : 0;
  int r = n - f * t;
  int d = 0, moved = 0;
  if (f > 0 && r < t) {
    d = t - r - 1;
    if (d >= f && t > m) {
      int j = 1;
      while (!(d - j * f < f || t - j <= m)) j++;
      s = t - j;
      r = n - f * s;
      d -= j * f;
    }
  }
  if (d > 0 && s > m) {
    moved = std::min(d, f - 1);
    if (moved < 0) moved = 0;
    r += moved;
  }
  if (r < m) r = m;
  Emb_Braillo_SigInfo info{};
  info.groups[0] = {s, f - moved, s * (f - moved), 4 * s * (f - moved)};
  info.groups[1] = {s - 1, moved, (s - 1) * moved, 4 * (s - 1) * moved};
  info.groups[2] = {r, 1, r, 4 * r};
  info.group = -1;
  int before = 0;
  for (int g = 0; g < 3; g++) {
    const Emb_Braillo_SigGroup &grp = info.groups[g];
    if (k >= before && k < before + grp.totalPages) {
      info.group = g;
      info.position = (k - before) % (4 * grp.sheetsPerSignature);
      info.firstPage = k - info.position;
      break;
    }
    before += grp.totalPages;
  }
  return info;
}

int Emb_Braillo440_OrderPage(Emb_Job__struct *job, int total, int b, int *page) {
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) {
    *page = -1;
    return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
  }
  if (!form->folio) return Emb_Generic_OrderPage(job, b, page);
  const int sheets = (total + 3) / 4;
  if (b < 1 || b > 4 * sheets) {
    *page = -1;
    return 0;
  }
  const int pos = b - 1, r = pos % 4, q = pos / 4;
  const int sub = sub_model(job);
  int number;
  if (sub == 8 || sub == 9) {
    static const int kAdd[4] = {2, 1, 0, -1};
    number = r < 2 ? 2 * sheets + 2 * q + kAdd[r] : 2 * sheets - 2 * q + kAdd[r];
  } else {
    number = r == 0 ? 2 * q + 1 : r == 1 ? 2 * q + 2 : r == 2 ? 4 * sheets - 2 * q - 1
                                                               : 4 * sheets - 2 * q;
  }
  *page = number > total ? 0 : number;
  return 0;
}

int Emb_Braillo_DoOrderPage(Emb_Job__struct *job, int total, int n, int *page) {
  if (!folding(sub_model(job))) return Emb_Generic_OrderPage(job, n, page);
  if (!(cfg(job)->defaults.SignatureSheets && folio(job)))
    return Emb_Braillo440_OrderPage(job, total, n, page);
  const Emb_Braillo_SigInfo sig = Emb_Braillo_Compute_SigInfo(job, n - 1);
  if (sig.group < 0 || n < 1) {
    *page = -1;
    return 0;
  }
  const int rc = Emb_Braillo440_OrderPage(job, 4 * sig.groups[sig.group].sheetsPerSignature,
                                          sig.position + 1, page);
  if (rc) return rc;
  if (*page > 0) *page += sig.firstPage;
  // The minimum size of the last signature may reach past the document.
  if (*page > total) *page = 0;
  return 0;
}

extern "C" int Emb_Braillo_OrderPage(Emb_Job__struct *job, int n, int *page) {
  assert(job && page);
  const int p = job->pageCount;
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form || !form->folio || job->interpoint) return Emb_Braillo_DoOrderPage(job, p, n, page);
  if (!folding(sub_model(job))) {
    // A machine that does not fold takes the sheets in page order: each
    // page on a front, its back blank, until the last page's back.
    const int front = (n + 1) / 2;
    *page = n < 1 || front > p ? -1 : (n & 1) ? front : 0;
    return 0;
  }
  if (!(n & 1)) {
    // One side on a folio sheet: the back of every page stays blank. The
    // sequence ends at the odd position after the last.
    *page = 0;
    return 0;
  }
  const int rc = Emb_Braillo_DoOrderPage(job, 2 * p, n, page);
  if (rc == 0 && *page > 0) *page = (*page + 1) / 2;
  return rc;
}

int Emb_Braillo_SupportsSignatures(Emb_Configuration__struct *c) {
  const int sub = sub_model(c);
  return sub == 9 || sub == 11 ? 1 : 0;
}

int Emb_Braillo_SupportsSepSheet(Emb_Configuration__struct *c) { return sub_model(c) == 10 ? 1 : 0; }

int Emb_Braillo_SupportsCopyCount(Emb_Configuration__struct *c, int copies) {
  const int sub = sub_model(c);
  return (sub == 9 || sub == 11) && copies >= 2 && copies <= 999 ? 1 : 0;
}

int Emb_Braillo_SupportsSpacing(Emb_Configuration__struct *c) {
  const int sub = sub_model(c);
  return sub == 1 || sub == 4 || sub == 5 || sub == 6 || sub == 10 ? 1 : 0;
}
