// The Elekul family through the job engine on file ports: page geometry,
// the pictures pages go into, the sheets in the XML and the binary form, and
// the text form for an outside program, which the configuration never picks.
#include "embosser/zqemb_driver_elekul.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/zqtxt.h"
#include "embosser/zqemb_driver.h"
#include "tests/embosser/zqemb_filejob.h"

namespace {

using zqembtest::Dims;
using zqembtest::Document;
using zqembtest::ExpectGolden;

const char kElt[] =
    "\"Elekul 55\" { Driver = \"Emb_ElekulEmbosserDriver\" CanDoInterpoint\n"
    "  Form \"A4\" = 83 x 117; SinglePage; 34 x 28; 32 x 27\n"
    "  Form \"A4_FOLIO\" = 165 x 117; DoublePage; 34 x 28; 32 x 27\n"
    "  Form \"W100\" = 100 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "  Form \"W115\" = 115 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "  Form \"W85\" = 85 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "  Form \"LONG\" = 83 x 200; SinglePage; 34 x 50; 32 x 50\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

// The binary form's fixed start and end.
std::string Prologue() {
  std::string s("\x1b\x09\x01\x1b\x06\x00\x00\x1b\x08\x00\x0a", 11);
  s += std::string(32, '\0') + std::string("\x1b\x08\x00\x02", 4);
  for (int n = 1; n <= 19; n++)
    s += std::string(32, '\0') + std::string("\x1b\x08\x00", 3) + ((n & 1) ? '\x06' : '\x0a');
  return s + std::string("\x1b\x12\x02\x70", 4);
}
const std::string kSheetEnd("\x1b\x12\x02\x70", 4);
const std::string kEpilogue("\x1b\x08\x02\x71\x1b\x09\x00", 7);

// The sheets of an XML output: per sheet its height and the positions and
// texts of its recto and verso columns.
struct Column { long position; std::string hex; };
struct Sheet { long height; std::vector<Column> recto, verso; };
std::vector<Sheet> ReadSheets(const std::string &xml) {
  std::vector<Sheet> sheets;
  wxStringInputStream in(wxString::FromUTF8(xml.c_str()));
  wxXmlDocument doc;
  if (!doc.Load(in) || !doc.GetRoot()) return sheets;
  for (wxXmlNode *n = doc.GetRoot()->GetChildren(); n; n = n->GetNext()) {
    if (n->GetName() != "P55Sheets") continue;
    for (wxXmlNode *s = n->GetChildren(); s; s = s->GetNext()) {
      Sheet sheet{};
      s->GetAttribute("height").ToLong(&sheet.height);
      for (wxXmlNode *side = s->GetChildren(); side; side = side->GetNext()) {
        auto &list = side->GetAttribute("side") == "recto" ? sheet.recto : sheet.verso;
        for (wxXmlNode *c = side->GetChildren(); c; c = c->GetNext()) {
          Column col{};
          c->GetAttribute("position").ToLong(&col.position);
          col.hex = c->GetNodeContent().ToStdString();
          list.push_back(col);
        }
      }
      sheets.push_back(sheet);
    }
  }
  return sheets;
}

class Elekul : public zqembtest::FileJobTest {
 protected:
  Elekul() : FileJobTest(kElt) {}
  void SetUp() override {
    FileJobTest::SetUp();
    // The shipped templates, in the test's own definitions folder.
    mkdir((defs.path() + "drivers").c_str(), 0755);
    mkdir((defs.path() + "drivers/print55").c_str(), 0755);
    for (const char *form : {"a4", "a4_folio", "11_w"}) {
      const std::string name = std::string("drivers/print55/") + form + ".x55";
      ASSERT_TRUE(zqtest::WriteFile(defs.path() + name,
                                    zqtest::ReadFile(zqtest::ResourcesDir() + name)))
          << name;
    }
  }

  // A configuration of the model on that file, one side, VShift 1 (no shift).
  Emb_Configuration__struct *Sheets(const std::string &name, int interpoint = 0) {
    Emb_Configuration__struct *c = File("Elekul 55", name);
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_Interpoint, interpoint));
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_VShift, 1));
    return c;
  }

  // A job whose first braille pass has started: its output object.
  embX55 *Started(Emb_Job__struct **job, Emb_Configuration__struct *c,
                  const s__zqemb_braille_dim &dim, int pages = 1) {
    EXPECT_EQ(0, Open(job, c, dim, pages));
    if (!*job) return nullptr;
    EXPECT_EQ(0, Emb_Job_PassStart(*job));
    return static_cast<embX55 *>((*job)->driverData);
  }
};

}  // namespace

TEST_F(Elekul, Geometry) {
  struct Case {
    const char *form;
    int interpoint, width, height, perSheet;
  };
  const Case cases[] = {
      {"W100", 0, 635, 116, 1},  // 254 mm / 0.4
      {"W115", 0, 704, 116, 1},  // 730 columns are taken as 704
      {"W85", 0, 528, 116, 1},   // and 540 as 528
      {"A4", 0, 527, 124, 1},    // 117 tenths: 297.18 mm / 2.4
      {"A4", 1, 527, 124, 2},
      {"A4_FOLIO", 0, 524, 124, 4},  // half the sheet's width
  };
  int n = 0;
  for (const Case &k : cases) {
    Emb_Job__struct *job = nullptr;
    embX55 *out = Started(&job, Sheets("geo" + std::to_string(++n) + ".x55", k.interpoint),
                          Dims(k.form, 25, 32, k.interpoint));
    ASSERT_NE(nullptr, out) << k.form;
    EXPECT_EQ(k.width, out->PageWidth()) << k.form;
    EXPECT_EQ(k.height, out->PageHeight()) << k.form;
    EXPECT_EQ(k.perSheet, out->PagesPerSheet()) << k.form;
    EXPECT_EQ(k.width, out->GetPageImage(1)->GetDotWidth()) << k.form;
    Emb_Job_Close(&job);  // before its last pass: the closed slot frees the sheets
  }
  EXPECT_EQ(520, embX55::FoldLinePos(524));
}

TEST_F(Elekul, VerticalShiftAndOutputForm) {
  struct Case { int vshift; const char *name; bool xml; int shift; };
  const int month = wxDateTime::Now().GetMonth();
  const Case cases[] = {
      {3, "OUT.X55", true, 2}, {1, "out.p55", false, 0}, {4, "page.xml", true, 3},
      {2, "page.TXT", true, 1}, {0, "out.brf", false, month % 4},
  };
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = Sheets(k.name);
    ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_VShift, k.vshift));
    Emb_Job__struct *job = nullptr;
    embX55 *out = Started(&job, c, Dims("A4", 25, 32));
    ASSERT_NE(nullptr, out) << k.name;
    EXPECT_EQ(k.xml, dynamic_cast<embP55 *>(out) == nullptr) << k.name;
    // The automatic shift follows the month (the job may start as one ends).
    if (k.vshift) {
      EXPECT_EQ(k.shift, job->driverPosition) << k.name;
    } else {
      EXPECT_TRUE(job->driverPosition == k.shift || job->driverPosition == (k.shift + 1) % 4);
    }
    Emb_Job_Close(&job);
  }
  for (const char *name : {"a.x55x", "x55", "", "a.p55", "dir.xml/out"})
    EXPECT_FALSE(embX55::ExtensionIndicatesXML(name)) << name;
  EXPECT_FALSE(embX55::ExtensionIndicatesXML(nullptr));
}

TEST_F(Elekul, OutputNameOfADevicePort) {
  Emb_Configuration__struct *c = Sheets("named.x55");
  Emb_Job__struct *job = nullptr;
  ASSERT_EQ(0, Open(&job, c, Dims("A4", 25, 32), 1));
  EXPECT_EQ(Out("named.x55"), Emb_Elekul_OutputName(job));
  // Not a file port: the path chosen in the "Emboss To" dialog.
  c->PortType = 0;
  Emb_Job_SaveDialogPath(job, L"/home/someone/chosen.p55");
  EXPECT_EQ("/home/someone/chosen.p55", Emb_Elekul_OutputName(job));
  c->PortType = 2;
  Emb_Job_Close(&job);
}

TEST_F(Elekul, OnePageInBothForms) {
  // One page on an 83 x 117 form, one side, margins 0, one line of cell "a".
  const Document doc = {{{"a"}, {}}};
  const std::string xml = Run(Sheets("one.x55"), Dims("A4", 27, 32), doc);
  ExpectGolden("elekul_one_page.expected.x55", xml);
  const std::vector<Sheet> sheets = ReadSheets(xml);
  ASSERT_EQ(1u, sheets.size()) << xml;
  EXPECT_EQ(527, sheets[0].height);
  ASSERT_EQ(1u, sheets[0].recto.size());
  EXPECT_EQ(491, sheets[0].recto[0].position);  // the page's first column, read from its last
  EXPECT_EQ("01" + std::string(30, '0'), sheets[0].recto[0].hex);
  EXPECT_TRUE(sheets[0].verso.empty());
  EXPECT_NE(std::string::npos, xml.find("<P55DotColumns side=\"verso\">\n</P55DotColumns>"));
  EXPECT_NE(std::string::npos, xml.find("encoding=\"utf-8\""));

  const std::string bin = Run(Sheets("one.p55"), Dims("A4", 27, 32), doc);
  ExpectGolden("elekul_one_page.expected.p55", bin);
  const std::string want = Prologue() + std::string(15, '\0') + '\x01' + std::string(16, '\0') +
                           std::string("\x1b\x08\x01\xeb", 4) + kSheetEnd + kEpilogue;
  EXPECT_EQ(want, bin) << zqembtest::FirstDifference(want, bin);
}

TEST_F(Elekul, InterpointPagesShareASheet) {
  // The odd page on the recto, the even one on the verso from position 22,
  // its first cell at the mirrored margin 34 - 0 - 32 = 2 cells.
  const Document doc = {{{"a"}, {}}, {{"a"}, {}}, {{"a"}, {}}};
  const std::string xml = Run(Sheets("sides.x55", 1), Dims("A4", 27, 32, 1), doc);
  ExpectGolden("elekul_interpoint.expected.x55", xml);
  const std::vector<Sheet> sheets = ReadSheets(xml);
  ASSERT_EQ(2u, sheets.size()) << xml;
  ASSERT_EQ(1u, sheets[0].recto.size());
  ASSERT_EQ(1u, sheets[0].verso.size());
  EXPECT_EQ(491, sheets[0].recto[0].position);
  EXPECT_EQ(22 + 2 * 16, sheets[0].verso[0].position);
  // The third page's sheet ends with the blank back the page order adds.
  EXPECT_EQ(1u, sheets[1].recto.size());
  EXPECT_TRUE(sheets[1].verso.empty());

  // Both sides in the binary form: one column pair per position, then the
  // head steps there.
  const std::string bin = Run(Sheets("sides.p55", 1), Dims("A4", 27, 32, 1), doc);
  const std::string col(std::string(15, '\0') + '\x01');
  const std::string want = Prologue() + std::string(16, '\0') + col + std::string("\x1b\x08\x00\x36", 4) +
                           col + std::string(16, '\0') + std::string("\x1b\x08\x01\xb5", 4) + kSheetEnd +
                           col + std::string(16, '\0') + std::string("\x1b\x08\x01\xeb", 4) + kSheetEnd +
                           kEpilogue;
  EXPECT_EQ(want, bin) << zqembtest::FirstDifference(want, bin);
}

TEST_F(Elekul, FolioSheetWithItsFold) {
  // One page of a folio copy: it goes into picture 3 (the verso's second
  // page) and the copy's end completes the sheet, fold line included.
  const std::string xml = Run(Sheets("folio.x55"), Dims("A4_FOLIO", 27, 32), {{{"a"}, {}}});
  const std::vector<Sheet> sheets = ReadSheets(xml);
  ASSERT_EQ(1u, sheets.size()) << xml;
  EXPECT_EQ(1048, sheets[0].height);
  EXPECT_TRUE(sheets[0].recto.empty());
  ASSERT_EQ(2u, sheets[0].verso.size());
  EXPECT_EQ(1048 / 2 - 4, sheets[0].verso[0].position);
  EXPECT_EQ(std::string(32, 'F'), sheets[0].verso[0].hex);
  EXPECT_EQ(22 + 524 + 4, sheets[0].verso[1].position);
}

TEST_F(Elekul, ColumnBytesAndEscapes) {
  std::string out;
  // Dots 0, 2, 6 and 8 make the last byte 1B, which is doubled as data.
  embP55::AddRectoData(out, "4501");
  EXPECT_EQ(std::string(15, '\0') + "\x1b\x1b", out);
  // A short text is padded with zeros on the right; other characters count 0.
  out.clear();
  embP55::AddRectoData(out, "0z");
  EXPECT_EQ(std::string(16, '\0'), out);
  out.clear();
  embP55::AddRectoData(out, "02");  // dot 1: the high bit of the first byte
  EXPECT_EQ(std::string("\x80") + std::string(15, '\0'), out);
  out.clear();
  embP55::AddRectoData(out, std::string(32, '0') + "FF");  // cut to 32 digits
  EXPECT_EQ(std::string(16, '\0'), out);
  // An escape sequence's parameters are never doubled.
  out.clear();
  embP55::AddEscapeSeq(out, 'H', 0, 0x1b);
  EXPECT_EQ(std::string("\x1b\x08\x00\x1b", 4), out);

  struct Hex { wxUniChar c; int value; };
  for (const Hex &h : {Hex{'0', 0}, Hex{'9', 9}, Hex{'a', 10}, Hex{'F', 15}, Hex{'g', 0}, Hex{' ', 0}})
    EXPECT_EQ(h.value, embX55::hexVal(h.c));
}

TEST_F(Elekul, RowsBeyondTheColumnAreLeftOut) {
  // A 20-inch page has 212 dot rows; a column holds 128. A line drawn at
  // row 132 is left out, the line at row 0 stays.
  Document doc = {{{"a"}, {}}};
  for (int i = 1; i < 33; i++) doc[0].lines.push_back("");
  doc[0].lines.push_back("a");
  ASSERT_TRUE(zqtest::WriteFile(defs.path() + "drivers/print55/long.x55",
                                "<P55Job><P55Sheets/></P55Job>"));
  const std::string xml = Run(Sheets("long.x55"), Dims("LONG", 50, 32), doc);
  const std::vector<Sheet> sheets = ReadSheets(xml);
  ASSERT_EQ(1u, sheets.size()) << xml;
  ASSERT_EQ(1u, sheets[0].recto.size());
  EXPECT_EQ("01" + std::string(30, '0'), sheets[0].recto[0].hex);
}

TEST_F(Elekul, MissingTemplateEmbossesNoSheets) {
  // Nothing embossed is no finished job: the close fails as well as warns.
  int rc = 0;
  EXPECT_EQ("", Run(Sheets("none.x55"), Dims("W100", 25, 40), {{{"a"}, {}}}, &rc));
  EXPECT_EQ(-1, rc);
  EXPECT_EQ(Prologue() + kEpilogue, Run(Sheets("none.p55"), Dims("W100", 25, 40), {{{"a"}, {}}}));
}

TEST_F(Elekul, TemplateSettingsAndSheets) {
  // A template of our own for the form: settings, and two sheets of which
  // only the first stays.
  ASSERT_TRUE(zqtest::WriteFile(
      defs.path() + "drivers/print55/w100.x55",
      "<?xml version=\"1.0\"?><P55Job><P55Settings>"
      "<P55Setting name=\"Bytes\"> 1, 255 ,-128, 256, x, -129,27</P55Setting>"
      "<P55Setting name=\"\">nameless</P55Setting><P55Setting name=\"Kind\">demo</P55Setting>"
      "</P55Settings><P55Sheets><P55Sheet height=\"1\"/><P55Sheet height=\"2\"/></P55Sheets></P55Job>"));
  Emb_Job__struct *job = nullptr;
  embX55 *out = Started(&job, Sheets("settings.x55"), Dims("W100", 25, 40));
  ASSERT_NE(nullptr, out);
  EXPECT_EQ("demo", out->ReadSetting("Kind", "none"));
  EXPECT_EQ("none", out->ReadSetting("Other", "none"));
  EXPECT_EQ("none", out->ReadSetting("", "none"));
  EXPECT_EQ(std::string("\x01\xff\x80\x1b", 4), out->ReadByteBufferSetting("Bytes", "d"));
  EXPECT_EQ("d", out->ReadByteBufferSetting("Other", "d"));
  ASSERT_NE(nullptr, out->Sheets());
  ASSERT_NE(nullptr, out->Sheets()->GetChildren());
  EXPECT_EQ(nullptr, out->Sheets()->GetChildren()->GetNext());
  Emb_Job_Close(&job);

  char text[8] = "x";
  Emb_Config_GetPrint55ExeDefault(&defs.set, text, sizeof text);
  EXPECT_STREQ("", text);
  EXPECT_EQ("", embP55External::GetPrint55ExeDefault());
  EXPECT_EQ("", embP55External::EndWithPathsep(""));
  EXPECT_EQ("/a/", embP55External::EndWithPathsep("/a"));
  EXPECT_EQ("/a/", embP55External::EndWithPathsep("/a/"));
}

TEST_F(Elekul, PageOrders) {
  struct Case {
    const char *form;
    int pages, interpoint, reversed;
    std::vector<int> want;  // pages for positions 0, 1, 2, ...
  };
  const Case cases[] = {
      // Two folio sheets, the inner one first; pages past the end are blank.
      {"A4_FOLIO", 5, 0, 0, {-1, 3, 4, 5, 0, 1, 2, 0, 0, -1}},
      {"A4", 3, 0, 1, {-1, 3, 2, 1, -1}},
      // Both sides, an odd count: the blank back of the last sheet first.
      {"A4", 3, 1, 1, {-1, 0, 3, 2, 1, -1}},
      {"A4", 3, 0, 0, {-1, 1, 2, 3, -1}},
  };
  int n = 0;
  for (const Case &k : cases) {
    Emb_Configuration__struct *c = Sheets("order" + std::to_string(++n) + ".x55", k.interpoint);
    ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_X55Ordering, k.reversed));
    Emb_Job__struct *job = nullptr;
    ASSERT_EQ(0, Open(&job, c, Dims(k.form, 25, 32, k.interpoint), k.pages));
    std::vector<int> got;
    for (int position = 0; position < static_cast<int>(k.want.size()); position++) {
      int page = 99;
      EXPECT_EQ(0, Emb_Elekul_OrderPage(job, position, &page));
      got.push_back(page);
    }
    EXPECT_EQ(k.want, got) << k.form << " " << k.pages;
    Emb_Job_Close(&job);
  }
}

TEST_F(Elekul, TextFormForAnOutsideProgram) {
  Emb_Configuration__struct *c = Sheets("ext.p55");
  ASSERT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_UseCustomSetup, 1));
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CustomSetupStart, "<esc>S"));
  ASSERT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_CustomSetupEnd, "<esc>E"));
  c->defaults.ControlD = c->defaults.ControlZ = 1;
  Emb_Job__struct *job = nullptr;
  embX55 *binary = Started(&job, c, Dims("A4", 27, 32, 0, 0, 1, 2));
  ASSERT_NE(nullptr, dynamic_cast<embP55 *>(binary));
  // What a Print55Path naming an existing program would give.
  delete binary;
  embX55 *ext = Emb_Elekul_NewOutput(job, "ext.p55", (defs.path() + "emb.elt").c_str());
  job->driverData = ext;
  ASSERT_NE(nullptr, dynamic_cast<embP55External *>(ext));
  strcpy(job->captureBrfPath, Out("capture.brf").c_str());
  ASSERT_EQ(0, ext->JobOpened());
  EXPECT_EQ(1, job->copiesToSend);
  ASSERT_EQ(0, Emb_Job_OpenCopy(job));
  for (int page = 1; page <= 2; page++) {
    int number = -1;
    ASSERT_EQ(0, Emb_Job_OrderPage(job, page, &number));
    ASSERT_EQ(0, Emb_Job_OpenPage(job, 1));
    ASSERT_EQ(0, Emb_Job_SendLine(job, "AB", 2, 1, 0));
    ASSERT_EQ(0, Emb_Job_SendLine(job, "", 0, 1, 0));
    ASSERT_EQ(0, Emb_Job_ClosePage(job));
  }
  EXPECT_EQ(2, job->pagesInCopy);  // each page counted once
  ASSERT_EQ(0, Emb_Job_CloseCopy(job));
  ASSERT_EQ(0, Emb_Job_PassEnd(job));
  EXPECT_EQ(nullptr, job->driverData);
  EXPECT_EQ(0, Emb_Job_Close(&job));
  // The text: the start, a top-margin line end, the margin before each
  // line, a space for the empty one, a form feed per page, then the end.
  const std::string page = "\r\n  ab\r\n   \r\n\f";
  EXPECT_EQ("\x1bS" + page + page + "\x1b" "E", zqtest::ReadFile(Out("capture.brf")));
  // The port gets the closing bytes and the program's (empty) answer.
  EXPECT_EQ("\x04\x1a", zqtest::ReadFile(Out("ext.p55")));
}

TEST_F(Elekul, TextFileIsNeverOpenedOverAnother) {
  ASSERT_TRUE(zqtest::WriteFile(Out("target.txt"), "keep"));
  ASSERT_EQ(0, symlink(Out("target.txt").c_str(), Out("link.brf").c_str()));
  for (const char *name : {"target.txt", "link.brf"}) {
    Emb_Job__struct *job = nullptr;
    embX55 *binary = Started(&job, Sheets(std::string("ext-") + name + ".p55"), Dims("A4", 27, 32));
    ASSERT_NE(nullptr, binary);
    delete binary;
    embX55 *ext = Emb_Elekul_NewOutput(job, "x.p55", (defs.path() + "emb.elt").c_str());
    job->driverData = ext;
    strcpy(job->captureBrfPath, Out(name).c_str());
    EXPECT_EQ(-1, ext->JobOpened()) << name;
    Emb_Job_Close(&job);
  }
  EXPECT_EQ("keep", zqtest::ReadFile(Out("target.txt")));
}

TEST(ElekulShipped, EveryFormHasItsTemplate) {
  // The shipped definitions: the Elekul models are named so that their
  // debug capture is a ".p55" file, and each of their forms has a template.
  zqembtest::Definitions defs(zqtest::ReadFile(zqtest::ResourcesDir() + "emb.elt"));
  ASSERT_EQ(0, defs.rc) << "line " << defs.line;
  int models = 0;
  for (int i = 0; i < defs.set.count; i++) {
    const Emb_Model__struct &m = defs.set.models[i];
    if (strcmp(m.Driver, "Emb_ElekulEmbosserDriver") != 0) continue;
    models++;
    EXPECT_TRUE(sisic(m.name, "elekul 55")) << m.name;
    for (const Emb_Form_Paper__struct *f = m.forms; f; f = f->next) {
      std::string name = f->name;
      for (char &ch : name) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
      wxXmlDocument doc;
      ASSERT_TRUE(doc.Load(zqtest::ResourcesDir() + "drivers/print55/" + name + ".x55")) << name;
      ASSERT_NE(nullptr, doc.GetRoot()) << name;
      std::map<std::string, std::string> settings;
      int sheets = 0;
      for (wxXmlNode *n = doc.GetRoot()->GetChildren(); n; n = n->GetNext()) {
        if (n->GetName() == "P55Sheets") {
          sheets++;
          EXPECT_EQ(nullptr, n->GetChildren()) << name;  // its first child would stay in every output
        }
        if (n->GetName() != "P55Settings") continue;
        for (wxXmlNode *s = n->GetChildren(); s; s = s->GetNext())
          settings[s->GetAttribute("name").ToStdString()] = s->GetNodeContent().ToStdString();
      }
      EXPECT_EQ(1, sheets) << name;
      EXPECT_EQ(f->name, settings["Form"]);
      EXPECT_EQ(std::to_string(f->paperWidth), settings["PaperWidth"]) << name;
      EXPECT_EQ(std::to_string(f->paperLength), settings["PaperLength"]) << name;
      EXPECT_EQ(f->folio ? "1" : "0", settings["Folio"]) << name;
    }
  }
  EXPECT_EQ(2, models);
}
