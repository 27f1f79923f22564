// The generic binary file header.
#include "core/zqgbf.h"

#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BinaryHeader, WriteAndRead) {
  zq_gbf h{2, 1, 2, 0};
  unsigned char b[10];
  zqsgbf(b, &h);
  EXPECT_EQ(0, memcmp(b, "\xFF\x51\x52\x4E\x00\x02\x00\x01\x00\x02", 10));
  EXPECT_EQ(10, h.length);
  zq_gbf r{};
  EXPECT_EQ(1, zqfgbf(&r, b));
  EXPECT_EQ(2, r.first);
  EXPECT_EQ(1, r.second);
  EXPECT_EQ(2, r.third);
  b[3] = 0x4F;
  zq_gbf untouched{7, 7, 7, 0};
  EXPECT_EQ(0, zqfgbf(&untouched, b));
  EXPECT_EQ(7, untouched.first);
}

TEST(BinaryHeader, FromFile) {
  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("good"), std::string("\xFF\x51\x52\x4E\x00\x02\x00\x00\x00\x05" "data", 14)));
  ASSERT_TRUE(zqtest::WriteFile(dir.file("short"), std::string("\xFF\x51\x52\x4E\x00\x02\x00\x00\x00", 9)));
  FILE *f = fopen(dir.file("good").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  fseek(f, 12, SEEK_SET);  // read from the start wherever the file stood
  zq_gbf h{};
  EXPECT_EQ(1, zqogbf(f, &h));
  EXPECT_EQ(5, h.third);
  EXPECT_EQ(10, ftell(f));
  fclose(f);
  f = fopen(dir.file("short").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0, zqogbf(f, &h));
  fclose(f);
}

}  // namespace
