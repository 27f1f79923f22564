// The Gemini family's ink bitmaps: the ink under each braille line drawn
// with the system's fonts and sent in bands of 24 dot rows. Which dots a
// font gives is the font's; the bands' form is the embosser's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embosser/zqemb_driver_gemini.h"
#include "tests/embosser/zqemb_runjob.h"

namespace {

using zqembtest::Definitions;
using zqembtest::Dim;
using zqembtest::FileJob;
using zqembtest::SendLines;
using zqembtest::Shown;

const char kElt[] =
    "\"Gemini\" { Driver = \"Emb_Gemini_EmbosserDriver\" SubModel = 1 CanDoInterpoint Interline\n"
    "  Form \"11_GEM\" = 100 x 110; SinglePage; BrailleOnly = 38 x 26; 38 x 25; Interline = 32 x 13; 32 x 12\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n";

// Reads the bands of one line from bytes at pos.
std::vector<std::string> Bands(const std::string &bytes, size_t &pos, int count) {
  std::vector<std::string> bands;
  for (int i = 0; i < count && pos + 2 <= bytes.size(); i++) {
    const size_t n = static_cast<unsigned char>(bytes[pos]) |
                     static_cast<unsigned char>(bytes[pos + 1]) << 8;
    bands.push_back(bytes.substr(pos + 2, n));
    pos += 2 + n;
  }
  return bands;
}

TEST(GeminiBitmap, BandsOfEachLine) {
  Definitions defs{kElt};
  ASSERT_EQ(0, defs.rc) << defs.line;
  FileJob j(defs, "Gemini");
  ASSERT_EQ(0, Emb_Configuration_SetInt(j.c(), EMB_ITEM_Interpoint, 0));
  ASSERT_EQ(0, j.Run(Dim("11_GEM", 30, 12, 0, 0, 0, 1), 1, [](Emb_Job__struct *job, int) {
    if (int rc = SendLines(job, {"AB"})) return rc;
    if (int rc = Emb_Job_SendInterlinePrint(job, L"Hi", 2, 0, 0)) return rc;
    // The first text at a cell stays.
    if (int rc = Emb_Job_SendInterlinePrint(job, L"Later", 5, 0, 0)) return rc;
    if (int rc = SendLines(job, {"CD", "EF"})) return rc;
    // Beyond the braille of its line: not drawn.
    return Emb_Job_SendInterlinePrint(job, L"Far", 3, 2, 5);
  }));
  const std::string bytes = j.Bytes();
  ASSERT_GT(bytes.size(), 33u);
  // Header: 24 bytes and the bitmap mode counted; no ink printer set-up.
  EXPECT_EQ(Shown("\x01\x1b"), Shown(bytes.substr(0, 2)));
  EXPECT_EQ(0, bytes[2]);
  EXPECT_EQ(Shown("\x1b\x1b" "D"), Shown(bytes.substr(27, 3)));
  // Two rows of ink a line.
  EXPECT_EQ(Shown(std::string("\x02\x00\x06", 3)), Shown(bytes.substr(30, 3)));
  size_t pos = 33;
  const std::vector<std::string> first = Bands(bytes, pos, 2);
  ASSERT_EQ(2u, first.size());
  int dotted = 0;
  for (const std::string &band : first) {
    ASSERT_GE(band.size(), 2u);
    EXPECT_EQ("\r\n", band.substr(band.size() - 2));
    const size_t columns = (band.size() - 2) / 3;
    EXPECT_EQ(0u, (band.size() - 2) % 3) << "three bytes a column";
    if (columns == 0) continue;
    dotted++;
    // Cut after the last column with a dot; nothing left of where the text starts.
    EXPECT_NE(std::string(3, '\0'), band.substr(band.size() - 5, 3));
    EXPECT_GT(columns, 32u);
    EXPECT_EQ(std::string(32 * 3, '\0'), band.substr(0, 32 * 3));
    // "Hi" is narrow: far from the bitmap's 1280 columns.
    EXPECT_LT(columns, 400u);
  }
  EXPECT_GT(dotted, 0) << "the ink is drawn";
  // Lines without ink, or ink beyond the line's braille: empty bands.
  for (int line = 1; line <= 2; line++) {
    const std::vector<std::string> bands = Bands(bytes, pos, 2);
    EXPECT_EQ(std::vector<std::string>({"\r\n", "\r\n"}), bands) << line;
  }
  EXPECT_EQ(Shown(std::string("\x02\x01\x03\x04" "ab\r\n\x04" "cd\r\n\x04" "ef\r\n\x03")),
            Shown(bytes.substr(pos)));
}

}  // namespace
