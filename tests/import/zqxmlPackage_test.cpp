// Packages: zip parts and plain files, extracting parts, parsing them safely,
// the package style names.
#include "import/zqxmlPackage.h"

#include "tests/import/import_fixture.h"
#include "tests/support/zqtest_streams.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/entities.h>
#include <libxml/tree.h>
#include <wx/stream.h>

#include <sys/stat.h>

using namespace zqimptest;

namespace {

std::string ReadAll(wxInputStream *in) {
  std::string s;
  char buf[256];
  while (in && in->Read(buf, sizeof buf).LastRead() > 0) s.append(buf, in->LastRead());
  return s;
}

using Packages = PipelineTest;

TEST_F(Packages, PartNamesAreExactWithOrWithoutALeadingSlash) {
  std::string path = tmp.file("doc.docx");
  WriteZip(path, {{"word/document.xml", "<w:document/>"}, {"word/styles.xml", "<styles/>"}});
  zqxmlPackage package(W(path), wxFile::read);
  ASSERT_TRUE(package.IsOk());
  ASSERT_TRUE(package.IsZip());
  EXPECT_EQ(ReadAll(package.DocStream("/word/document.xml")), "<w:document/>");
  EXPECT_EQ(ReadAll(package.DocStream("word/document.xml")), "<w:document/>");
  EXPECT_EQ(ReadAll(package.DocStream("word/styles.xml")), "<styles/>");
  for (const char *name : {"Word/document.xml", "word/document.XML", "word", "missing.xml"}) {
    EXPECT_EQ(package.DocStream(name), nullptr) << name;
    EXPECT_EQ(package.FindZipEntry(name), nullptr) << name;
  }
  EXPECT_NE(package.FindZipEntry("/word/styles.xml"), nullptr);
}

TEST_F(Packages, ExtractStringKeepsRoomForTheTerminator) {
  std::string path = tmp.file("doc.odt");
  std::string content(100, 'c');
  WriteZip(path, {{"content.xml", content}, {"short.xml", "abc"}});
  zqxmlPackage package(W(path), wxFile::read);
  char buffer[32];
  memset(buffer, 'z', sizeof buffer);
  ASSERT_TRUE(package.ExtractString("content.xml", buffer, 32));
  EXPECT_EQ(std::string(buffer), std::string(31, 'c'));
  memset(buffer, 'z', sizeof buffer);
  ASSERT_TRUE(package.ExtractString("short.xml", buffer, 32));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(package.ExtractString("content.xml", nullptr, 0));
  memset(buffer, 'z', sizeof buffer);
  EXPECT_FALSE(package.ExtractString("missing.xml", buffer, 32));
  EXPECT_EQ(buffer[0], '\0');  // cleared even so
  EXPECT_FALSE(package.ExtractString("missing.xml", nullptr, 0));

  EXPECT_EQ(zqxml_zip_container_read_stream(W(path).wc_str(), "short.xml", buffer, 32), 1);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(zqxml_zip_container_read_stream(W(path).wc_str(), "none.xml", buffer, 32), 0);
}

TEST_F(Packages, PlainAndEmptyFiles) {
  std::string text = File("notes.txt", "just text\n");
  zqxmlPackage plain(W(text), wxFile::read);
  EXPECT_TRUE(plain.IsOk());
  EXPECT_FALSE(plain.IsZip());
  EXPECT_EQ(ReadAll(plain.DocStream("")), "just text\n");
  EXPECT_EQ(ReadAll(plain.DocStream(nullptr)), "just text\n");  // again, from the start
  EXPECT_EQ(plain.DocStream("content.xml"), nullptr);

  std::string empty = File("empty.docx", "");
  zqxmlPackage none(W(empty), wxFile::read);
  EXPECT_TRUE(none.IsOk());
  EXPECT_FALSE(none.IsZip());

  zqxmlPackage missing(W(tmp.file("missing.docx")), wxFile::read);
  EXPECT_FALSE(missing.IsOk());
  EXPECT_EQ(missing.DocStream(""), nullptr);
  EXPECT_TRUE(missing.ExtractTmpFile("").empty());

  zqxmlPackage writing(W(text), wxFile::write);  // opens nothing
  EXPECT_TRUE(writing.IsOk());
  EXPECT_EQ(writing.DocStream(""), nullptr);
}

TEST_F(Packages, DamagedArchiveIsAPlainFileAndSaysNothing) {
  std::string good = tmp.file("good.zip");
  WriteZip(good, {{"a.xml", "<a/>"}});
  std::string bytes = zqtest::ReadFile(good);
  struct Case {
    const char *name;
    std::string content;
  } cases[] = {
      {"MagicOnly", "PK"},
      {"LocalHeaderThenJunk", std::string("PK\x03\x04", 4) + std::string(40, '\xff')},
      {"CutShort", bytes.substr(0, 20)},
  };
  for (const Case &c : cases) {
    std::string path = File(std::string(c.name) + ".docx", c.content);
    LogCatcher log;
    zqxmlPackage package(W(path), wxFile::read);
    EXPECT_FALSE(package.IsZip()) << c.name;
    EXPECT_TRUE(package.IsOk()) << c.name;
    EXPECT_EQ(ReadAll(package.DocStream("")), c.content) << c.name;
    EXPECT_TRUE(log.all.empty()) << c.name << ": " << (log.all.empty() ? "" : log.all[0]);
  }
}

TEST_F(Packages, ExtractTmpFileIsPrivate) {
  std::string path = tmp.file("doc.docx");
  WriteZip(path, {{"word/document.xml", "<doc>body</doc>"}});
  wxString made = zqxml_tmp_from_zip(W(path).wc_str(), "word/document.xml");
  ASSERT_FALSE(made.empty());
  std::string file(made.utf8_str());
  EXPECT_EQ(zqtest::ReadFile(file), "<doc>body</doc>");
  std::string folder = file.substr(0, file.rfind('/'));
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(file.substr(file.rfind('/') + 1, 3), "zor");
  unlink(file.c_str());

  zqxmlPackage package(W(path), wxFile::read);
  wxString whole = package.ExtractTmpFile("");
  EXPECT_EQ(zqtest::ReadFile(std::string(whole.utf8_str())), zqtest::ReadFile(path));
  unlink(whole.utf8_str());
  EXPECT_TRUE(package.ExtractTmpFile("missing.xml").empty());
}

// A part that expands far beyond its stored size stops at its limit with a
// read error, and the package says so; a part of ordinary size reads whole.
TEST_F(Packages, APartStopsWhereItExpandsPastItsLimit) {
  EXPECT_EQ(zqxmlPackage::PartLimit(0), zqxmlPackage::kPartFloor);
  EXPECT_EQ(zqxmlPackage::PartLimit(1 << 20), zqxmlPackage::kPartExpansionRatio << 20);
  EXPECT_EQ(zqxmlPackage::PartLimit(1LL << 40), zqxmlPackage::kPartMost);
  EXPECT_EQ(zqxmlPackage::PartLimit(-5), zqxmlPackage::kPartFloor);

  std::string path = tmp.file("bomb.docx");
  const size_t big = size_t(zqxmlPackage::kPartFloor) + (1 << 20);
  WriteZip(path, {{"word/document.xml", std::string(big, ' ')}, {"small.xml", std::string(5000, 'a')}});
  zqxmlPackage package(W(path), wxFile::read);
  ASSERT_TRUE(package.IsZip());
  EXPECT_EQ(ReadAll(package.DocStream("small.xml")), std::string(5000, 'a'));
  EXPECT_FALSE(package.PartTooLarge());
  wxInputStream *in = package.DocStream("word/document.xml");
  ASSERT_NE(in, nullptr);
  std::string got = ReadAll(in);
  EXPECT_LE(got.size(), size_t(zqxmlPackage::kPartFloor));
  EXPECT_EQ(in->GetLastError(), wxSTREAM_READ_ERROR);
  EXPECT_TRUE(package.PartTooLarge());
}

TEST(PackageFree, ClearsThePointer) {
  zqxmlPackage *package = new zqxmlPackage(wxString(), wxFile::read);
  zqxml_package_free(&package);
  EXPECT_EQ(package, nullptr);
  zqxml_package_free(&package);
  zqxml_package_free(nullptr);
}

TEST_F(Packages, DefaultHooks) {
  zqxmlPackage package(wxString(), wxFile::read);
  EXPECT_STREQ(package.GetBrailleFontTrigger(), "braille");
  EXPECT_STREQ(package.GetBrailleFrFontTrigger(), "braille fran");
  EXPECT_STREQ(package.GetComputerFontTrigger(), "courier");
  EXPECT_EQ(package.GetCursiveFontTrigger(), nullptr);
  EXPECT_EQ(package.GetTypeform1FontTrigger(), nullptr);
  EXPECT_EQ(package.GetTypeform5FontTrigger(), nullptr);
  EXPECT_EQ(package.GetFontBasedAttribModifierMask(), 5);
  EXPECT_FALSE(package.OnProgressMessage(nullptr, "x"));
  EXPECT_TRUE(zqxmlPackage::BlankURI(nullptr));
  EXPECT_TRUE(zqxmlPackage::BlankURI(""));
  EXPECT_FALSE(zqxmlPackage::BlankURI("a"));
}

// A part that asks for a local file and a network address.
std::string HostilePart(const std::string &secretPath) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n"
         "<!ENTITY secret SYSTEM \"file://" + secretPath + "\">\n"
         "<!ENTITY % remote SYSTEM \"http://127.0.0.1:9/evil.dtd\">\n%remote;\n"
         "]>\n<r><s>&secret;</s></r>\n";
}

// Ten levels of ten references each: a billion copies of "boom".
std::string EntityBomb() {
  std::string bomb = "<!ENTITY b0 \"boom\">";
  for (int i = 1; i <= 9; ++i) {
    std::string refs;
    for (int k = 0; k < 10; ++k) refs += "&b" + std::to_string(i - 1) + ";";
    bomb += "<!ENTITY b" + std::to_string(i) + " \"" + refs + "\">";
  }
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE r [" + bomb + "]>\n<r><b>&b9;</b></r>\n";
}

// Globals that would turn substitution and DTD loading on must not matter.
struct UnsafeGlobals {
  int oldSubst, oldLoad;
  UnsafeGlobals() {
    oldSubst = xmlSubstituteEntitiesDefault(1);
    oldLoad = xmlLoadExtDtdDefaultValue;
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
  }
  ~UnsafeGlobals() {
    xmlSubstituteEntitiesDefault(oldSubst);
    xmlLoadExtDtdDefaultValue = oldLoad;
  }
};

std::string Serialised(xmlDoc *doc) {
  xmlChar *text = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc, &text, &size);
  std::string s(text ? (const char *)text : "", size);
  xmlFree(text);
  return s;
}


TEST_F(Packages, PartsParseWithoutOutsideEntities) {
  std::string secret = File("secret.txt", "TOP-SECRET-TEXT");
  std::string path = tmp.file("evil.docx");
  WriteZip(path, {{"word/document.xml", HostilePart(secret)}, {"bomb.xml", EntityBomb()}});
  UnsafeGlobals unsafe;
  zqxmlPackage package(W(path), wxFile::read);
  zqxmlPackageLoader loader(package);
  for (bool entitiesAndDtd : {true, false}) {
    xmlDoc *doc = loader.Load("word/document.xml", entitiesAndDtd);
    ASSERT_NE(doc, nullptr);
    std::string text = Serialised(doc);
    EXPECT_EQ(text.find("TOP-SECRET-TEXT"), std::string::npos);
    xmlNode *s = xmlDocGetRootElement(doc)->children;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->children, nullptr);
    EXPECT_EQ(s->children->type, XML_ENTITY_REF_NODE);  // kept as a reference
    xmlEntity *ent = xmlGetDocEntity(doc, (const xmlChar *)"secret");
    ASSERT_NE(ent, nullptr);
    EXPECT_EQ(ent->children, nullptr);  // the file was never read
    xmlFreeDoc(doc);
  }
  // The bomb is refused or kept unexpanded.
  if (xmlDoc *bomb = loader.Load("bomb.xml")) {
    EXPECT_EQ(Serialised(bomb).find("boomboom"), std::string::npos);
    xmlFreeDoc(bomb);
  }
  // The transformer's own parse of bytes is as careful.
  RecordingProvider provider;
  zqxmlDocImpl bytes(provider, Buf(HostilePart(secret)));
  xmlDoc *tree = bytes;
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Serialised(tree).find("TOP-SECRET-TEXT"), std::string::npos);
  zqxmlDocImpl bomb(provider, Buf(EntityBomb()));
  if (xmlDoc *b = bomb) {
    EXPECT_EQ(Serialised(b).find("boomboom"), std::string::npos);
  }
  // And the style-map reader.
  zqxmlStyleMap map;
  std::string hostileMap = HostilePart(secret);
  hostileMap.replace(hostileMap.find("<r><s>&secret;</s></r>"), std::string::npos,
                     "<m><x element='p' style='&secret;'/></m>\n");
  zqtest::In in(hostileMap);
  zqtest::Out rules;
  map.Load(&in.s, &rules.s);
  for (const zorXMLStyleMap *r = map.GetHead(); r; r = r->next)
    EXPECT_EQ(std::string(r->style).find("TOP-SECRET"), std::string::npos);
}

// An element with more attributes than any document has is refused before
// the XML library, which checks each one against all before it, sees them;
// what only looks like attributes (in comments, character data, quoted
// values) is not counted.
TEST_F(Packages, ElementsOfCountlessAttributesAreRefused) {
  auto attributes = [](int n) {
    std::string a;
    for (int i = 0; i < n; ++i) a += " a" + std::to_string(i) + "=\"v\"";
    return a;
  };
  const std::string many = attributes(5000), some = attributes(4000);
  const struct {
    const char *name;
    std::string xml;
    bool parsed;
  } cases[] = {
      {"5000 attributes", "<r" + many + "/>", false},
      {"4000 attributes", "<r" + some + "/>", true},
      {"on an inner element", "<r><s/><s" + many + "/></r>", false},
      {"in a comment", "<r><!-- <s" + many + "/> --></r>", true},
      {"in character data", "<r><![CDATA[ <s" + many + "/> ]]]></r>", true},
      {"after character data", "<r><![CDATA[ x ]]]><s" + many + "/></r>", false},
      {"in an instruction", "<r><?pi <s" + many + "/> ?></r>", true},
      {"an equals sign in each value", "<r" + attributes(100) + " q=\"" + std::string(9000, '=') + "\"/>", true},
  };
  for (const auto &c : cases) {
    xmlDoc *doc = zqxml_parse_memory(c.xml.data(), c.xml.size(), 0);
    EXPECT_EQ(doc != nullptr, c.parsed) << c.name;
    if (doc) xmlFreeDoc(doc);
  }
}

TEST_F(Packages, SimpleParserWalksChildren) {
  class Names : public zqxmlSimpleParser {
   public:
    using zqxmlSimpleParser::zqxmlSimpleParser;
    std::vector<std::string> seen;
    bool OnRoot(_xmlNode *root) override {
      return Iterate(root, static_cast<Handler>(&Names::Child));
    }
    bool Child(_xmlNode *, _xmlNode *child) {
      zqxmlNode node(child);
      if (child->type != XML_ELEMENT_NODE) return true;
      seen.push_back(std::string(node.GetName().utf8_str()) + "=" +
                     std::string(node.GetProperty("v").utf8_str()) +
                     (node.HasProperty("v") ? "" : "(none)"));
      return node.GetName() != "stop";
    }
  };
  std::string path = tmp.file("p.zip");
  WriteZip(path, {{"a.xml", "<r><x v='1'/><y/><stop/><after/></r>"}, {"bad.xml", "<r>"}});
  zqxmlPackage package(W(path), wxFile::read);
  Names names(package);
  EXPECT_FALSE(names.Parse("a.xml"));  // the handler stopped
  EXPECT_EQ(names.seen, (std::vector<std::string>{"x=1", "y=(none)", "stop=(none)"}));
  EXPECT_FALSE(names.Parse("bad.xml"));
  EXPECT_FALSE(names.Parse("missing.xml"));
}

TEST_F(Packages, PackageStyleNamesFromWordStyles) {
  const char *styles =
      "<w:styles xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
      "<w:docDefaults><w:style w:styleId='Hidden'><w:name w:val='no'/></w:style></w:docDefaults>"
      "<w:latentStyles/>"
      "<w:style w:styleId='Heading1'><w:basedOn w:val='Normal'/><w:name w:val='heading 1'/>"
      "</w:style>"
      "<w:style w:styleId='Dup'><w:name w:val='first'/></w:style>"
      "<w:style w:styleId='Dup'><w:name w:val='second'/></w:style>"
      "</w:styles>";
  std::string path = tmp.file("doc.docx");
  WriteZip(path, {{"word/styles.xml", styles}, {"word/document.xml", "<d/>"}});
  zqxmlPackage package(W(path), wxFile::read);
  zqxmlPackageStyleMap &map = package.GetPackageStyleMap();
  map.Load(package);
  EXPECT_EQ(map.size(), 2u);
  char name[40] = "Heading1";
  EXPECT_TRUE(map.CanonicalizeStyleName(name, sizeof name));
  EXPECT_STREQ(name, "heading 1");
  char dup[40] = "Dup", cut[5] = "Dup", hidden[40] = "Hidden", other[40] = "Normal";
  EXPECT_TRUE(map.CanonicalizeStyleName(dup, sizeof dup));
  EXPECT_STREQ(dup, "second");
  EXPECT_TRUE(map.CanonicalizeStyleName(cut, sizeof cut));
  EXPECT_STREQ(cut, "seco");
  EXPECT_FALSE(map.CanonicalizeStyleName(hidden, sizeof hidden));
  EXPECT_FALSE(map.CanonicalizeStyleName(other, sizeof other));
  EXPECT_STREQ(other, "Normal");

  std::string wrong = tmp.file("wrong.docx");
  WriteZip(wrong, {{"word/styles.xml", "<document><style styleId='A'/></document>"}});
  zqxmlPackage refused(W(wrong), wxFile::read);
  refused.GetPackageStyleMap().Load(refused);
  EXPECT_EQ(refused.GetPackageStyleMap().size(), 0u);
}

TEST_F(Packages, TransformerAppliesToPartsAndPlainFiles) {
  std::string path = tmp.file("doc.docx");
  WriteZip(path, {{"word/document.xml", "<d><p>x</p></d>"}, {"broken.xml", "<d>"}});
  zqxmlTransformer t(W("no-such-steps.txt"));
  RecordingProvider provider;
  zqxmlPackage package(W(path), wxFile::read);
  wxCharBuffer out;
  ASSERT_TRUE(t.Apply(out, package, "word/document.xml", provider));
  EXPECT_EQ(Str(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<d><p>x</p></d>\n");
  EXPECT_FALSE(t.Apply(out, package, "missing.xml", provider));
  EXPECT_FALSE(t.Apply(out, package, "broken.xml", provider));

  class Xor : public zqxmlPackage {
   public:
    using zqxmlPackage::zqxmlPackage;
    void Decrypt(wxCharBuffer &b) override {
      for (size_t i = 0; i < b.length(); ++i) b.data()[i] ^= 1;
    }
  };
  Xor plain(W(File("plain.txt", "abc")), wxFile::read);
  ASSERT_TRUE(t.Apply(out, plain, "", provider));
  EXPECT_EQ(Str(out), "`cb");
  zqxmlPackage missing(W(tmp.file("gone.txt")), wxFile::read);
  EXPECT_FALSE(t.Apply(out, missing, "", provider));
}

}  // namespace
