// Embedded objects: names, line counts, labels, sharing between documents,
// the collection's file, and what the formatter asks of it. A small object
// class stands in for the document layer's embedded image.
#include "editor/pgiobj.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/buffer.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "core/zqchi.h"
#include "editor/pgi.h"
#include "tests/editor/pgitest_doc.h"
#include "framework/zqwxZipInputStream.h"
#include "tests/support/zqtest.h"

// An object of a given height that keeps a data entry of its own in the zip.
class pgiTestObject : public pgiEmbeddedObject {
  wxDECLARE_DYNAMIC_CLASS(pgiTestObject);

 public:
  static int alive;
  pgiTestObject() { alive++; }
  explicit pgiTestObject(const wxString &n, double mm) : height(mm) {
    alive++;
    name = n;
  }
  ~pgiTestObject() override { alive--; }

  bool Load(wxXmlNode *element, const wxString &object_name, zqwxZipInputStream &zip) override {
    name = object_name;
    if (!element->GetAttribute("height").ToCDouble(&height)) return false;
    graphics_kind = wxAtoi(element->GetAttribute("kind", "12"));
    if (element->HasAttribute("data")) {
      if (!zip.OpenEntry(element->GetAttribute("data"), nullptr)) return false;
      char buf[64];
      data.clear();
      while (zip.Read(buf, sizeof buf).LastRead() > 0) data.append(buf, zip.LastRead());
    }
    return LoadLabels(element);
  }
  bool Save(wxXmlNode *element, wxZipOutputStream &zip) override {
    element->AddAttribute("height", wxString::FromCDouble(height));
    element->AddAttribute("kind", wxString::Format("%d", graphics_kind));
    if (!data.empty()) {
      wxString entry = "objects/" + name + "/data.bin";
      element->AddAttribute("data", entry);
      if (!zip.PutNextEntry(entry)) return false;
      zip.Write(data.data(), data.size());
    }
    return SaveLabels(element);
  }
  void MillimeterSize(double *width, double *h) const override {
    *width = 50;
    *h = height;
  }

  double height = 0;
  std::string data;
};
wxIMPLEMENT_DYNAMIC_CLASS(pgiTestObject, pgiEmbeddedObject);
int pgiTestObject::alive = 0;

// A proper object class that nobody put on the allow-list.
class pgiTestUnlisted : public pgiTestObject {
  wxDECLARE_DYNAMIC_CLASS(pgiTestUnlisted);
};
wxIMPLEMENT_DYNAMIC_CLASS(pgiTestUnlisted, pgiTestObject);

namespace {

class EmbeddedObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static wxInitializer init;
    pgiEmbeddedObjectCollection::AllowObjectClass("pgiTestObject");
    pgiEmbeddedObjectCollection::AllowObjectClass("wxObject");  // allowed, but no object class
    ASSERT_EQ(chiini((zqtest::ResourcesDir() + "chitab.txt").c_str()), 0);
  }
  void TearDown() override { EXPECT_EQ(pgiTestObject::alive, 0) << "objects leaked or lost"; }
};

std::string SaveToZip(pgiEmbeddedObjectCollection &c, bool *ok) {
  wxMemoryOutputStream out;
  {
    wxZipOutputStream zip(out);
    *ok = c.Save(zip);
  }
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

std::string ZipOf(const char *entry, const std::string &content) {
  wxMemoryOutputStream out;
  {
    wxZipOutputStream zip(out);
    zip.PutNextEntry(entry);
    zip.Write(content.data(), content.size());
  }
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

bool LoadFromZip(pgiEmbeddedObjectCollection &c, const std::string &bytes) {
  wxMemoryInputStream in(bytes.data(), bytes.size());
  zqwxZipInputStream zip(in, wxConvLocal);
  return c.Load(zip);
}

std::vector<pgich> Cells(const char *text) {
  std::vector<pgich> cells;
  for (const char *p = text; *p; p++) cells.push_back({static_cast<uint32_t>(*p), 0});
  return cells;
}

using pgitest::Doc;

TEST_F(EmbeddedObjects, UniqueAndEmbeddableNames) {
  pgiEmbeddedObjectCollection c;
  EXPECT_EQ(pgiEmbeddedObjectCollection::EmbeddableName(L"My Picture! \u00e9t\u00e9 2"),
            "mypicturet2");
  EXPECT_EQ(c.UniqueName("My Picture!"), "mypicture");
  c.Add(new pgiTestObject("mypicture", 10));
  c.Add(new pgiTestObject("mypicture#2", 10));
  EXPECT_EQ(c.UniqueName("My Picture!"), "mypicture#3");
  EXPECT_EQ(c.DisplayName("mypicture#2"), "mypicture#2");
  EXPECT_EQ(c.Count(), 2u);

  pgiEmbeddedObjectCollection other;
  EXPECT_GT(other.Id(), c.Id());  // identifiers count up within the process
}

TEST_F(EmbeddedObjects, LineCountTakesTenMillimetresALine) {
  struct Case { double mm; int lines; };
  const Case cases[] = {{25, 3}, {20, 2}, {0, 0}, {0.02, 1}, {10, 1}, {10.005, 1},
                        {-5, 0}, {NAN, 0}, {1e300, INT_MAX}};
  for (const Case &c : cases) {
    pgiTestObject o("x", c.mm);
    EXPECT_EQ(pgiEmbeddedObject::LineCount(&o), c.lines) << c.mm;
  }
  EXPECT_EQ(pgiEmbeddedObject::LineCount(nullptr), 0);

  pgiTestObject o("x", 1);
  EXPECT_EQ(o.ScaleTo(50, 300), 150);
  EXPECT_EQ(o.ScaleTo(wxPoint(1, 3), wxSize(50, 50)), wxPoint(1, 2));  // 0.5 and 1.5 round up
  o.label_base = 0;  // from a damaged file: no division by zero
  EXPECT_EQ(o.ScaleTo(50, 300), 0);
}

TEST_F(EmbeddedObjects, AvailableLanguagesAndLabelTexts) {
  pgiEmbeddedObjectLabelArray a;
  EXPECT_TRUE(a.AddAvailableLanguage(wxLANGUAGE_ENGLISH_US));
  EXPECT_TRUE(a.AddAvailableLanguage(wxLANGUAGE_ENGLISH));
  EXPECT_TRUE(a.AddAvailableLanguage(wxLANGUAGE_ENGLISH_US));
  EXPECT_EQ(a.available, "en_US,en");
  EXPECT_FALSE(a.AddAvailableLanguage(0));
  EXPECT_FALSE(a.AddAvailableLanguage(999999));
  const int french = wxLocale::FindLanguageInfo("fr_FR")->Language;
  a.LoadAvailableLanguages("fr_FR", "fr_FR,de");
  EXPECT_EQ(a.current, french);
  a.LoadAvailableLanguages("no such language", "x");
  EXPECT_EQ(a.current, french);
  EXPECT_EQ(a.available, "x");

  pgiEmbeddedObjectLabel l;
  EXPECT_EQ(l.GetText(wxLANGUAGE_FRENCH), "");
  l.SetText(wxLANGUAGE_GERMAN, L"T\u00fcr");
  l.SetText(wxLANGUAGE_FRENCH, "porte");
  l.SetBraille(wxLANGUAGE_GERMAN, "t^r");
  EXPECT_EQ(l.GetText(wxLANGUAGE_FRENCH), "porte");
  EXPECT_EQ(l.GetBraille(wxLANGUAGE_FRENCH), "t^r");  // the only braille there is
  l.SetPos(wxPoint(4, 5));
  l.SetWrapSize(7);
  l.Reset();
  EXPECT_EQ(l.pos, wxPoint(0, 0));
  EXPECT_EQ(l.wrap_size, -1);
}

TEST_F(EmbeddedObjects, SaveAndLoadKeepObjectsLabelsAndEntries) {
  pgiEmbeddedObjectCollection c;
  auto *pic = new pgiTestObject("plan", 25);
  pic->data = std::string("\x00\x01 binary", 9);
  pic->graphics_kind = 21;
  auto label = std::make_unique<pgiEmbeddedObjectLabel>();
  label->SetPos(wxPoint(10, -20));
  label->SetText(wxLANGUAGE_ENGLISH_US, "Door & <hall>");
  label->SetText(0, "no language");
  label->SetBraille(wxLANGUAGE_ENGLISH_US, ",door");
  pic->labels.labels.push_back(std::move(label));
  pic->labels.labels.push_back(std::make_unique<pgiEmbeddedObjectLabel>());
  pic->labels.current = wxLANGUAGE_ENGLISH_US;
  pic->labels.AddAvailableLanguage(wxLANGUAGE_ENGLISH_US);
  c.Add(pic);
  c.Add(new pgiTestObject("note", 5));
  bool ok = false;
  std::string zip = SaveToZip(c, &ok);
  ASSERT_TRUE(ok);

  pgiEmbeddedObjectCollection back;
  ASSERT_TRUE(LoadFromZip(back, zip));
  EXPECT_EQ(back.Count(), 2u);
  auto *p = wxDynamicCast(back.Find("plan"), pgiTestObject);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ref_count, 1);
  EXPECT_EQ(p->height, 25);
  EXPECT_EQ(p->graphics_kind, 21);
  EXPECT_EQ(p->data, std::string("\x00\x01 binary", 9));
  EXPECT_EQ(p->labels.current, wxLANGUAGE_ENGLISH_US);
  EXPECT_EQ(p->labels.available, "en_US");
  ASSERT_EQ(p->labels.labels.size(), 2u);
  const pgiEmbeddedObjectLabel &l = *p->labels.labels[0];
  EXPECT_EQ(l.pos, wxPoint(10, -20));
  EXPECT_EQ(l.wrap_size, -1);
  EXPECT_EQ(l.GetText(wxLANGUAGE_ENGLISH_US), "Door & <hall>");
  EXPECT_EQ(l.GetText(0), "no language");  // language 0 survives the file
  EXPECT_EQ(l.GetBraille(wxLANGUAGE_ENGLISH_US), ",door");
  EXPECT_NE(back.Find("note"), nullptr);
}

// The entry without its leading slash loads; an object whose class may not
// or cannot be made fails the load while the others stay.
TEST_F(EmbeddedObjects, LoadConstructsOnlyAllowedObjectClasses) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<objectCollection>\n"
      "  <object class=\"pgiTestObject\" name=\"good\" height=\"20\"/>\n"
      "  <object class=\"wxFrame\" name=\"window\"/>\n"
      "  <object class=\"pgiTestUnlisted\" name=\"unlisted\" height=\"1\"/>\n"
      "  <object class=\"wxObject\" name=\"plain\"/>\n"
      "  <object class=\"NoSuchClass\" name=\"missing\"/>\n"
      "  <object class=\"pgiTestObject\" name=\"bad\" height=\"tall\"/>\n"
      "  <object class=\"pgiTestObject\" height=\"2\"/>\n"
      "  <other class=\"pgiTestObject\" name=\"other\" height=\"2\"/>\n"
      "  <object class=\"pgiTestObject\" name=\"also\" height=\"30\"/>\n"
      "</objectCollection>\n";
  pgiEmbeddedObjectCollection c;
  EXPECT_FALSE(LoadFromZip(c, ZipOf("ObjectCollection.xml", xml)));
  EXPECT_EQ(c.Count(), 2u);
  EXPECT_NE(c.Find("good"), nullptr);
  EXPECT_NE(c.Find("also"), nullptr);

  pgiEmbeddedObjectCollection d;
  EXPECT_TRUE(LoadFromZip(d, ZipOf("ObjectCollection.xml",
                                   "<objectCollection><object class=\"pgiTestObject\" "
                                   "name=\"one\" height=\"1\"/></objectCollection>")));
  EXPECT_EQ(d.Count(), 1u);

  pgiEmbeddedObjectCollection e;
  EXPECT_FALSE(LoadFromZip(e, ZipOf("Other.xml", xml)));
  EXPECT_FALSE(LoadFromZip(e, ZipOf("ObjectCollection.xml", "<objectCollection><object")));
  EXPECT_FALSE(LoadFromZip(e, "not a zip at all"));
  EXPECT_EQ(e.Count(), 0u);
}

TEST_F(EmbeddedObjects, DamagedLabelsFailTheObject) {
  const char *labels[] = {
      "<label x=\"1\" y=\"2\"/>",               // no wrap size
      "<label x=\"1\" y=\"two\" wrapsize=\"3\"/>",
      "<label x=\"99999999999\" y=\"2\" wrapsize=\"3\"/>",
  };
  for (const char *label : labels) {
    wxString xml = wxString("<object><labels>") + label + "</labels></object>";
    wxStringInputStream in(xml);
    wxXmlDocument doc(in);
    ASSERT_TRUE(doc.IsOk());
    pgiTestObject o("x", 1);
    EXPECT_FALSE(o.LoadLabels(doc.GetRoot())) << label;
    ASSERT_EQ(o.labels.labels.size(), 1u);  // the label stays, with its defaults
    EXPECT_EQ(o.labels.labels[0]->wrap_size, -1);
  }
  wxStringInputStream in("<object><other/></object>");
  wxXmlDocument doc(in);
  pgiTestObject o("x", 1);
  EXPECT_TRUE(o.LoadLabels(doc.GetRoot()));
  EXPECT_TRUE(o.labels.labels.empty());
}

TEST_F(EmbeddedObjects, SharedObjectsOutliveOneDocumentsPurge) {
  Doc a, b;
  pgiEmbeddedObjectCollection *ca = pgiobj(a.handle);
  EXPECT_EQ(pgiobj(a.handle), ca);  // made once
  EXPECT_EQ(ca->Doc(), a.handle);
  ca->Add(new pgiTestObject("one", 10));
  ca->Add(new pgiTestObject("two", 10));
  Doc empty;
  EXPECT_EQ(pgiobj_duplicate(b.handle, empty.handle), nullptr);  // a source without objects
  pgiEmbeddedObjectCollection *cb = pgiobj_duplicate(b.handle, a.handle);
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(b.handle->object_collection, cb);
  EXPECT_EQ(cb->Count(), 2u);

  ca->ResetReferenceCounts();
  ca->Find("one");
  ca->PurgeUnreferenced();
  EXPECT_EQ(ca->Count(), 1u);
  EXPECT_EQ(pgiTestObject::alive, 2);  // "two" is still b's
  cb->ResetReferenceCounts();
  cb->PurgeUnreferenced();
  EXPECT_EQ(cb->Count(), 0u);
  EXPECT_EQ(pgiTestObject::alive, 1);  // "one" is still a's

  ca->Add(new pgiTestObject("one", 3));  // replaces and frees the old "one"
  EXPECT_EQ(pgiTestObject::alive, 1);
  pgiobj_release(a.handle);
  EXPECT_EQ(a.handle->object_collection, nullptr);
  EXPECT_EQ(pgiTestObject::alive, 0);
}

TEST_F(EmbeddedObjects, FormatterCountsLinesAndReferences) {
  Doc d("x\x1cgd~Plan\x1fy");
  pgiEmbeddedObjectCollection *c = pgiobj(d.handle);
  c->Add(new pgiTestObject("plan", 25));
  c->Add(new pgiTestObject("Plan", 5));  // names in codes are exact
  int counter = 0;
  auto cells = Cells("PLAN");
  EXPECT_EQ(pgiobj_count_lines(d.handle, &counter, cells.data(), 4), 3);  // lower-cased
  auto none = Cells("nothing");
  EXPECT_EQ(pgiobj_count_lines(d.handle, &counter, none.data(), 7), 0);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(GetNameFromCode(cells.data(), 4), "plan");

  pgiEmbeddedObject *found = c->Find(int64_t{1});  // the code's text after its "~"
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name, "Plan");
  EXPECT_EQ(c->Find(int64_t{10}), nullptr);  // "y": no "~"
  EXPECT_EQ(c->Find("plan")->ref_count, 2);
  // Freeing the handle (in ~Doc) frees the collection and its objects.
}

struct GraphicsCase {
  const char *name;
  int kind;
  bool with_callback;
  int first, state_in, object_flag;
  int want_result, want_state;
};

class GraphicsUse : public EmbeddedObjects,
                    public ::testing::WithParamInterface<GraphicsCase> {};

int Use2ForKind20(void *doc, int kind) {
  EXPECT_EQ(doc, reinterpret_cast<void *>(0x1234));
  return kind >= 20 ? 2 : 1;
}

TEST_P(GraphicsUse, DecidesWhetherTheGraphicSharesThePage) {
  const GraphicsCase &g = GetParam();
  Doc d;
  d.handle->option_doc = reinterpret_cast<void *>(0x1234);
  if (g.with_callback) d.handle->graphics_use = Use2ForKind20;
  auto *o = new pgiTestObject("pic", 10);
  o->graphics_kind = g.kind;
  pgiobj(d.handle)->Add(o);
  auto cells = Cells("pic");
  int state = g.state_in;
  EXPECT_EQ(pgiobj_update_graphics_use(d.handle, cells.data(), 3, g.first, &state, g.object_flag),
            g.want_result);
  EXPECT_EQ(state, g.want_state);
}

const GraphicsCase kGraphicsCases[] = {
    {"OrdinaryFirstOnPage", 12, true, 1, 0, 1, 1, 1},
    {"EmbosserModeFirstOnPage", 20, true, 1, 1, 1, 1, 2},
    {"OrdinaryOnEmptyState", 12, true, 0, 0, 1, 1, 1},
    {"EmbosserModeAfterOrdinary", 20, true, 0, 1, 1, 0, 1},
    {"EmbosserModeOnEmptyState", 20, true, 0, 0, 1, 0, 0},
    {"SameEmbosserMode", 20, true, 0, 2, 1, 1, 2},
    {"OrdinaryAfterEmbosserMode", 12, true, 0, 2, 1, 0, 2},
    {"NoCallbackMeansOrdinary", 20, false, 0, 1, 1, 1, 1},
    {"NotAnObjectMeansOrdinary", 20, true, 0, 2, 0, 0, 2},
};
INSTANTIATE_TEST_SUITE_P(Table, GraphicsUse, ::testing::ValuesIn(kGraphicsCases),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
