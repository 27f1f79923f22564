// Indexed zip input: entries open by exact name in any order.
#include "framework/zqwxZipInputStream.h"

#include <string>

#include <gtest/gtest.h>
#include <wx/mstream.h>

namespace {

std::string Archive(std::initializer_list<std::pair<const char *, std::string>> entries) {
  wxMemoryOutputStream out;
  {
    wxZipOutputStream zip(out);
    for (const auto &e : entries) {
      zip.PutNextEntry(e.first);
      zip.Write(e.second.data(), e.second.size());
    }
  }
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

std::string ReadEntry(zqwxZipInputStream &zip) {
  std::string s;
  char buf[256];
  while (zip.Read(buf, sizeof buf).LastRead() > 0) s.append(buf, zip.LastRead());
  return s;
}

TEST(ZipInput, OpensEntriesByNameInAnyOrder) {
  std::string bytes = Archive({{"first.txt", "one"},
                               {"objects/pic/image.png", std::string(5000, 'p')},
                               {"dup.txt", "old"},
                               {"dup.txt", "new"}});
  wxMemoryInputStream in(bytes.data(), bytes.size());
  zqwxZipInputStream zip(in, wxConvLocal);
  long long size = -1;
  ASSERT_TRUE(zip.OpenEntry("objects/pic/image.png", &size));
  EXPECT_EQ(size, 5000);
  EXPECT_EQ(ReadEntry(zip), std::string(5000, 'p'));
  ASSERT_TRUE(zip.OpenEntry("first.txt", nullptr));
  EXPECT_EQ(ReadEntry(zip), "one");
  ASSERT_TRUE(zip.OpenEntry("dup.txt", &size));
  EXPECT_EQ(ReadEntry(zip), "new");  // the later entry of a name wins
  ASSERT_TRUE(zip.OpenEntry("first.txt", nullptr));  // again, after a later one
  EXPECT_EQ(ReadEntry(zip), "one");

  for (const char *missing : {"First.txt", "/first.txt", "objects", ""}) {
    size = -1;
    EXPECT_FALSE(zip.OpenEntry(missing, &size)) << missing;
    EXPECT_EQ(size, 0);
  }
}

TEST(ZipInput, NotAnArchiveGivesAnEmptyIndex) {
  std::string junk(3000, 'x');
  auto *in = new wxMemoryInputStream(junk.data(), junk.size());
  zqwxZipInputStream zip(in, wxConvLocal);  // owns in
  long long size = -1;
  EXPECT_FALSE(zip.OpenEntry("x", &size));
  EXPECT_EQ(size, 0);
}

TEST(ZipInput, ArchiveWithoutEntriesOpensNothing) {
  const std::string empty = Archive({});
  ASSERT_FALSE(empty.empty());
  wxMemoryInputStream in(empty.data(), empty.size());
  zqwxZipInputStream zip(in, wxConvLocal);
  for (const char *name : {"", "x", "ObjectCollection.xml"}) {
    long long size = -1;
    EXPECT_FALSE(zip.OpenEntry(name, &size)) << name;
    EXPECT_EQ(size, 0) << name;
  }
}

}  // namespace
