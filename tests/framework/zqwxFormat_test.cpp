/*
 * Checks how text is formatted, how placeholders are filled and how long a temporary file lives.
 * Two tables fix which directives zqwxFormatW expands and which it leaves standing.
 * zqwxFormatConversions reduces a format to the list of its conversions, and the catalogue test
 * uses it to compare each translation that ReadPo reads with its English text. That test needs
 * ZINDLE_SOURCE_DIR to be set and to end in a slash, as "data/" is appended directly.
 */
#include "framework/zqwxFormat.h"

#include "framework/zqwxMacBundle.h"
#include "framework/zqwxParamUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first argument is a capacity that includes the terminator: in Cut, 6 leaves room for five
// characters, so abcdefgh becomes abcde. Both %s and %ls take wide strings. The Long case needs a
// 64-bit long, since -70000000000 does not fit in 32 bits.
TEST(FormatWCharDefault, HonouredConversions) {
  struct Case {
    const char *name;
    wxString got, want;
  } cases[] = {
      {"WideS", zqwxFormatW(1024, L"[%s]", L"wide \u00e9"), wxString(L"[wide \u00e9]")},
      {"WideLs", zqwxFormatW(1024, L"%ls|%s", L"a", L"b"), "a|b"},
      {"NullString", zqwxFormatW(1024, L"%s", static_cast<const wchar_t *>(nullptr)), "(null)"},
      {"Int", zqwxFormatW(1024, L"%d %i %u", -3, 4, 5u), "-3 4 5"},
      {"Hex", zqwxFormatW(1024, L"%x %X %#x", 255, 255, 16), "ff FF 0x10"},
      {"Long", zqwxFormatW(1024, L"%ld %lu", -70000000000L, 4000000000UL), "-70000000000 4000000000"},
      {"Widths", zqwxFormatW(1024, L"[%5d][%-4s][%05d][%.2s]", 42, L"ab", 7, L"xyz"), "[   42][ab  ][00007][xy]"},
      {"Char", zqwxFormatW(1024, L"%c%c", 'o', 'k'), "ok"},
      {"Percent", zqwxFormatW(1024, L"100%% of %d", 3), "100% of 3"},
      {"Cut", zqwxFormatW(6, L"%s", L"abcdefgh"), "abcde"},
      {"NullFormat", zqwxFormatW(1024, nullptr), ""},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Directives callers never pass are shown as written and read nothing, so
// the arguments that were passed still meet their own conversions.
TEST(FormatWCharDefault, OtherDirectivesStandAndReadNothing) {
  // In StarWidth, a C printf would take two ints for %*d. Here it takes none, so the 9 reaches the
  // plain %d and the result is [%*d]9.
  struct Case {
    const char *name;
    wxString got, want;
  } cases[] = {
      {"CountWrite", zqwxFormatW(1024, L"a%nb%d", 5), "a%nb5"},
      {"StarWidth", zqwxFormatW(1024, L"[%*d]%d", 9), "[%*d]9"},
      {"Positional", zqwxFormatW(1024, L"%1$s then %s", L"x"), "%1$s then x"},
      {"Float", zqwxFormatW(1024, L"%f %d", 2), "%f 2"},
      {"Pointer", zqwxFormatW(1024, L"%p%s", L"!"), "%p!"},
      {"LongLong", zqwxFormatW(1024, L"%lld|%d", 1), "%lld|1"},
      {"TrailingPercent", zqwxFormatW(1024, L"50%"), "50%"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // Widths and the l of %ls are dropped because they do not change the argument's type, while lu
  // keeps its l because it does. %% takes no argument and is left out. Directives that are not
  // honoured are listed with a leading "!".
  EXPECT_EQ(zqwxFormatConversions("%d and %ls, %5s %%, %lu %n %*d"),
            (std::vector<wxString>{"d", "s", "s", "lu", "!%n", "!%*"}));
}

// One catalogue: msgid -> msgstr.
std::map<std::string, std::string> ReadPo(const std::string &path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  // cur points at whichever of id and str was begun last, so that a continuation line is appended
  // to the right one.
  std::string line, id, str, *cur = nullptr;
  auto unquote = [](const std::string &s) {
    std::string r;
    // Searching from both ends keeps escaped quotes inside the text.
    size_t a = s.find('"'), b = s.rfind('"');
    for (size_t i = a + 1; i < b; i++) {
      if (s[i] == '\\' && i + 1 < b) {
        char e = s[++i];
        // Any other escaped character stands for itself, which covers \" and \\.
        r += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        r += s[i];
      }
    }
    return r;
  };
  // An empty id is either the catalogue's header or the state before the first entry, and neither
  // is stored.
  auto flush = [&] {
    if (!id.empty()) out[id] = str;
    id.clear();
    str.clear();
  };
  while (std::getline(in, line)) {
    // A new msgid closes the entry before it. A long text that starts with an empty msgid is not
    // mistaken for the header, because its continuation lines are added before the next flush. The
    // blank in the prefix keeps msgid_plural from matching.
    if (line.rfind("msgid ", 0) == 0) {
      flush();
      id = unquote(line);
      cur = &id;
    } else if (line.rfind("msgstr ", 0) == 0) {
      str = unquote(line);
      cur = &str;
    } else if (!line.empty() && line[0] == '"' && cur) {
      *cur += unquote(line);
    }
  }
  // No msgid follows the last entry, so it has to be stored here.
  flush();
  return out;
}

// Every shipped catalogue: each text of another language has exactly the
// conversions of its English text, in order (directives the formatter does
// not honour included, so that a translation cannot add one either).
TEST(Catalogues, EachTextHasTheConversionsOfItsEnglishText) {
  namespace fs = std::filesystem;
  std::string data = std::string(std::getenv("ZINDLE_SOURCE_DIR")) + "data/";
  // Folder name, then msgid, then text. All .po files of one folder are merged into one map.
  std::map<std::string, std::map<std::string, std::string>> languages;
  for (const auto &dir : fs::directory_iterator(data)) {
    if (!dir.is_directory()) continue;
    for (const auto &file : fs::directory_iterator(dir.path()))
      if (file.path().extension() == ".po")
        for (const auto &entry : ReadPo(file.path().string()))
          languages[dir.path().filename().string()][entry.first] = entry.second;
  }
  ASSERT_TRUE(languages.count("en"));
  const auto &english = languages["en"];
  EXPECT_FALSE(english.empty());
  for (const auto &lang : languages) {
    if (lang.first == "en") continue;
    for (const auto &entry : lang.second) {
      auto en = english.find(entry.first);
      // Texts without an English counterpart and those not yet translated have nothing to compare.
      if (en == english.end() || entry.second.empty()) continue;
      // Order matters because arguments are matched by position: "%s %d" translated as "%d %s"
      // would read a string as a number.
      EXPECT_EQ(zqwxFormatConversions(wxString::FromUTF8(entry.second)),
                zqwxFormatConversions(wxString::FromUTF8(en->second)))
          << lang.first << " " << entry.first;
    }
  }
}

// The size is in characters and must be at least 1. wcsncpy adds no terminator when the text fills
// the buffer, so the last place is set by hand.
wchar_t *TextOf(int id, wchar_t *buffer, int size) {
  const wchar_t *text = id == 1 ? L"{file} at line {line} in {file}; {hex}/{next} {missing}" : L"{a b}!";
  wcsncpy(buffer, text, size - 1);
  buffer[size - 1] = 0;
  return buffer;
}

TEST(ParamUI, ReplacesEveryPlaceholderByItsItem) {
  zqwxParamUI m(TextOf);
  EXPECT_EQ(m.Message(1, "file=%s line=%d", L"a.txt", 7), &m);
  // Both {file} places are filled from one item, and names without an item keep their braces.
  EXPECT_EQ(m, "a.txt at line 7 in a.txt; {hex}/{next} {missing}");
  // "%x" formats the current argument and leaves it for the next item.
  zqwxParamUI h(TextOf);
  // 255 is shown as ff by hex, then read again as 255 by next, and only then does file move on to
  // "b".
  h.Message(1, "hex=%x next=%d file=%s", 255, L"b");
  EXPECT_EQ(h, "b at line {line} in b; ff/255 {missing}");
  // "\ " keeps a blank inside an item.
  zqwxParamUI b(TextOf);
  // Items are separated by blanks, so without the backslash the name could not be "a b", as the
  // template has it.
  EXPECT_EQ(*b.Message(2, "a\\ b=%d", 5), "5!");
}

TEST(TempFileName, ExistsWhileItsObjectLives) {
  std::string path;
  {
    zqwxTempFileName file("zor");
    // Copied out so that the path can still be checked once the object is gone.
    path = file.utf8_string();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("zor", 0), 0u);
    // A bare prefix puts the file in the user's temporary folder, whose path ends in a slash. That
    // folder must be open to its owner alone.
    EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/", zqwxUserTempDir().utf8_string());
    auto perms = std::filesystem::status(std::filesystem::path(path).parent_path()).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // When the folder does not exist the name is empty; there is no fallback to another folder.
  zqwxTempFileName nowhere("/no/such/folder/zor");
  EXPECT_TRUE(nowhere.empty());
}

}  // namespace
