// WordPerfect dates with "WP.LRS", and the style-set file.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "converters/zqwpf.h"
#include "core/zqcini.h"
#include "core/zqios.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_wpgen.h"
#include "tools/zq_wsc.h"

namespace {

// 5 March 2024, 15:00, local time.
int64_t March5() {
  // `std::tm` counts years from 1900 and months from 0, so 124 is 2024 and 2 is March.
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 15;
  // With -1, mktime works out for itself whether daylight saving applies, so the hour stays 15 in
  // whatever zone the test runs.
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

wp_datestr English() {
  wp_datestr d{};
  std::strcpy(d.code, "US");
  std::strcpy(d.am, "am");
  std::strcpy(d.pm, "pm");
  const char *months[12] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
  const char *days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < 12; ++i) {
    std::strcpy(d.months[i], months[i]);
    // "%.3s" copies at most three letters: "September" gives "Sep", and "May" stays whole.
    std::snprintf(d.month_abbrevs[i], 12, "%.3s", months[i]);
  }
  for (int i = 0; i < 7; ++i) {
    std::strcpy(d.weekdays[i], days[i]);
    std::snprintf(d.weekday_abbrevs[i], 12, "%.3s", days[i]);
  }
  return d;
}

// Points the search path at one folder for the life of the object.
class SearchPath {
 public:
  // The copy is made in the initialiser, before `zqcsp` runs, and takes the whole array rather
  // than the text up to its zero. The destructor can then put every byte back.
  explicit SearchPath(const std::string &dir) : saved_(zqcprl, zqcprl + sizeof zqcprl) { zqcsp(dir.c_str()); }
  ~SearchPath() { std::memcpy(zqcprl, saved_.data(), saved_.size()); }

 private:
  std::string saved_;
};

// A "WP.LRS" of a heading record and one record per language given.
std::string Lrs(const std::vector<std::vector<std::string>> &records) {
  // The heading record closes with the same 0x05 line that ends each language record below.
  std::string text = "Language resource\n\x05\n";
  // Each record must hold 42 strings (4 + 12 + 12 + 7 + 7) in exactly this order. The index only
  // moves forward and is not checked against the size.
  for (const auto &r : records) {
    // r: code, name, am, pm, 12 months, 12 abbreviations, 7 days, 7 abbreviations
    size_t i = 0;
    // The last line of a group carries 0x12 before its newline. The groups are the code alone,
    // then name, am and pm together, then each of the four lists of names.
    auto line = [&](bool group_end) { text += r[i++] + (group_end ? "\x12\n" : "\n"); };
    line(true);
    line(false);
    line(false);
    line(true);
    for (int k = 0; k < 12; ++k) line(k == 11);
    for (int k = 0; k < 12; ++k) line(k == 11);
    for (int k = 0; k < 7; ++k) line(k == 6);
    for (int k = 0; k < 7; ++k) line(k == 6);
    text += "\x05\n";
  }
  return zqtest::Wp5Document(1, {}, text);
}

std::vector<std::string> French() {
  std::vector<std::string> r = {"FR", "Francais", "du matin", "de l'apres-midi"};
  const char *months[12] = {"janvier", "fevrier", "mars",      "avril",   "mai",      "juin",
                            "juillet", "aout",    "septembre", "octobre", "novembre", "decembre"};
  const char *days[7] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
  for (const char *m : months) r.push_back(m);
  // Four letters here against three for the days: "janvier" gives "janv", while "mars" and "juin"
  // stay whole. A test can therefore tell "mars", the month, from "mar", which is mardi.
  for (const char *m : months) r.push_back(std::string(m).substr(0, 4));
  for (const char *d : days) r.push_back(d);
  for (const char *d : days) r.push_back(std::string(d).substr(0, 3));
  return r;
}

// Runs each test with a fixed clock, the English names as defaults and an empty folder as the
// search path. `path` is declared after `dir`, so it is destroyed first and the old search path is
// back before the folder object goes.
class Dates : public ::testing::Test {
 protected:
  void SetUp() override {
    // The defaults are filled before their address is handed over. TearDown passes nulls while
    // both structs still exist, so the next test starts from its own.
    defaults = English();
    wpdate_set_clock(&March5);
    wpdate_begin(&defaults, &work);
  }
  void TearDown() override {
    wpdate_set_clock(nullptr);
    wpdate_begin(nullptr, nullptr);
  }
  std::string Format(const std::string &format) {
    char out[200];
    // The length is passed along with the bytes, so a format with a zero inside arrives whole. The
    // case "1", zero, "2" gives just "5", which shows that formatting stops at the zero.
    wpdate(reinterpret_cast<const unsigned char *>(format.data()), static_cast<int>(format.size()), out, sizeof out);
    return out;
  }
  zqtest::TempDir dir;
  SearchPath path{dir.path()};
  wp_datestr defaults, work;
};

TEST_F(Dates, FormatsTheCurrentDate) {
  // A prefix changes the form of the field after it: "%1" pads the day to "05", "$1" pads it with
  // a space, and both "$3" and "%6" shorten a name. A "%" with no field after it stays as text, as
  // in "5%" and "%x". Two literals are split because the digit that follows would otherwise be
  // read as part of the escape.
  const struct {
    std::string format, text;
  } cases[] = {
      {"1/2/4", "5/3/2024"},     {"%1", "05"},           {"$1", " 5"},          {"%4", "2024"},
      {"0", "pm"},               {"\x0E", "pm"},         {"8:9", "3:0"},        {"7:%9", "15:00"},
      {"3", "March"},            {"$3", "Mar"},          {"%6", "Tue"},         {"6", "Tuesday"},
      {"\x05 \x01", "March 5"},  {"\x10\x11\x12", "/:?"}, {"1%", "5%"},         {"%x", "%x"},
      {"\x0F" "5", "24"},        {std::string("1\0" "2", 3), "5"},
  };
  for (const auto &c : cases) EXPECT_EQ(Format(c.format), c.text) << c.format;
  char small[4];
  wpdate(reinterpret_cast<const unsigned char *>("3"), 1, small, sizeof small);
  EXPECT_STREQ(small, "Mar");  // cut one byte before the end
}

TEST_F(Dates, NamesComeFromTheLanguageResourceWhenItHasThem) {
  EXPECT_EQ(Format("3"), "March");  // no "WP.LRS": the defaults
  ASSERT_TRUE(zqtest::WriteFile(dir.file("wp.lrs"), Lrs({French()})));
  // The longer argument still finds the record whose code is "FR".
  wpdtin("FRANCE");
  // The clock stands at 15:00, so field 0 takes the record's pm text.
  EXPECT_EQ(Format("3 0"), "mars de l'apres-midi");
  EXPECT_EQ(Format("$6"), "mar");
  wpdtin("US");  // not in the file: the defaults again
  EXPECT_EQ(Format("3"), "March");

  // A damaged file leaves the defaults.
  std::string damaged = Lrs({French()});
  // The closing mark and the seven short day names take 2 + 29 = 31 bytes, so losing 40 also cuts
  // into the full day names.
  damaged.resize(damaged.size() - 40);
  ASSERT_TRUE(zqtest::WriteFile(dir.file("wp.lrs"), damaged));
  wpdtin("FR");
  EXPECT_EQ(Format("3"), "March");
  ASSERT_TRUE(zqtest::WriteFile(dir.file("wp.lrs"), "not a document"));
  wp_datestr w;
  // Even when the call reports failure, the caller's struct is filled with the defaults, so it can
  // be used without checking the result.
  EXPECT_EQ(wprlrs("FR", &w), 2);
  EXPECT_STREQ(w.months[2], "March");
}

// Style sets compiled from source into a file of their own.
class StyleSets : public ::testing::Test {
 protected:
  FILE *Compile(const std::string &source) {
    std::string bytes, error;
    // An EXPECT is used since the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(zq_wsc_compile(source, &bytes, &error)) << error;
    return Open(bytes);
  }
  FILE *Open(const std::string &bytes) {
    // The counter gives each file its own name, so a later set in the same test does not overwrite
    // one that is still open.
    std::string path = dir.file("set" + std::to_string(n++) + ".wsc");
    EXPECT_TRUE(zqtest::WriteFile(path, bytes));
    FILE *f = std::fopen(path.c_str(), "rb");
    // The fixture owns the handle and closes it in TearDown; tests only pass it on to the loader.
    files.push_back(f);
    return f;
  }
  void TearDown() override {
    for (FILE *f : files)
      if (f) std::fclose(f);
    wpss_free(&set);
  }
  zqtest::TempDir dir;
  std::vector<FILE *> files;
  int n = 0;
  wp_styleset set{};
};

const char kTwoSets[] =
    "set default\n"
    "  override paragraph 1\n"
    "end\n"
    "set \"Letter\"\n"
    "  override indent 300\n"
    "  override pagemarks 2\n"
    "  context 4 0 0 none\n"
    "  context 2 0 0 0\n"
    "  output 0 none\n"
    "  style \"Heading\" 0 none none\n"
    "end\n";

TEST_F(StyleSets, TheDefaultSetServesEveryDocumentWithoutADirectory) {
  ASSERT_EQ(wpss_load_file(&set, Compile("set default\n override compress 0\nend\n"), nullptr), 0);
  wpbri_options o{0, 1, 0, 0, 1, 1, 1, 300, 0};
  wpss_apply(&set, &o);
  EXPECT_EQ(o.compress_skipped, 0);
  EXPECT_EQ(o.paragraph_style, 1);
}

TEST_F(StyleSets, A5xDocumentTypeChoosesItsSetAndItsOverrides) {
  std::string letter = zqtest::Wp5Document(1, {zqtest::Wp51Summary("Letter")}, "A");
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, &letter[0], letter.size());
  wpf_context c{};
  ASSERT_EQ(wpinit(&c, &s), 1);
  c.reader_version = 1;
  ASSERT_EQ(wpss_load_file(&set, Compile(kTwoSets), &c), 0);
  // One bit for each override line of "Letter": 128 + 8 = 136. The default set's one override is
  // bit 6, which the end of this test checks.
  EXPECT_EQ(set.header.flags, (1 << 7) | (1 << 3));
  EXPECT_EQ(set.style_count, 1);
  // A style holds its name as an offset into the pool, not as a pointer.
  EXPECT_STREQ(set.pool + set.styles[0].name, "Heading");
  wpbri_options o{0, 1, 0, 0, 1, 1, 1, 25 * 12, 0};
  // Starting away from 300 makes the check below prove that the override was written.
  o.indent_unit = 123;
  wpss_apply(&set, &o);
  EXPECT_EQ(o.indent_unit, 300);
  EXPECT_EQ(o.mark_print_pages, 2);
  EXPECT_EQ(o.paragraph_style, 1);  // the default set's override is not this set's
  zqios_stream_destroy(&s);

  // The same struct is loaded again, so what the first load allocated is released first.
  wpss_free(&set);
  ASSERT_EQ(wpss_load_file(&set, Compile(kTwoSets), nullptr), 0);  // no document type: the default
  EXPECT_EQ(set.header.flags, 1 << 6);
}

TEST_F(StyleSets, TheStackPushesByRecordAndContextAndPopsInBalance) {
  std::string source = "set default\n context 4 0 0 none\n context 2 0 0 1\nend\n";
  ASSERT_EQ(wpss_load_file(&set, Compile(source), nullptr), 0);
  const uint32_t base = wpss_current(&set);
  // The last number of a context line is the record it pushes: context 2 gives record 1. Context 4
  // maps to "none", yet it still takes a place on the stack, so each push needs its own pop and
  // the first pop below leaves record 1 current.
  ASSERT_EQ(wpss_push_context(&set, 2), 0);
  EXPECT_EQ(wpss_current(&set), 1u);
  // A map to no record pushes nothing; the end of its text pops nothing real.
  ASSERT_EQ(wpss_push_context(&set, 4), 0);
  EXPECT_EQ(wpss_current(&set), 1u);
  wpss_pop(&set);
  EXPECT_EQ(wpss_current(&set), 1u);
  wpss_pop(&set);
  EXPECT_EQ(wpss_current(&set), base);
  ASSERT_EQ(wpss_push_context(&set, 99), 0);  // no map at all
  wpss_pop(&set);
  EXPECT_EQ(wpss_current(&set), base);
  for (int i = 0; i < WPSS_MAX_PUSHED; ++i) ASSERT_EQ(wpss_push_record(&set, static_cast<uint32_t>(i)), 0);
  EXPECT_EQ(wpss_push_record(&set, 9), -1);      // a fifth
  EXPECT_EQ(wpss_push_record(&set, 0xFFFF), 0);  // unmapped still counts
}

TEST_F(StyleSets, DamagedFilesAreRefused) {
  std::string bytes, error;
  ASSERT_TRUE(zq_wsc_compile(kTwoSets, &bytes, &error));
  std::string wrong = bytes;
  wrong[5] = 2;  // another kind of file
  EXPECT_EQ(wpss_load_file(&set, Open(wrong), nullptr), -1);
  // No free comes between these loads, so each failed load has to release what it allocated
  // itself; the null pool below checks that.
  for (size_t cut : {size_t(5), size_t(12), size_t(20), size_t(40)})
    EXPECT_EQ(wpss_load_file(&set, Open(bytes.substr(0, cut)), nullptr), -1) << cut;
  EXPECT_EQ(set.pool, nullptr);  // nothing left allocated
  EXPECT_FALSE(zq_wsc_compile("set default\n override nothing 1\nend\n", &bytes, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST_F(StyleSets, TheShippedSetLoadsAndOverridesNothing) {
  // ZINDLE_RESOURCES must name the folder of the shipped files when this test runs.
  SearchPath path(std::getenv("ZINDLE_RESOURCES"));
  ASSERT_EQ(wpss_load(&set, nullptr), 0);
  EXPECT_EQ(set.header.flags, 0);
  EXPECT_EQ(set.context_count, 0);
  EXPECT_EQ(set.block_count, 0);
  wpbri_options o{0, 1, 1, 2, 1, 1, 3, 300, 1};
  // The copy lets one comparison cover the whole struct, so a change to any option fails the test.
  wpbri_options before = o;
  wpss_apply(&set, &o);
  EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
}

}  // namespace
