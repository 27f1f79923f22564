// The Tiger family: embossers reached through a print queue, whose pages are
// drawn on the queue's printer context: braille lines as text in a braille
// font, interline print and labels in an ink font, pictures as bitmaps.
#include "embosser/zqemb_driver_tiger.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "core/zqtxt.h"
#include "framework/zqwxBrailleEncoder.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_settings.h"

namespace {

const char kUnit[] = "zqemb_tiger";

// The family's state in the job's driver work area.
struct TigerData {
  wxFont *braille = nullptr;  // owned
  wxFont *ink = nullptr;      // owned
  int extra_binding = 0;      // device units added on front pages, taken off on back pages
  int extra_top = 0;          // device units added to every vertical position
  int ink_vshift = 10;        // device units added to interline print
};

TigerData *data_of(Emb_Job__struct *job) { return static_cast<TigerData *>(job->driverData); }

wxDC *dc_of(Emb_Job__struct *job) {
  return job->port.state == EMB_PORT_DC ? static_cast<wxDC *>(job->port.dc) : nullptr;
}

const wxColour kBrailleColour(6, 7, 8);
const wxColour kInkColour(5, 6, 7);

// A value of the "Tiger" group: the user's store first, then the one shared
// by all users; false when neither has it.
bool read_setting(const char *key, wxString *value) {
  for (ZQEMB_WHERE where : {ZQEMB_USER, ZQEMB_ALL_USERS}) {
    zqembConfig store(where, nullptr, ZQEMB_PLAIN);
    if (store.Read(wxString("/Tiger/") + key, value)) return true;
  }
  return false;
}

bool read_setting(const char *key, long *value) {
  wxString text;
  return read_setting(key, &text) && text.ToLong(value);
}

int config_int(Emb_Job__struct *job, int item) {
  int64_t v = 0;
  return Emb_Configuration_GetInt(job->configuration, item, &v) == 0 ? static_cast<int>(v) : 0;
}

int round_div(int v, int num) { return (v * num + 500) / 1000; }

struct Geometry {
  int cell, line;
};

Geometry geometry(wxDC &dc) {
  const wxSize ppi = dc.GetPPI();
  return {round_div(ppi.x, 250), round_div(ppi.y, 400)};
}

bool back_page(const Emb_Job__struct *job) { return job->interpoint && job->pagesInCopy % 2 == 0; }

int form_cells(Emb_Job__struct *job) {
  const Emb_Form_Paper__struct *f = zqemb_get_right_form(job);
  return f ? f->maxCells : 0;
}

// The braille position of the current line (x, y in device pixels).
wxPoint braille_position(Emb_Job__struct *job, wxDC &dc) {
  const TigerData *t = data_of(job);
  const Geometry g = geometry(dc);
  const int L = job->leftMargin, W = job->charsPerLine, T = job->topMargin, N = job->linesOnPage;
  const int P = config_int(job, EMB_ITEM_LeftProg), Q = config_int(job, EMB_ITEM_TopProg);
  const int x = back_page(job) ? (form_cells(job) + P - L - W) * g.cell - t->extra_binding
                               : (L - P) * g.cell + t->extra_binding;
  return wxPoint(x, (T + N - Q) * g.line + t->extra_top);
}

// Draws text in a font and colour, giving the context back its font.
void draw_text(wxDC &dc, const wxString &text, const wxFont &font, const wxColour &colour,
               const wxPoint &at) {
  const wxFont previous = dc.GetFont();
  dc.SetFont(font);
  dc.SetTextForeground(colour);
  dc.DrawText(text, at);
  dc.SetFont(previous);
}

int fail(Emb_Job__struct *job, int line) { return Emb_Job_SetError(job, kUnit, line, -1); }

}  // namespace

// ---- the line text of a page ----

TigerText::TigerText(Emb_Job__struct *job, const wchar_t *text, int length) : m_job(job) {
  m_text = length < 0 ? wxString(text) : wxString(text, static_cast<size_t>(length));
  TransformForPage();
}

TigerText::TigerText(Emb_Job__struct *job, const char *text, int length) : m_job(job) {
  m_text = length < 0 ? wxString(text, wxConvLibc) : wxString(text, wxConvLibc, static_cast<size_t>(length));
  TransformForPage();
}

wchar_t TigerText::Turned(wchar_t c) {
  static const zqwxBrailleEncoder encoder;  // North American braille ASCII
  unsigned v = static_cast<unsigned>(c) & 0x7F;
  if (v < 33) return L' ';
  if (v >= 96) v -= 32;
  // Turned by 180 degrees, dots 1 and 6, 2 and 5, 3 and 4 change places.
  const unsigned pattern = encoder.decode(static_cast<wchar_t>(v));
  unsigned turned = 0;
  for (int dot = 0; dot < 6; dot++)
    if (pattern & (1u << dot)) turned |= 1u << (5 - dot);
  return encoder.encode(static_cast<unsigned char>(turned));
}

void TigerText::TransformForPage() {
  const Emb_Form_Paper__struct *form = m_job ? zqemb_get_right_form(m_job) : nullptr;
  if (!form || !form->folio) return;
  const int quarter = m_job->pagesInCopy % 4;
  if (quarter != 3 && quarter != 0) return;
  // The half of the sheet embossed upside down: the line is read from the
  // other end with every cell turned.
  wxString turned;
  const int width = m_job->charsPerLine;
  for (int i = static_cast<int>(m_text.length()); i < width; i++) turned += L' ';
  for (size_t i = m_text.length(); i-- > 0;) turned += Turned(static_cast<wchar_t>(m_text[i].GetValue()));
  m_text = turned;
}

// ---- the family's slots ----

extern "C" {

int Emb_Tiger_OnJobOpening(Emb_Job__struct *job) {
  return Emb_Allocate_and_Populate_codepage(job) == 0 ? 0 : fail(job, __LINE__);
}

int Emb_Tiger_OnJobOpened(Emb_Job__struct *job) {
  auto *t = new (std::nothrow) TigerData;
  if (!t) return fail(job, __LINE__);
  delete data_of(job);
  job->driverData = t;
  wxString braille_face = "Braille36 US", ink_face = "Times New Roman", face;
  long braille_size = 360, ink_size = 120, v = 0;
  if (read_setting("braille_font_name", &face) && !face.empty()) braille_face = face.Left(39);
  if (read_setting("braille_font_size", &v)) braille_size = v;
  if (read_setting("ink_font_name", &face) && !face.empty()) ink_face = face.Left(39);
  if (read_setting("ink_font_size", &v)) ink_size = v;
  if (read_setting("extra_binding", &v) && v >= 0) t->extra_binding = static_cast<int>(v);
  if (read_setting("extra_top", &v) && v >= 0) t->extra_top = static_cast<int>(v);
  const Emb_Model__struct *m = job->configuration ? job->configuration->model : nullptr;
  if (m && sisic(m->name, "columbia")) {
    if (job->topMargin < 1 && t->extra_top < 50) t->extra_top = 50;
    else if (job->topMargin == 1 && t->extra_top < 25) t->extra_top = 25;
  }
  if (read_setting("ink_vshift", &v)) t->ink_vshift = static_cast<int>(v);
  // The machine embosses the text drawn in its braille face; in a face that
  // is not there the toolkit draws another one, and print letters would be
  // embossed as pictures of dots.
  if (!wxFontEnumerator::IsValidFacename(braille_face)) {
    const wxCharBuffer name = braille_face.utf8_str();
    return Emb_Job_SetErrorReason(job, kUnit, __LINE__, ENOENT,
                                  "the braille font \"%s\" of the Tiger embosser is not installed; install it, or "
                                  "name an installed braille font as braille_font_name in the Tiger settings",
                                  name.data());
  }
  t->braille = new wxFont(wxFontInfo(static_cast<int>(braille_size / 10)).FaceName(braille_face));
  t->ink = new wxFont(wxFontInfo(static_cast<int>(ink_size / 10)).FaceName(ink_face));
  if (!t->braille->IsOk() || !t->ink->IsOk()) {
    delete t->braille;
    delete t->ink;
    t->braille = t->ink = nullptr;
    return fail(job, __LINE__);
  }
  return 0;
}

int Emb_Tiger_OnJobClosed(Emb_Job__struct *job) {
  if (TigerData *t = data_of(job)) {
    delete t->braille;
    delete t->ink;
    delete t;
    job->driverData = nullptr;
  }
  return 0;
}

int Emb_Tiger_OpenPage(Emb_Job__struct *job, int) {
  wxDC *dc = dc_of(job);
  if (!dc) return fail(job, __LINE__);
  job->pagesInCopy++;
  job->linesOnPage = 0;
  dc->StartPage();
  return 0;
}

int Emb_Tiger_SendLine(Emb_Job__struct *job, const char *cells, int length, int, int) {
  wxDC *dc = dc_of(job);
  TigerData *t = data_of(job);
  if (!dc || !t || !t->braille) return fail(job, __LINE__);
  const wxString text(cells, wxConvLibc, length > 0 ? static_cast<size_t>(length) : 0);
  draw_text(*dc, text, *t->braille, kBrailleColour, braille_position(job, *dc));
  job->linesOnPage++;
  return 0;
}

int Emb_Tiger_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length, int line,
                                 int column) {
  wxDC *dc = dc_of(job);
  TigerData *t = data_of(job);
  if (!dc || !t || !t->ink) return fail(job, __LINE__);
  const Geometry g = geometry(*dc);
  const int L = job->leftMargin, W = job->charsPerLine, T = job->topMargin;
  const int P = config_int(job, EMB_ITEM_LeftProg), Q = config_int(job, EMB_ITEM_TopProg);
  const int x = back_page(job) ? (column + form_cells(job) + P - W - L) * g.cell - t->extra_binding
                               : (column + L - P) * g.cell + t->extra_binding;
  const int y = t->ink_vshift + (T + line - Q) * g.line + t->extra_top;
  draw_text(*dc, wxString(text, static_cast<size_t>(length > 0 ? length : 0)), *t->ink, kInkColour,
            wxPoint(x, y));
  return 0;
}

int Emb_Tiger_SendImage(Emb_Job__struct *job, const char *data, int size, int, int lines, int *x,
                        int *y) {
  wxDC *dc = dc_of(job);
  if (!dc || !data_of(job)) return fail(job, __LINE__);
  const wxPoint at = braille_position(job, *dc);
  if (x) *x = at.x;
  if (y) *y = at.y;
  job->linesOnPage += lines;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryInputStream in(data, size > 0 ? static_cast<size_t>(size) : 0);
  wxImage image;
  // A picture that does not decode is left out; the job goes on.
  if (size > 0 && image.LoadFile(in, wxBITMAP_TYPE_PNG) && image.IsOk())
    dc->DrawBitmap(wxBitmap(image), at, false);
  return 0;
}

int Emb_Tiger_SendLabel(Emb_Job__struct *job, int x, int y, int braille, const wchar_t *text) {
  wxDC *dc = dc_of(job);
  TigerData *t = data_of(job);
  if (!dc || !t || !t->ink) return fail(job, __LINE__);
  draw_text(*dc, wxString(text ? text : L""), *t->ink, braille == 1 ? kBrailleColour : kInkColour,
            wxPoint(x, y));
  return 0;
}

int Emb_Tiger_ClosePage(Emb_Job__struct *job) {
  wxDC *dc = dc_of(job);
  if (!dc) return fail(job, __LINE__);
  dc->EndPage();
  return 0;
}

}  // extern "C"
