// The shipped embosser definitions against what each family's driver reads
// of them: a model whose keywords its driver cannot use would emboss wrongly
// or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/zqtxt.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "tests/embosser/zqemb_fixture.h"
#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::string Driver(const Emb_Model__struct &m) { return m.Driver; }

class Shipped : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, defs.rc) << "line " << defs.line; }
  std::vector<const Emb_Model__struct *> Family(const char *driver) const {
    std::vector<const Emb_Model__struct *> out;
    for (int i = 0; i < defs.set.count; i++)
      if (Driver(defs.set.models[i]) == driver) out.push_back(&defs.set.models[i]);
    return out;
  }
  static std::vector<const Emb_Form_Paper__struct *> Forms(const Emb_Model__struct *m) {
    std::vector<const Emb_Form_Paper__struct *> out;
    for (const Emb_Form_Paper__struct *f = m->forms; f; f = f->next) out.push_back(f);
    return out;
  }
  Definitions defs{zqtest::ReadFile(zqtest::ResourcesDir() + "emb.elt")};
};

TEST_F(Shipped, EveryModelHasWhatEveryDriverReads) {
  const std::string help = zqtest::ReadFile(zqtest::ResourcesDir() + "help/embossers.html");
  ASSERT_FALSE(help.empty());
  static const std::set<int> kBauds = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
  for (int i = 0; i < defs.set.count; i++) {
    const Emb_Model__struct &m = defs.set.models[i];
    SCOPED_TRACE(m.name);
    Config c(&defs.set, i);
    ASSERT_NE(nullptr, find_driver_map(c.c)) << "a driver of the table: " << m.Driver;
    ASSERT_NE(nullptr, m.forms);
    ASSERT_NE(nullptr, m.codePages) << "its encodings load";
    if (!m.NoSerial) {
      EXPECT_TRUE(kBauds.count(m.defaults.Baud)) << m.defaults.Baud;
      EXPECT_TRUE(m.defaults.DataBits == 7 || m.defaults.DataBits == 8);
      EXPECT_TRUE(m.defaults.StopBits == 1 || m.defaults.StopBits == 2);
      // The port opener takes hardware handshaking or none.
      EXPECT_TRUE(m.defaults.Handshaking == 0 || m.defaults.Handshaking == 2);
    }
    const int end = m.defaults.EndofPage;
    EXPECT_TRUE(end == 0 || end == 1 || end == 2 || end == 6) << end;
    EXPECT_GE(m.LessLinesInterpoint, 0);
    // The help section it names is in the help book.
    const std::string page = m.HelpPage;
    ASSERT_EQ(0u, page.find("embossers.html#")) << page;
    EXPECT_NE(std::string::npos, help.find("id=\"" + page.substr(15) + "\"")) << page;
    for (const Emb_Form_Paper__struct *f : Forms(&m)) {
      SCOPED_TRACE(f->name);
      EXPECT_LE(f->maxCells, m.AbsMaxCells);
      EXPECT_LE(f->maxLines, m.AbsMaxLines);
      EXPECT_LE(f->suggestedCells, f->maxCells);
      EXPECT_LE(f->suggestedLines, f->maxLines);
      EXPECT_LE(f->maxCellsLarge, f->maxCells);
      EXPECT_LE(f->maxLinesLarge, f->maxLines);
      // The setup describes every form in words.
      char text[EMB_FORM_DESCRIPTION_SIZE];
      ZQEMB_get_form_description_with_prefix(text, f->name, m.FormNamePrefix, sizeof text);
      EXPECT_STRNE(f->name, text);
      // Only the Index family knows sideways paper.
      if (strstr(f->name, "_side")) {
        EXPECT_EQ("Emb_IndexEmbosserDriver", Driver(m));
      }
    }
  }
}

// The widths, margins and forms of every model against each other: no form
// is wider or longer than the model, no margin pushes a form's usual page
// off its largest one, and the first form of a new configuration is one of
// the model's.
TEST_F(Shipped, EveryModelsFormsFitItsWidthsAndMargins) {
  for (int i = 0; i < defs.set.count; i++) {
    const Emb_Model__struct &m = defs.set.models[i];
    SCOPED_TRACE(m.name);
    EXPECT_GT(m.AbsMaxCells, 0);
    EXPECT_GT(m.AbsMaxLines, 0);
    int widest = 0;
    for (const Emb_Form_Paper__struct *f : Forms(&m)) {
      SCOPED_TRACE(f->name);
      widest = std::max(widest, f->maxCells);
      EXPECT_GT(f->suggestedCells, 0);
      EXPECT_GT(f->suggestedLines, 0);
      EXPECT_GT(f->paperWidth, 0);
      EXPECT_GT(f->paperLength, 0);
      if (f->bindingOffset > 0) {
        EXPECT_LE(f->bindingOffset + f->suggestedCells, f->maxCells);
      }
      if (f->topMargin > 0) {
        EXPECT_LE(f->topMargin + f->suggestedLines, f->maxLines);
      }
      if (m.LessLinesInterpoint > 0 && m.CanDoInterpoint) {
        EXPECT_LT(m.LessLinesInterpoint, f->maxLines);
      }
    }
    // A model may emboss wider than any paper it lists (back pages are
    // measured from the job's paper), never narrower.
    EXPECT_LE(widest, m.AbsMaxCells);
    Config c(&defs.set, i);
    char form[16] = "";
    ASSERT_EQ(0, Emb_Configuration_GetString(c.c, EMB_ITEM_DefaultForm, form, sizeof form, nullptr));
    EXPECT_NE(nullptr, zqemb_model_find_form(&m, form, true)) << form;
  }
}

// Back pages of the default model end at its paper's right edge: a full
// line of the usual width stands as far from that edge as the front's from
// the left, on narrow paper as on its widest.
TEST_F(Shipped, BackPagesOfTheGenericEmbosserEndAtThePapersEdge) {
  struct Case { const char *form; int cells, lines; };
  const Case cases[] = {{"11_W", 40, 25}, {"A4", 32, 27}, {"A3", 46, 38}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.form);
    zqembtest::FileJob job(defs, "Generic Text Embosser");
    ASSERT_EQ(0, Emb_Configuration_SetInt(job.c(), EMB_ITEM_Interpoint, 1));
    const Emb_Form_Paper__struct *form = zqemb_model_find_form(&defs.set.models[defs.Index("Generic Text Embosser")], k.form, true);
    ASSERT_NE(nullptr, form);
    const std::string front(static_cast<size_t>(k.cells), 'a'), back(static_cast<size_t>(k.cells), 'b');
    ASSERT_EQ(0, job.Run(zqembtest::Dim(k.form, k.cells, k.lines, 0, 0, 1), 2,
                         [&](Emb_Job__struct *j, int page) {
                           return zqembtest::SendLines(j, {page == 1 ? front : back});
                         }));
    const std::string gap(static_cast<size_t>(form->maxCells - k.cells), ' ');
    EXPECT_EQ(front + "\r\n\f" + gap + back + "\r\n\f", job.Bytes()) << zqembtest::Shown(job.Bytes());
  }
}

TEST_F(Shipped, IndexModels) {
  const auto models = Family("Emb_IndexEmbosserDriver");
  ASSERT_GE(models.size(), 10u);
  std::set<std::pair<std::string, int>> seen;
  for (const Emb_Model__struct *m : models) {
    const int gen = m->defaults.IndexModel;
    SCOPED_TRACE(std::string(m->name) + " generation " + std::to_string(gen));
    // One firmware generation a block: the setup is chosen by it.
    EXPECT_GE(gen, 4);
    EXPECT_TRUE(seen.insert({m->name, gen}).second) << "one block a generation";
    EXPECT_TRUE(m->Index16Graphics || m->Index20Graphics);
    if (gen == 4) {
      EXPECT_TRUE(m->IndexPagemm || m->IndexPageInch);
    }
    // Every bare key of the sequence is one the setup fills in.
    const std::set<std::string> keys =
        gen >= 5 ? std::set<std::string>{"DP", "LS", "CH", "BI", "LP", "TM", "MC"}
                 : std::set<std::string>{"DP", "PW", "PL", "IM", "OM", "TM", "BM", "MC"};
    ASSERT_TRUE(m->InitSequence[0]);
    for (const std::string &token : Split(m->InitSequence, ',')) {
      ASSERT_FALSE(token.empty());
      if (token.size() <= 2) {
        EXPECT_TRUE(keys.count(token)) << token;
      }
    }
    for (const Emb_Form_Paper__struct *f : Forms(m)) {
      // A sideways form asks for the Z-fold duplex characters.
      if (strstr(f->name, "_side")) {
        EXPECT_TRUE(m->IndexZfold && gen >= 5) << f->name;
      }
      if (f->folio) {
        EXPECT_TRUE(m->CanDoInterpoint) << f->name;
      }
    }
  }
}

TEST_F(Shipped, BrailloModels) {
  const auto models = Family("Emb_BrailloEmbosserDriver");
  ASSERT_EQ(11u, models.size());
  std::set<int> subs;
  static const std::set<int> kCoded = {40, 50, 60, 70, 80, 90, 95, 100, 105, 110,
                                       115, 120, 125, 130, 135, 140};
  for (const Emb_Model__struct *m : models) {
    const int sub = m->SubModel;
    SCOPED_TRACE(std::string(m->name) + " sub-model " + std::to_string(sub));
    EXPECT_TRUE(sub >= 1 && sub <= 11);
    EXPECT_TRUE(subs.insert(sub).second) << "one model a sub-model";
    const bool folds = sub == 7 || sub == 8 || sub == 9 || sub == 11;
    for (const Emb_Form_Paper__struct *f : Forms(m)) {
      SCOPED_TRACE(f->name);
      if (sub == 2 || sub == 3) {
        // The paper length goes by code; A4 stays as set on the panel.
        EXPECT_TRUE(kCoded.count(f->paperLength) || f->paperLength == 117) << f->paperLength;
        EXPECT_TRUE(f->suggestedCells >= 27 && f->suggestedCells <= 42);
      } else if (folds) {
        EXPECT_LE(f->maxCells, 99);  // two digits
      } else {
        // No sheet header for other lengths.
        EXPECT_TRUE(f->paperLength == 117 || f->paperLength % 5 == 0) << f->paperLength;
      }
      if (f->folio) {
        EXPECT_TRUE(folds || sub == 4 || sub == 10);
      }
    }
    // The serial number's last page and the automated interpoint go by name.
    EXPECT_EQ(sub == 4 || sub == 10, strstr(m->name, " SW") != nullptr);
    EXPECT_EQ(sub == 5, strstr(m->name, "270") != nullptr);
  }
}

TEST_F(Shipped, EnablingAndGeminiModels) {
  const auto enabling = Family("Emb_EnablingEmbosserDriver");
  ASSERT_GE(enabling.size(), 8u);
  for (const Emb_Model__struct *m : enabling) {
    SCOPED_TRACE(m->name);
    for (const Emb_Form_Paper__struct *f : Forms(m)) {
      // Form length, lines and right margin each go as one byte above 64.
      EXPECT_LE(f->paperLength / 10 + 64, 127) << f->name;
      EXPECT_LE(f->maxLines + 64, 127) << f->name;
      EXPECT_LE(f->maxCells + 64, 127) << f->name;
    }
  }
  const auto gemini = Family("Emb_Gemini_EmbosserDriver");
  ASSERT_GE(gemini.size(), 1u);
  for (const Emb_Model__struct *m : gemini) {
    SCOPED_TRACE(m->name);
    EXPECT_TRUE(m->SubModel >= 0 && m->SubModel <= 2);
    EXPECT_TRUE(m->defaults.Interline);
    EXPECT_LE(m->AbsMaxCells, 32);
    for (const Emb_Form_Paper__struct *f : Forms(m)) {
      SCOPED_TRACE(f->name);
      // The page the family collects: 30 lines of 32 cells.
      EXPECT_LE(f->maxLines, 30);
      EXPECT_LE(f->maxCells, 32);
      EXPECT_LE(f->maxLinesLarge, 30);
      EXPECT_LE(f->maxCellsLarge, 32);
      // Width and length go as one byte each; ink lines are the width less 25.
      EXPECT_LE(f->paperWidth, 255);
      EXPECT_LE(f->paperLength, 255);
      EXPECT_GT(f->paperWidth, 25);
    }
  }
}

// Every shipped Enabling model that is offered pictures enters graphics mode
// for them: the fine grid's code for 1.6 mm pictures, the medium one's else.
TEST_F(Shipped, EnablingModelsOfferedPicturesEnterGraphicsMode) {
  int tried = 0;
  for (const Emb_Model__struct *m : Family("Emb_EnablingEmbosserDriver")) {
    if (!m->ETHighResGraphics && !m->ETMediumResGraphics) continue;
    SCOPED_TRACE(m->name);
    tried++;
    const int kind = m->ETHighResGraphics ? 8 : 2;
    zqembtest::FileJob job(defs, m->name);
    const Emb_Form_Paper__struct *form = m->forms;
    ASSERT_NE(nullptr, form);
    ASSERT_EQ(0, job.Run(zqembtest::Dim(form->name, form->suggestedCells, form->suggestedLines), 1,
                         [&](Emb_Job__struct *j, int) { return Emb_Job_SendLine(j, "pic", 3, kind, 0); }, 1,
                         [&](int) { return kind; }));
    const std::string mode = kind == 8 ? "\x1b" "6" : "\x1b" "1";
    EXPECT_NE(std::string::npos, job.Bytes().find(mode + "pic")) << zqembtest::Shown(job.Bytes());
  }
  EXPECT_GE(tried, 4);
}

// The Ohtsuki's ink mode and the Puma VI's own line end are reached with
// the shipped definitions alone: an interline page starts the Ohtsuki in
// its ink mode, and a new Puma VI configuration takes the machine's code
// page, whose lines end with 0x81.
TEST_F(Shipped, OhtsukiInkAndPumaLineEndsComeFromTheShippedData) {
  const Emb_Model__struct &ohtsuki = defs.set.models[defs.Index("Ohtsuki BT-5000")];
  EXPECT_TRUE(ohtsuki.defaults.Interline);
  struct Case { int interline; std::string want; } cases[] = {
      {1, "\x1b" "Bab\r\n\f"},
      {0, "\x1b" "Oab\r\n\f"},
  };
  for (const Case &k : cases) {
    zqembtest::FileJob job(defs, "Ohtsuki BT-5000");
    ASSERT_EQ(0, job.Run(zqembtest::Dim("11_W", 40, k.interline ? 12 : 25, 0, 0, 0, k.interline), 1,
                         [](Emb_Job__struct *j, int) { return zqembtest::SendLines(j, {"AB"}); }));
    EXPECT_EQ(zqembtest::Shown(k.want), zqembtest::Shown(job.Bytes()));
  }
  zqembtest::FileJob puma(defs, "Puma VI");
  EXPECT_STREQ("pumavi.cpt", puma.c()->CodePageTableFile);
  EXPECT_STREQ("Puma VI", puma.c()->CodePageTableSection);
  ASSERT_EQ(0, Emb_Configuration_SetInt(puma.c(), EMB_ITEM_Interpoint, 0));
  ASSERT_EQ(0, puma.Run(zqembtest::Dim("11_W", 40, 25), 1,
                        [](Emb_Job__struct *j, int) { return zqembtest::SendLines(j, {"AB", "C"}); }));
  EXPECT_EQ(zqembtest::Shown("AB\x81" "C\x81\f"), zqembtest::Shown(puma.Bytes()));
}

TEST_F(Shipped, OtherFamiliesWithDrivers) {
  for (const Emb_Model__struct *m : Family("Emb_TigerEmbosserDriver")) {
    EXPECT_TRUE(m->NoSerial) << m->name << ": a print queue only";
  }
  for (const Emb_Model__struct *m : Family("Emb_BMP_EmbosserDriver")) {
    EXPECT_TRUE(m->defaults.Interline) << m->name;
    for (const Emb_Form_Paper__struct *f : Forms(m))
      EXPECT_TRUE(f->paperLength == 100 || f->paperLength == 110) << m->name << " " << f->name;
  }
  for (const Emb_Model__struct *m : Family("Emb_DotnPrint_EmbosserDriver")) {
    EXPECT_TRUE(m->defaults.Interline) << m->name;
    for (const Emb_Form_Paper__struct *f : Forms(m))
      EXPECT_TRUE(f->paperLength == 110 || f->paperLength == 120) << m->name << " " << f->name;
  }
  for (const Emb_Model__struct *m : Family("Emb_VersapointEmbosserDriver")) {
    EXPECT_TRUE(m->VPGraphics) << m->name;
    for (const Emb_Form_Paper__struct *f : Forms(m)) EXPECT_LE(f->maxLines, 99) << m->name;
  }
  for (const Emb_Model__struct *m : Family("Emb_MountbattenEmbosserDriver"))
    EXPECT_TRUE(m->VPGraphics) << m->name;
  // The typewriter is reached over its own USB connection only, and one
  // emboss frame carries at most 60 cells: a longer line would lose cells.
  const auto typewriters = Family("Emb_Typewriter_EmbosserDriver");
  EXPECT_FALSE(typewriters.empty());
  for (const Emb_Model__struct *m : typewriters) {
    EXPECT_TRUE(m->YesFTDI) << m->name;
    EXPECT_TRUE(m->NoSerial && m->NoParallel) << m->name;
    EXPECT_LE(m->AbsMaxCells, 60) << m->name;
    for (const Emb_Form_Paper__struct *f : Forms(m)) EXPECT_LE(f->maxCells, 60) << m->name << " " << f->name;
  }
  // A debug capture of the dot-column family is a ".p55" file by its name.
  for (const Emb_Model__struct *m : Family("Emb_ElekulEmbosserDriver"))
    EXPECT_TRUE(sisic(m->name, "elekul 55")) << m->name;
}

}  // namespace
