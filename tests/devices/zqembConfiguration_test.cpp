#include "devices/zqembConfiguration.h"

#include <gtest/gtest.h>

#include <string>

#include "embosser/zqemb_config.h"
#include "tests/devices/devices_fixture.h"

namespace {

using devtest::Config;

std::string U(const wxString &s) { return s.utf8_string(); }

TEST(EmbosserAccessors, WithoutAConfigurationNamesAreEmptyAndNumbersFallBack) {
  EXPECT_EQ("", U(zqembConfiguration::GetConfigName(nullptr)));
  EXPECT_EQ("", U(zqembConfiguration::GetModelName(nullptr)));
  EXPECT_EQ("", U(zqembConfiguration::GetDriverName(nullptr)));
  EXPECT_EQ("", U(zqembConfiguration::GetPortName(nullptr)));
  EXPECT_EQ("given", U(zqembConfiguration::GetConfigString(nullptr, EMB_ITEM_Name, "given")));
  EXPECT_EQ(7, zqembConfiguration::GetConfigInt(nullptr, EMB_ITEM_PortType, 7));
  EXPECT_EQ(-1, zqembConfiguration::GetSubModel(nullptr));
  EXPECT_EQ(-1, zqembConfiguration::GetPortType(nullptr));
  EXPECT_EQ(-1, zqembConfiguration::GetIndexVersion(nullptr));
  EXPECT_EQ("", U(zqembConfiguration::GetTactileViewModelName(nullptr)));
}

TEST(EmbosserAccessors, IsADynamicClassMadeWithoutData) {
  wxObject *made = wxCreateDynamicObject("zqembConfiguration");
  ASSERT_NE(nullptr, made);
  EXPECT_NE(nullptr, dynamic_cast<zqembConfiguration *>(made));
  delete made;
}

TEST(EmbosserAccessors, ReadTheConfigurationsItems) {
  devtest::Stores stores;
  Config cfg(stores.Model("Dup"));
  ASSERT_EQ(0, Emb_Configuration_SetString(cfg.c, EMB_ITEM_Config_Name, "Office"));
  ASSERT_EQ(0, Emb_Configuration_SetString(cfg.c, EMB_ITEM_PortName, "/dev/ttyUSB0"));
  ASSERT_EQ(0, Emb_Configuration_SetInt(cfg.c, EMB_ITEM_PortType, 0));
  EXPECT_EQ("Office", U(zqembConfiguration::GetConfigName(cfg.c)));
  EXPECT_EQ("Dup", U(zqembConfiguration::GetModelName(cfg.c)));
  EXPECT_EQ("Emb_GenericEmbosserDriver", U(zqembConfiguration::GetDriverName(cfg.c)));
  EXPECT_EQ("/dev/ttyUSB0", U(zqembConfiguration::GetPortName(cfg.c)));
  EXPECT_EQ(0, zqembConfiguration::GetPortType(cfg.c));
  EXPECT_EQ(0, zqembConfiguration::GetSubModel(cfg.c));
  EXPECT_EQ(1, zqembConfiguration::GetConfigInt(cfg.c, EMB_ITEM_CanDoInterpoint, 9));
  EXPECT_EQ(9, zqembConfiguration::GetConfigInt(cfg.c, 9999, 9));
  EXPECT_EQ("none", U(zqembConfiguration::GetConfigString(cfg.c, 9999, "none")));
  // Read into 100 bytes: at most 99 come back.
  std::string longPort(300, 'p');
  ASSERT_EQ(0, Emb_Configuration_SetString(cfg.c, EMB_ITEM_PortName, longPort.c_str()));
  EXPECT_EQ(std::string(99, 'p'), U(zqembConfiguration::GetPortName(cfg.c)));
  // The shipped model list pairs nothing: the model keeps its name.
  EXPECT_EQ("Dup", U(zqembConfiguration::GetTactileViewModelName(cfg.c)));
}

TEST(EmbosserAccessors, IndexGenerationsAboveThreeAreOneLower) {
  devtest::Stores stores;
  Config cfg(stores.Model("Fix"));
  const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 5}};
  for (const auto &c : cases) {
    ASSERT_EQ(0, Emb_Configuration_SetInt(cfg.c, EMB_ITEM_IndexModel, c[0]));
    EXPECT_EQ(c[1], zqembConfiguration::GetIndexVersion(cfg.c)) << "generation " << c[0];
  }
}

TEST(TactileViewModels, LinesOfTheModelList) {
  const wxString file = wxString::FromUTF8(zqtest::DataPath("devices/tvemm.txt"));
  const std::pair<const char *, const char *> cases[] = {
      {"Alpha", "Alpha TV"},             // no blanks around "="
      {"Beta", "Beta TV"},               // blanks everywhere
      {"Gamma", "First Gamma"},          // the first line counts
      {"alpha", "lower-case alpha"},     // case counts
      {"Alph", "Alph"},                  // and length
      {"Alphabet", "Longer name"},
      {"Eps", "a = b"},                  // the first "=" parts the line
      {"Delta", "Delta"},                // a line without "=" pairs nothing
      {"# Comment", "# Comment"},        // a comment holding "=" is a comment
      {"Commented Model", "Commented Model"},
      {"", ""},                          // a line without a left side names no model
      {"Zeta", "Zeta"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.second, U(zqembConfiguration::LookupTactileViewModelName(file, wxString::FromUTF8(c.first))))
        << c.first;
  EXPECT_EQ("Alpha", U(zqembConfiguration::LookupTactileViewModelName("/nonexistent/tvemm.txt", "Alpha")));
}

TEST(TactileViewModels, TheEncodingIsDetected) {
  zqtest::TempDir dir;
  // UTF-16 little-endian with its byte-order mark.
  std::string bytes = "\xFF\xFE";
  const std::u16string text = u"# list\r\nZeta = Z\u00e9ta TV\r\n";
  for (char16_t ch : text) {
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>(ch >> 8);
  }
  zqtest::WriteFile(dir.file("utf16.txt"), bytes);
  EXPECT_EQ("Z\xC3\xA9ta TV", U(zqembConfiguration::LookupTactileViewModelName(
                                  wxString::FromUTF8(dir.file("utf16.txt")), "Zeta")));
  zqtest::WriteFile(dir.file("utf8.txt"), "Zeta=Z\xC3\xA9ta TV\n");
  EXPECT_EQ("Z\xC3\xA9ta TV", U(zqembConfiguration::LookupTactileViewModelName(
                                  wxString::FromUTF8(dir.file("utf8.txt")), "Zeta")));
}

TEST(TactileViewModels, TheShippedListOpensWithItsFormatAndPairsNothing) {
  const std::string path = zqtest::ResourcesDir() + "tvemm.txt";
  const std::string text = zqtest::ReadFile(path);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ('#', text[0]);
  EXPECT_NE(std::string::npos, text.find("Format:"));
  for (const char *model : {"Generic Text Embosser", "Fix", "Index Everest-D V4"})
    EXPECT_EQ(model, U(zqembConfiguration::LookupTactileViewModelName(wxString::FromUTF8(path), model)));
}

}  // namespace
