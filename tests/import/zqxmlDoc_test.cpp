// Transform documents, their streams and the output buffer.
#include "import/zqxmlDoc.h"

#include "core/zqebw.h"
#include "core/zqmem.h"
#include "import/zqxmlTransformerSteps.h"
#include "tests/import/import_fixture.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

using namespace zqimptest;

namespace {

using Documents = PipelineTest;

TEST_F(Documents, AssigningTheHeldTreeKeepsIt) {
  RecordingProvider provider;
  zqxmlDocImpl doc(provider);
  xmlDoc *tree = xmlReadMemory("<r/>", 4, nullptr, nullptr, 0);
  doc = tree;
  doc = tree;  // the same tree: not freed
  EXPECT_STREQ((const char *)xmlDocGetRootElement(tree)->name, "r");
  EXPECT_EQ(static_cast<_xmlDoc *>(doc), tree);
  doc = static_cast<xmlDoc *>(nullptr);  // frees it (ASan sees a leak otherwise)
  EXPECT_FALSE(doc.HasTree());
}

TEST_F(Documents, FormsFollowTheLastChange) {
  RecordingProvider provider;
  zqxmlDocImpl doc(provider, Buf("<r>x</r>"));
  zqxmlDoc handle(doc);
  EXPECT_EQ(std::string(handle.GetPreferredExtension().utf8_str()), "bin");
  EXPECT_FALSE(handle.AllowsFormatting());
  ASSERT_NE(static_cast<_xmlDoc *>(doc), nullptr);
  EXPECT_EQ(std::string(handle.GetPreferredExtension().utf8_str()), "xml");
  EXPECT_EQ(Str(doc.GetCharData()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>x</r>\n");
  EXPECT_TRUE(doc.HasTree());  // serialising keeps the tree
  doc.SetFileName("somewhere");
  doc = Buf("new");
  EXPECT_FALSE(doc.HasTree());
  EXPECT_TRUE(doc.GetFileName().empty());
  zqxmlDocImpl bad(provider, Buf("<<< not xml"));
  EXPECT_EQ(static_cast<_xmlDoc *>(bad), nullptr);
  EXPECT_EQ(Str(bad.GetCharData()), "<<< not xml");  // the bytes stay
}

TEST_F(Documents, ADocumentInAFileIsReadFromIt) {
  RecordingProvider provider;
  zqxmlDocImpl doc(provider, Buf("stale"));
  doc.SetFileName(W(File("content.bin", "fresh")));
  zqxmlStream in(doc);
  char got[16] = {0};
  EXPECT_EQ(zqios_stream_read(got, 1, sizeof got, in), 5u);
  EXPECT_STREQ(got, "fresh");
}

TEST_F(Documents, WriteToFileWithNothingLeavesAnEmptyFile) {
  RecordingProvider provider;
  zqxmlDocImpl doc(provider);
  std::string path = tmp.file("empty.bin");
  EXPECT_FALSE(doc.WriteToFile(path.c_str(), false));
  EXPECT_TRUE(wxFileExists(W(path)));
  EXPECT_EQ(zqtest::ReadFile(path), "");
  EXPECT_FALSE(doc.WriteToFile(nullptr, false));
  zqxmlDocImpl bytes(provider, Buf("abc"));
  EXPECT_TRUE(bytes.WriteToFile(path.c_str(), true));
  EXPECT_EQ(zqtest::ReadFile(path), "abc");
}

TEST_F(Documents, ConsecutiveTreeStepsParseOnce) {
  class Touch : public zqxmlTransformerTreeStep {
   public:
    explicit Touch(const char *n) : zqxmlTransformerTreeStep(n) {}
    bool Load(zqxmlTransformer &) override { return true; }
    using zqxmlTransformerTreeStep::Apply;
    bool Apply(zqxmlPackage &, _xmlDoc *tree, zqxmlTransformParamsProvider &,
               zqxmlTransformParams *) override {
      xmlNewChild(xmlDocGetRootElement(tree), nullptr, (const xmlChar *)"t", nullptr);
      return true;
    }
  };
  zqxmlTransformer t(wxString{});
  ASSERT_TRUE(t.AddStep(new Touch("one")));
  ASSERT_TRUE(t.AddStep(new Touch("two")));
  RecordingProvider provider;
  wxCharBuffer out;
  ASSERT_TRUE(t.Apply(out, Buf("<r/>"), provider));
  EXPECT_EQ(Str(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><t/><t/></r>\n");
  EXPECT_EQ(provider.Count("xmlReadMemory"), 1);
  EXPECT_EQ(provider.Count("xmlSaveFileTo"), 1);
  bool timed = false;
  for (const Logged &l : provider.logged)
    timed |= l.name == "xmlReadMemory" &&
             l.message.find(" to handle XML tree through xmlReadMemory") == 7;
  EXPECT_TRUE(timed);
}

TEST_F(Documents, WriteToCharBufferIndentsWhenAsked) {
  RecordingProvider provider;
  zqxmlDocImpl doc(provider, Buf("<a><b/></a>"));
  wxCharBuffer flat, indented;
  ASSERT_TRUE(doc.WriteToCharBuffer(flat, false));  // bytes as they are
  EXPECT_EQ(Str(flat), "<a><b/></a>");
  ASSERT_NE(static_cast<_xmlDoc *>(doc), nullptr);
  ASSERT_TRUE(doc.WriteToCharBuffer(indented, true));
  EXPECT_EQ(Str(indented), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b/>\n</a>\n");
  EXPECT_EQ(provider.Count("xmlSaveFormatFileTo"), 1);
}

TEST(OutputBuffer, FirstLongWriteAllocatesOnceExactly) {
  wxCharBuffer target;
  std::string data(zqxmlOutputBuffer::GROWTH + 1, 'x');
  {
    zqxmlOutputBuffer out(target);
    zqc_alloc_fail_at(2);  // a second allocation would fail
    EXPECT_EQ(out.Write(data.data(), int(data.size())), int(data.size()));
    EXPECT_EQ(out.GetCapacity(), data.size());
    void *probe = zqc_alloc(1);
    EXPECT_EQ(probe, nullptr);  // the write made exactly one allocation
    zqc_alloc_fail_at(0);
    free(probe);
    EXPECT_EQ(out.Write("yz", 2), 2);
    EXPECT_EQ(out.GetCapacity(), data.size() + zqxmlOutputBuffer::GROWTH);
    EXPECT_EQ(out.Close(), 0);
  }
  EXPECT_EQ(target.length(), data.size() + 2);
  EXPECT_EQ(target.data()[data.size() + 2], '\0');
  EXPECT_EQ(std::string(target.data() + data.size() - 1), "xyz");
}

TEST(OutputBuffer, FallsBackToTheExactSize) {
  wxCharBuffer target;
  zqxmlOutputBuffer out(target);
  zqc_alloc_fail_at(1);  // the growth step cannot be had
  EXPECT_EQ(out.Write("abc", 3), 3);
  zqc_alloc_fail_at(0);
  EXPECT_EQ(out.GetCapacity(), 3u);
  EXPECT_EQ(out.Write("d", 1), 1);
  EXPECT_EQ(out.GetCapacity(), 4u + zqxmlOutputBuffer::GROWTH - 1);
  out.Close();
  EXPECT_EQ(Str(target), "abcd");
}

TEST(OutputBuffer, SerialisesThroughTheLibrary) {
  xmlDoc *tree = xmlReadMemory("<r a='1'/>", 10, nullptr, nullptr, 0);
  wxCharBuffer target;
  zqxmlOutputBuffer out(target);
  ASSERT_GE(xmlSaveFileTo(out.GetNative(), tree, "UTF-8"), 0);
  EXPECT_EQ(Str(target), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\"/>\n");
  xmlFreeDoc(tree);
}

TEST_F(Documents, StreamsSaveLoadAndAssign) {
  zqxmlStream in(Buf("0123456789"));
  char two[2];
  ASSERT_EQ(zqios_stream_read(two, 1, 2, in), 2u);
  std::string path = tmp.file("rest.bin");
  ASSERT_TRUE(in.Save(path.c_str()));
  EXPECT_EQ(zqtest::ReadFile(path), "23456789");
  EXPECT_FALSE(in.Save(tmp.file("no/dir/x").c_str()));

  zqxmlStream out;
  ASSERT_TRUE(out.Load(path.c_str()));
  EXPECT_FALSE(out.Load(tmp.file("missing").c_str()));
  EXPECT_EQ(Str(out.Close()), "23456789");
  EXPECT_EQ(std::string(wxString(out).utf8_str()), "23456789");
  EXPECT_FALSE(out.GetStream()->active);

  zqxmlStream other;
  other = out;  // takes the bytes, stops writing
  EXPECT_EQ(Str(other.GetBuffer()), "23456789");
  EXPECT_FALSE(other.GetStream()->active);
}

TEST_F(Documents, ScratchEditBufferNeedsAPagedFile) {
  {
    zqxmlEBW ebw;
    ASSERT_NE(ebw.GetHandle(), nullptr);
    ebwis(ebw, "abc");
    EXPECT_EQ(ebwgel(ebw), 3);
  }
  edcpid(nullptr);
  zqxmlEBW none;
  EXPECT_EQ(none.GetHandle(), nullptr);
}

}  // namespace
