// Pictures of a braille document through the emboss loop: picture-code
// rows, letter graphics, and embedded images that nothing can render.
#include "tests/devices/emboss/emboss_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/doe.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgiobj.h"
#include "files/zorEmbeddedImage.h"
#include "framework/zqwxXVTRes.h"

namespace {

using embosstest::EmbossDocs;

// The lines of a file port's bytes, page ends left out.
std::vector<std::string> Lines(const std::string &bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\f') continue;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Whether a line holds want after the embosser's own commands, and
// nothing but blanks after it.
bool Has(const std::vector<std::string> &lines, const std::string &want) {
  for (const std::string &line : lines) {
    size_t at = line.rfind(want);
    if (at != std::string::npos && line.find_first_not_of(' ', at + want.size()) == std::string::npos &&
        (at == 0 || line[at - 1] != want[0]))
      return true;
  }
  return false;
}

// The fixture's models and one that draws VP graphics.
const std::string kPictureElt = std::string(devtest::kElt) +
                                "\"Pic\" { VPGraphics\n"
                                "  Form \"f25\" = 85 x 110; SinglePage; 40 x 25; 40 x 25\n"
                                "}\n";

std::string Trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string Catalogue(int id) {
  char text[512] = "";
  xvt_res_get_str(id, text, sizeof text);
  return text;
}

class EmbossPictures : public EmbossDocs {
 protected:
  // The formatter knows picture codes by their names in the code-name table.
  void SetUp() override {
    EmbossDocs::SetUp();
    if (!dolcna) {
      ASSERT_EQ(0, pgicti());
    }
  }
  devtest::Stores pictureModels_{kPictureElt};
  // An image "name" of an inch square in the document's objects; the
  // layout is made again so that it counts the image's lines.
  static void AddImage(zorWindSpecs *d, const char *name) {
    pgiobj(d->m_Editor->formatter)->Add(new zorEmbeddedImage(name, nullptr, new wxImage(100, 100)));
    doeInvalidatePGIInfo(d->m_Editor, 0);
  }
  // The document's configuration becomes one of the model that draws graphics.
  zorWindSpecs *Graphics(const std::string &text) {
    zorWindSpecs *d = Braille(text);
    if (d) UseModel(d, "Pic");
    return d;
  }
  bool Run(zorWindSpecs *d) {
    zorPrintingInfo job;
    Fill(&job, d);
    bool ok = Emboss(&job);
    Free(&job);
    return ok;
  }
};

TEST_F(EmbossPictures, APictureRowGoesOutAs119CharactersWithBlanksForBraces) {
  std::string data;
  for (int i = 0; i < 130; ++i) data += i % 2 ? '{' : '=';
  zorWindSpecs *d = Graphics("before \x1C" "gd~vp:c130x1~" + data + "\x1F after");
  ASSERT_TRUE(d && d->m_Editor);
  EXPECT_TRUE(Run(d));
  std::string row;
  for (int i = 0; i < 119; ++i) row += i % 2 ? ' ' : '=';
  std::vector<std::string> lines = Lines(Out());
  EXPECT_TRUE(Has(lines, row)) << Out();
  for (const std::string &line : lines) EXPECT_EQ(line.find('{'), std::string::npos) << line;
}

TEST_F(EmbossPictures, LetterGraphicsGoOutRowByRow) {
  zorWindSpecs *d = Graphics("\x1C" "lg~tree~house~by~the~old~mill\x1F");
  ASSERT_TRUE(d && d->m_Editor);
  EXPECT_TRUE(Run(d));
  std::vector<std::string> lines = Lines(Out());
  EXPECT_TRUE(Has(lines, "tree house by the")) << Out();
  EXPECT_TRUE(Has(lines, "old mill")) << Out();
}

TEST_F(EmbossPictures, AnImageThatCannotBeRenderedWarnsOnceAndKeepsItsHeight) {
  struct Case {
    const char *name;
    int separate;
    int message;
  };
  const Case cases[] = {{"ordinary graphics", 0, 3640}, {"separate graphics required", 1, 3642}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    zorWindSpecs *d = Braille("top \x1C" "pi~one\x1F \x1C" "pi~two\x1F bottom", std::string(c.name) + ".brf");
    ASSERT_TRUE(d && d->m_Editor);
    ASSERT_EQ(0, Emb_Configuration_SetInt(d->m_EmbosserConfiguration, EMB_ITEM_SeparateGraphics, c.separate));
    AddImage(d, "one");
    AddImage(d, "two");
    EXPECT_TRUE(Run(d));
    ASSERT_EQ(boxes_.size(), 1u) << "once per job";
    std::string shown = boxes_[0];
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, Catalogue(c.message));
    std::vector<std::string> lines = Lines(Out(std::string(c.name) + ".brf"));
    for (std::string &line : lines) line = Trimmed(line);
    auto top = std::find(lines.begin(), lines.end(), "top");
    auto bottom = std::find(lines.begin(), lines.end(), "bottom");
    ASSERT_TRUE(top != lines.end() && bottom != lines.end()) << Out(std::string(c.name) + ".brf");
    // Every line the formatter gave the images goes out empty.
    pgih *page = doePagesGetPageByNumber(d->m_Editor, 0);
    ASSERT_NE(page, nullptr);
    int pictureRows = 0, lastText = 0;
    for (int row = 0; row < page->rows; ++row) {
      if (page->graphic_line_start[row] != 0) ++pictureRows;
      else if (page->line_len[row] > 0) lastText = row;
    }
    EXPECT_EQ(pictureRows, 6) << "an inch is three lines of 10 mm";
    EXPECT_EQ(bottom - top, lastText);
    for (auto at = top + 1; at != bottom; ++at) EXPECT_EQ(*at, "");
  }
}

}  // namespace
