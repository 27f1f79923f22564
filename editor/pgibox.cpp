// Box lines and their line-fill styles.
//
// "linefill.xml" (UTF-8):
//   <linefillstyles>                           any root element
//     <linefillstyle name="caption" braillefill="&#x2812;">
//       <fields><field position="left"/><field position="center"/></fields>
//     </linefillstyle>
//   </linefillstyles>
// A style without a fields element has all three fields; braillefill is one
// character (a Unicode braille pattern or a character of the internal code).
#include "editor/pgibox.h"

#include <cstring>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "core/zqchi.h"
#include "core/zqios.h"
#include "editor/pgi.h"
#include "editor/pgilo.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxBrailleEncoder.h"

namespace {

const zqwxBrailleEncoder &encoder() {
  static const zqwxBrailleEncoder e;
  return e;
}

wxXmlNode *first_child(wxXmlNode *parent, const char *name) {
  for (wxXmlNode *e = parent->GetChildren(); e; e = e->GetNext())
    if (e->GetType() == wxXML_ELEMENT_NODE && e->GetName() == name) return e;
  return nullptr;
}

}  // namespace

bool LineFillStyle::Load(wxXmlNode *element) {
  name = element->GetAttribute("name", wxString());
  wxString fill;
  if (element->GetAttribute("braillefill", &fill)) braille_fill = fill;
  if (wxXmlNode *fields = first_child(element, "fields")) return LoadFields(fields);
  return true;
}

bool LineFillStyle::LoadFields(wxXmlNode *element) {
  left = center = right = false;
  bool ok = true;
  for (wxXmlNode *e = element->GetChildren(); e; e = e->GetNext()) {
    if (e->GetType() != wxXML_ELEMENT_NODE || e->GetName() != "field") continue;
    wxString position;
    if (!e->GetAttribute("position", &position)) ok = false;
    else if (position == "left") left = true;
    else if (position == "center") center = true;
    else if (position == "right") right = true;
    else ok = false;
  }
  return ok;
}

unsigned LineFillStyle::GetBrailleFillAsVemsi() const {
  unsigned c = braille_fill.empty() ? 0x283F : static_cast<unsigned>(braille_fill[0].GetValue());
  if (c >= 0x2800 && c <= 0x28FF) c = static_cast<unsigned>(encoder().encode(static_cast<unsigned char>(c & 0x3F)));
  return static_cast<unsigned>(chudi(static_cast<int>(c)));
}

LineFillStyle *LineFillStyleMap::GetStyle(const wxString &name) {
  Init();
  auto it = styles_.find(name);
  if (it == styles_.end()) it = styles_.find(wxString());
  return it->second.get();
}

void LineFillStyleMap::Init() {
  if (loaded_) return;
  loaded_ = true;
  // The application's resources folder; a caller without our application
  // object (a headless tool, a test) finds it first on the table search path.
  wxString path;
  wxAppConsole *app = wxAppConsole::GetInstance();
  if (app && app->IsKindOf(wxCLASSINFO(zqwxApp))) {
    path = zqwxApp::ResourcePrefix(wxEmptyString) + "linefill.xml";
  } else {
    char found[1024];
    if (FILE *f = zqios_search_fopen("linefill.xml", found, sizeof found, "rb", ZQIOS_BY_PREFIX)) {
      std::fclose(f);
      path = wxString::FromUTF8(found);
    }
  }
  if (!path.empty() && wxFileName::FileExists(path)) {
    wxXmlDocument doc;
    if (doc.Load(path, "UTF-8") && doc.GetRoot()) Load(doc.GetRoot());
  }
  if (styles_.find(wxString()) == styles_.end())
    styles_[wxString()] = std::unique_ptr<LineFillStyle>(new LineFillStyle());
}

bool LineFillStyleMap::Load(wxXmlNode *root) {
  bool all = true;
  for (wxXmlNode *e = root->GetChildren(); e; e = e->GetNext()) {
    if (e->GetType() != wxXML_ELEMENT_NODE || e->GetName() != "linefillstyle") continue;
    std::unique_ptr<LineFillStyle> style(new LineFillStyle());
    if (!style->Load(e)) {
      all = false;
      continue;
    }
    wxString key = style->name;
    styles_[key] = std::move(style);
  }
  return all;
}

LineFillStyleMap &pgi_line_fill_styles() {
  static LineFillStyleMap map;
  return map;
}

void pginlu_box_line() {
  pgixfs &s = pgixfs_g;
  pgixc &x = pgixc_g;
  pgih *p = x.page;
  if (!p || x.line < 0 || x.line >= p->rows) return;

  wxString name;
  int name_len = s.box_len < 0 ? 0 : s.box_len > 20 ? 20 : s.box_len;
  for (int i = 0; i < name_len; ++i) name += wxUniChar(static_cast<unsigned>(chdiu(static_cast<int>(s.box_pattern[i]))));
  const LineFillStyle *style = pgi_line_fill_styles().GetStyle(name);
  const pgich fill = {style->GetBrailleFillAsVemsi(), PGI_ATTR_BOX};

  // Work on a copy of the scratch line as wide as the page.
  const int W = p->cells_per_line, src = p->rows;
  std::vector<pgich> cells(W, pgich{' ', 0});
  std::vector<int64_t> offs(W, PGI_NO_SOURCE);
  int len = p->line_len[src] < W ? p->line_len[src] : W;
  if (len < 0) len = 0;
  for (int c = 0; c < len; ++c) {
    cells[c] = p->cells[src][c];
    if (p->cell_offsets) offs[c] = p->cell_offsets[src][c];
  }
  int reserve = s.eff_margin > x.lwrsr ? s.eff_margin : x.lwrsr;
  int E = W - reserve;
  if (E < 0) E = 0;
  int col = x.col < 0 ? 0 : x.col > W ? W : x.col;

  int count = s.box_counts[0] < 0 ? 0 : s.box_counts[0] > 2 ? 2 : s.box_counts[0];
  int marker[3] = {0, s.box_cols[0] < 0 ? col : s.box_cols[0], s.box_cols[1] < 0 ? col : s.box_cols[1]};
  for (int &m : marker) m = m < 0 ? 0 : m > W ? W : m;
  int k = x.has_text ? count + 1 : 0;
  auto seg_start = [&](int i) { return marker[i]; };
  auto seg_end = [&](int i) { return i == k - 1 ? col : marker[i + 1]; };

  // The fields take the segments in order.
  int next = 0, left_seg = -1, centre_seg = -1, right_seg = -1;
  if (style->left && next < k) left_seg = next++;
  if (style->center && next < k) centre_seg = next++;
  if (style->right && next < k) right_seg = next++;

  auto raise = [&](int end) {
    if (end > len) len = end < W ? end : W;
  };
  auto move = [&](int from, int n, int to) {
    std::vector<pgich> c(cells.begin() + from, cells.begin() + from + n);
    std::vector<int64_t> o(offs.begin() + from, offs.begin() + from + n);
    for (int i = 0; i < n; ++i) {
      cells[to + i] = c[i];
      offs[to + i] = o[i];
    }
  };
  auto fill_range = [&](int from, int to) {
    if (from < 0) from = 0;
    if (to > W) to = W;
    for (int c = from; c < to; ++c) {
      cells[c] = fill;
      offs[c] = PGI_NO_SOURCE;
    }
    raise(to);
  };

  int right_start = -1;
  if (right_seg >= 0) {
    int a = seg_start(right_seg), n = seg_end(right_seg) - a;
    right_start = a;
    if (n > 0 && E - n >= 0 && E <= W) {
      move(a, n, E - n);
      right_start = E - n;
      raise(E);
    }
  }
  int centre_start = -1;
  if (centre_seg >= 0) {
    int a = seg_start(centre_seg), n = seg_end(centre_seg) - a;
    centre_start = a;
    int to = (E - n) / 2;
    if (n > 0 && to >= 0 && to + n <= W) {
      move(a, n, to);
      centre_start = to;
      raise(to + n);
    }
    fill_range(centre_start + (n > 0 ? n : 0), right_start >= 0 ? right_start : E);
  }
  int left_end = left_seg >= 0 ? seg_end(left_seg) : 0;
  fill_range(left_end, centre_start >= 0 ? centre_start : right_start >= 0 ? right_start : E);

  const int line = x.line;
  for (int c = 0; c < len; ++c) {
    p->cells[line][c] = cells[c];
    if (p->cell_offsets) p->cell_offsets[line][c] = offs[c];
  }
  p->line_len[line] = len;
}
