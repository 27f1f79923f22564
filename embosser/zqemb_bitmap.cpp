// The tactile raster picture: dots, cells, the XML and braille-file forms,
// drawing-context access and the renderings for Index embossers.
#include "embosser/zqemb_bitmap.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "framework/zqwxBrailleEncoder.h"

namespace {

bool grey(unsigned char r, unsigned char g, unsigned char b) { return r == g && g == b; }

unsigned char height_of(unsigned char r, unsigned char g, unsigned char b) {
  if (grey(r, g, b)) return static_cast<unsigned char>(255 - r);
  // Not a dot's own grey (a coloured image): the darkest of red and green,
  // or blue itself, so that yellow is no dot and blue a full one.
  return std::max({static_cast<unsigned char>(255 - r), static_cast<unsigned char>(255 - g), b});
}

wxColour colour_of(unsigned char height) {
  const unsigned char c = static_cast<unsigned char>(255 - height);
  return wxColour(c, c, c);
}

// A new white image, or null when it cannot be had or is beyond the bound.
wxImage *white_image(int width, int height) {
  if (width < 1 || height < 1 || width > ZQWX_BUMPYPIC_MAX_DOTS || height > ZQWX_BUMPYPIC_MAX_DOTS)
    return nullptr;
  auto *image = new (std::nothrow) wxImage(width, height, false);
  if (!image) return nullptr;
  if (!image->IsOk()) {
    delete image;
    return nullptr;
  }
  std::fill(image->GetData(), image->GetData() + static_cast<size_t>(width) * height * 3, 255);
  return image;
}

int hex_digit(wxUniChar c) {
  const unsigned v = c.GetValue();
  if (v >= '0' && v <= '9') return static_cast<int>(v - '0');
  if (v >= 'A' && v <= 'F') return static_cast<int>(v - 'A' + 10);
  if (v >= 'a' && v <= 'f') return static_cast<int>(v - 'a' + 10);
  return -1;
}

}  // namespace

// ---- the braille text file ----

int zqwxBumpyPicFile::RawByte() {
  if (m_pushed >= 0) {
    const int b = m_pushed;
    m_pushed = -1;
    return b;
  }
  unsigned char b;
  return Read(&b, 1) == 1 ? b : -1;
}

int zqwxBumpyPicFile::ReadByteSkippingPictureBrailleOptions() {
  for (;;) {
    int b = RawByte();
    if (b != '{') return b;
    // An option block: printable characters and blanks up to its "}". A
    // byte of any other kind ends the skipping and is read as it stands.
    for (;;) {
      b = RawByte();
      if (b == '}') {
        m_options++;
        break;
      }
      if (b < 32 || b > 126) return b;
    }
  }
}

int zqwxBumpyPicFile::ReadByte(bool skip_blanks) {
  for (;;) {
    const int b = ReadByteSkippingPictureBrailleOptions();
    if (b < 0) return 26;
    if (b == '\r' || b == '\n') {
      // CR LF and LF CR are one line end; a lone CR or LF is one too.
      const bool cr = b == '\r';
      if ((cr && m_lastLF) || (!cr && m_lastCR)) {
        m_lastLF = m_lastCR = false;
        continue;
      }
      m_lastCR = cr;
      m_lastLF = !cr;
      return '\n';
    }
    m_lastCR = m_lastLF = false;
    if (skip_blanks && b == ' ') continue;
    return b;
  }
}

bool zqwxBumpyPicFile::Reset() {
  m_lastLF = m_lastCR = false;
  m_options = 0;
  m_pushed = -1;
  return Seek(0) != wxInvalidOffset;
}

// ---- the picture ----

#ifndef ZQWX_NO_CLASSINFO
wxIMPLEMENT_DYNAMIC_CLASS(zqwxBumpyPicBase, wxObject);
#endif

zqwxBumpyPicBase::zqwxBumpyPicBase() { InitPrivateData(); }

zqwxBumpyPicBase::zqwxBumpyPicBase(const wxBitmap &bitmap) {
  InitPrivateData();
  LoadFromBitmap(bitmap, false);
}

zqwxBumpyPicBase::~zqwxBumpyPicBase() {
  ReleaseDC(nullptr);
  delete m_image;
  delete m_snapshot;
  delete m_encoder;
}

void zqwxBumpyPicBase::InitPrivateData() {
  m_encoder = new zqwxBrailleEncoder;
  m_image = m_snapshot = nullptr;
  m_dcBitmap = nullptr;
  m_dc = nullptr;
}

void zqwxBumpyPicBase::OnChange(wxDC *, const wxColour &, const wxColour &, const wxPoint &, bool) {}

void zqwxBumpyPicBase::Draw(wxDC &, const wxPoint &, const wxSize &) {}

bool zqwxBumpyPicBase::SetSize(int width, int height, bool to_cells) {
  if (to_cells) {
    width += width & 1;
    height += (3 - height % 3) % 3;
  }
  if (width == GetDotWidth() && height == GetDotHeight()) return true;
  if (width < 1 || height < 1) {
    delete m_image;
    m_image = nullptr;
    return width == 0 && height == 0;
  }
  wxImage *image = white_image(width, height);
  if (!image) return false;
  if (m_image) {
    const int w = std::min(width, m_image->GetWidth()), h = std::min(height, m_image->GetHeight());
    for (int y = 0; y < h; y++)
      std::copy_n(m_image->GetData() + static_cast<size_t>(y) * m_image->GetWidth() * 3, w * 3,
                  image->GetData() + static_cast<size_t>(y) * width * 3);
  }
  delete m_image;
  m_image = image;
  return true;
}

bool zqwxBumpyPicBase::Grow(int width, int height) {
  return SetSize(std::max(width, GetDotWidth()), std::max(height, GetDotHeight()), false);
}

void zqwxBumpyPicBase::Clear() {
  if (m_image)
    std::fill(m_image->GetData(),
              m_image->GetData() + static_cast<size_t>(m_image->GetWidth()) * m_image->GetHeight() * 3,
              255);
}

bool zqwxBumpyPicBase::IsBlank() const {
  for (int y = 0; y < GetDotHeight(); y++)
    for (int x = 0; x < GetDotWidth(); x++)
      if (GetDot(x, y)) return false;
  return true;
}

int zqwxBumpyPicBase::GetDotWidth() const { return m_image ? m_image->GetWidth() : 0; }
int zqwxBumpyPicBase::GetDotHeight() const { return m_image ? m_image->GetHeight() : 0; }

unsigned char zqwxBumpyPicBase::GetDot(int x, int y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_image->GetWidth() || y >= m_image->GetHeight()) return 0;
  return height_of(m_image->GetRed(x, y), m_image->GetGreen(x, y), m_image->GetBlue(x, y));
}

void zqwxBumpyPicBase::SetDot(int x, int y, unsigned char height) {
  if (!m_image || x < 0 || y < 0 || x >= m_image->GetWidth() || y >= m_image->GetHeight()) return;
  const wxColour old_colour = GetColour(x, y), new_colour = colour_of(height);
  if (old_colour == new_colour) return;
  m_image->SetRGB(x, y, new_colour.Red(), new_colour.Green(), new_colour.Blue());
  OnChange(nullptr, new_colour, old_colour, wxPoint(x, y), true);
}

wxColour zqwxBumpyPicBase::GetColour(int x, int y) const {
  if (!m_image || x < 0 || y < 0 || x >= m_image->GetWidth() || y >= m_image->GetHeight())
    return *wxWHITE;
  return wxColour(m_image->GetRed(x, y), m_image->GetGreen(x, y), m_image->GetBlue(x, y));
}

void zqwxBumpyPicBase::GetDotHeightsUsed(bool used[256]) const {
  std::fill(used, used + 256, false);
  for (int y = 0; y < GetDotHeight(); y++)
    for (int x = 0; x < GetDotWidth(); x++) used[GetDot(x, y)] = true;
}

wchar_t zqwxBumpyPicBase::GetCell(int row, int column) const {
  if (!m_encoder) return L' ';
  unsigned char pattern = 0;
  if (m_image) {
    const int x = 2 * column, y = 3 * row;
    for (int bit = 0; bit < 6; bit++)
      if (GetDot(x + bit / 3, y + bit % 3)) pattern |= static_cast<unsigned char>(1 << bit);
  }
  return m_encoder->encode(pattern);
}

void zqwxBumpyPicBase::SetCell(int row, int column, wchar_t character, bool grow) {
  if (row < 0 || column < 0) return;
  if (grow && !Grow(2 * column + 2, 3 * row + 3)) return;
  if (!m_image) return;
  DrawCell(2 * column, 3 * row, character, 1, 1);
}

void zqwxBumpyPicBase::DrawCell(int x, int y, wchar_t character, int column_step, int row_step) {
  const unsigned char pattern = zqwxBrailleEncoder::Decode(m_encoder, character);
  for (int bit = 0; bit < 6; bit++)
    SetDot(x + (bit / 3) * column_step, y + (bit % 3) * row_step, (pattern >> bit) & 1 ? 255 : 0);
}

void zqwxBumpyPicBase::DrawLine(int x1, int y1, int x2, int y2, unsigned char height) {
  SetDot(x2, y2, height);
  if (x1 == x2 && y1 == y2) return;
  SetDot(x1, y1, height);
  const bool along_x = std::abs(x2 - x1) >= std::abs(y2 - y1);
  // The start is the end with the smaller coordinate on the longer axis.
  if ((along_x && x1 > x2) || (!along_x && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (along_x) {
    const double slope = static_cast<double>(y2 - y1) / (x2 - x1);
    for (int i = 1; i < x2 - x1; i++) SetDot(x1 + i, static_cast<int>(y1 + i * slope + 0.5), height);
  } else {
    const double slope = static_cast<double>(x2 - x1) / (y2 - y1);
    for (int i = 1; i < y2 - y1; i++) SetDot(static_cast<int>(x1 + i * slope + 0.5), y1 + i, height);
  }
}

void zqwxBumpyPicBase::DrawCircle(int cx, int cy, int radius, unsigned char height) {
  int a = 0, b = radius;
  double d = 1.25 - radius;
  for (;;) {
    SetMirrorDot(cx, cy, a, b, height, 0xFF);
    if (a >= b) break;
    if (d < 0) {
      d += 2 * a + 3;
    } else {
      d += 2 * (a - b) + 5;
      b--;
    }
    a++;
  }
}

void zqwxBumpyPicBase::SetMirrorDot(int cx, int cy, int a, int b, unsigned char height,
                                    unsigned char octants) {
  const int points[8][2] = {{cx + a, cy + b}, {cx + b, cy + a}, {cx - b, cy + a}, {cx - a, cy + b},
                            {cx - a, cy - b}, {cx - b, cy - a}, {cx + b, cy - a}, {cx + a, cy - b}};
  for (int i = 0; i < 8; i++)
    if (octants & (1 << i)) SetDot(points[i][0], points[i][1], height);
}

wxRect zqwxBumpyPicBase::TrimRect(bool left, bool top, bool right, bool bottom) const {
  const int w = GetDotWidth(), h = GetDotHeight();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (GetDot(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (!left) x0 = 0;
  if (!top) y0 = 0;
  if (!right) x1 = w - 1;
  if (!bottom) y1 = h - 1;
  return wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

bool zqwxBumpyPicBase::Trim(bool left, bool top, bool right, bool bottom) {
  const wxRect r = TrimRect(left, top, right, bottom);
  if (r.width < 1 || r.height < 1 || !m_image) return false;
  for (int y = 0; y < r.height; y++)
    for (int x = 0; x < r.width; x++) {
      const int sx = r.x + x, sy = r.y + y;
      m_image->SetRGB(x, y, m_image->GetRed(sx, sy), m_image->GetGreen(sx, sy),
                      m_image->GetBlue(sx, sy));
    }
  return SetSize(r.width, r.height, false);
}

// ---- loading ----

bool zqwxBumpyPicBase::LoadFromBitmap(const wxBitmap &bitmap, bool trim) {
  if (!bitmap.IsOk()) {
    delete m_image;
    m_image = nullptr;
    return false;
  }
  return LoadFromImage(bitmap.ConvertToImage(), trim);
}

bool zqwxBumpyPicBase::LoadFromImage(const wxImage &image, bool trim) {
  delete m_image;
  m_image = nullptr;
  if (image.IsOk() && image.GetWidth() <= ZQWX_BUMPYPIC_MAX_DOTS &&
      image.GetHeight() <= ZQWX_BUMPYPIC_MAX_DOTS)
    m_image = new (std::nothrow) wxImage(image.Copy());
  if (m_image && !m_image->IsOk()) {
    delete m_image;
    m_image = nullptr;
  }
  if (m_image && trim) Trim(true, true, true, true);
  return m_image != nullptr;
}

bool zqwxBumpyPicBase::LoadFromXmlFile(const wxString &path, bool trim) {
  wxFileInputStream in(path);
  return in.IsOk() && LoadFromXmlStream(in, trim);
}

bool zqwxBumpyPicBase::LoadFromXmlStream(wxInputStream &stream, bool trim) {
  // wx's reader (expat) neither loads a DTD nor fetches outside entities.
  wxXmlDocument document;
  if (!document.Load(stream, "UTF-8")) {
    delete m_image;
    m_image = nullptr;
    return false;
  }
  return LoadFromXmlDocument(document, trim);
}

bool zqwxBumpyPicBase::LoadFromXmlDocument(wxXmlDocument &document, bool trim) {
  bool read = false;
  // The pictures are the root's children; a root that is a picture itself
  // (as GetXmlNode writes one) is read too.
  if (const wxXmlNode *root = document.GetRoot()) {
    if (ParseXmlNode(root)) read = true;
    for (const wxXmlNode *n = root->GetChildren(); n; n = n->GetNext())
      if (ParseXmlNode(n)) read = true;
  }
  if (!read) {
    delete m_image;
    m_image = nullptr;
    return false;
  }
  if (trim) Trim(true, true, true, true);
  return true;
}

bool zqwxBumpyPicBase::ParseXmlNode(const wxXmlNode *node) {
  if (!node || node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "TactileRasterImage")
    return false;
  // Measure first, then make the image once: a row at a time would copy the
  // whole picture for every row.
  std::vector<wxString> rows;
  size_t width = 0;
  for (const wxXmlNode *row = node->GetChildren(); row; row = row->GetNext()) {
    wxString text;
    const wxXmlNode *child = row->GetChildren();
    if (row->GetType() == wxXML_ELEMENT_NODE && row->GetName() == "RowData" && child &&
        !child->GetNext() && (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE))
      text = child->GetContent();
    width = std::max(width, text.length() / 2);
    rows.push_back(text);
    if (rows.size() > ZQWX_BUMPYPIC_MAX_DOTS || width > ZQWX_BUMPYPIC_MAX_DOTS) {
      delete m_image;
      m_image = nullptr;
      return false;  // a picture no embosser page needs: refused, not allocated
    }
  }
  delete m_image;
  m_image = nullptr;
  if (width == 0) return true;  // rows without dots: an empty picture
  m_image = white_image(static_cast<int>(width), static_cast<int>(rows.size()));
  if (!m_image) return false;
  for (size_t y = 0; y < rows.size(); y++) {
    const wxString &text = rows[y];
    for (size_t k = 0; 2 * k + 1 < text.length(); k++) {
      const int hi = hex_digit(text[2 * k]), lo = hex_digit(text[2 * k + 1]);
      // A pair that is not hexadecimal is no dot.
      const int v = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
      const wxColour c = colour_of(static_cast<unsigned char>(v));
      m_image->SetRGB(static_cast<int>(k), static_cast<int>(y), c.Red(), c.Green(), c.Blue());
    }
  }
  return true;
}

wxXmlNode *zqwxBumpyPicBase::GetXmlNode() const {
  auto *node = new wxXmlNode(wxXML_ELEMENT_NODE, "TactileRasterImage");
  wxXmlNode *last = nullptr;
  for (int y = 0; y < GetDotHeight(); y++) {
    wxString text;
    for (int x = 0; x < GetDotWidth(); x++) text += wxString::Format("%02X", GetDot(x, y));
    auto *row = new wxXmlNode(wxXML_ELEMENT_NODE, "RowData");
    row->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxEmptyString, text));
    node->InsertChildAfter(row, last);
    last = row;
  }
  return node;
}

bool zqwxBumpyPicBase::LoadFromFile(const wxString &path, bool trim) {
  delete m_image;
  m_image = nullptr;
  zqwxBumpyPicFile file(path);
  if (!file.IsOpened()) return false;
  // The header: ESC "1", blanks, a line end.
  bool header = file.ReadByte(false) == 27 && file.ReadByte(false) == '1';
  if (header) {
    int b;
    while ((b = file.ReadByte(false)) == ' ') {
    }
    header = b == '\n';
  }
  bool loaded = false;
  if (header) {
    loaded = LoadFileData(file);
  } else if (file.GetPictureBrailleOptionCount() > 0 && file.Reset()) {
    loaded = LoadFileData(file);
  }
  if (loaded && trim) Trim(true, true, true, true);
  if (!loaded) {
    delete m_image;
    m_image = nullptr;
  }
  return loaded;
}

bool zqwxBumpyPicBase::LoadFileData(zqwxBumpyPicFile &file) {
  // Measure first and make the image once; a file whose grid would pass the
  // bound does not load.
  struct Cell {
    int row, column;
    wchar_t ch;
  };
  std::vector<Cell> cells;
  int row = 0, column = 0, rows = 0, columns = 0;
  for (;;) {
    const int b = file.ReadByte(false);
    if (b == 26 || b == 27) break;
    if (b == '\n') {
      row++;
      column = 0;
      continue;
    }
    if (b >= 128 || b < 32) continue;
    // A blank is an empty cell: it moves on without growing the picture.
    if (b != ' ') {
      cells.push_back({row, column, static_cast<wchar_t>(b)});
      rows = std::max(rows, row + 1);
      columns = std::max(columns, column + 1);
    }
    column++;
    if (2 * columns > ZQWX_BUMPYPIC_MAX_DOTS || 3 * (row + 1) > ZQWX_BUMPYPIC_MAX_DOTS) return false;
  }
  if (cells.empty()) return false;
  if (!Grow(2 * columns, 3 * rows)) return false;
  for (const Cell &c : cells) SetCell(c.row, c.column, c.ch, false);
  return GetDotWidth() > 0 && GetDotHeight() > 0;
}

// ---- drawing-context access ----

void zqwxBumpyPicBase::TakeSnapshot(wxImage **out) const {
  if (!out) return;
  *out = m_image ? new wxImage(m_image->Copy()) : nullptr;
}

void zqwxBumpyPicBase::ClearSnapshot() {
  delete m_snapshot;
  m_snapshot = nullptr;
}

wxImage *zqwxBumpyPicBase::GetSnapshotCopy() const {
  return m_snapshot ? new wxImage(m_snapshot->Copy()) : nullptr;
}

wxMemoryDC *zqwxBumpyPicBase::GetDC(bool from_snapshot) {
  ReleaseDC(nullptr);
  if (from_snapshot && !m_snapshot) TakeSnapshot(&m_snapshot);
  const wxImage *source = from_snapshot ? m_snapshot : m_image;
  if (!source || !source->IsOk()) return nullptr;
  m_dcBitmap = new wxBitmap(*source);
  m_dc = new wxMemoryDC(*m_dcBitmap);
  return m_dc;
}

void zqwxBumpyPicBase::ReleaseDC(wxImage **out) {
  if (!m_dc) return;
  m_dc->SelectObject(wxNullBitmap);
  if (out) *out = new wxImage(m_dcBitmap->ConvertToImage());
  delete m_dc;
  delete m_dcBitmap;
  m_dc = nullptr;
  m_dcBitmap = nullptr;
}

void zqwxBumpyPicBase::UpdateFromImage(const wxImage &image, bool notify, wxDC *dc) {
  if (!m_image || !image.IsOk() || image.GetWidth() != m_image->GetWidth() ||
      image.GetHeight() != m_image->GetHeight())
    return;
  if (!notify) {
    std::copy_n(image.GetData(), static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3,
                m_image->GetData());
    return;
  }
  for (int y = 0; y < image.GetHeight(); y++)
    for (int x = 0; x < image.GetWidth(); x++) {
      const wxColour old_colour = GetColour(x, y);
      const wxColour new_colour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
      if (old_colour == new_colour) continue;
      m_image->SetRGB(x, y, new_colour.Red(), new_colour.Green(), new_colour.Blue());
      OnChange(dc, new_colour, old_colour, wxPoint(x, y), true);
    }
}

void zqwxBumpyPicBase::UndoDot(const wxPoint &dot, const wxColour &colour) {
  if (!m_image || dot.x < 0 || dot.y < 0 || dot.x >= m_image->GetWidth() ||
      dot.y >= m_image->GetHeight())
    return;
  m_image->SetRGB(dot.x, dot.y, colour.Red(), colour.Green(), colour.Blue());
  OnChange(nullptr, colour, colour, dot, false);
}

// ---- rendering for Index embossers ----

wxMemoryBuffer zqwxBumpyPicBase::RenderIndexV4Image() const {
  wxMemoryBuffer out;
  if (IsBlank()) return out;
  auto put = [&out](std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) out.AppendByte(static_cast<char>(b));
  };
  put({0x1B, 0x09, 0x1B, 0x0B, 0x01, 0x14, 0x00, 0x14});
  const int w = GetDotWidth();
  for (int y = 0; y < GetDotHeight(); y++) {
    std::vector<unsigned char> pairs;
    for (int x = 0; x < w; x += 2)
      pairs.push_back(static_cast<unsigned char>((GetDot(x, y) ? 1 : 0) | (GetDot(x + 1, y) ? 2 : 0)));
    while (!pairs.empty() && pairs.back() == 0) pairs.pop_back();
    const size_t n = pairs.size();
    put({0x1B, 0x5C, static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>(n >> 8)});
    for (unsigned char b : pairs) out.AppendByte(static_cast<char>(b));
    put({0x0D, 0x0A});
  }
  put({0x1B, 0x0A});
  return out;
}

wxMemoryBuffer zqwxBumpyPicBase::RenderIndexV5Image(int pitch) const {
  wxMemoryBuffer out;
  if (IsBlank()) {
    out.AppendByte(';');
    return out;
  }
  out.AppendByte(0x1B);
  out.AppendByte('F');
  bool first = true;
  for (int y = 0; y < GetDotHeight(); y++)
    for (int x = 0; x < GetDotWidth(); x++) {
      if (!GetDot(x, y)) continue;
      const long px = static_cast<long>(x) * pitch, py = static_cast<long>(y) * pitch;
      char text[64];
      const int n = std::snprintf(text, sizeof text, "%c%ld.%02ld:%ld.%02ld", first ? ';' : '\n',
                                  px / 100, px % 100, py / 100, py % 100);
      out.AppendData(text, static_cast<size_t>(n));
      first = false;
    }
  out.AppendByte(';');
  return out;
}
