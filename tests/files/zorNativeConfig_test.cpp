// The embosser configuration of a native file: its name and page
// dimensions written and read back, left out with flag 0x10, and a name
// that is not known here.
#include <gtest/gtest.h>

#include <cstring>

#include "base/zorSettings.h"
#include "docdata/zorEmbosser.h"
#include "embosser/zqemb_config.h"
#include "files/zorNativeFile.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "tests/devices/devices_fixture.h"
#include "tests/files/files_fixture.h"

using filetest::Get;

namespace {

class NativeConfiguration : public filetest::Scratch {
 protected:
  void SetUp() override {
    filetest::Scratch::SetUp();
    ASSERT_EQ(0, stores.rc);
    Store("Big", "Fix", "f25");
    std::strcpy(savedDefault, globalSettings.EmbosserConfiguration);
    globalSettings.EmbosserConfiguration[0] = 0;
  }
  void TearDown() override {
    std::strcpy(globalSettings.EmbosserConfiguration, savedDefault);
    filetest::Scratch::TearDown();
  }
  void Store(const char *name, const char *model, const char *form) {
    devtest::Config cfg(stores.Model(model));
    ASSERT_EQ(0, Emb_Configuration_SetString(cfg.c, EMB_ITEM_Config_Name, name));
    ASSERT_EQ(0, Emb_Configuration_SetString(cfg.c, EMB_ITEM_DefaultForm, form));
    ZOREmb_AddDefaultBrailleDim(cfg.c);
    ASSERT_EQ(0, ZOREmb_Configuration_Save(cfg.c, 1));
  }
  // A braille document of "ab" with the named configuration loaded.
  zorWindSpecs *Document(const char *configuration) {
    zorWindSpecs *d = doctest::NewDocument("ab", ZOR_WDT_BRAILLE);
    d->AddStyle("initial", "", "", 0);
    EXPECT_EQ(0, ZOREmb_Configuration_Create(&gEmbosserModels, &d->m_EmbosserConfiguration));
    ZOREmb_Configuration_Load(&gEmbosserModels, d->m_EmbosserConfiguration, configuration);
    return d;
  }
  static std::string Name(zorWindSpecsBase *d) {
    char buf[300] = "";
    Emb_Configuration_GetString(d->m_EmbosserConfiguration, EMB_ITEM_Config_Name, buf, sizeof buf, nullptr);
    return buf;
  }
  // Reads path into a new document with the program's default configuration.
  zorWindSpecs *Read(const std::string &path) {
    zorWindSpecs *d = Document(nullptr);
    zorNativeDocumentReader reader(finder);
    EXPECT_EQ(reader.Open(wxString(path).wc_str()) & 0xFF, 1);
    EXPECT_EQ(reader.ReadHeader(d, 1), 0);
    return d;
  }

  devtest::Stores stores;
  zorTemplateFinderBase finder;
  char savedDefault[50];
};

TEST_F(NativeConfiguration, TheNameAndPageDimensionsTravel) {
  zorWindSpecs *d = Document("Big");
  ZOR_BRAILLE_DIM *dim = zorEmbosserBrailleDim(d->m_EmbosserConfiguration);
  ASSERT_NE(dim, nullptr);
  dim->TopMargin = 2;
  dim->BindingMargin = 3;
  dim->BannerPage = 1;
  std::string path = dir.file("big.zqb");
  ASSERT_TRUE(filetest::WriteNative(d, path, 0x01, 1));
  std::string bytes = zqtest::ReadFile(path);
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_CONFIG, 2), 4u);
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_CONFIG + 2, 4), 264u);
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_CONFIG + 6, 4), 4u);
  EXPECT_EQ(bytes.substr(264), std::string("Big\0", 4));
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_DIM, 2), static_cast<unsigned long>(dim->LinesPerPage));
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_DIM + 2, 2), 2u);
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_DIM + 4, 2), static_cast<unsigned long>(dim->CharsPerLine));
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_DIM + 6, 2), 3u);
  EXPECT_EQ(Get(bytes, 10 + ZOR_DI_DIM + 9, 1), 1u) << "banner page before interline print";
  EXPECT_EQ(bytes.substr(10 + ZOR_DI_DIM + 12, 4), std::string("f25\0", 4));

  filetest::LogCatcher log;
  zorWindSpecs *b = Read(path);
  EXPECT_EQ(Name(b), "Big");
  ZOR_BRAILLE_DIM *got = zorEmbosserBrailleDim(b->m_EmbosserConfiguration);
  EXPECT_EQ(got->LinesPerPage, dim->LinesPerPage);
  EXPECT_EQ(got->TopMargin, 2);
  EXPECT_EQ(got->BindingMargin, 3);
  EXPECT_EQ(got->BannerPage, 1);
  EXPECT_STREQ(got->Form, "f25");
  EXPECT_EQ(log.All(), "");
  doctest::Release(b);
  doctest::Release(d);
}

TEST_F(NativeConfiguration, WithoutEmbosserDataTheReaderKeepsTheDefault) {
  zorWindSpecs *d = Document("Big");
  std::string path = dir.file("plain.zqb");
  ASSERT_TRUE(filetest::WriteNative(d, path, 0x11, 1));
  std::string bytes = zqtest::ReadFile(path);
  EXPECT_EQ(bytes.substr(10 + ZOR_DI_CONFIG, 10), std::string(10, '\0'));
  EXPECT_EQ(bytes.substr(10 + ZOR_DI_DIM, 21), std::string(21, '\0'));
  EXPECT_EQ(bytes.size(), 264u);

  zorWindSpecs *fresh = Document(nullptr);
  filetest::LogCatcher log;
  zorWindSpecs *b = Read(path);
  EXPECT_EQ(log.All(), "") << "no warning";
  EXPECT_EQ(Name(b), Name(fresh));
  EXPECT_EQ(std::memcmp(zorEmbosserBrailleDim(b->m_EmbosserConfiguration),
                        zorEmbosserBrailleDim(fresh->m_EmbosserConfiguration), ZOR_BRAILLE_DIM_COPY),
            0);
  doctest::Release(fresh);
  doctest::Release(b);
  doctest::Release(d);
}

TEST_F(NativeConfiguration, AnUnknownNameIsWarnedAboutAndEmptied) {
  const struct {
    std::string name;
    unsigned long size;
  } cases[] = {{"Nowhere", 8}, {std::string(99, 'n'), 100}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    zorWindSpecs *d = Document("Big");
    ASSERT_EQ(0, Emb_Configuration_SetString(d->m_EmbosserConfiguration, EMB_ITEM_Config_Name, c.name.c_str()));
    std::string path = dir.file("unknown.zqb");
    ASSERT_TRUE(filetest::WriteNative(d, path, 0x01, 1));
    std::string bytes = zqtest::ReadFile(path);
    EXPECT_EQ(Get(bytes, 10 + ZOR_DI_CONFIG + 6, 4), c.size);
    EXPECT_EQ(bytes.substr(264), c.name + std::string(1, '\0'));
    filetest::LogCatcher log;
    zorWindSpecs *b = Read(path);
    EXPECT_EQ(log.All(), "warning 2317;");
    EXPECT_EQ(Name(b), "");
    doctest::Release(b);
    doctest::Release(d);
  }
}

TEST_F(NativeConfiguration, ADamagedNameSectionIsSkipped) {
  zorWindSpecs *d = Document("Big");
  std::string path = dir.file("big.zqb");
  ASSERT_TRUE(filetest::WriteNative(d, path, 0x01, 1));
  const std::string good = zqtest::ReadFile(path);
  const struct {
    const char *name;
    size_t at;
    int width;
    unsigned long value;
  } cases[] = {
      {"larger than 100", 10 + ZOR_DI_CONFIG + 6, 4, 101},
      {"past the end", 10 + ZOR_DI_CONFIG + 2, 4, 0xFFFFFF00},
      {"no NUL inside", 10 + ZOR_DI_CONFIG + 6, 4, 3},
      {"another tag", 10 + ZOR_DI_CONFIG, 2, 7},
  };
  zorWindSpecs *fresh = Document(nullptr);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    filetest::Put(bytes, c.at, c.width, c.value);
    ASSERT_TRUE(zqtest::WriteFile(path, bytes));
    filetest::LogCatcher log;
    zorWindSpecs *b = Read(path);
    EXPECT_EQ(log.All(), "") << "the section is passed over";
    EXPECT_EQ(Name(b), Name(fresh)) << "the program's default stays";
    doctest::Release(b);
  }
  doctest::Release(fresh);
  doctest::Release(d);
}

}  // namespace
