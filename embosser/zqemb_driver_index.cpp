// The Index driver. Older firmware and text pages keep the generic page and
// line logic; the newest generation embosses pages with graphics as lists of
// dot positions, into which text lines and prepared pictures both turn.
#include "embosser/zqemb_driver_index.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"
#include "framework/zqwxBrailleEncoder.h"

namespace {

const Emb_Configuration__struct *cfg(const Emb_Job__struct *job) { return job->configuration; }
int generation(const Emb_Job__struct *job) { return job->configuration->defaults.IndexModel; }

std::wstring *interline(Emb_Job__struct *job) { return static_cast<std::wstring *>(job->driverData); }

// Pages with graphics on the newest firmware are lists of floating dots.
bool floating_page(const Emb_Job__struct *job) {
  return generation(job) > 5 && job->pageKind != EMB_PAGE_TEXT;
}

// A line end owed by the last line goes out before anything else.
int settle_line_end(Emb_Job__struct *job) {
  if (!job->pendingLineEnd) return 0;
  int rc = job->pendingLineEnd == 2 ? Emb_Job_Write_DummyDot8(job) : 0;
  if (rc == 0) rc = Emb_Job_Write_EOL(job);
  job->pendingLineEnd = 0;
  return rc;
}

// Floating-dot geometry by line kind, hundredths of a millimetre.
struct Geometry { int step, pitch, advance; };
Geometry geometry(int lineKind) {
  switch (lineKind) {
    case EMB_LINE_GRAPHICS_16: return {320, 160, 480};
    case EMB_LINE_GRAPHICS_20: return {400, 200, 600};
    case EMB_LINE_GRAPHICS_25: return {500, 250, 750};
    default: return {600, 250, 1000};
  }
}

// Where a line or picture of the given width starts. A line as wide as the
// page, or a picture wider than it, starts at the left edge rather than at a
// negative position the embosser cannot take.
int start_x(const Emb_Job__struct *job, int width, int justification) {
  const int room = job->charsPerLine * 600 - 350 - width;
  int x = 0;
  if (justification == 1 || justification == 99) x = room / 2;
  else if (justification == 2 || justification == 114) x = room;
  return x < 0 ? 0 : x;
}

// Tenths of an inch in millimetres, snapped to the paper sizes' own values.
int to_mm(int tenths) {
  int mm = (tenths * 254 + 50) / 100;
  if (mm == 147) mm = 148;
  else if (mm == 419) mm = 420;
  else if (mm == 211) mm = 210;
  return mm;
}

std::vector<std::string> split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : text) {
    if (ch == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  parts.push_back(part);
  return parts;
}

// One dot text "x.xx:y.yy" in hundredths; false when it does not read.
bool read_dot(const std::string &text, int *x, int *y) {
  int a = -1, b = -1, c = -1, d = -1;
  if (sscanf(text.c_str(), "%d.%d:%d.%d", &a, &b, &c, &d) != 4) return false;
  if (a < 0 || b < 0 || c < 0 || d < 0 || b > 99 || d > 99) return false;
  // Far beyond any paper, but with room left for the page offsets.
  if (a > 10000000 || c > 10000000) return false;
  *x = a * 100 + b;
  *y = c * 100 + d;
  return true;
}

const zqwxBrailleEncoder &encoder() {
  static const zqwxBrailleEncoder kEncoder;
  return kEncoder;
}

}  // namespace

extern "C" int Emb_Index_OnJobOpening(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (cfg(job)->defaults.Interline && !job->driverData)
    job->driverData = new (std::nothrow) std::wstring;
  return Emb_Generic_OnJobOpening(job);
}

int Emb_Job_WriteIndexInit(Emb_Job__struct *job, const char *settings, int force) {
  assert(job && job->configuration && settings);
  const std::vector<std::string> values = split(settings, ',');
  std::string sequence = cfg(job)->model->InitSequence;
  if (sequence.empty()) sequence = std::string("BT0,") + settings;
  int written = 0;
  for (std::string token : split(sequence, ',')) {
    if (token.empty()) continue;
    if (token.size() <= 2) {
      const std::string key = token;
      for (const std::string &v : values)
        if (v.compare(0, 2, key) == 0) token = v;
    }
    if (token == "MC1" || token == "MC") continue;  // one copy is the embosser's own default
    if (int rc = Emb_JobWriteSequence(job, written ? "," : "<esc>D", force)) return rc;
    if (int rc = Emb_Job_Write(job, token.data(), static_cast<int>(token.size()), force)) return rc;
    written++;
  }
  return written ? Emb_Job_Write(job, ";", 1, force) : 0;
}

extern "C" int Emb_Index_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = cfg(job);
  const Emb_Model__struct *m = c->model;
  const int gen = generation(job);
  if (gen >= 4) {
    int ls = 50;
    if (c->TranSendInkPrinter[0] && (job->interlineMode == 1 || job->interlineMode == 2))
      ls = c->TranSendFontSize == 1 ? 100 : 50;
    const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
    if (!form) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
    int length = form->paperLength, width = form->paperWidth;
    int om = form->maxCells - job->charsPerLine - job->leftMargin, im = 0, tm = 0;
    char dp;
    if (form->folio) {
      dp = !job->interpoint && gen > 4 ? '8' : '4';
      if (gen == 4) {
        const int rest = to_mm(width) / 12 - job->leftMargin - 2 - job->charsPerLine;
        om = rest > 0 ? rest : 0;
        im = job->leftMargin + 2;
        tm = job->topMargin + 1;
      }
    } else if (m->IndexZfold && gen >= 5 &&
               (strstr(form->name, "_side") || strstr(form->name, "_landscape"))) {
      dp = job->interpoint ? '6' : '7';
    } else if (c->SetForZfold) {
      dp = job->interpoint ? '3' : '5';
    } else {
      dp = job->interpoint ? '2' : '1';
    }
    char copies[24] = "";
    if (job->copies >= 2) snprintf(copies, sizeof copies, ",MC%d", job->copies);
    char text[200];
    if (gen >= 5) {
      snprintf(text, sizeof text, "DP%c,LS%i,CH%i,BI%i,LP%i,TM%i%s", dp, ls, job->charsPerLine,
               job->leftMargin, job->linesPerPage + job->topMargin, tm, copies);
    } else {
      int pw, pl;
      if (m->IndexPagemm) {
        width = to_mm(width);
        length = to_mm(length);
      } else {
        if (width % 10 == 5) width -= 2;
        if (length % 10 == 5) length -= 2;
      }
      if (m->RotatePaperSizings) pw = length, pl = width;
      else pw = width, pl = length;
      snprintf(text, sizeof text, "DP%c,PW%i,PL%i,IM%i,OM%i,TM%i,BM%i%s", dp, pw, pl, im, om, tm,
               0, copies);
    }
    job->copiesToSend = 1;  // the embosser makes the copies
    if (int rc = Emb_Job_WriteIndexInit(job, text, 0)) return rc;
  }
  if (c->UseCustomSetup) return Emb_JobWriteSequence(job, c->CustomSetupStart, 1);
  return 0;
}

extern "C" int Emb_Index_OnJobClosed(Emb_Job__struct *job) {
  delete interline(job);
  job->driverData = nullptr;
  return 0;
}

extern "C" int Emb_Index_OpenPage(Emb_Job__struct *job, int pageKind) {
  const int rc = Emb_Generic_OpenPage(job, pageKind);
  job->driverPosition = 0;
  job->dotCount = 0;
  if (rc) return rc;
  if (generation(job) > 5 && pageKind != EMB_PAGE_TEXT) return Emb_Job_Write(job, "\x1b" "F", 2, 0);
  return 0;
}

extern "C" int Emb_Index_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length,
                                            int, int column) {
  std::wstring *ink = interline(job);
  if (!ink || job->interlineMode == 0 || !text) return 0;
  if (column > 0 && ink->size() < static_cast<size_t>(column)) ink->resize(column, L' ');
  ink->append(text, length < 0 ? wcslen(text) : static_cast<size_t>(length));
  return 0;
}

int Emb_Index_FlushInterlinePrint(Emb_Job__struct *job) {
  std::wstring *ink = interline(job);
  if (!ink || ink->empty()) return 0;
  // The block holds the text in the C library's multibyte form; a character
  // it cannot show becomes '?' instead of ending the text there.
  std::string bytes;
  mbstate_t state{};
  for (wchar_t ch : *ink) {
    char mb[MB_LEN_MAX];
    const size_t n = wcrtomb(mb, ch, &state);
    if (n == static_cast<size_t>(-1)) {
      state = mbstate_t{};
      bytes += '?';
    } else {
      bytes.append(mb, n);
    }
  }
  ink->clear();
  if (bytes.size() > 200) bytes.resize(200);
  std::string block = "\x1b\xc0";
  block += static_cast<char>(bytes.size() & 0xFF);
  block += static_cast<char>(bytes.size() >> 8);
  block += bytes;
  return Emb_Job_Write(job, block.data(), static_cast<int>(block.size()), 0);
}

int Emb_Floating_WritePageDot(Emb_Job__struct *job, Emb_Floating_Point p) {
  char text[64];
  const int n = snprintf(text, sizeof text, "%c%d.%02d:%d.%02d", job->dotCount ? '\n' : ';',
                         p.x / 100, p.x % 100, p.y / 100, p.y % 100);
  job->dotCount++;
  return Emb_Job_Write(job, text, n, 0);
}

extern "C" int Emb_Index_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                  int lineKind, int justification) {
  assert(job && job->configuration);
  if (int rc = Emb_Index_FlushInterlinePrint(job)) return rc;
  if (length > 0 && cells && cells[0] == 0x1B) {
    // A prepared command: the embosser's own bytes.
    if (int rc = settle_line_end(job)) return rc;
    return Emb_Job_Write(job, cells, length, 0);
  }
  if (!floating_page(job)) return Emb_Generic_SendLine(job, cells, length, lineKind, justification);
  if (!cells || length < 0) length = 0;
  const Geometry g = geometry(lineKind);
  int x = start_x(job, length * g.step, justification);
  const int y = job->driverPosition;
  for (int i = 0; i < length; i++, x += g.step) {
    const unsigned char pattern =
        encoder().decode(static_cast<wchar_t>(static_cast<unsigned char>(cells[i])));
    for (int dot = 0; dot < 6; dot++) {
      if (!(pattern & (1u << dot))) continue;
      const Emb_Floating_Point p{x + (dot >= 3 ? g.pitch : 0), y + (dot % 3) * g.pitch};
      if (int rc = Emb_Floating_WritePageDot(job, p)) return rc;
    }
  }
  job->driverPosition += g.advance;
  return 0;
}

int maxHorizontalPosition(const std::vector<std::string> &dots) {
  int widest = 0;
  for (const std::string &d : dots) {
    int x, y;
    if (!read_dot(d, &x, &y)) break;
    if (x > widest) widest = x;
  }
  return widest;
}

extern "C" int Emb_Index_SendImage(Emb_Job__struct *job, const char *data, int length,
                                   int justification, int lines, int *out1, int *out2) {
  assert(job && job->configuration);
  int rc = settle_line_end(job);
  if (out1) *out1 = 0;
  if (out2) *out2 = 0;
  job->linesOnPage += lines;
  if (rc) return rc;
  if (!data || length <= 0) return 0;
  if (floating_page(job)) {
    const int y0 = job->driverPosition;
    job->driverPosition += lines * 1000;
    // "ESC F ; dots ; " with '\' escaping a separator.
    std::vector<std::string> parts(1);
    for (int i = 0; i < length; i++) {
      if (data[i] == '\\' && i + 1 < length) parts.back() += data[++i];
      else if (data[i] == ';') parts.emplace_back();
      else parts.back() += data[i];
    }
    if (length >= 2 && data[0] == 0x1B && data[1] == 'F' && parts.size() == 3) {
      std::string list;
      for (char ch : parts[1])
        if (ch != '\r') list += ch;
      const std::vector<std::string> dots = split(list, '\n');
      const int offset = start_x(job, maxHorizontalPosition(dots), justification);
      for (const std::string &d : dots) {
        int x, y;
        if (!read_dot(d, &x, &y)) break;  // the rest of the picture is damaged
        if ((rc = Emb_Floating_WritePageDot(job, {x + offset, y + y0}))) return rc;
      }
      return 0;
    }
  }
  return Emb_Job_Write(job, data, length, 0);
}

extern "C" int Emb_Index_ClosePage(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (int rc = Emb_Index_FlushInterlinePrint(job)) return rc;
  if (generation(job) <= 5) return Emb_Generic_ClosePage(job);
  job->pendingLineEnd = 0;  // the page end moves the paper on anyway
  if (floating_page(job)) {
    if (int rc = Emb_Job_Write(job, ";", 1, 0)) return rc;
    if (job->interpointRequested == 1) return 0;
  }
  return Emb_JobWriteSequence(job, "<ff>", 0);
}
