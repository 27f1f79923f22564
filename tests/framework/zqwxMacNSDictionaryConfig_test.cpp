#include "framework/zqwxMacNSDictionaryConfig.h"

#include "framework/zqwxMacBundle.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_env.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n<dict>\n";
const char kTail[] = "</dict>\n</plist>\n";

std::string Plist(const std::string &body) { return kHead + body + kTail; }

// Points the resources folder at dir for the life of the object.
using zqtest::ResourcesAt;

std::set<std::string> Names(const std::string &dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

TEST(PlistStore, LongReadsAsLongOnly) {
  zqwxMacNSDictionaryConfig store;
  EXPECT_TRUE(store.Write("count", 5L));
  long n = 0;
  wxString s = "unchanged";
  EXPECT_TRUE(store.Read("count", &n));
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(store.Read("count", &s));
  EXPECT_EQ(s, "unchanged");
  EXPECT_TRUE(store.Write("name", wxString::FromUTF8("Zo\xc3\xab")));
  EXPECT_TRUE(store.Read("name", &s));
  EXPECT_EQ(s, wxString::FromUTF8("Zo\xc3\xab"));
  EXPECT_FALSE(store.Read("name", &n));
  // The wx forms go through the same reads: a text read of a long is absent,
  // so the default comes back.
  EXPECT_EQ(store.wxConfigBase::Read("count", "dflt"), "dflt");
  EXPECT_TRUE(store.HasEntry("count"));
  EXPECT_FALSE(store.HasEntry("missing"));
}

TEST(PlistStore, OtherKindsAndOperationsAreRefused) {
  zqwxMacNSDictionaryConfig store;
  double d = 0;
  bool b = false;
  EXPECT_FALSE(store.Write("d", 2.5));
  EXPECT_FALSE(store.Write("b", true));
  EXPECT_FALSE(store.HasEntry("d"));
  EXPECT_FALSE(store.HasEntry("b"));
  store.Write("k", 1L);
  EXPECT_FALSE(store.wxConfigBase::Read("k", &d));
  EXPECT_FALSE(store.wxConfigBase::Read("k", &b));
  EXPECT_FALSE(store.DeleteEntry("k"));
  EXPECT_FALSE(store.RenameEntry("k", "j"));
  EXPECT_FALSE(store.DeleteGroup("/"));
  EXPECT_FALSE(store.RenameGroup("a", "b"));
  EXPECT_FALSE(store.DeleteAll());
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.HasEntry("k"));
  EXPECT_FALSE(store.HasEntry("j"));
  store.SetPath("/group/sub");
  EXPECT_EQ(store.GetPath(), "/");
  wxString name;
  long index = 0;
  EXPECT_FALSE(store.GetFirstGroup(name, index));
  EXPECT_FALSE(store.GetNextGroup(name, index));
  EXPECT_FALSE(store.HasGroup("group"));
  EXPECT_EQ(store.GetNumberOfEntries(), 0u);
  EXPECT_EQ(store.GetNumberOfGroups(), 0u);
}

TEST(PlistStore, EnumeratesEachKeyOnceThenStops) {
  zqwxMacNSDictionaryConfig store;
  wxString name;
  long index = 7;
  EXPECT_FALSE(store.GetFirstEntry(name, index));
  store.Write("b", 2L);
  store.Write("a", wxString("x"));
  store.Write("c", 3L);
  std::multiset<std::string> seen;
  bool more = store.GetFirstEntry(name, index);
  EXPECT_EQ(index, 0);
  while (more) {
    seen.insert(name.utf8_string());
    more = store.GetNextEntry(name, index);
  }
  EXPECT_EQ(seen, (std::multiset<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(store.GetNextEntry(name, index));
  index = -1;
  EXPECT_FALSE(store.GetNextEntry(name, index));
}

TEST(PlistStore, WithoutDictionaryNothingIsKept) {
  zqwxMacNSDictionaryConfig store(wxString("unused name"));
  EXPECT_EQ(store.GetNativeStore(), nullptr);
  EXPECT_TRUE(store.Write("k", 1L));
  EXPECT_TRUE(store.Write("t", wxString("v")));
  long n = 0;
  EXPECT_FALSE(store.Read("k", &n));
  EXPECT_FALSE(store.HasEntry("t"));
  wxString name;
  long index;
  EXPECT_FALSE(store.GetFirstEntry(name, index));
  zqtest::TempDir dir;
  EXPECT_FALSE(store.FlushToFile(dir.file("out.plist")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.plist")));
  EXPECT_EQ(store.GetFormattedDictionary(true), "");
  EXPECT_EQ(store.GetDictionary(false), nullptr);
  wxMemoryOutputStream out;
  EXPECT_FALSE(store.Save(out));
}

TEST(PlistStore, SeedsMissingFileFromResources) {
  zqtest::TempDir res, home;
  ASSERT_TRUE(zqtest::WriteFile(res.file("prefs.plist"),
                                Plist("<key>seeded</key><string>yes</string><key>n</key><integer>42</integer>")));
  ResourcesAt at(res.path());
  std::string path = home.file("org.zindle.test.prefs.plist");
  {
    zqwxMacNSDictionaryConfig store(wxString(path), true);
    wxString s;
    EXPECT_TRUE(store.Read("seeded", &s));
    EXPECT_EQ(s, "yes");
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  zqwxMacNSDictionaryConfig again{wxFileName(path)};
  long n = 0;
  EXPECT_TRUE(again.Read("n", &n));
  EXPECT_EQ(n, 42);

  // A file that is there is read, not seeded over.
  ASSERT_TRUE(zqtest::WriteFile(path, Plist("<key>own</key><integer>1</integer>")));
  zqwxMacNSDictionaryConfig own(wxString(path), true);
  EXPECT_TRUE(own.HasEntry("own"));
  EXPECT_FALSE(own.HasEntry("seeded"));
}

TEST(PlistStore, SeedWithoutResourceStartsEmptyAndWritesIt) {
  zqtest::TempDir res, home;
  ResourcesAt at(res.path());
  std::string path = home.file("p.plist");
  zqwxMacNSDictionaryConfig store(wxString(path), true);
  ASSERT_NE(store.GetNativeStore(), nullptr);
  EXPECT_TRUE(store.GetNativeStore()->empty());
  EXPECT_TRUE(std::filesystem::exists(path));

  zqwxMacNSDictionaryConfig unseeded(wxString(home.file("missing.plist")), false);
  EXPECT_EQ(unseeded.GetNativeStore(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(home.file("missing.plist")));
}

TEST(PlistStore, FlushedFileReadsBackWithOtherKindsUnchanged) {
  zqtest::TempDir dir;
  const std::string real = "<real>2.5</real>";
  const std::string boolean = "<true/>";
  const std::string array = "<array>\n\t\t<string>one</string>\n\t\t<integer>2</integer>\n\t</array>";
  std::string path = dir.file("in.plist");
  ASSERT_TRUE(zqtest::WriteFile(path, Plist("<key>r</key>" + real + "<key>b</key>" + boolean + "<key>a</key>" +
                                            array + "<key>big</key><integer>99999999999999999999</integer>")));
  zqwxMacNSDictionaryConfig store{wxFileName(path)};
  ASSERT_NE(store.GetNativeStore(), nullptr);
  EXPECT_TRUE(store.HasEntry("r"));
  long n = 0;
  wxString s;
  EXPECT_FALSE(store.Read("r", &n));
  EXPECT_FALSE(store.Read("a", &s));
  EXPECT_FALSE(store.Read("big", &n));   // too large for a long: kept, not read
  store.Write("text", wxString::FromUTF8("a & b <c> \"d\"\r\n\xc3\xa9"));
  store.Write("num", -17L);
  std::string out = dir.file("out.plist");
  ASSERT_TRUE(store.FlushToFile(out));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"in.plist", "out.plist"}));

  std::string written = zqtest::ReadFile(out);
  EXPECT_NE(written.find("<plist version=\"1.0\">"), std::string::npos);
  EXPECT_NE(written.find(real), std::string::npos) << written;
  EXPECT_NE(written.find(boolean), std::string::npos) << written;
  EXPECT_NE(written.find(array), std::string::npos) << written;
  EXPECT_NE(written.find("99999999999999999999"), std::string::npos);

  zqwxMacNSDictionaryConfig back{wxFileName(out)};
  ASSERT_NE(back.GetNativeStore(), nullptr);
  EXPECT_TRUE(back.Read("text", &s));
  EXPECT_EQ(s, wxString::FromUTF8("a & b <c> \"d\"\r\n\xc3\xa9"));
  EXPECT_TRUE(back.Read("num", &n));
  EXPECT_EQ(n, -17);
  EXPECT_EQ(back.GetNativeStore()->size(), 6u);
  EXPECT_EQ(back.GetNativeStore()->at("a").xml, array);
}

TEST(PlistStore, FlushFailureLeavesTheOldFile) {
  zqtest::TempDir dir;
  std::string path = dir.file("keep.plist");
  const std::string old = Plist("<key>k</key><integer>1</integer>");
  ASSERT_TRUE(zqtest::WriteFile(path, old));
  zqwxMacNSDictionaryConfig store{wxFileName(path)};
  store.Write("bad", wxString("control \x01 character"));
  EXPECT_FALSE(store.FlushToFile(path));
  EXPECT_EQ(zqtest::ReadFile(path), old);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"keep.plist"});
  EXPECT_FALSE(zqwxMacNSDictionaryConfig().FlushToFile(dir.file("no/such/folder/x.plist")));
}

TEST(PlistStore, DamagedFileIsNotWrittenOver) {
  zqtest::TempDir dir;
  std::string path = dir.file("damaged.plist");
  const std::string damaged = std::string(kHead) + "<key>k</key><integer>1</inte";
  ASSERT_TRUE(zqtest::WriteFile(path, damaged));
  wxLogNull quiet;
  zqwxMacNSDictionaryConfig store{wxFileName(path)};
  EXPECT_EQ(store.GetNativeStore(), nullptr);
  store.Write("k", 2L);
  EXPECT_FALSE(store.FlushToFile(path));
  EXPECT_EQ(zqtest::ReadFile(path), damaged);
}

// A DOCTYPE that names an outside DTD and declares entities, inner and
// outer: nothing is fetched (the listening socket sees no connection),
// nothing expands and no outside file is read.
TEST(PlistStore, DoctypeIsNeitherLoadedNorExpanded) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

  zqtest::TempDir dir;
  ASSERT_TRUE(zqtest::WriteFile(dir.file("secret.txt"), "SECRET"));
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"" + url + "/plist.dtd\" [\n"
                     "  <!ENTITY inner \"EXPANDED\">\n"
                     "  <!ENTITY net SYSTEM \"" + url + "/entity\">\n"
                     "  <!ENTITY file SYSTEM \"file://" + dir.file("secret.txt") + "\">\n"
                     "]>\n<plist version=\"1.0\"><dict>"
                     "<key>a</key><string>x&inner;y</string>"
                     "<key>b</key><string>&net;&file;</string>"
                     "<key>c</key><array><string>&inner;</string></array>"
                     "</dict></plist>\n";
  ASSERT_TRUE(zqtest::WriteFile(dir.file("doctype.plist"), text));
  zqwxMacNSDictionaryConfig store{wxFileName(dir.file("doctype.plist"))};
  ASSERT_NE(store.GetNativeStore(), nullptr);
  wxString s;
  EXPECT_TRUE(store.Read("a", &s));
  EXPECT_EQ(s, "x&inner;y");
  EXPECT_TRUE(store.Read("b", &s));
  EXPECT_EQ(s, "&net;&file;");
  std::string out;
  ASSERT_TRUE(zqwxPlistFormat(*store.GetNativeStore(), &out));
  EXPECT_EQ(out.find("EXPANDED"), std::string::npos);
  EXPECT_EQ(out.find("SECRET"), std::string::npos);
  // The kept array is written well-formed, with its reference as text.
  zqwxPlistDictionary again;
  EXPECT_TRUE(zqwxPlistParse(out.data(), out.size(), &again));
  EXPECT_EQ(again.at("c").xml, "<array><string>&amp;inner;</string></array>");

  EXPECT_LT(accept(listener, nullptr, nullptr), 0);
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  close(listener);
}

struct BadCase {
  const char *name;
  std::string text;
  friend void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }
};

class PlistParseRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlistParseRefuses, WithReasonAndNoEntries) {
  const BadCase &c = GetParam();
  zqwxPlistDictionary dict;
  dict["stale"] = zqwxMacNSDictionaryConfig::CreateValue(1L);
  wxString why;
  EXPECT_FALSE(zqwxPlistParse(c.text.data(), c.text.size(), &dict, &why));
  EXPECT_TRUE(dict.empty());
  EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlistParseRefuses,
    ::testing::Values(BadCase{"Empty", ""}, BadCase{"NotXml", "key = value"},
                      BadCase{"Truncated", std::string(kHead) + "<key>k</key><string>v"},
                      BadCase{"TopIsArray", "<plist><array/></plist>"},
                      BadCase{"OtherRoot", "<dictionary><key>k</key><string>v</string></dictionary>"},
                      BadCase{"KeyWithoutValue", Plist("<key>k</key>")},
                      BadCase{"ValueWithoutKey", Plist("<string>v</string>")},
                      BadCase{"UnknownValue", Plist("<key>k</key><colour>red</colour>")}),
    [](const auto &i) { return std::string(i.param.name); });

TEST(PlistStore, ReadsFilesAndStreams) {
  zqtest::TempDir dir;
  std::string path = dir.file("a.plist");
  ASSERT_TRUE(zqtest::WriteFile(path, Plist("<key>k</key><integer> 0x10 </integer>")));
  zqwxMacNSDictionaryConfig store;
  store.Write("old", 1L);
  EXPECT_TRUE(store.Read(wxString(path)));
  long n = 0;
  EXPECT_TRUE(store.Read("k", &n));
  EXPECT_EQ(n, 16);
  EXPECT_FALSE(store.HasEntry("old"));
  EXPECT_TRUE(store.Read(wxString(dir.file("missing.plist"))));
  EXPECT_EQ(store.GetNativeStore(), nullptr);

  std::string text = Plist("<key>s</key><string>from a stream</string>");
  wxString temp = zqwxUserTempDir();
  ASSERT_FALSE(temp.empty());
  // Other tests running at once make their own folders here: only the stream's copies count.
  auto copies = [&temp] {
    std::set<std::string> names;
    for (const std::string &n : Names(temp.utf8_string()))
      if (n.rfind("quor", 0) == 0) names.insert(n);
    return names;
  };
  std::set<std::string> before = copies();
  wxMemoryInputStream in(text.data(), text.size());
  EXPECT_TRUE(store.Read(in));
  wxString s;
  EXPECT_TRUE(store.Read("s", &s));
  EXPECT_EQ(s, "from a stream");
  EXPECT_EQ(copies(), before);
}

TEST(PlistStore, SavesSerialisesAndDescribes) {
  zqwxMacNSDictionaryConfig store;
  store.Write("n", 5L);
  store.Write("t", wxString("v"));
  wxMemoryOutputStream out;
  ASSERT_TRUE(store.Save(out));
  std::string saved(out.GetLength(), '\0');
  out.CopyTo(&saved[0], saved.size());
  EXPECT_EQ(wxString::FromUTF8(saved), store.GetFormattedDictionary(true));

  wxMemoryBuffer buffer;
  buffer.AppendData("x", 1);
  EXPECT_TRUE(store.Serialize(buffer, false));
  EXPECT_EQ(buffer.GetDataLen(), saved.size() + 1);
  EXPECT_TRUE(store.Serialize(buffer, true));
  EXPECT_EQ(std::string(static_cast<const char *>(buffer.GetData()), buffer.GetDataLen()), saved);

  wxString text = store.GetFormattedDictionary(false);
  EXPECT_NE(text.Find("\"n\" = 5;"), wxNOT_FOUND) << text;
  EXPECT_NE(text.Find("\"t\" = \"v\";"), wxNOT_FOUND) << text;

  EXPECT_EQ(zqwxMacNSDictionaryConfig::EncodeComment("a note", true), "<!--a note-->");
  EXPECT_EQ(zqwxMacNSDictionaryConfig::EncodeComment("a note", false), "# a note");

  std::unique_ptr<zqwxPlistDictionary> copy = store.GetDictionary(true);
  ASSERT_NE(copy, nullptr);
  (*copy)["extra"] = zqwxMacNSDictionaryConfig::CreateValue(wxString("e"));
  EXPECT_FALSE(store.HasEntry("extra"));
  EXPECT_EQ(zqwxMacNSDictionaryConfig::CreateKey(wxString::FromUTF8("\xc3\xa9")), "\xc3\xa9");
}

}  // namespace
