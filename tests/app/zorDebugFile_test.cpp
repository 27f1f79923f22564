#include "base/zorDebugFile.h"

#include "core/zqerr.h"
#include "core/zqios_series.h"
#include "tests/app/app_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class DebugFiles : public ::testing::Test {
 protected:
  void TearDown() override { zorSetDebugPath(""); }
  zqtest::TempDir dir_;
};

TEST_F(DebugFiles, OffUntilAFolderIsSet) {
  zorSetDebugPath("");
  zorIOSDebuggingInfo info{};
  EXPECT_EQ(nullptr, zorIOSDebugPathAndPrefix(&info, "TableBackout"));
  EXPECT_EQ(nullptr, zorOpenDebugFile("languages.txt"));
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, chdir(dir_.path().c_str()));
  {
    zorDebugFile file("languages.txt");
    EXPECT_FALSE(file.IsOpened());
    file.printf(L"%d lines", 3);
  }
  EXPECT_TRUE(fs::is_empty(dir_.path()));
  ASSERT_EQ(0, chdir(cwd));
  zorCloseDebugFile(nullptr);
}

TEST_F(DebugFiles, TheFolderIsCutTo255Characters) {
  std::string longer(300, 'd');
  zorSetDebugPath(("/" + longer).c_str());
  EXPECT_EQ(255u, strlen(gDebugPath));
  EXPECT_EQ(("/" + longer).substr(0, 255), gDebugPath);
}

TEST_F(DebugFiles, EachOpenReplacesTheFile) {
  zorSetDebugPath(dir_.path().c_str());
  {
    zorDebugFile first("dump.txt");
    ASSERT_TRUE(first.IsOpened());
    first.printf(L"first %s %d\n", "text", 1);
  }
  {
    zorDebugFile second("dump.txt");
    second.printf(L"second");
    second.printf(nullptr);
  }
  EXPECT_EQ("second", zqtest::ReadFile(dir_.file("dump.txt")));
  zorIOSDebuggingInfo info{};
  EXPECT_EQ(dir_.file("TableBackout"), zorIOSDebugPathAndPrefix(&info, "TableBackout"));
  EXPECT_EQ(info.path, zorIOSDebugPathAndPrefix(&info, "TableBackout"));
}

TEST_F(DebugFiles, AScrubSeriesDumpsItsPasses) {
  zorSetDebugPath(dir_.path().c_str());
  zorIOSDebuggingInfo info{};
  zqerr__s_report report{};
  zqios__s_series series;
  zqios_series_create(&series, &report, zorIOSDebugPathAndPrefix(&info, "TableBackout"));
  ASSERT_EQ(0, zqios_series_activate_ram(&series, 64, 64));
  for (int pass = 0; pass < 3; pass++) {
    const char text[] = "pass text";
    zqios_stream_write(text, 1, sizeof text - 1, series.output);
    ASSERT_EQ(0, zqios_series_step(&series, ZQIOS_WRITE_BINARY, ZQIOS_READ_BINARY));
  }
  zqios_series_deactivate(&series);
  zqios_series_destroy(&series);
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(dir_.path())) names.insert(e.path().filename().string());
  EXPECT_EQ((std::set<std::string>{"TableBackout001.bin", "TableBackout002.bin", "TableBackout003.bin"}), names);
  EXPECT_EQ("pass text", zqtest::ReadFile(dir_.file("TableBackout001.bin")));
}

}  // namespace
