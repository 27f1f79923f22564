// Each WordPerfect character set converted through the shipped tables, code
// by code, against the Unicode text an independent reader of the format
// (wpd2text) gives for the same document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converters/zqwpf.h"
#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_wpgen.h"

namespace {

std::string Quoricode(unsigned unicode) {
  std::string bytes;
  char b;
  for (int i = 0, more = 1; more; ++i) {
    more = chdids(static_cast<unsigned>(chudi(static_cast<int>(unicode))), i, &b);
    bytes += b;
  }
  return bytes;
}

// UTF-8 text as code points.
std::vector<unsigned> Decode(const std::string &s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned v = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) v = v << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(v);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::vector<std::string> Lines(const std::string &text, const std::string &end) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t e; (e = text.find(end, at)) != std::string::npos; at = e + end.size()) lines.push_back(text.substr(at, e - at));
  return lines;
}

std::string Theirs(const std::string &path) { return zqtest::Wpd2Text(path); }

std::string Ours(const std::string &path) {
  const std::string saved(zqcprl, zqcprl + sizeof zqcprl);
  zqcsp(zqtest::ResourcesDir().c_str());
  FILE *file = std::tmpfile();
  edch *pf = edcopn(file, 0, nullptr);
  std::vector<unsigned char> buffer(1 << 16);
  int64_t marks[4] = {};
  ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), static_cast<int>(buffer.size()), 0, marks, 4, 0, 1024);
  wpbri_options o{};
  o.grade2 = 1;
  wp_datestr dates{}, work{};
  const std::wstring wide(path.begin(), path.end());
  const int rc = wpbri(nullptr, wide.c_str(), h, &o, &dates, &work);
  std::string text(static_cast<size_t>(ebwgel(h)), '\0');
  ebwget(h, 0, text.data(), text.size());
  ebwfin(h, 0);
  edccla(pf);
  std::fclose(file);
  std::memcpy(zqcprl, saved.data(), saved.size());
  EXPECT_EQ(rc, 0);
  return text;
}

TEST(WpCharacterSets, ConvertAsAnIndependentReaderReadsThem) {
  if (!zqtest::HaveWpd2Text()) GTEST_SKIP() << "wpd2text is not installed";
  if (zqtest::ReadFile(zqtest::ResourcesDir() + "wpset001.csm").empty()) GTEST_SKIP() << "no character-set tables";
  ASSERT_EQ(chiini((zqtest::ResourcesDir() + "chitab.txt").c_str()), 0);
  zqtest::TempDir dir;
  for (int set = 1; set <= WPEC_SETS; ++set) {
    // Each code on a line of its own after a letter, so that no line is empty.
    std::string text;
    for (int code = 0; code <= wpec_hival(set); ++code)
      text += std::string("A\xC0", 2) + static_cast<char>(code) + static_cast<char>(set) + "\xC0\n";
    const std::string path = dir.file("set" + std::to_string(set) + ".wp");
    ASSERT_TRUE(zqtest::WriteFile(path, zqtest::Wp5Document(1, {}, text)));
    const std::vector<std::string> theirs = Lines(Theirs(path), "\n");
    std::string ours_text = Ours(path);
    ASSERT_EQ(ours_text.substr(0, 4), "\x1Cg2\x1F");
    const std::vector<std::string> ours = Lines(ours_text.substr(4), "\x1Cl\x1F");
    ASSERT_EQ(ours.size(), static_cast<size_t>(wpec_hival(set) + 1)) << "set " << set;
    ASSERT_GE(theirs.size(), ours.size()) << "set " << set;
    int compared = 0;
    for (int code = 0; code <= wpec_hival(set); ++code) {
      if (set == 4 && code >= 27 && code <= 29) continue;  // quotes are paired, not looked up
      const std::string &t = theirs[static_cast<size_t>(code)];
      if (t.size() < 2 || t[0] != 'A' || t.substr(1) == " ") continue;  // the reader knows no character
      std::string want = "A";
      for (unsigned u : Decode(t.substr(1))) want += u == ' ' ? std::string() : Quoricode(u);
      // Spaces inside a character's text are spacing to both readers.
      std::string got = ours[static_cast<size_t>(code)];
      got.erase(std::remove(got.begin(), got.end(), ' '), got.end());
      EXPECT_EQ(got, want) << "set " << set << " code " << code;
      ++compared;
    }
    // Set 12 is the user-defined set: the other reader knows none of it.
    if (set != 12) {
      EXPECT_GT(compared, 0) << "set " << set;
    }
  }
}

}  // namespace
