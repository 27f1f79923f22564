// List numbers: the plain formatter and the Word formatter over a package's
// numbering part.
#include "import/zqxmlNumFormat.h"

#include "tests/import/import_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using zqimptest::W;

const char kNs[] = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

std::string Level(int ilvl, const std::string &start, const std::string &fmt,
                  const std::string &text) {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\"><w:start w:val=\"" + start +
         "\"/><w:numFmt w:val=\"" + fmt + "\"/><w:lvlText w:val=\"" + text +
         "\"/><w:lvlJc w:val=\"left\"/><w:pPr/></w:lvl>";
}

std::string Numbering(const std::string &body) {
  return std::string("<?xml version=\"1.0\"?><w:numbering ") + kNs + ">" + body +
         "</w:numbering>";
}

// Two decimal levels "%1." and "%1.%2." starting at 1, and instances of them.
std::string TwoLevels(const std::string &start0 = "1") {
  return "<w:abstractNum w:abstractNumId=\"7\"><w:nsid w:val=\"1\"/>" +
         Level(0, start0, "decimal", "%1.") + Level(1, "1", "decimal", "%1.%2.") +
         "</w:abstractNum>";
}

class NumFormatTest : public zqimptest::PipelineTest {
 protected:
  std::unique_ptr<numFormatter> Make(const std::string &numbering, const char *cls = "word") {
    std::string path = tmp.file("list.docx");
    zqimptest::WriteZip(path, {{"word/numbering.xml", numbering}});
    package.reset(new zqxmlPackage(W(path), wxFile::read));
    return std::unique_ptr<numFormatter>(numFormatter::Create(*package, cls));
  }
  std::vector<std::string> Items(numFormatter &f, const char *id, std::vector<int> levels) {
    std::vector<std::string> out;
    for (int level : levels)
      out.push_back(std::string(f.Format(-1, id, "", level, 1, "").utf8_str()));
    return out;
  }
  std::unique_ptr<zqxmlPackage> package;
};

TEST_F(NumFormatTest, WordLevelTextsCountAndRestartDeeperLevels) {
  auto f = Make(Numbering(TwoLevels() + "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/></w:num>"));
  ASSERT_NE(nullptr, dynamic_cast<wordNumFormatter *>(f.get()));
  EXPECT_EQ((std::vector<std::string>{"1. ", "2. ", "2.1. ", "2.2. ", "3. ", "3.1. "}),
            Items(*f, "1", {0, 0, 1, 1, 0, 1}));
  // Unknown instances and levels out of range give nothing and count nothing.
  EXPECT_EQ("", f->Format(-1, "9", "", 0, 1, ""));
  EXPECT_EQ("", f->Format(-1, "1", "", 9, 1, ""));
  EXPECT_EQ("4. ", f->Format(-1, "1", "", 0, 1, ""));
}

TEST_F(NumFormatTest, StartOverrideAppliesOnce) {
  auto f = Make(Numbering(TwoLevels() +
                          "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"7\"/>"
                          "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"5\"/></w:lvlOverride>"
                          "</w:num>"));
  EXPECT_EQ((std::vector<std::string>{"5. ", "6. ", "6.1. "}), Items(*f, "2", {0, 0, 1}));
}

TEST_F(NumFormatTest, RestartedListOfTheSameDefinitionStartsAgain) {
  // A second list of one definition restarts with its own override: its
  // first item shows the override, not the override plus one.
  auto f = Make(Numbering(TwoLevels() +
                          "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/></w:num>"
                          "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"7\"/>"
                          "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride>"
                          "</w:num>"));
  EXPECT_EQ((std::vector<std::string>{"1. ", "2. "}), Items(*f, "1", {0, 0}));
  EXPECT_EQ((std::vector<std::string>{"1. ", "2. "}), Items(*f, "3", {0, 0}));
}

TEST_F(NumFormatTest, LevelStartingAtZeroCountsOn) {
  auto f = Make(Numbering(TwoLevels("0") + "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/></w:num>"));
  EXPECT_EQ((std::vector<std::string>{"0. ", "1. ", "2. "}), Items(*f, "1", {0, 0, 0}));
}

TEST_F(NumFormatTest, LevelOverridesAndMissingLevels) {
  auto f = Make(Numbering(
      "<w:abstractNum w:abstractNumId=\"1\">" + Level(0, "1", "upperRoman", "%1)") +
      Level(1, "x", "lowerLetter", "%1-%2-%3") + "</w:abstractNum>"
      "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\">" +
      Level(0, "1", "bullet", "%1") + "</w:lvlOverride></w:num>"
      "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"1\"/></w:num>"));
  EXPECT_EQ("\xE2\x80\xA2 ", std::string(f->Format(-1, "4", "", 0, 1, "").utf8_str()));
  // A start that is no number counts from 1; "%3" names an undefined level.
  EXPECT_EQ("I-a-### ", std::string(f->Format(-1, "5", "", 1, 1, "").utf8_str()));
  EXPECT_EQ("", f->Format(-1, "5", "", 2, 1, ""));
}

TEST_F(NumFormatTest, RefusedPartsGiveThePlainFormatter) {
  const std::string num1 = "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"7\"/></w:num>";
  const std::string refused[] = {
      Numbering(TwoLevels() + TwoLevels() + num1),                  // a definition twice
      Numbering(TwoLevels() + num1 + num1),                         // an instance twice
      Numbering("<w:num w:numId=\"1\"><w:abstractNumId w:val=\"8\"/></w:num>"),  // no definition
      Numbering("<w:abstractNum>" + Level(0, "1", "decimal", "%1") + "</w:abstractNum>"),
      Numbering("<w:abstractNum w:abstractNumId=\"1\">" + Level(9, "1", "decimal", "%1") +
                "</w:abstractNum>"),
      Numbering("<w:abstractNum w:abstractNumId=\"1\">" + Level(0, "1", "decimal", "%1") +
                Level(0, "1", "decimal", "%1") + "</w:abstractNum>"),
      Numbering("<w:num w:numId=\"1\"><w:abstractNumId/></w:num>"),
      std::string("<w:styles ") + kNs + "/>",
      "not xml",
  };
  for (const std::string &part : refused) {
    auto f = Make(part);
    EXPECT_EQ(nullptr, dynamic_cast<wordNumFormatter *>(f.get())) << part;
    EXPECT_EQ("word", f->GetClassName());
  }
  auto other = Make(Numbering(TwoLevels() + num1), "odt");
  EXPECT_EQ(nullptr, dynamic_cast<wordNumFormatter *>(other.get()));
}

TEST_F(NumFormatTest, PlainFormatterCountsEightLevels) {
  auto f = Make("", "odt");
  EXPECT_EQ("a ", f->Format(-1, "", "a", 0, 1, ""));
  EXPECT_EQ("b ", f->Format(-1, "", "a", 0, 1, ""));
  EXPECT_EQ("c ", f->Format(-1, "", "a", 0, 1, ""));
  EXPECT_EQ("###", f->Format(-1, "", "a", 8, 1, ""));
  EXPECT_EQ("###", f->Format(-1, "", "a", -1, 1, ""));
  EXPECT_EQ("c.I) ", f->Format(-1, "", "I", 1, 2, ")"));
  EXPECT_EQ("c.I.7 ", f->Format(7, "", "1", 2, 3, ""));
  EXPECT_EQ("d ", f->Format(-1, "", "a", 0, 1, ""));
  // Deeper levels start again after a higher one.
  EXPECT_EQ("1 ", f->Format(-1, "", "1", 1, 1, ""));
}

TEST(SingleValue, LettersRomansAndDecimals) {
  struct {
    const char *fmt;
    int value;
    const char *want;
  } cases[] = {
      {"lowerLetter", 26, "z"},   {"lowerLetter", 27, "aa"},  {"lowerLetter", 52, "zz"},
      {"lowerLetter", 53, "aaa"}, {"upperLetter", 28, "BB"},  {"lowerLetter", 0, ""},
      {"lowerRoman", 4000, "?"},  {"lowerRoman", 14, "xiv"},  {"upperRoman", 1999, "MCMXCIX"},
      {"decimal", -3, "-3"},      {"decimalEnclosedCircle", 4, "(4)"},
      {"decimalEnclosedParen", 4, "(4)"}, {"decimalEnclosedFullstop", 4, "4."},
      {"none", 4, ""},            {"ordinal", 4, "4"},
      // A letter number that would run to megabytes is no label at all.
      {"lowerLetter", 2000000000, "?"},
  };
  for (const auto &c : cases) {
    wordLvl lvl;
    lvl.numFmt = c.fmt;
    EXPECT_EQ(c.want, std::string(lvl.Format(c.value).utf8_str())) << c.fmt << " " << c.value;
  }
  EXPECT_EQ("no. 5", singleValueFormatter::FormatDecimal(5, "no. "));
}

}  // namespace
