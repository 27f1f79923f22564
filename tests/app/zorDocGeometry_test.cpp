#include "base/zorDocGeometry.h"

#include "base/zorSettings.h"
#include "editor/doe.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_model.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// One embosser model from a definitions file of the test's own.
class Geometry : public ::testing::Test {
 protected:
  void SetUp() override {
    zqtest::WriteFile(dir_.file("emb.elt"), "\"Plain\" { Form \"a4\" = 83 x 117; SinglePage; 34 x 27; 32 x 25\n}\n");
    zqtest::WriteFile(dir_.file("display.cpt"), zqtest::ReadFile(zqtest::ResourcesDir() + "display.cpt"));
    Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, dir_.path().c_str(), "test", 0};
    ASSERT_EQ(0, Emb_Initialize(&p, &set_));
    ASSERT_EQ(0, Emb_Configuration_Create(&set_, &config_, sizeof(s__zqemb_braille_dim)));
  }
  void TearDown() override {
    Emb_Configuration_Destroy(reinterpret_cast<void **>(&config_));
    Emb_Finalize(&set_);
  }
  s__zqemb_braille_dim *Page() {
    int length = 0;
    return static_cast<s__zqemb_braille_dim *>(Emb_Configuration_ExtraBytes(config_, &length));
  }
  apptest::ScratchHome home_;
  zqtest::TempDir dir_;
  Emb_Model_Set set_{};
  Emb_Configuration__struct *config_ = nullptr;
};

TEST_F(Geometry, PageFiguresAndTheirDefaults) {
  Page()->LinesPerPage = 0;
  Page()->CharsPerLine = 0;
  EXPECT_EQ(25, zorPageLinesPerPage(ZOR_DOC_BRAILLE, 0, config_));
  EXPECT_EQ(65, zorPageCharsPerLine(ZOR_DOC_BRAILLE, 0, config_));
  Page()->LinesPerPage = 27;
  Page()->CharsPerLine = 34;
  EXPECT_EQ(27, zorPageLinesPerPage(ZOR_DOC_BRAILLE, 60, config_));
  EXPECT_EQ(34, zorPageCharsPerLine(ZOR_DOC_BRAILLE, 80, config_));
  // A print page's own figures; the configuration does not count.
  EXPECT_EQ(54, zorPageLinesPerPage(ZOR_DOC_PRINT, 0, config_));
  EXPECT_EQ(65, zorPageCharsPerLine(ZOR_DOC_PRINT, 0, config_));
  EXPECT_EQ(60, zorPageLinesPerPage(ZOR_DOC_PRINT, 60, config_));
  EXPECT_EQ(80, zorPageCharsPerLine(ZOR_DOC_PRINT, 80, config_));
  // Without a configuration, or with one that has no page record.
  EXPECT_EQ(25, zorPageLinesPerPage(ZOR_DOC_BRAILLE, 0, nullptr));
  Emb_Configuration__struct *bare = nullptr;
  ASSERT_EQ(0, Emb_Configuration_Create(&set_, &bare, 0));
  EXPECT_EQ(65, zorPageCharsPerLine(ZOR_DOC_BRAILLE, 0, bare));
  Emb_Configuration_Destroy(reinterpret_cast<void **>(&bare));
}

TEST(GeometryRows, FormattedRowsCarryASeparatorPerPage) {
  doeh model{};
  model.rowsPerPage = 25;
  struct Case { long absolute, rowOnly, doeRow; };
  const Case kCases[] = {{0, 0, 0}, {24, 24, 24}, {25, 25, 25}, {26, 0, 25}, {52, 0, 50}, {77, 25, 75}, {78, 0, 75}};
  for (const Case &c : kCases) {
    EXPECT_EQ(c.rowOnly, zorComputeRowOnlyOf(&model, c.absolute)) << c.absolute;
    EXPECT_EQ(c.doeRow, zor_row_to_doe_row_of(&model, c.absolute)) << c.absolute;
  }
  EXPECT_EQ(52, zorAbsoluteRowOf(&model, false, 2, 0));
  EXPECT_EQ(50, zorAbsoluteRowOf(&model, true, 2, 0));
  EXPECT_EQ(30, zorAbsoluteRowOf(&model, false, 1, 4));
  const pgih *page = reinterpret_cast<const pgih *>(1);
  EXPECT_EQ(0, zorComputePageAndRowOf(nullptr, 0, &page));
  EXPECT_EQ(nullptr, page);
}

TEST(GeometryMargins, LineNumbersKeepRoomInTheFormattedBrailleView) {
  struct Case { int kind; bool drawing, coded, show; int left, total; };
  const Case kCases[] = {
      {ZOR_DOC_BRAILLE, true, false, true, 20, 40},   {ZOR_DOC_BRAILLE, false, false, true, 150, 300},
      {ZOR_DOC_BRAILLE, true, true, true, 0, 0},      {ZOR_DOC_BRAILLE, false, true, true, 150, 300},
      {ZOR_DOC_BRAILLE, true, false, false, 0, 0},    {ZOR_DOC_BRAILLE, false, false, false, 0, 0},
      {ZOR_DOC_PRINT, true, false, true, 0, 0},       {ZOR_DOC_PRINT, false, false, true, 0, 0},
  };
  unsigned char saved = globalSettings.view.ShowLineNumbers;
  for (const Case &c : kCases) {
    globalSettings.view.ShowLineNumbers = c.show;
    EXPECT_EQ(c.left, zorLineNumberMargin(c.kind, c.drawing, c.coded, false)) << c.kind << c.drawing << c.coded << c.show;
    EXPECT_EQ(c.total, zorLineNumberMargin(c.kind, c.drawing, c.coded, true));
  }
  globalSettings.view.ShowLineNumbers = saved;
}

TEST_F(Geometry, SmallestPageFromTheSettings) {
  EXPECT_EQ(1, zorMinPageDepth(1));
  EXPECT_EQ(10, zorMinPageWidth(1));
  EXPECT_EQ(7, zorMinPageWidth(0));
  std::filesystem::create_directories(home_.config() + "zindle");
  zqtest::WriteFile(home_.config() + "zindle/zqtest geometry.conf", "MinPageDepth=3\nMinPageWidth=12\n");
  gAppSettings.SetPackage("zqtest geometry");
  EXPECT_EQ(3, zorMinPageDepth(0));
  EXPECT_EQ(12, zorMinPageWidth(0));
  gAppSettings.SetPackage(wxEmptyString);
}

}  // namespace
