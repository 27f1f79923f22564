// The tactile raster picture: dots and cells, lines and circles, the XML and
// braille-file forms, the Index renderings, screen geometry, drawing and undo.
#include "embosser/zqemb_bitmap.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/zqtest.h"

namespace {

using Dots = std::set<std::pair<int, int>>;

Dots Raised(const zqwxBumpyPicBase &p) {
  Dots d;
  for (int y = 0; y < p.GetDotHeight(); y++)
    for (int x = 0; x < p.GetDotWidth(); x++)
      if (p.GetDot(x, y)) d.insert({x, y});
  return d;
}

std::string Bytes(const wxMemoryBuffer &b) {
  return std::string(static_cast<const char *>(b.GetData()), b.GetDataLen());
}

bool LoadXml(zqwxBumpyPicBase &p, const std::string &xml) {
  wxMemoryInputStream in(xml.data(), xml.size());
  return p.LoadFromXmlStream(in, false);
}

TEST(BumpyPic, SizesCellsAndHeights) {
  zqwxBumpyPic p;
  EXPECT_TRUE(p.SetSize(3, 4, true));
  EXPECT_EQ(4, p.GetDotWidth());
  EXPECT_EQ(6, p.GetDotHeight());
  EXPECT_EQ(2, p.GetCellWidth());
  EXPECT_EQ(2, p.GetCellHeight());
  p.SetDot(1, 1, 200);
  EXPECT_TRUE(p.SetSize(9, 9, false));  // the old dots stay where they were
  EXPECT_EQ(200, p.GetDot(1, 1));
  EXPECT_EQ(0, p.GetDot(20, 20));  // outside the grid
  EXPECT_TRUE(p.SetSize(0, 0, false));
  EXPECT_EQ(0, p.GetDotWidth());
  EXPECT_TRUE(p.IsBlank());
  EXPECT_FALSE(p.SetSize(0, 5, false));
  // Beyond the bound the picture keeps what it had.
  ASSERT_TRUE(p.SetSize(4, 4, false));
  EXPECT_FALSE(p.SetSize(ZQWX_BUMPYPIC_MAX_DOTS + 1, 4, false));
  EXPECT_EQ(4, p.GetDotWidth());

  zqwxBumpyPic grown;
  grown.SetCell(1, 2, L'y', true);
  EXPECT_EQ(6, grown.GetDotWidth());
  EXPECT_EQ(6, grown.GetDotHeight());
  EXPECT_EQ(L'y', grown.GetCell(1, 2));
  EXPECT_EQ(L' ', grown.GetCell(0, 0));

  // Heights of pixels that are not a dot's own grey.
  wxImage image(3, 1);
  image.SetRGB(0, 0, 255, 255, 0);    // yellow
  image.SetRGB(1, 0, 0, 0, 255);      // blue
  image.SetRGB(2, 0, 200, 200, 200);  // grey
  ASSERT_TRUE(p.LoadFromImage(image, false));
  EXPECT_EQ(0, p.GetDot(0, 0));
  EXPECT_EQ(255, p.GetDot(1, 0));
  EXPECT_EQ(55, p.GetDot(2, 0));
}

TEST(BumpyPic, LinesCirclesAndTrimming) {
  zqwxBumpyPic p;
  ASSERT_TRUE(p.SetSize(30, 30, false));
  p.DrawLine(5, 5, 5, 5, 255);
  EXPECT_EQ(Dots({{5, 5}}), Raised(p));
  p.Clear();
  p.DrawLine(4, 2, 0, 0, 255);  // either end first
  EXPECT_EQ(Dots({{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}), Raised(p));
  p.Clear();
  p.DrawCircle(10, 10, 3, 255);
  const Dots circle = Raised(p);
  EXPECT_TRUE(circle.count({10, 13}) && circle.count({11, 13}) && circle.count({12, 12}));
  EXPECT_FALSE(circle.count({10, 10}));

  // Trimming moves the raised dots to the corner.
  const wxRect r = p.TrimRect(true, true, true, true);
  EXPECT_EQ(wxRect(7, 7, 7, 7), r);
  ASSERT_TRUE(p.Trim(true, true, true, true));
  EXPECT_EQ(7, p.GetDotWidth());
  EXPECT_TRUE(Raised(p).count({3, 6}));
  zqwxBumpyPic blank;
  ASSERT_TRUE(blank.SetSize(4, 4, false));
  EXPECT_FALSE(blank.Trim(true, true, true, true));
  EXPECT_EQ(4, blank.GetDotWidth());

  // Cells at a dot spacing of their own.
  zqwxBumpyPic spaced;
  ASSERT_TRUE(spaced.SetSize(10, 10, false));
  spaced.DrawCell(1, 1, L'l', 3, 2);  // dots 1, 2, 3
  EXPECT_EQ(Dots({{1, 1}, {1, 3}, {1, 5}}), Raised(spaced));
}

TEST(BumpyPic, XmlBothWays) {
  zqwxBumpyPic p;
  ASSERT_TRUE(LoadXml(p, "<Doc><TactileRasterImage><RowData>FF00F</RowData></TactileRasterImage></Doc>"));
  EXPECT_EQ(2, p.GetDotWidth());
  EXPECT_EQ(255, p.GetDot(0, 0));
  EXPECT_EQ(0, p.GetDot(1, 0));

  // Of two pictures the second wins; a row that is not RowData is empty; a
  // pair that is not hexadecimal is no dot.
  ASSERT_TRUE(LoadXml(p,
                      "<Doc><TactileRasterImage><RowData>FFFF</RowData></TactileRasterImage>"
                      "<TactileRasterImage><RowData>80ZZ40</RowData><Other>FF</Other>"
                      "<RowData>01</RowData></TactileRasterImage></Doc>"));
  EXPECT_EQ(3, p.GetDotWidth());
  EXPECT_EQ(3, p.GetDotHeight());
  EXPECT_EQ(0x80, p.GetDot(0, 0));
  EXPECT_EQ(0, p.GetDot(1, 0));
  EXPECT_EQ(0x40, p.GetDot(2, 0));
  EXPECT_EQ(0, p.GetDot(0, 1));
  EXPECT_EQ(1, p.GetDot(0, 2));

  // Written: six upper-case digits a row for three dots; read back equal.
  zqwxBumpyPic q;
  ASSERT_TRUE(q.SetSize(3, 2, false));
  q.SetDot(0, 0, 0xAB);
  q.SetDot(2, 1, 255);
  std::unique_ptr<wxXmlNode> node(q.GetXmlNode());
  ASSERT_TRUE(node->GetChildren());
  EXPECT_EQ("AB0000", node->GetChildren()->GetNodeContent());
  wxXmlDocument doc;
  doc.SetRoot(node.release());
  zqwxBumpyPic back;
  ASSERT_TRUE(back.LoadFromXmlDocument(doc, false));
  EXPECT_EQ(3, back.GetDotWidth());
  EXPECT_EQ(2, back.GetDotHeight());
  EXPECT_EQ(0xAB, back.GetDot(0, 0));
  EXPECT_EQ(255, back.GetDot(2, 1));

  // Not XML, or no picture: false and an empty picture.
  EXPECT_FALSE(LoadXml(back, "<Doc/>"));
  EXPECT_EQ(0, back.GetDotWidth());
  EXPECT_FALSE(LoadXml(back, "not xml"));
}

// A document's picture may come from anyone: an outside entity is not read,
// and a picture larger than any page is refused before it is made.
TEST(BumpyPic, HostileXmlReadsNothingOutside) {
  zqtest::TempDir dir;
  zqtest::WriteFile(dir.file("secret.txt"), "FFFFFFFF");
  const std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE Doc [<!ENTITY x SYSTEM \"file://" +
                          dir.file("secret.txt") +
                          "\">]>\n<Doc><TactileRasterImage><RowData>00&x;</RowData>"
                          "</TactileRasterImage></Doc>";
  zqwxBumpyPic p;
  LoadXml(p, xml);
  EXPECT_TRUE(p.IsBlank());
  EXPECT_LE(p.GetDotWidth(), 1);

  std::string huge = "<Doc><TactileRasterImage><RowData>" +
                     std::string(2 * (ZQWX_BUMPYPIC_MAX_DOTS + 1), '0') +
                     "</RowData></TactileRasterImage></Doc>";
  EXPECT_FALSE(LoadXml(p, huge));
  EXPECT_EQ(0, p.GetDotWidth());
}

TEST(BumpyPic, BrailleTextFiles) {
  zqtest::TempDir dir;
  struct Case {
    const char *name;
    std::string text;
    bool loads;
    int cell_rows, cell_columns;
  } cases[] = {
      {"header", std::string("\x1b" "1  \r\nab\n\r c"), true, 2, 2},
      {"no header", "ab\n c", false, 0, 0},
      {"option block first", "{x}ab\n", true, 1, 2},
      {"brace outside a block", std::string("\x1b" "1\n}a"), true, 1, 2},
      {"ends at ctrl-z", std::string("\x1b" "1\nab\x1a" "cdef"), true, 1, 2},
      {"ends at escape", std::string("\x1b" "1\nab\ncd\x1b" "ef"), true, 2, 2},
  };
  for (const Case &c : cases) {
    const std::string path = dir.file("pic.brl");
    zqtest::WriteFile(path, c.text);
    zqwxBumpyPic p;
    EXPECT_EQ(c.loads, p.LoadFromFile(path, false)) << c.name;
    EXPECT_EQ(c.cell_rows, p.GetCellHeight()) << c.name;
    EXPECT_EQ(c.cell_columns, p.GetCellWidth()) << c.name;
  }
  zqwxBumpyPic p;
  zqtest::WriteFile(dir.file("pic.brl"), std::string("\x1b" "1  \r\nab\n\r c"));
  ASSERT_TRUE(p.LoadFromFile(dir.file("pic.brl"), false));
  EXPECT_EQ(L'a', p.GetCell(0, 0));
  EXPECT_EQ(L'b', p.GetCell(0, 1));
  EXPECT_EQ(L' ', p.GetCell(1, 0));
  EXPECT_EQ(L'c', p.GetCell(1, 1));
  EXPECT_FALSE(p.LoadFromFile(dir.file("missing.brl"), false));
  EXPECT_EQ(0, p.GetDotWidth());
}

TEST(BumpyPic, IndexRenderings) {
  zqwxBumpyPic p;
  ASSERT_TRUE(p.SetSize(3, 1, false));
  EXPECT_EQ("", Bytes(p.RenderIndexV4Image()));
  EXPECT_EQ(";", Bytes(p.RenderIndexV5Image(250)));
  p.SetDot(1, 0, 255);
  EXPECT_EQ(std::string("\x1b\x09\x1b\x0b\x01\x14\x00\x14" "\x1b\x5c\x01\x00\x02\x0d\x0a" "\x1b\x0a", 17),
            Bytes(p.RenderIndexV4Image()));
  EXPECT_EQ("\x1b" "F;2.50:0.00;", Bytes(p.RenderIndexV5Image(250)));

  // A dot only in the last row: every row before it is written, empty.
  zqwxBumpyPic tall;
  ASSERT_TRUE(tall.SetSize(2, 3, false));
  tall.SetDot(0, 2, 255);
  EXPECT_EQ(std::string("\x1b\x09\x1b\x0b\x01\x14\x00\x14"
                        "\x1b\x5c\x00\x00\x0d\x0a" "\x1b\x5c\x00\x00\x0d\x0a"
                        "\x1b\x5c\x01\x00\x01\x0d\x0a" "\x1b\x0a", 29),
            Bytes(tall.RenderIndexV4Image()));
  tall.SetDot(1, 0, 9);
  EXPECT_EQ("\x1b" "F;2.50:0.00\n0.00:5.00;", Bytes(tall.RenderIndexV5Image(250)));
}

TEST(BumpyPic, ScreenGeometry) {
  wxSize dot(4, 4);
  bool outlines = true;
  EXPECT_EQ(2, zqwxBumpyPic::ComputeDrawingParameters(dot, wxSize(2, 2), outlines));
  EXPECT_FALSE(outlines);
  wxSize big(10, 10);
  outlines = true;
  EXPECT_EQ(4, zqwxBumpyPic::ComputeDrawingParameters(big, wxSize(2, 2), outlines));
  EXPECT_TRUE(outlines);
  wxSize zero(0, -3);
  zqwxBumpyPic::ComputeDrawingParameters(zero, wxSize(0, 0), outlines);
  EXPECT_EQ(wxSize(1, 1), zero);

  const wxSize d(4, 5), gap(3, 2);
  EXPECT_EQ(0, zqwxBumpyPic::PicToScreenX(0, d, gap));
  EXPECT_EQ(11, zqwxBumpyPic::PicToScreenX(2, d, gap));  // after the first cell's gap
  EXPECT_EQ(17, zqwxBumpyPic::PicToScreenY(3, d, gap));
  // The first pixel of the gap after dot column 1 maps to column 2.
  EXPECT_EQ(2, zqwxBumpyPic::ScreenToPicX(8, d, gap));
  int inside = -1;
  EXPECT_EQ(1, zqwxBumpyPic::ScreenToPicX(6, d, gap, &inside));
  EXPECT_EQ(2, inside);
  EXPECT_EQ(3, zqwxBumpyPic::ScreenToPicY(17, d, gap));
}

// Undo pieces recorded by a change callback for edits only.
struct Recorder {
  std::vector<std::unique_ptr<zqwxBumpyPicUndoPiece>> pieces;
  int notices = 0;
  static void Changed(void *data, wxDC *, zqwxBumpyPic *pic, const wxColour &now,
                      const wxColour &before, const wxPoint &dot, bool edit) {
    auto *r = static_cast<Recorder *>(data);
    r->notices++;
    if (edit) r->pieces.emplace_back(pic->CreateUndoPiece(dot, before, now));
  }
};

TEST(BumpyPic, UndoAndRedoOfADot) {
  zqwxBumpyPic p;
  ASSERT_TRUE(p.SetSize(4, 4, false));
  Recorder r;
  p.SetChangeCallback(Recorder::Changed, &r);
  p.SetDot(2, 3, 255);
  p.SetDot(2, 3, 255);  // no change, no notice
  ASSERT_EQ(1u, r.pieces.size());
  r.pieces[0]->Undo();
  EXPECT_EQ(0, p.GetDot(2, 3));
  r.pieces[0]->Redo();
  EXPECT_EQ(255, p.GetDot(2, 3));
  EXPECT_EQ(1u, r.pieces.size());  // undo and redo are not edits
  EXPECT_EQ(3, r.notices);
}

TEST(BumpyPic, DrawingThroughALentContext) {
  zqwxBumpyPic p;
  ASSERT_TRUE(p.SetSize(8, 6, false));
  Recorder r;
  p.SetChangeCallback(Recorder::Changed, &r);
  wxImage *snapshot = nullptr;
  p.TakeSnapshot(&snapshot);
  ASSERT_NE(nullptr, snapshot);
  delete snapshot;
  wxMemoryDC *dc = p.GetDC(true);
  ASSERT_NE(nullptr, dc);
  dc->SetPen(*wxTRANSPARENT_PEN);
  dc->SetBrush(*wxBLACK_BRUSH);
  dc->DrawRectangle(0, 0, 4, 2);
  wxImage *drawn = nullptr;
  p.ReleaseDC(&drawn);
  ASSERT_NE(nullptr, drawn);
  p.UpdateFromImage(*drawn, true, nullptr);
  delete drawn;
  EXPECT_EQ(255, p.GetDot(0, 0));
  EXPECT_EQ(255, p.GetDot(3, 0));
  EXPECT_EQ(static_cast<size_t>(r.notices), r.pieces.size());
  EXPECT_GE(r.notices, 4);
  // The snapshot keeps the picture as the drawing started, also after a resize.
  ASSERT_TRUE(p.SetSize(20, 20, false));
  std::unique_ptr<wxImage> copy(p.GetSnapshotCopy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(8, copy->GetWidth());
  EXPECT_EQ(6, copy->GetHeight());
  EXPECT_EQ(255, copy->GetRed(0, 0));
}

std::vector<unsigned char> Pixels(const wxBitmap &b) {
  wxImage i = b.ConvertToImage();
  return std::vector<unsigned char>(i.GetData(), i.GetData() + i.GetWidth() * i.GetHeight() * 3);
}

TEST(BumpyPic, DrawnDotsAndTheSelectionMark) {
  zqwxBumpyPic p;
  ASSERT_TRUE(p.SetSize(4, 3, false));
  p.SetDot(0, 0, 255);
  wxBitmap bitmap(60, 60, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const wxSize dot(10, 10), gap(4, 4);
  ASSERT_TRUE(p.DrawEditable(dc, wxPoint(0, 0), zqwxBumpyPicColourSet(), dot, gap, false, false,
                             wxRect(), wxRect(0, 0, 60, 60)));
  dc.SelectObject(wxNullBitmap);
  wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(0, image.GetRed(5, 5));        // the raised dot's centre is black
  EXPECT_EQ(255, image.GetRed(29, 5));     // a dot that is down stays white
  dc.SelectObject(bitmap);
  const std::vector<unsigned char> before = Pixels(bitmap);
  dc.SelectObject(wxNullBitmap);
  dc.SelectObject(bitmap);
  p.DrawSelection(dc, wxRect(0, 0, 2, 3), wxPoint(0, 0), dot, gap);
  dc.SelectObject(wxNullBitmap);
  EXPECT_NE(before, Pixels(bitmap));
  dc.SelectObject(bitmap);
  p.DrawSelection(dc, wxRect(0, 0, 2, 3), wxPoint(0, 0), dot, gap);
  dc.SelectObject(wxNullBitmap);
  EXPECT_EQ(before, Pixels(bitmap));  // twice restores what was under it
}

}  // namespace
