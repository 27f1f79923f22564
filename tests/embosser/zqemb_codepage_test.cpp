#include "embosser/zqemb_codepage.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "embosser/zqemb_model.h"
#include "tests/support/zqtest.h"

namespace {

// A table of n data lines; line i sends 100 + i unless first gives line 0.
std::string Table(const std::string &header, int n, const std::string &first = "") {
  std::string t = header + "\n";
  for (int i = 0; i < n; i++) t += (i == 0 && !first.empty() ? first : std::to_string(100 + i)) + "\n";
  return t;
}

struct Loaded {
  Emb_Model__struct model{};
  ~Loaded() {
    for (Emb_CodePage__struct *c = model.codePages; c;) {
      Emb_CodePage__struct *next = c->next;
      free(c);
      c = next;
    }
  }
};

int LoadText(const std::string &text, const char *table, Loaded *out) {
  zqtest::TempDir dir;
  zqtest::WriteFile(dir.file("test.cpt"), text);
  return load_new_encoding_file(&out->model, dir.path().c_str(), "test.cpt", table);
}

}  // namespace

TEST(EmbCodePage, Files) {
  struct Case { const char *name; std::string text; const char *table; int rc; int cell0; };
  const Case cases[] = {
      {"Whole", Table("Mine", 64), "mine", 0, 100},
      {"SecondOfTwo", Table("One", 64, "1") + Table("Two", 64, "2"), "Two", 0, 2},
      {"ShortTable", Table("Mine", 63), "Mine", -1, 0},
      {"ShortOtherTable", Table("Other", 63) + Table("Mine", 64), "Mine", -1, 0},
      {"SixtyFifthLine", Table("Mine", 65), "Mine", -1, 0},
      {"Absent", Table("Mine", 64), "Yours", -1, 0},
      {"HexAfterDecimal", Table("Mine", 64, "65 U+2801"), "Mine", 0, 65},
      {"LowByte", Table("Mine", 64, "300"), "Mine", 0, 44},
      {"HexFirst", Table("Mine", 64, "u+4a 9"), "Mine", 0, 0x4A},
      {"HeaderComment", Table("North American English | the usual one", 64, "7"),
       "North American English", 0, 7},
      {"CommentsAndBlanks", "| about\n\n" + Table("Mine   ", 64, "5   | blank cell"), "Mine", 0, 5},
      {"ByteOrderMark", "\xEF\xBB\xBF" + Table("Mine", 64, "9"), "Mine", 0, 9},
      {"CrLf", "Mine\r\n" + std::string("1\r\n") + Table("", 63).substr(1), "Mine", 0, 1},
      {"WordInDataIsAHeader", Table("Mine", 32) + "12 ab\n" + Table("", 32).substr(1), "Mine", -1, 0},
  };
  for (const Case &c : cases) {
    Loaded l;
    EXPECT_EQ(c.rc, LoadText(c.text, c.table, &l)) << c.name;
    if (c.rc == 0) {
      ASSERT_NE(nullptr, l.model.codePages) << c.name;
      EXPECT_EQ(c.cell0, l.model.codePages->codes[0]) << c.name;
      EXPECT_STREQ("test.cpt", l.model.codePages->file);
      EXPECT_STREQ(c.table, l.model.codePages->table);
    } else {
      EXPECT_EQ(nullptr, l.model.codePages) << c.name;
    }
  }
}

// Many models name one table: it is read once, and again once its file
// changes, whether the change shows in its size or only in its time.
TEST(EmbCodePage, ATableIsReadAgainOnlyWhenItsFileChanged) {
  zqtest::TempDir dir;
  const std::string path = dir.file("test.cpt");
  auto load = [&](int *cell0) {
    Loaded l;
    int rc = load_new_encoding_file(&l.model, dir.path().c_str(), "test.cpt", "Mine");
    *cell0 = rc == 0 && l.model.codePages ? l.model.codePages->codes[0] : -1;
    return rc;
  };
  int cell0 = 0;
  ASSERT_TRUE(zqtest::WriteFile(path, Table("Mine", 64, "5")));
  ASSERT_EQ(0, load(&cell0));
  EXPECT_EQ(5, cell0);
  ASSERT_EQ(0, load(&cell0));
  EXPECT_EQ(5, cell0) << "the same file, the same table";
  ASSERT_TRUE(zqtest::WriteFile(path, Table("Mine", 64, "77")));
  ASSERT_EQ(0, load(&cell0));
  EXPECT_EQ(77, cell0) << "a longer file";
  ASSERT_TRUE(zqtest::WriteFile(path, Table("Mine", 64, "78")));
  timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), later, 0));
  ASSERT_EQ(0, load(&cell0));
  EXPECT_EQ(78, cell0) << "a file of the same size written later";
  ASSERT_TRUE(zqtest::WriteFile(path, Table("Mine", 63)));
  EXPECT_EQ(-1, load(&cell0)) << "a damaged file fails, whatever was read before";
}

TEST(EmbCodePage, MissingFile) {
  Loaded l;
  zqtest::TempDir dir;
  EXPECT_EQ(-1, load_new_encoding_file(&l.model, dir.path().c_str(), "none.cpt", "Mine"));
  EXPECT_EQ(nullptr, l.model.codePages);
}

TEST(EmbCodePage, ShippedDisplayTables) {
  Loaded l;
  const std::string res = zqtest::ResourcesDir();
  for (const char *table : {"North American English", "North American English Lower Case", "British"})
    ASSERT_EQ(0, load_new_encoding_file(&l.model, res.c_str(), "display.cpt", table)) << table;
  const Emb_CodePage__struct *nae = l.model.codePages;
  // Cells by dot pattern: dot 1 is bit 0.
  EXPECT_EQ(' ', nae->codes[0]);
  EXPECT_EQ('A', nae->codes[0x01]);            // dot 1
  EXPECT_EQ('L', nae->codes[0x07]);            // dots 1 2 3
  EXPECT_EQ('#', nae->codes[0x3C]);            // dots 3 4 5 6
  EXPECT_EQ('=', nae->codes[0x3F]);            // the full cell
  EXPECT_EQ('1', nae->codes[0x02]);            // dot 2
  EXPECT_EQ(',', nae->codes[0x20]);            // dot 6
  EXPECT_EQ('l', nae->next->codes[0x07]);
  EXPECT_EQ('=', nae->next->codes[0x3F]);
  bool seen[256] = {};
  for (unsigned char c : nae->codes) {
    EXPECT_FALSE(seen[c]) << "code " << int(c) << " twice";
    seen[c] = true;
    EXPECT_GE(c, 32);
    EXPECT_LE(c, 95);
  }
}

TEST(EmbCodePage, Description) {
  char out[200];
  ZQEMB_get_encoding_description(out, "display.cpt", "British", sizeof out);
  EXPECT_STREQ("British (display.cpt)", out);
  ZQEMB_get_encoding_description(out, "display.cpt", "British", 10);
  EXPECT_STREQ("British (", out);
}
