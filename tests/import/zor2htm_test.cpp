// The HTML converter: its life cycle, every byte rule as a table of cases,
// long lines, Korean syllables, and every two-byte character of the
// shipped character table.
#include "import/zor2htm.h"

#include "core/zqchi.h"
#include "core/zqios.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kHead = "<html>\n<body>\n";
const std::string kTail = "\n</body>\n</html>\n";

std::string Convert(const std::string &input, bool utf8 = false) {
  std::string copy = input;
  zqios__s_stream in, out;
  zqios_stream_create(&in, nullptr);
  zqios_stream_create(&out, nullptr);
  zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, copy.empty() ? nullptr : &copy[0], copy.size());
  zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 1024, 1024);
  std::unique_ptr<ZOR2HTM_ENGINE> engine(new ZOR2HTM_ENGINE);
  zor2htm_engine_create(engine.get());
  EXPECT_EQ(0, zor2htm_engine_activate(engine.get()));
  EXPECT_EQ(0, zor2htm_engine_process(engine.get(), &out, &in, utf8));
  EXPECT_EQ(0, zor2htm_engine_deactivate(engine.get()));
  zor2htm_engine_destroy(engine.get());
  char *block = nullptr;
  size_t length = 0;
  zqios_stream_capture_buf(&out, &block, 1, &length);
  std::string result(block ? block : "", length);
  std::free(block);
  zqios_stream_destroy(&in);
  zqios_stream_destroy(&out);
  return result;
}

// The body of a one-line input: what comes between the head and "\n" + tail.
std::string Body(const std::string &input, bool utf8 = false) {
  std::string all = Convert(input, utf8);
  if (all.compare(0, kHead.size(), kHead) != 0) return "<no head>" + all;
  std::string end = "\n" + kTail;
  if (all.size() < kHead.size() + end.size() || all.compare(all.size() - end.size(), end.size(), end) != 0)
    return "<no tail>" + all;
  return all.substr(kHead.size(), all.size() - kHead.size() - end.size());
}

class Zor2htm : public ::testing::Test {
 protected:
  // The program runs with its character tables; the rows of the converter
  // must give the same with them as without.
  static void SetUpTestSuite() { ASSERT_EQ(0, chiini((zqtest::ResourcesDir() + "chitab.txt").c_str())); }
};

TEST_F(Zor2htm, LifeCycleCodes) {
  ZOR2HTM_ENGINE *engine = new ZOR2HTM_ENGINE;
  zor2htm_engine_create(engine);
  EXPECT_EQ(ZOR2HTM_NOT_ACTIVE, zor2htm_engine_deactivate(engine));
  zqios__s_stream in, out;
  zqios_stream_create(&in, nullptr);
  zqios_stream_create(&out, nullptr);
  zqios_stream_activate_nul(&in, ZQIOS_READ_BINARY);
  zqios_stream_activate_nul(&out, ZQIOS_WRITE_BINARY);
  EXPECT_EQ(ZOR2HTM_NOT_ACTIVE, zor2htm_engine_process(engine, &out, &in, false));
  EXPECT_EQ(0, zor2htm_engine_activate(engine));
  EXPECT_EQ(ZOR2HTM_ALREADY_ACTIVE, zor2htm_engine_activate(engine));
  EXPECT_EQ(0, zor2htm_engine_deactivate(engine));
  EXPECT_EQ(0, engine->active);
  zor2htm_engine_destroy(engine);
  zqios_stream_destroy(&in);
  zqios_stream_destroy(&out);
  delete engine;
}

TEST_F(Zor2htm, EmptyInputIsHeadEmptyLineAndTail) {
  EXPECT_EQ("<html>\n<body>\n\n\n</body>\n</html>\n", Convert(""));
  // The line feed ends a line; the empty last line still gets its "\n".
  EXPECT_EQ(kHead + "a\n\n" + kTail, Convert("a\n"));
}

struct ByteCase {
  const char *name;
  std::string input;
  std::string output;
  bool utf8;
};

class Zor2htmBytes : public Zor2htm, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(Zor2htmBytes, Writes) {
  const ByteCase &c = GetParam();
  EXPECT_EQ(c.output, Body(c.input, c.utf8));
}

const ByteCase kBytes[] = {
    {"AsciiAndMarkupPass", "<p>a&amp;b</p>", "<p>a&amp;b</p>", false},
    {"AssistedHyphen", "a\x1D" "b", "a-b", false},
    {"BlankPlaceholder", "a\x1E" "b", "a&#x00a0;b", false},
    {"Cp437Reference", "\x82", "&#x00e9;", false},
    {"Cp437Utf8", "\x82", "\xC3\xA9", true},
    {"Cp437First", "\x80", "&#x00c7;", false},
    {"Cp437Peseta", "\x9E", "&#x20a7;", false},
    {"Cp437Last", "\xAF", "&#x00bb;", false},
    {"CapitalWithoutForm", "\x9C\x82x", "x", false},
    {"CapitalCircumflex", "\x9C\x83", "&#x00c2;", false},
    {"CapitalYDiaeresis", "\x9C\x98", "&#x0178;", false},
    {"CapitalAtLineEnd", "a\x9C", "a", false},
    {"SignsF6toF9", "\xF6\xF7\xF8\xF9", "&#x00f7;&#x00d7;&#x00b0;&#x00b7;", false},
    {"BraillePatternFirstLead", "\xB0" "0", "&#x2800;", false},
    {"BraillePatternSecondLead", "\xB1" "0", "&#x2880;", false},
    {"CommaStandsForTrail9C", "\xB1,", "&#x28ec;", false},
    {"GreekPairOtherWayRound", "\xE2\x31", "&#x0381;", false},
    {"CombiningPairOtherWayRound", "\xE3\x71", "&#x0341;", false},
    {"TrailLessThanEntity", "\xB0&lt;x", "&#x280c;x", false},
    {"TrailGreaterThanEntity", "\xB0&gt;", "&#x280e;", false},
    {"TrailEntityConsumedOnce", "\xB1&ucirc;&ucirc;", "&#x28e6;&ucirc;", false},
    {"TrailCcedil", "\xB1&Ccedil;", "&#x2917;", false},
    {"ItalicTrailAndItsClose", "\xB0<it></it>x", "&#x282f;x", false},
    {"ItalicCloseLaterIsSkipped", "\xB0<it>y</it>z", "&#x282f;yz", false},
    {"LeadAtLineEndWritesNothing", "ab\xB0", "ab", false},
    {"LatinExtended", "\xB2" "0", "&#x0100;", false},
    {"LatinExtendedUtf8", "\xB2" "0", "\xC4\x80", true},
    {"KoreanSyllable", "\xE6\x30\xE7\x11x", "&#xac00;x", false},
    {"KoreanSyllableAtLineEnd", "\xE6\x30\xE7\x11", "&#xac00;", false},
    {"KoreanSyllableWithFinal", "\xE6\x30\xE7\x11\xE7\x58", "&#xac01;", false},
    {"KoreanInitialAlone", "\xE6\x31", "&#x1101;", false},
    {"KoreanTwoInitials", "\xE6\x30\xE6\x31", "&#x1100;&#x1101;", false},
    {"KoreanVowelAloneIsItself", "\xE6\x91", "&#x1161;", false},
    {"KoreanVowelAfterSyllableKeepsFinal", "\xE6\x30\xE7\x11\xE7\x58\xE6\x91",
     "&#xac01;&#x1161;", false},
    {"KoreanOtherJamo", "\xE6\x45", "&#x1115;", false},
};

INSTANTIATE_TEST_SUITE_P(Table, Zor2htmBytes, ::testing::ValuesIn(kBytes),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Zor2htm, SyllableAtEndOfInputAfterLineFeedIsNotLost) {
  EXPECT_EQ(kHead + "&#xac00;\n\n" + kTail, Convert("\xE6\x30\xE7\x11\n"));
}

TEST_F(Zor2htm, LongLineIsCutIntoChunks) {
  std::string line(50000, 'a');
  for (size_t i = 0; i < line.size(); i += 7) line[i] = char('b' + i % 20);
  std::string out = Convert(line);
  EXPECT_EQ(kHead + line.substr(0, 39950) + "\n" + line.substr(39950) + "\n" + kTail, out);
}

TEST_F(Zor2htm, ChunkIsNotCutInsideACharacter) {
  // A two-byte character and a trail entity straddling the cut stay whole.
  std::string pair = std::string(39949, 'a') + "\xB0" "0" + "b";
  EXPECT_EQ(kHead + std::string(39949, 'a') + "&#x2800;\nb\n" + kTail, Convert(pair));
  std::string entity = std::string(39948, 'a') + "\xB0&lt;" + "b";
  EXPECT_EQ(kHead + std::string(39948, 'a') + "&#x280c;\nb\n" + kTail, Convert(entity));
}

// Every two-byte character of "chitab.txt", each in a line of its own,
// comes out as its own Unicode value.
TEST_F(Zor2htm, EveryTwoByteCharacterOfTheTable) {
  std::ifstream table(zqtest::ResourcesDir() + "chitab.txt");
  ASSERT_TRUE(table.good());
  std::string input, expected;
  int count = 0;
  std::vector<unsigned> leads;
  for (std::string line; std::getline(table, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string f; std::getline(split, f, '~');) fields.push_back(f);
    if (fields.size() < 7 || fields[0].size() != 4) continue;
    unsigned code = unsigned(std::strtoul(fields[0].c_str(), nullptr, 16));
    unsigned lead = code >> 8;
    if (lead < 0xB0) continue;  // the capital prefix pairs have rules of their own
    std::string uni = fields[6].substr(0, fields[6].find_first_of(" \t|"));
    if (uni.empty()) continue;
    unsigned value = unsigned(std::strtoul(uni.c_str(), nullptr, 16));
    unsigned run = 1;
    if (fields.size() > 7 && !fields[7].empty()) run = unsigned(std::strtoul(fields[7].c_str(), nullptr, 16));
    for (unsigned k = 0; k < run; k++) {
      unsigned c = code + k, u = value + k;
      input += char(c >> 8);
      input += char(c & 0xFF);
      input += '\n';
      char ref[16];
      std::snprintf(ref, sizeof ref, "&#x%04x;\n", u);
      expected += ref;
      count++;
    }
    if (leads.empty() || leads.back() != lead) leads.push_back(lead);
  }
  EXPECT_GT(count, 8000);
  for (unsigned lead : {0xD4u, 0xD5u, 0xD6u, 0xD7u, 0xF4u, 0xF5u, 0xFAu, 0xFBu})
    EXPECT_NE(std::find(leads.begin(), leads.end(), lead), leads.end()) << std::hex << lead;
  std::string out = Convert(input);
  ASSERT_EQ(kHead + expected + "\n" + kTail, out);
  // Where the row formula is wrong the table holds: F5 AD is the apostrophe.
  EXPECT_EQ("&#x0027;", Body("\xF5\xAD"));
}

// The rows of the formula agree with the character table for every trail.
TEST_F(Zor2htm, TableAndFormulaAgreeOnEveryRow) {
  const struct { unsigned char first; unsigned row; } kRows[] = {
      {0xB0, 0x28}, {0xB2, 0x01}, {0xB4, 0x02}, {0xB6, 0x04}, {0xB8, 0x1E}, {0xBA, 0x17},
      {0xBC, 0x12}, {0xBE, 0x13}, {0xC0, 0x09}, {0xC2, 0x0A}, {0xC4, 0x0B}, {0xC6, 0x0C},
      {0xC8, 0x0D}, {0xCA, 0x0E}, {0xCC, 0x0F}, {0xCE, 0x10}, {0xD0, 0x1D}, {0xD2, 0x07},
      {0xD8, 0x27}, {0xDA, 0x29}, {0xDC, 0x2A}, {0xDE, 0x25}, {0xE0, 0x06}, {0xE2, 0x03},
      {0xE4, 0x05}, {0xE8, 0x30}, {0xEA, 0x31}, {0xEC, 0x20}, {0xEE, 0x21}, {0xF0, 0x22},
      {0xF2, 0x23},
  };
  for (const auto &r : kRows) {
    for (int second = 0; second < 2; second++) {
      unsigned char lead = static_cast<unsigned char>(r.first + second);
      bool low = (second == 0) != (r.first == 0xE2);
      for (int t = 0x30; t <= 0xAF; t++) {
        if (t == 0x9C) continue;
        std::string in;
        in += char(lead);
        in += char(t);
        char want[16];
        std::snprintf(want, sizeof want, "&#x%04x;", r.row * 256 + (low ? -48 : 80) + t);
        std::string got = Body(in);
        // A character the table does not hold is left to the formula too.
        EXPECT_EQ(want, got) << std::hex << int(lead) << " " << t;
      }
    }
  }
}

}  // namespace
