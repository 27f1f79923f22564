// What a configuration's embosser can do, as the menus and the page
// formatter ask it: graphics resolutions, separate graphics and the page size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "docdata/zorJobHelpers.h"
#include "tests/devices/devices_fixture.h"

namespace {

const char kGraphicsElt[] =
    "\"En1\" { Driver = \"Emb_EnablingEmbosserDriver\"\n SubModel = 1\n"
    "  Form \"f25\" = 85 x 120; SinglePage; 40 x 25; 40 x 25\n}\n"
    "\"En2\" { Driver = \"Emb_EnablingEmbosserDriver\"\n SubModel = 2 }\n"
    "\"En3\" { Driver = \"Emb_EnablingEmbosserDriver\"\n SubModel = 3 }\n"
    "\"Tiger\" { Driver = \"Emb_TigerEmbosserDriver\" }\n"
    "\"I16\" { Index16Graphics }\n"
    "\"I20\" { Index20Graphics }\n"
    "\"VP\" { VPGraphics }\n"
    "\"ETH\" { ETHighResGraphics }\n"
    "\"ETM\" { ETMediumResGraphics }\n"
    "\"Plain\" {}\n";

class JobHelpers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { devtest::UseCatalogue(); }
  devtest::Stores stores{kGraphicsElt};
};

TEST_F(JobHelpers, GraphicsResolutionsByModel) {
  ASSERT_EQ(0, stores.rc);
  struct Case {
    const char *model;
    bool mm10, mm13, mm16, mm20, mm25;
  };
  const Case cases[] = {
      {"En1", true, true, false, false, false},   {"En2", true, true, false, false, false},
      {"En3", false, false, false, false, false}, {"Tiger", false, true, false, false, false},
      {"I16", false, false, true, false, false},  {"I20", false, false, false, true, false},
      {"VP", false, false, false, false, true},   {"ETH", false, false, true, false, false},
      {"ETM", false, false, false, true, false},  {"Plain", false, false, false, false, false},
  };
  for (const Case &c : cases) {
    devtest::Config config(stores.Model(c.model));
    ASSERT_NE(config.c, nullptr) << c.model;
    EXPECT_EQ(zorEmbosserSupports_1_0_MM_Graphics(config.c), c.mm10) << c.model;
    EXPECT_EQ(zorEmbosserSupports_1_3_MM_Graphics(config.c), c.mm13) << c.model;
    EXPECT_EQ(zorEmbosserSupports_1_6_MM_Graphics(config.c), c.mm16) << c.model;
    EXPECT_EQ(zorEmbosserSupports_2_0_MM_Graphics(config.c), c.mm20) << c.model;
    EXPECT_EQ(zorEmbosserSupports_2_5_MM_Graphics(config.c) != 0, c.mm25) << c.model;
  }
  // Nothing can be read without a configuration.
  EXPECT_FALSE(zorEmbosserSupports_1_0_MM_Graphics(nullptr));
  EXPECT_FALSE(zorEmbosserSupports_1_3_MM_Graphics(nullptr));
  EXPECT_FALSE(zorEmbosserSupports_1_6_MM_Graphics(nullptr));
  EXPECT_FALSE(zorEmbosserSupports_2_0_MM_Graphics(nullptr));
  EXPECT_EQ(zorEmbosserSupports_2_5_MM_Graphics(nullptr), 0);
}

TEST_F(JobHelpers, PageSizeOfTheForm) {
  ASSERT_EQ(0, stores.rc);
  devtest::Config config(stores.Model("En1"));
  s__zqemb_braille_dim dim{};
  std::strcpy(dim.Form, "f25");
  EXPECT_DOUBLE_EQ(zorBraillePageLength(config.c, &dim), 12.0);
  EXPECT_DOUBLE_EQ(zorBraillePageWidth(config.c, &dim), 8.5) << "the half inch survives";
  std::strcpy(dim.Form, "none");
  EXPECT_DOUBLE_EQ(zorBraillePageLength(config.c, &dim), 11.0) << "an unknown form: the default";
  EXPECT_DOUBLE_EQ(zorBraillePageWidth(config.c, &dim), 11.5);
  EXPECT_DOUBLE_EQ(zorBraillePageLength(nullptr, &dim), 11.0);
  EXPECT_DOUBLE_EQ(zorBraillePageWidth(config.c, nullptr), 11.5);
}

}  // namespace
