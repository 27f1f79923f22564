#include "framework/zqwxMacServices.h"

#include "framework/zqwxApp.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// Geometry of data/appfonts.txt in font units (1000 to the em).
const double kColumns[2] = {175, 425};
const double kRows[3] = {650, 400, 150};   // above the baseline
const double kAscent = 800, kAdvance = 600;

struct Drawn {
  wxImage image;
  wxSize cell;   // text extent of one character
};

Drawn Draw(const wxString &face, const wxString &text, int pixels) {
  wxFont font(wxFontInfo(wxSize(0, pixels)).FaceName(face));
  wxBitmap bitmap(pixels * 4, pixels * 2);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  Drawn d;
  d.cell = dc.GetTextExtent(text.Left(1));
  dc.DrawText(text, 0, 0);
  dc.SelectObject(wxNullBitmap);
  d.image = bitmap.ConvertToImage();
  return d;
}

bool Dark(const wxImage &im, int x, int y) {
  if (x < 0 || y < 0 || x >= im.GetWidth() || y >= im.GetHeight()) return false;
  return im.GetRed(x, y) < 100;
}

// What is drawn at dot position 1..6: 'D' a filled dot, 'o' a ring, '.' nothing.
char Position(const Drawn &d, int dot) {
  double scale = d.cell.x / kAdvance;     // pixels per font unit
  double top = d.cell.y * kAscent / 1000; // the baseline, from the top
  double cx = kColumns[(dot - 1) / 3] * scale;
  double cy = top - kRows[(dot - 1) % 3] * scale;
  bool centre = Dark(d.image, lround(cx), lround(cy));
  int ring = 0;
  for (int i = 0; i < 8; i++) {
    double a = i * M_PI / 4, r = 70 * scale;
    ring += Dark(d.image, lround(cx + r * cos(a)), lround(cy + r * sin(a)));
  }
  if (centre && ring >= 7) return 'D';
  if (!centre && ring >= 6) return 'o';
  if (!centre && ring == 0) return '.';
  return '?';
}

std::string Cell(const Drawn &d) {
  std::string s;
  for (int dot = 1; dot <= 6; dot++) s += Position(d, dot);
  return s;
}

TEST(Fonts, ShippedFontsInstallAndDrawTheirCells) {
  ASSERT_TRUE(zqwxMacInstallFont("Braille.ttf"));
  ASSERT_TRUE(zqwxMacInstallFont("Pipcl.ttf"));
  EXPECT_TRUE(wxFontEnumerator::IsValidFacename("Braille"));
  EXPECT_TRUE(wxFontEnumerator::IsValidFacename("Pipcell"));

  EXPECT_EQ(Cell(Draw("Braille", "A", 120)), "D.....");
  EXPECT_EQ(Cell(Draw("Pipcell", "A", 120)), "Dooooo");
  // Lower case is drawn as its capital, and "=" has all six dots.
  EXPECT_EQ(Cell(Draw("Braille", "z", 120)), "D.D.DD");
  EXPECT_EQ(Cell(Draw("Pipcell", "=", 120)), "DDDDDD");
  EXPECT_EQ(Cell(Draw("Pipcell", " ", 120)), "oooooo");
  EXPECT_EQ(Cell(Draw("Braille", " ", 120)), "......");
}

TEST(Fonts, EveryCharacterOfABrailleLineHasOneWidth) {
  ASSERT_TRUE(zqwxMacInstallFont("Braille.ttf"));
  ASSERT_TRUE(zqwxMacInstallFont("Pipcl.ttf"));
  wxString line;
  for (int c = 0x20; c <= 0x7E; c++) line += wxUniChar(c);
  wxBitmap bitmap(10, 10);
  wxMemoryDC dc(bitmap);
  for (const char *face : {"Braille", "Pipcell"}) {
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 30)).FaceName(face)));
    int width = dc.GetTextExtent("A").x;
    EXPECT_GT(width, 0);
    for (wxUniChar c : line) EXPECT_EQ(dc.GetTextExtent(wxString(c)).x, width) << face << " " << char(c);
    EXPECT_NEAR(dc.GetTextExtent(line).x, width * static_cast<int>(line.length()), line.length()) << face;
  }
}

TEST(Fonts, MissingFontFileGivesFalse) {
  EXPECT_FALSE(zqwxMacInstallFont("NoSuchFont.ttf"));
  EXPECT_FALSE(zqwxMacInstallFont(""));
}

// A program of its own installs and draws both fonts with HOME set to an
// empty folder: no font, cache or settings file may appear there.
TEST(Fonts, InstallingWritesNothingIntoHome) {
  zqtest::TempDir home;
  std::string cmd = "env -u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + home.path() + "' '" +
                    ZQ_FONT_PROBE_PATH + "' 2>&1";
  FILE *p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int st = pclose(p);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << out;
  std::vector<std::string> found;
  for (const auto &e : std::filesystem::recursive_directory_iterator(home.path())) found.push_back(e.path().string());
  EXPECT_TRUE(found.empty()) << found.front();
}

// A run that shows no window gives the toolkit an empty theme: its widgets
// get none of the desktop theme's spacing. A theme the user names stands,
// and a start without the empty theme keeps the desktop's.
TEST(Theme, TheUnseenThemeIsEmptyAndGivesWayToTheUsers) {
  const struct {
    const char *name;
    const char *env;
    const char *mode;
    const char *theme;
    bool padded;
  } kCases[] = {
      {"a run that shows no window", "env -u GTK_THEME", "unseen", "ZindleUnseen", false},
      {"a start that shows its windows", "env -u GTK_THEME", "seen", "-", true},
      {"the user's own theme", "env GTK_THEME=Adwaita", "unseen", "Adwaita", true},
  };
  for (const auto &c : kCases) {
    std::string cmd = std::string(c.env) + " '" + ZQ_THEME_PROBE_PATH + "' " + c.mode + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char theme[100] = "";
    int left = -1, right = -1, top = -1, bottom = -1;
    int fields = fscanf(p, "%99s %d %d %d %d", theme, &left, &right, &top, &bottom);
    int st = pclose(p);
    ASSERT_EQ(fields, 5) << c.name;
    EXPECT_EQ(WEXITSTATUS(st), 0) << c.name;
    EXPECT_STREQ(theme, c.theme) << c.name;
    EXPECT_EQ(left + right + top + bottom > 0, c.padded) << c.name << ": " << left << " " << right << " " << top << " " << bottom;
  }
}

bool SameImage(const wxIcon &a, const wxIcon &b) {
  if (!a.IsOk() || !b.IsOk()) return false;
  wxBitmap ba, bb;
  ba.CopyFromIcon(a);
  bb.CopyFromIcon(b);
  wxImage ia = ba.ConvertToImage(), ib = bb.ConvertToImage();
  if (ia.GetSize() != ib.GetSize()) return false;
  size_t n = static_cast<size_t>(ia.GetWidth()) * ia.GetHeight() * 3;
  return std::equal(ia.GetData(), ia.GetData() + n, ib.GetData());
}

TEST(MessageBoxIcons, FirstFlagDecides) {
  wxIcon app = zqwxArtProvider::GetApplicationIcon();
  ASSERT_TRUE(app.IsOk());
  EXPECT_EQ(app.GetWidth(), 32);
  wxIcon caution = wxArtProvider::GetIcon(wxART_WARNING, wxART_MESSAGE_BOX);
  wxIcon information = wxArtProvider::GetMessageBoxIcon(wxICON_INFORMATION);
  wxIcon question = wxArtProvider::GetMessageBoxIcon(wxICON_QUESTION);
  ASSERT_FALSE(SameImage(app, caution));
  ASSERT_FALSE(SameImage(information, question));

  struct Case {
    const char *name;
    int flags;
    const wxIcon *want;
  } cases[] = {
      {"WarningAndError", wxICON_EXCLAMATION | wxICON_HAND, &app},
      {"Warning", wxICON_EXCLAMATION | wxOK, &app},
      {"ErrorAlone", wxICON_HAND | wxOK, &caution},
      {"ErrorAndQuestion", wxICON_HAND | wxICON_QUESTION, &caution},
      {"Question", wxICON_QUESTION | wxYES_NO, &app},
      {"Information", wxICON_INFORMATION, &app},
      {"NoIconOk", wxOK, &information},
      {"NoIconYesNo", wxYES_NO, &question},
  };
  for (const Case &c : cases) EXPECT_TRUE(SameImage(zqwxArtProvider::GetMessageBoxIcon(c.flags), *c.want)) << c.name;
}

TEST(MessageBoxIcons, WithoutTheApplicationIconTheToolkitsOwn) {
  zqtest::TempDir empty;
  std::string old = zqtest::ResourcesDir();
  setenv("ZINDLE_RESOURCES", empty.path().c_str(), 1);
  wxIcon warning = zqwxArtProvider::GetMessageBoxIcon(wxICON_EXCLAMATION | wxICON_HAND);
  wxIcon question = zqwxArtProvider::GetMessageBoxIcon(wxICON_QUESTION);
  setenv("ZINDLE_RESOURCES", old.c_str(), 1);
  EXPECT_TRUE(SameImage(warning, wxArtProvider::GetMessageBoxIcon(wxICON_EXCLAMATION)));
  EXPECT_TRUE(SameImage(question, wxArtProvider::GetMessageBoxIcon(wxICON_QUESTION)));
}

TEST(Sounds, ShippedMarginSoundLoadsAndUnknownPlaysNothing) {
  zqwxSound margin("margin");
  EXPECT_TRUE(margin.IsOk());
  margin.Play();   // with or without a sound device, nothing fails
  zqwxSound unknown("no such sound");
  EXPECT_FALSE(unknown.IsOk());
  unknown.Play();
}

TEST(Badge, SettingTheLabelAnswersTrue) {
  EXPECT_TRUE(zqwxApp::SetDockBadgeLabel("3"));
  EXPECT_TRUE(zqwxApp::SetDockBadgeLabel(""));
}

}  // namespace
