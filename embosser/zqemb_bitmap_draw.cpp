// The tactile raster picture on screen: the dot grid with its cell gaps, the
// selection mark, change notices and the undo pieces of dot edits.
#include "embosser/zqemb_bitmap.h"

#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>

// zqwxBumpyPic has two wxObject bases (the picture and the document-object
// mark); its class information names the picture as its base, and objects
// it creates are handed out through that base.
#ifndef ZQWX_NO_CLASSINFO
wxClassInfo zqwxBumpyPic::ms_classInfo(wxT("zqwxBumpyPic"), &zqwxBumpyPicBase::ms_classInfo,
                                       nullptr, static_cast<int>(sizeof(zqwxBumpyPic)),
                                       zqwxBumpyPic::wxCreateObject);
wxClassInfo *zqwxBumpyPic::GetClassInfo() const { return &zqwxBumpyPic::ms_classInfo; }
wxObject *zqwxBumpyPic::wxCreateObject() { return static_cast<zqwxBumpyPicBase *>(new zqwxBumpyPic); }
#endif

zqwxBumpyPicColourSet::zqwxBumpyPicColourSet()
    : outline(*wxLIGHT_GREY), outline_inverted(96, 96, 96) {}

void zqwxBumpyPic::OnChange(wxDC *dc, const wxColour &new_colour, const wxColour &old_colour,
                            const wxPoint &dot, bool edit) {
  if (m_change) m_change(m_changeData, dc, this, new_colour, old_colour, dot, edit);
}

zqwxBumpyPicUndoPiece *zqwxBumpyPic::CreateUndoPiece(const wxPoint &dot, const wxColour &undo_colour,
                                                     const wxColour &redo_colour) {
  return new zqwxBumpyPicUndoPiece(this, dot, undo_colour, redo_colour);
}

void zqwxBumpyPicUndoPiece::Undo() { m_picture->UndoDot(m_dot, m_undo); }

void zqwxBumpyPicUndoPiece::Redo() { m_picture->UndoDot(m_dot, m_redo); }

int zqwxBumpyPic::PicToScreenX(int x, const wxSize &dot, const wxSize &gap) {
  return x * dot.x + (x / 2) * gap.x;
}

int zqwxBumpyPic::PicToScreenY(int y, const wxSize &dot, const wxSize &gap) {
  return y * dot.y + (y / 3) * gap.y;
}

int zqwxBumpyPic::ScreenToPicX(int px, const wxSize &dot, const wxSize &gap, int *inside) {
  const int w = std::max(dot.x, 1), p = 2 * w + gap.x;
  const int rest = px % p;
  if (inside) *inside = rest % w;
  return (px / p) * 2 + rest / w;
}

int zqwxBumpyPic::ScreenToPicY(int py, const wxSize &dot, const wxSize &gap, int *inside) {
  const int h = std::max(dot.y, 1), p = 3 * h + gap.y;
  const int rest = py % p;
  if (inside) *inside = rest % h;
  return (py / p) * 3 + rest / h;
}

int zqwxBumpyPic::ComputeDrawingParameters(wxSize &dot, const wxSize &, bool &outlines) {
  if (dot.x <= 0) dot.x = 1;
  if (dot.y <= 0) dot.y = 1;
  const int m = std::min(dot.x, dot.y);
  if (m < 5) outlines = false;
  return m < 9 ? (m + 1) / 2 : 4 * m / 9;
}

bool zqwxBumpyPic::DrawEditable(wxDC &dc, wxPoint origin, const zqwxBumpyPicColourSet &colours,
                                wxSize dot, wxSize gap, bool outlines, bool inverted, const wxRect &,
                                const wxRect &update) {
  if (!m_image) return true;
  const int r = ComputeDrawingParameters(dot, gap, outlines);
  const int L = std::max(r - 1, 1);
  // The dots the update rectangle touches, relative to the origin.
  const int left = std::max(update.x - origin.x, 0), top = std::max(update.y - origin.y, 0);
  const int right = update.x + update.width - origin.x, bottom = update.y + update.height - origin.y;
  if (right <= 0 || bottom <= 0) return true;
  const int x0 = ScreenToPicX(left, dot, gap), y0 = ScreenToPicY(top, dot, gap);
  const int x1 = std::min(ScreenToPicX(right - 1, dot, gap), GetDotWidth() - 1);
  const int y1 = std::min(ScreenToPicY(bottom - 1, dot, gap), GetDotHeight() - 1);
  const wxColour outline = outlines ? (inverted ? colours.outline_inverted : colours.outline)
                                    : (inverted ? *wxBLACK : *wxWHITE);
  const wxPen outline_pen(outline, 1, wxPENSTYLE_SOLID);
  // Most dots share a few colours: tools are made when the colour changes.
  wxColour current;
  bool have = false;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      wxColour c = GetColour(x, y);
      const bool white = c == *wxWHITE;
      if (inverted) c = wxColour(255 - c.Red(), 255 - c.Green(), 255 - c.Blue());
      if (!have || c != current) {
        dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
        dc.SetPen(white ? outline_pen : wxPen(c, 1, wxPENSTYLE_SOLID));
        current = c;
        have = true;
      }
      dc.DrawCircle(origin.x + PicToScreenX(x, dot, gap) + r, origin.y + PicToScreenY(y, dot, gap) + r,
                    L);
    }
  return true;
}

void zqwxBumpyPic::Draw(wxDC &dc, const wxPoint &origin, const wxSize &size) {
  if (!m_image || GetDotWidth() < 1 || GetDotHeight() < 1) return;
  const int side = std::min(size.x / GetDotWidth(), size.y / GetDotHeight());
  if (side < 1) return;
  const wxRect all(origin, wxSize(side * GetDotWidth(), side * GetDotHeight()));
  DrawEditable(dc, origin, zqwxBumpyPicColourSet(), wxSize(side, side), wxSize(0, 0), false, false,
               all, all);
}

void zqwxBumpyPic::DrawSelection(wxDC &dc, const wxRect &selection, wxPoint origin, wxSize dot,
                                 wxSize gap) {
  if (selection.width <= 0 || selection.height <= 0) return;
  const int x0 = origin.x + PicToScreenX(selection.x, dot, gap);
  const int y0 = origin.y + PicToScreenY(selection.y, dot, gap);
  const int x1 = origin.x + PicToScreenX(selection.x + selection.width, dot, gap);
  const int y1 = origin.y + PicToScreenY(selection.y + selection.height, dot, gap);
  // GTK draws through cairo, whose exclusive-or is not one of pixels: the
  // mark is made by inverting the pixels under it, which a second mark puts
  // back. A context that cannot hand its pixels out gets the plain form.
  const wxRect area(x0, y0, x1 - x0, y1 - y0);
  wxBitmap under = dc.GetAsBitmap(&area);
  if (under.IsOk()) {
    wxImage image = under.ConvertToImage();
    unsigned char *p = image.GetData();
    for (size_t i = 0, n = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3; i < n; i++)
      p[i] = static_cast<unsigned char>(255 - p[i]);
    dc.DrawBitmap(wxBitmap(image), x0, y0, false);
    return;
  }
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetLogicalFunction(wxXOR);
  dc.DrawRectangle(area);
  dc.SetLogicalFunction(wxCOPY);
}
