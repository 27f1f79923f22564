// The Tiger family through the real job engine, drawing on a print server
// whose drawing context is an SVG file at 300 pixels per inch: every text
// drawn is read back with its place, font and colour.
#include "embosser/zqemb_driver_tiger.h"

#include <gtest/gtest.h>

#include <wx/fontenum.h>
#include <wx/dcsvg.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_port.h"
#include "embosser/zqemb_settings.h"
#include "tests/embosser/zqemb_fixture.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] =
    "\"Tiger Pro\" { Driver = \"Emb_TigerEmbosserDriver\" CanDoInterpoint\n"
    "  Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25\n"
    "  Form \"folio\" = 110 x 115; DoublePage; 42 x 25; 40 x 25 }\n"
    "\"Tiger Columbia\" { Driver = \"Emb_TigerEmbosserDriver\"\n"
    "  Form \"11_w\" = 110 x 115; SinglePage; 42 x 25; 40 x 25 }\n";

// One text the family drew.
struct Drawn {
  double x, y;
  std::string text, face, colour;
  double points;
};

std::string g_svg;  // the file the fake print server draws into

const Emb_PrintServer kSvgServer = {
    [](std::vector<std::string> *names) {
      *names = {"Tiger"};
      return true;
    },
    [](const char *) { return true; },
    [](const char *, const char *, const char *, bool) { return true; },
    [](const char *, const wchar_t *, bool, int, int, bool) -> void * {
      return new wxSVGFileDC(g_svg, 2550, 3300, 300);
    },
    [](void *dc, bool) { delete static_cast<wxSVGFileDC *>(dc); },
};

std::vector<Drawn> ReadDrawn(const std::string &svg) {
  std::vector<Drawn> out;
  static const std::regex text(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*font-family:([^;]*);[^>]*font-size:([0-9.]+)pt;[^>]*fill:(#[0-9A-Fa-f]{6});[^>]*>([^<]*)</text>)re");
  for (std::sregex_iterator i(svg.begin(), svg.end(), text), end; i != end; ++i)
    out.push_back({std::stod((*i)[1]), std::stod((*i)[2]), (*i)[6], (*i)[3], (*i)[5], std::stod((*i)[4])});
  return out;
}

// How far below its top the SVG context places a text's baseline.
double Ascent(const std::string &face, int points) {
  wxSVGFileDC dc(g_svg + ".measure", 100, 100, 300);
  dc.SetFont(wxFont(wxFontInfo(points).FaceName(face)));
  wxCoord w = 0, h = 0, descent = 0;
  dc.GetTextExtent("AB", &w, &h, &descent);
  return h - descent;
}

const char kFace[] = "DejaVu Sans";

class Tiger : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, defs.rc) << "line " << defs.line;
    g_svg = defs.path() + "page.svg";
    Emb_SetPrintServer(&kSvgServer);
    // An installed face stands for the braille face of the machine, which
    // this system does not have.
    Setting("braille_font_name", kFace);
  }
  void TearDown() override { Emb_SetPrintServer(nullptr); }

  Config *Queue(const char *model) {
    configs_.emplace_back(new Config(&defs.set, defs.Index(model), sizeof(s__zqemb_braille_dim)));
    Config *c = configs_.back().get();
    EXPECT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 1));
    EXPECT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_PortName, "Tiger"));
    return c;
  }
  void Setting(const char *key, long value) {
    zqembConfig store(ZQEMB_USER, nullptr, ZQEMB_PLAIN);
    store.Write(wxString("/Tiger/") + key, value);
    store.Flush();
  }
  void Setting(const char *key, const char *value) {
    zqembConfig store(ZQEMB_USER, nullptr, ZQEMB_PLAIN);
    store.Write(wxString("/Tiger/") + key, wxString(value));
    store.Flush();
  }
  s__zqemb_braille_dim Dims(int top, int binding, int cells, int interpoint = 0,
                            const char *form = "11_w") {
    s__zqemb_braille_dim d{};
    std::strcpy(d.Form, form);
    d.LinesPerPage = 25;
    d.CharsPerLine = cells;
    d.TopMargin = top;
    d.BindingMargin = binding;
    d.Interpoint = interpoint;
    return d;
  }
  // Pages of lines, and interline print on the first line of the first page.
  int Emboss(Config *c, const s__zqemb_braille_dim &dim, const std::vector<std::vector<std::string>> &pages,
             const wchar_t *ink = nullptr) {
    Emb_Job__struct *job = nullptr;
    int rc = Emb_Job_OpenEx(&job, c->c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim,
                            static_cast<int>(pages.size()), 1, 4, 0, 0, 0, 0, nullptr, 0, nullptr,
                            nullptr, 0);
    if (rc) return rc;
    rc = Emb_Job_PassStart(job);
    if (!rc) rc = Emb_Job_OpenCopy(job);
    for (size_t p = 0; !rc && p < pages.size(); p++) {
      rc = Emb_Job_OpenPage(job, 1);
      for (const std::string &line : pages[p])
        if (!rc) rc = Emb_Job_SendLine(job, line.data(), static_cast<int>(line.size()), 1, 0);
      if (!rc && ink && p == 0) rc = Emb_Job_SendInterlinePrint(job, ink, static_cast<int>(wcslen(ink)), 0, 3);
      if (!rc) rc = Emb_Job_ClosePage(job);
    }
    if (!rc) rc = Emb_Job_CloseCopy(job);
    if (!rc) rc = Emb_Job_PassEnd(job);
    const int closed = Emb_Job_Close(&job);
    return rc ? rc : closed;
  }
  std::vector<Drawn> Drawing() { return ReadDrawn(zqtest::ReadFile(g_svg)); }

  Definitions defs{kElt};
  std::vector<std::unique_ptr<Config>> configs_;
};

TEST_F(Tiger, DefaultsAndThePlaceOfALine) {
  ASSERT_EQ(0, Emboss(Queue("Tiger Pro"), Dims(1, 2, 40), {{"AB", "CD", "EF"}}, L"ink"));
  const std::vector<Drawn> d = Drawing();
  ASSERT_EQ(4u, d.size());
  const double ascent = Ascent(kFace, 36);
  EXPECT_EQ(kFace, d[0].face);
  EXPECT_EQ(36, d[0].points);
  EXPECT_EQ("#060708", d[0].colour);
  // Cells 75 and lines 120 pixels: the third line with T 1, L 2 stands at
  // x 150, y 360 (its top).
  EXPECT_EQ("EF", d[2].text);
  EXPECT_DOUBLE_EQ(150, d[2].x);
  EXPECT_NEAR(360, d[2].y - ascent, 0.01);
  EXPECT_NEAR(120, d[0].y - ascent, 0.01);
  // Interline print: the ink font and colour, 10 pixels below its line.
  EXPECT_EQ("ink", d[3].text);
  EXPECT_EQ("Times New Roman", d[3].face);
  EXPECT_EQ(12, d[3].points);
  EXPECT_EQ("#050607", d[3].colour);
  EXPECT_DOUBLE_EQ((3 + 2) * 75, d[3].x);
  EXPECT_NEAR(10 + 120, d[3].y - Ascent("Times New Roman", 12), 0.01);
}

// Without its braille face the machine would emboss print letters: the job
// is refused at its start with the face's name, and nothing is drawn.
TEST_F(Tiger, ABrailleFaceThatIsNotInstalledRefusesTheJob) {
  for (const char *face : {"Braille36 US", "No Such Braille Face"}) {
    SCOPED_TRACE(face);
    if (wxFontEnumerator::IsValidFacename(face)) continue;  // a machine that has it
    Setting("braille_font_name", face);
    Emb_Job__struct *job = nullptr;
    const s__zqemb_braille_dim dim = Dims(1, 2, 40);
    char text[400] = "";
    ASSERT_EQ(0, Emb_Job_OpenEx(&job, Queue("Tiger Pro")->c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1,
                                1, 4, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
    EXPECT_NE(0, Emb_Job_PassStart(job)) << "the job's start fails";
    Emb_Job_GetError(job, nullptr, 0, nullptr, text, sizeof text);
    EXPECT_NE(0, Emb_Job_Close(&job));
    EXPECT_NE(std::string::npos, std::string(text).find(std::string("the braille font \"") + face +
                                                        "\" of the Tiger embosser is not installed"))
        << text;
    EXPECT_TRUE(Drawing().empty());
  }
}

TEST_F(Tiger, SettingsOfTheTigerGroup) {
  Setting("ink_font_size", 125);
  Setting("extra_binding", -30);  // taken as 0
  Setting("extra_top", 7);
  ASSERT_EQ(0, Emboss(Queue("Tiger Pro"), Dims(1, 2, 40), {{"AB"}}, L"ink"));
  const std::vector<Drawn> d = Drawing();
  ASSERT_EQ(2u, d.size());
  EXPECT_DOUBLE_EQ(150, d[0].x);
  EXPECT_NEAR(127, d[0].y - Ascent(kFace, 36), 0.01);
  EXPECT_EQ(12, d[1].points);
}

TEST_F(Tiger, BackPagesAndColumbiaTops) {
  Config *c = Queue("Tiger Pro");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_Interpoint, 1));
  ASSERT_EQ(0, Emboss(c, Dims(1, 2, 30, 1), {{"AB"}, {"CD"}}));
  std::vector<Drawn> d = Drawing();
  ASSERT_EQ(2u, d.size());
  EXPECT_DOUBLE_EQ(150, d[0].x);                 // front: (L - P) x 75
  EXPECT_DOUBLE_EQ((42 + 0 - 2 - 30) * 75, d[1].x);  // back: (M + P - L - W) x 75

  ASSERT_EQ(0, Emboss(Queue("Tiger Columbia"), Dims(0, 0, 40), {{"AB"}}));
  d = Drawing();
  ASSERT_EQ(1u, d.size());
  EXPECT_NEAR(50, d[0].y - Ascent(kFace, 36), 0.01);  // extra top 50
}

TEST_F(Tiger, PicturesThatDoNotDecodeAreLeftOut) {
  Emb_Job__struct *job = nullptr;
  s__zqemb_braille_dim dim = Dims(1, 2, 40);
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, Queue("Tiger Pro")->c, nullptr, nullptr, "Doc", nullptr, nullptr,
                              &dim, 1, 1, 4, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  ASSERT_EQ(0, Emb_Job_OpenCopy(job));
  ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
  int x = -1, y = -1;
  EXPECT_EQ(0, Emb_Job_SendImage(job, "not a picture", 13, 0, 3, &x, &y));
  EXPECT_EQ(150, x);
  EXPECT_EQ(120, y);
  int64_t lines = 0;
  ASSERT_EQ(0, Emb_Job_GetInt(job, 13, &lines));
  EXPECT_EQ(3, lines);
  EXPECT_EQ(0, Emb_Job_SendLabel(job, 300, 400, 1, L"label"));
  EXPECT_EQ(0, Emb_Job_ClosePage(job));
  Emb_Job_Close(&job);
  const std::vector<Drawn> d = Drawing();
  ASSERT_EQ(1u, d.size());  // the label, in the braille colour
  EXPECT_EQ("label", d[0].text);
  EXPECT_EQ("#060708", d[0].colour);
}

TEST_F(Tiger, BytePortsFailAndLegacyModeIsGeneric) {
  // On a byte port (not a printer context) every page operation fails.
  Config *c = Queue("Tiger Pro");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 2));
  const std::string file = defs.path() + "tiger.prn";
  ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_PortName, file.c_str()));
  s__zqemb_braille_dim dim = Dims(0, 0, 40);
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, c->c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim, 1, 1, 4,
                              0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  ASSERT_EQ(0, Emb_Job_PassStart(job));
  ASSERT_EQ(0, Emb_Job_OpenCopy(job));
  EXPECT_EQ(-1, Emb_Job_OpenPage(job, 1));
  EXPECT_EQ(-1, Emb_Job_SendLine(job, "AB", 2, 1, 0));
  EXPECT_EQ(-1, Emb_Job_SendInterlinePrint(job, L"x", 1, 0, 0));
  EXPECT_EQ(-1, Emb_Job_ClosePage(job));
  Emb_Job_Close(&job);
  // The legacy mode is served by the generic family: plain braille bytes.
  c = Queue("Tiger Columbia");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_PortType, 2));
  ASSERT_EQ(0, Emb_Configuration_SetString(c->c, EMB_ITEM_PortName, file.c_str()));
  ASSERT_EQ(0, Emb_Configuration_SetInt(c->c, EMB_ITEM_TigerLegacy, 1));
  ASSERT_EQ(0, Emboss(c, Dims(0, 0, 40), {{"AB"}}));
  EXPECT_EQ("ab\r\n\f", zqtest::ReadFile(file));
}

TEST_F(Tiger, FolioLinesAreTurnedOnTheUpsideDownHalf) {
  Emb_Job__struct *job = nullptr;
  s__zqemb_braille_dim dim = Dims(0, 0, 5, 0, "folio");
  ASSERT_EQ(0, Emb_Job_OpenEx(&job, Queue("Tiger Pro")->c, nullptr, nullptr, "Doc", nullptr, nullptr,
                              &dim, 4, 1, 4, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0));
  job->pagesInCopy = 3;
  EXPECT_EQ(L"   ;,", TigerText(job, "AB").Text());
  EXPECT_EQ(L"   ;,", TigerText(job, L"AB", 2).Text());
  job->pagesInCopy = 2;
  EXPECT_EQ(L"AB", TigerText(job, "AB").Text());
  EXPECT_EQ(L'n', TigerText::Turned(L'!'));
  EXPECT_EQ(L',', TigerText::Turned(L'a'));
  EXPECT_EQ(L' ', TigerText::Turned(L' '));
  Emb_Job_Close(&job);
}

}  // namespace
