// Equation objects in office packages: the compound document inside the
// zip, its equation stream, and the messages written when one cannot be read.
#include "import/zqxmlStg.h"

#include "import/zqxmlPostProcess.h"
#include "import/zqxmlStyleMap.h"
#include "tests/import/import_fixture.h"
#include "tests/support/zqtest_cfb.h"
#include "tests/support/zqtest_streams.h"

#include <dirent.h>
#include <wx/filename.h>
#include <wx/filesys.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using zqimptest::W;

// What the reader finds in place of an equation object that cannot be read:
// one note naming it; the reason stays in the document's first failure and
// in what the object reader answers.
const std::string kNote = "\x1C" "es~note\x1F" "Equation 1 could not be read.\x1C" "ee~note\x1F";

std::string Header() {
  std::string h(28, 'h');  // the object's header: skipped
  return h;
}

std::string Compound(std::initializer_list<std::pair<std::string, std::string>> streams) {
  zqtest::CfbBuilder b;
  for (const auto &s : streams) b.Add(s.first, 2, s.second);
  return b.Build();
}

// Temporary files of the test's own: TMPDIR points into a folder of its own.
class EquationTest : public zqimptest::PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    const char *old = getenv("TMPDIR");
    hadTmp = old != nullptr;
    if (old) oldTmp = old;
    setenv("TMPDIR", privateTmp.path().c_str(), 1);
    zqwrd_failure_info none = {};
    failure = none;
  }
  void TearDown() override {
    if (hadTmp) setenv("TMPDIR", oldTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    PipelineTest::TearDown();
  }
  std::string Package(std::initializer_list<std::pair<const char *, std::string>> parts) {
    std::string path = tmp.file("eq.docx");
    zqimptest::WriteZip(path, parts);
    return path;
  }
  std::string Process(const std::string &path, const std::string &input) {
    zqxmlStyleMap map;
    zqtest::In in(input);
    zqtest::Out out;
    wxString wide = W(path);
    zqxml_post_process(nullptr, nullptr, 0, map, &out.s, &in.s, 0, wide.wc_str(), &failure, L"",
                       0, 0);
    return out.str();
  }
  std::string Url(const std::string &path, const std::string &part) {
    return std::string(zqxml_equation_url(W(path), part.c_str()).utf8_str());
  }
  // Names of the files "quor..." left in the private temporary folder.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    std::string folder = privateTmp.path() + "zindle-" + std::to_string(getuid()) + "/";
    if (DIR *d = opendir(folder.c_str())) {
      while (dirent *e = readdir(d))
        if (!strncmp(e->d_name, "quor", 4)) names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }

  zqtest::TempDir privateTmp;
  bool hadTmp = false;
  std::string oldTmp;
  zqwrd_failure_info failure;
};

TEST_F(EquationTest, AttributeErrors) {
  std::string path = Package({{"word/document.xml", "<d/>"}});
  EXPECT_EQ("a " + kNote + "b", Process(path, "a <zor:mathtype/>b"));
  EXPECT_EQ(-19998, failure.first_failure);
  EXPECT_EQ(kNote, Process(path, "<zor:equation stream=\"\"/>"));
  // A value too long for its buffer counts as no attribute.
  EXPECT_EQ(kNote, Process(path, "<zor:equation stream=\"" + std::string(300, 'x') + "\"/>"));
  std::string data;
  EXPECT_EQ("No stream attribute", zqxml_read_equation(W(path), nullptr, false, &data));
  EXPECT_EQ("Stream attribute blank", zqxml_read_equation(W(path), "", true, &data));
}

// Equations are counted through the document, so each note names its own.
TEST_F(EquationTest, NotesNameTheirEquations) {
  std::string path = Package({{"word/document.xml", "<d/>"}});
  std::string note2 = kNote;
  note2.replace(note2.find('1'), 1, "2");
  EXPECT_EQ(kNote + " and " + note2, Process(path, "<zor:mathtype/> and <zor:equation stream=\"x.bin\"/>"));
}

TEST_F(EquationTest, PartThatIsNoCompoundDocument) {
  std::string path = Package({{"word/embeddings/eq.bin", "not a compound document"}});
  std::string url = Url(path, "embeddings/eq.bin");
  EXPECT_EQ(kNote, Process(path, "<zor:mathtype stream=\"embeddings/eq.bin\"/>"));
  EXPECT_EQ(-19998, failure.first_failure);
  std::string data;
  EXPECT_EQ("Cannot create wxStg object for stream " + url + " (First failure = 0x00000000; last trace = 1068)",
            zqxml_read_equation(W(path), "embeddings/eq.bin", true, &data));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(EquationTest, MissingPart) {
  std::string path = Package({{"word/document.xml", "<d/>"}});
  EXPECT_EQ(kNote, Process(path, "<zor:mathtype stream=\"embeddings/x.bin\"/>"));
  std::string data;
  EXPECT_EQ("Cannot create wxStg object for stream " + Url(path, "embeddings/x.bin") +
                " (First failure = 0x00000000; last trace = 2441)",
            zqxml_read_equation(W(path), "embeddings/x.bin", true, &data));
}

TEST_F(EquationTest, NamesThatLeaveTheWordFolderAreNotOpened) {
  // The part exists where the name points, yet it is never opened.
  std::string path = Package({{"eq.bin", Compound({{"Equation Native", Header() + "EQ"}})},
                              {"word/eq.bin", Compound({{"Equation Native", Header() + "EQ"}})}});
  for (const char *name : {"../eq.bin", "embeddings/../../eq.bin", "/eq.bin", "eq.bin#zip:eq.bin",
                           "file:eq.bin", "a\\eq.bin", ".."}) {
    EXPECT_FALSE(zqxml_equation_part_name_ok(name)) << name;
    std::string data;
    EXPECT_EQ("Cannot create wxStg object for stream " + Url(path, name) +
                  " (First failure = 0x00000000; last trace = 0)",
              zqxml_read_equation(W(path), name, true, &data))
        << name;
    EXPECT_EQ(kNote, Process(path, std::string("<zor:mathtype stream=\"") + name + "\"/>")) << name;
  }
  for (const char *name : {"eq.bin", "embeddings/oleObject1.bin", "a/./b", "..x/y", "x.."})
    EXPECT_TRUE(zqxml_equation_part_name_ok(name)) << name;
}

TEST_F(EquationTest, EquationDataAfterTheHeader) {
  struct {
    const char *name;
    std::string document, wantData, wantError;
  } cases[] = {
      {"EquationNative", Compound({{"Equation Native", Header() + "EQDATA"}}), "EQDATA", ""},
      {"OnlyOle10Native", Compound({{"\x01Ole10Native", Header() + "NATIVE"}}), "NATIVE", ""},
      {"EquationNativeFirst",
       Compound({{"\x01Ole10Native", Header() + "NATIVE"}, {"Equation Native", Header() + "EQ"}}),
       "EQ", ""},
      {"ExactlyTheHeader", Compound({{"Equation Native", Header()}}), "",
       "Insufficient data in OLE stream"},
      {"NeitherStream", Compound({{"Contents", "x"}}), "",
       "Cannot open/stat/read Equation Native or Ole10Native OLE stream"},
  };
  for (const auto &c : cases) {
    std::string path = Package({{"word/embeddings/o.bin", c.document}});
    std::string data = "stale";
    EXPECT_EQ(c.wantError, zqxml_read_equation(W(path), "embeddings/o.bin", true, &data)) << c.name;
    EXPECT_EQ(c.wantData, data) << c.name;
  }
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(EquationTest, ReadEquationGoesToTheConverter) {
  std::string path =
      Package({{"word/embeddings/o.bin", Compound({{"\x01Ole10Native", Header() + "NATIVE"}})}});
  // No equation editor is reachable here, so the note stands in the
  // equation's place and the converter's code is kept; the object itself
  // was read.
  EXPECT_EQ("x" + kNote + "y", Process(path, "x<zor:mathtype stream=\"embeddings/o.bin\"/>y"));
  EXPECT_EQ(-19993, failure.first_failure);
  EXPECT_EQ(kNote, Process(Package({{"word/o.bin", Compound({{"Equation Native", Header()}})}}),
                           "<zor:equation stream=\"o.bin\"/>"));
  EXPECT_EQ(-19998, failure.first_failure);
}

TEST_F(EquationTest, StorageOverAStream) {
  std::string path = Package({{"word/o.bin", Compound({{"Equation Native", Header() + "Q"}})}});
  wxStg stg(zqxml_equation_url(W(path), "o.bin"), wxFS_READ);
  ASSERT_TRUE(stg.IsActive());
  EXPECT_EQ(ZQXML_STG_TRACE_COPY, stg.GetLastTrace());
  std::string copy(stg.GetTempFileName().utf8_str());
  EXPECT_NE(std::string::npos, copy.find("/quor"));
  EXPECT_TRUE(wxFileName::FileExists(stg.GetTempFileName()));
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_stream ocd;
  zqocd_stream_create(&ocd, &report);
  wxCharBuffer buffer;
  EXPECT_TRUE(stg.ReadToBuffer(&ocd, buffer, "Equation Native"));
  EXPECT_EQ(Header() + "Q", std::string(buffer.data(), buffer.length()));
  EXPECT_FALSE(stg.ReadToBuffer(&ocd, buffer, "Nothing"));
  zqocd_stream_destroy(&ocd);
  EXPECT_EQ(1u, Leftovers().size());
}

TEST(EquationFailureText, NamesEveryCode) {
  char text[96];
  EXPECT_STREQ("[MathType Conversion Error: mtMT_CANT_RUN]",
               zqwrd_mathtype_failure_text(-2, text, sizeof text));
  EXPECT_STREQ("[MathType Conversion Error: Exception]",
               zqwrd_mathtype_failure_text(-19999, text, sizeof text));
  EXPECT_STREQ("[MathType Conversion Error: mtMT_NOT_FOUND (API-generated)]",
               zqwrd_mathtype_failure_text(-1, text, sizeof text));
  EXPECT_STREQ("[MathType Conversion Error: mt-42]",
               zqwrd_mathtype_failure_text(-42, text, sizeof text));
}

TEST(EquationFailureText, FirstFailureStays) {
  zqwrd_failure_info failure = {};
  failure.first_failure = -7;
  zqtest::Out out;
  EXPECT_EQ(ZQWRD_MT_TRANSLOAD_FAIL,
            zqwrd_write_stream_as_equation_mathtype(&failure, &out.s, "x", 1, nullptr, 24));
  EXPECT_EQ(-7, failure.first_failure);
  EXPECT_EQ("[MathType Conversion Error: mtTRANSLOAD_FAIL]", out.str());
  EXPECT_EQ(ZQWRD_MT_TRANSLOAD_FAIL,
            zqwrd_write_stream_as_equation_mathtype(nullptr, &out.s, "x", 1, nullptr, 24));
}

}  // namespace
