// The editor's answer as the tests play the editor: the labels file, and a
// response that replaces a document's picture or, failing, changes nothing.
#include "tests/devices/tv/tv_fixture.h"

#include <unistd.h>

#include <memory>

#include "editor/pgict.h"

namespace {

using tvtest::TvDocs;
using tvtest::U;
using tvtest::Utf16;

// What a labels file left in the array and the picture.
struct Read {
  bool ok = false;
  std::vector<std::string> texts;   // print texts in the default language, one per label
  std::vector<wxPoint> positions;
  std::vector<int> wraps;
  int current = -1;
  std::string available;
  int dpi = 0;
  bool dpiSet = false;
  int width = 0, height = 0;
};

Read Labels(const std::string &bytes, bool dpiAlreadySet = false) {
  zorEmbeddedImage picture("pic", nullptr, nullptr);
  if (dpiAlreadySet) {
    picture.label_base = 72;
    picture.flag_a = 1;
  }
  pgiEmbeddedObjectLabelArray labels;
  Read r;
  r.ok = tvRequest::LoadLabelsBytes(bytes, &picture, labels);
  for (const auto &label : labels.labels) {
    r.texts.push_back(U(label->GetText(wxLANGUAGE_DEFAULT)) + "|" + U(label->GetBraille(wxLANGUAGE_DEFAULT)));
    r.positions.push_back(label->pos);
    r.wraps.push_back(label->wrap_size);
  }
  r.current = labels.current;
  r.available = U(labels.available);
  r.dpi = picture.Dpi();
  r.dpiSet = picture.DpiWasRead();
  r.width = picture.stored_width;
  r.height = picture.stored_height;
  return r;
}

TEST(LabelsFile, TextThatIsNoUtf16IsRefused) {
  const std::pair<const char *, std::string> cases[] = {
      {"empty", ""},
      {"an odd byte count", Utf16(u"LabelStart\nLabelEnd\n") + "x"},
      {"8-bit text of even length", "LabelStart\nwrappedtext=ab\nLabelEnd\n"},
      {"a lone surrogate", Utf16(u"LabelStart\n") + std::string("\x00\xD8", 2)},
  };
  for (const auto &c : cases) EXPECT_FALSE(Labels(c.second).ok) << c.first;
}

TEST(LabelsFile, MarkersAndKeys) {
  const Read r = Labels(Utf16(
      u"\uFEFFTitleStart\r\n"
      "PositionX=5\r\n"
      "PositionY=6\r\n"
      "wrappedtext=Title = big  \r\n"
      "TitleEnd\r\n"
      "\r\n"
      "DescriptionStart\n"
      "PositionX=99\n"
      "wrappedtext=about\n"
      "DescriptionEnd\n"
      "LabelStart\n"
      "PositionY=7\n"
      "wrappedtext=door\n"
      "wrappedbraille=d\xF6r\n"
      "wrapsize=12\n"
      "Orientation=3\n"
      "Languages=0409,040C\n"
      "LabelEnd\n"
      "\uFEFFLabelEnd\n"
      "HorizontalSize=300\n"
      "VerticalSize=bad\n"
      "Dpi=20\n"
      "Dpi=30\n"
      "lcidfound=040c\n"
      "0409=English\n"
      "040c=French\n"
      "Unknown=1\n"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.texts.size(), 2u) << "the description is no label; a BOM past the first line is no marker";
  EXPECT_EQ(r.texts[0], "Title = big|") << "split at the first \"=\", trailing blanks cut";
  EXPECT_EQ(r.positions[0], wxPoint(5, 6));
  EXPECT_EQ(r.wraps[0], -1);
  EXPECT_EQ(r.texts[1], "door|d\xC3\xB6r");
  EXPECT_EQ(r.positions[1], wxPoint(0, 7)) << "a fresh position after the description";
  EXPECT_EQ(r.wraps[1], 12);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 0) << "no number counts as 0";
  EXPECT_EQ(r.dpi, 20) << "the second Dpi changes nothing";
  EXPECT_TRUE(r.dpiSet);
  EXPECT_EQ(r.current, wxLANGUAGE_DEFAULT);
  EXPECT_EQ(r.available, "") << "every identifier is the default language, which adds none";
}

TEST(LabelsFile, ADpiAlreadySetStays) {
  const Read r = Labels(Utf16(u"Dpi=20\n"), true);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.dpi, 72);
}

TEST(LabelsFile, ABackslashKeepsALineFeedInTheLine) {
  const Read r = Labels(Utf16(u"LabelStart\nwrappedtext=one\\\ntwo\nLabelEnd\n"));
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.texts[0], "one\ntwo|");
}

TEST(LabelsFile, CharactersBeyondTheBasicPlaneAreText) {
  const Read r = Labels(Utf16(u"LabelStart\nwrappedtext=\U0001F600\nLabelEnd\n"));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.texts[0], "\xF0\x9F\x98\x80|");
}

class TvResponses : public TvDocs {
 protected:
  // A request for the picture of d, entered in the table, with the files
  // the editor would leave: a native file, a 30 x 20 image and labels.
  tvRequest *Answerable(zorWindSpecs *d) {
    auto *request = new tvRequest(DocIdOf(d), "pic", "EDIT", wxLANGUAGE_DEFAULT, nullptr, 0, "ZOR", "", nullptr);
    tvRequestMap::Get().Add(request);
    wxMemoryBuffer native;
    native.AppendData("new drawing", 11);
    EXPECT_TRUE(request->WriteNativeFile(native));
    EXPECT_TRUE(wxImage(30, 20).SaveFile(request->m_ImageFile, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(zqtest::WriteFile(U(request->m_LabelsFile),
                                  Utf16(u"\uFEFFLabelStart\r\nwrappedtext=new label\r\nLabelEnd\r\n"
                                        "HorizontalSize=640\r\nVerticalSize=480\r\nDpi=50\r\n")));
    return request;
  }
  static std::string Native(const zorEmbeddedImage *p) {
    return p->native ? std::string(static_cast<const char *>(p->native->GetData()), p->native->GetDataLen()) : "";
  }
};

TEST_F(TvResponses, AGoodResponseReplacesThePicture) {
  zorEmbeddedImage *picture = nullptr;
  zorWindSpecs *d = PictureDoc(&picture);
  ASSERT_TRUE(d && picture);
  tvRequest *request = Answerable(d);
  const std::string folder = U(request->m_Folder);
  std::vector<std::string> boxes = Boxes([&] { EXPECT_TRUE(Dispatch(Response(request->GetFullId(), 20))); });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Native(picture), "new drawing");
  ASSERT_TRUE(picture->picture);
  EXPECT_EQ(picture->picture->GetSize(), wxSize(30, 20));
  ASSERT_EQ(picture->labels.labels.size(), 1u);
  EXPECT_EQ(U(picture->labels.labels[0]->GetText(wxLANGUAGE_DEFAULT)), "new label");
  EXPECT_EQ(picture->TactileDpi(), 20);
  EXPECT_TRUE(picture->TactileDpiWasRead());
  EXPECT_EQ(picture->stored_width, 640);
  EXPECT_EQ(picture->stored_height, 480);
  EXPECT_EQ(picture->Dpi(), 50);
  EXPECT_TRUE(tvRequestMap::Get().empty());
  EXPECT_FALSE(tvtest::Exists(folder)) << "the request and its files are gone";
}

TEST_F(TvResponses, AGoodResponseFormatsTheDocumentAgain) {
  // The formatter knows picture codes by their names in the code-name table.
  if (!dolcna) {
    ASSERT_EQ(0, pgicti());
  }
  zorEmbeddedImage *picture = nullptr;
  zorWindSpecs *d = PictureDoc(&picture);
  ASSERT_TRUE(d && picture);
  auto pages = [d] {
    PGI_INT_PAGE_MAP *map = nullptr;
    int count = doe_create_internal_page_map(d->m_Editor, &map);
    doe_destroy_internal_page_map(&map);
    return count;
  };
  const int before = pages();
  tvRequest *request = Answerable(d);
  // Thirty inches of picture at its 100 pixels an inch: pages of 25 lines.
  ASSERT_TRUE(wxImage(10, 3000).SaveFile(request->m_ImageFile, wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(zqtest::WriteFile(U(request->m_LabelsFile), Utf16(u"LabelStart\nLabelEnd\n")));
  EXPECT_TRUE(Dispatch(Response(request->GetFullId(), 20)));
  EXPECT_GE(pages(), before + 2);
}

TEST_F(TvResponses, AFailedResponseShowsWhyAndChangesNothing) {
  struct Case {
    const char *name;
    std::function<void(tvRequest *)> spoil;
    const char *message;
    std::function<std::string(tvRequest *)> path;
  };
  auto labels = [](tvRequest *r) { return U(r->m_LabelsFile); };
  const Case cases[] = {
      {"labels of an odd byte count",
       [](tvRequest *r) { zqtest::WriteFile(U(r->m_LabelsFile), Utf16(u"LabelStart\nDpi=50\n") + "x"); },
       "Cannot load file ", labels},
      {"8-bit labels",
       [](tvRequest *r) { zqtest::WriteFile(U(r->m_LabelsFile), "HorizontalSize=1\nDpi=50\n"); },
       "Cannot load file ", labels},
      {"no image", [](tvRequest *r) { zqtest::WriteFile(U(r->m_ImageFile), "not a picture"); },
       "Cannot load file ", [](tvRequest *r) { return U(r->m_ImageFile); }},
      {"no native file", [](tvRequest *r) { unlink(r->m_NativeFile.fn_str()); }, "Cannot read file ",
       [](tvRequest *r) { return U(r->m_NativeFile); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    zorEmbeddedImage *picture = nullptr;
    zorWindSpecs *d = PictureDoc(&picture);
    ASSERT_TRUE(d && picture);
    tvRequest *request = Answerable(d);
    c.spoil(request);
    const std::string path = c.path(request);
    std::vector<std::string> boxes = Boxes([&] { EXPECT_FALSE(Dispatch(Response(request->GetFullId(), 20))); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), c.message + path);
    EXPECT_EQ(Native(picture), "old");
    ASSERT_TRUE(picture->picture);
    EXPECT_EQ(picture->picture->GetSize(), wxSize(10, 10));
    ASSERT_EQ(picture->labels.labels.size(), 1u);
    EXPECT_EQ(U(picture->labels.labels[0]->GetText(wxLANGUAGE_ENGLISH)), "old label");
    EXPECT_EQ(picture->TactileDpi(), 12) << "the resolution stays with the old picture";
    EXPECT_EQ(picture->stored_width, 0);
    EXPECT_EQ(picture->Dpi(), 100);
    EXPECT_FALSE(picture->DpiWasRead());
    EXPECT_TRUE(tvRequestMap::Get().empty()) << "the request was answered";
  }
}

// An embedded object that is no picture.
class Other : public pgiEmbeddedObject {
 public:
  explicit Other(const char *objectName) { name = objectName; }
  bool Load(wxXmlNode *, const wxString &, zqwxZipInputStream &) override { return false; }
  bool Save(wxXmlNode *, wxZipOutputStream &) override { return false; }
};

TEST_F(TvResponses, AnObjectThatIsGoneOrNoPictureTakesNoAnswer) {
  zorEmbeddedImage *picture = nullptr;
  zorWindSpecs *d = PictureDoc(&picture);
  ASSERT_TRUE(d);
  pgiobj(d->m_Editor->formatter)->Add(new Other("other"));
  for (const char *name : {"gone", "other"}) {
    auto *request = new tvRequest(DocIdOf(d), name, "EDIT", wxLANGUAGE_DEFAULT, nullptr, 0, "ZOR", "", nullptr);
    tvRequestMap::Get().Add(request);
    EXPECT_TRUE(Boxes([&] { EXPECT_FALSE(Dispatch(Response(request->GetFullId(), 20))); }).empty()) << name;
    EXPECT_TRUE(tvRequestMap::Get().empty()) << name;
  }
  EXPECT_EQ(picture->TactileDpi(), 12);
}

}  // namespace
