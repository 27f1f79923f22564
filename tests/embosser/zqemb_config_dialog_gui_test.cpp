// The embosser setup dialog, driven through its real controls on the test
// display: events in, the working copy and the controls' state out.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "embosser/zqemb_config_dialog.h"
#include "embosser/zqemb_device.h"
#include "tests/embosser/zqemb_fixture.h"
#include "tests/support/zqtest.h"

namespace {

using zqembtest::Config;
using zqembtest::Definitions;

const char kElt[] =
    "\"Alpha\" { MaximumCells = 40\n"
    "  Form \"a4\" = 83 x 117; SinglePage; 34 x 27; 32 x 25\n"
    "  Encoding = \"display.cpt\", \"North American English\"\n"
    "  Encoding = \"display.cpt\", \"North American English Lower Case\" }\n"
    "\"IdxA\" { Driver = \"Emb_IndexEmbosserDriver\" IndexVersions = III_early - IV\n"
    "  Form \"a4\" = 83 x 117; SinglePage; 34 x 27; 32 x 25 }\n"
    "\"IdxB\" { Driver = \"Emb_IndexEmbosserDriver\" IndexVersions = II - III }\n"
    "\"IdxB\" { Driver = \"Emb_IndexEmbosserDriver\" IndexVersions = IV - V }\n"
    "\"IdxOne\" { Driver = \"Emb_IndexEmbosserDriver\" IndexVersions = IV - IV }\n"
    "\"ET\" { Driver = \"Emb_EnablingEmbosserDriver\" CanDoInterpoint TranSend\n"
    "  Encoding = \"display.cpt\", \"North American English\" }\n"
    "\"Bro\" { Driver = \"Emb_BrailloEmbosserDriver\" }\n"
    "\"Oht\" { Driver = \"Emb_OhtsukiEmbosserDriver\" }\n";

std::vector<std::string> g_messages;
void Collect(const wxString &text) { g_messages.push_back(text.ToStdString()); }

wxArrayString g_queueNames;
wxArrayString Queues() { return g_queueNames; }

std::set<std::string> g_taken;
int Exists(const char *name, void *) { return g_taken.count(name) ? 1 : 0; }

std::string Translated(const char *key) { return wxGetTranslation(key).ToStdString(); }

class ConfigDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto *translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(zqtest::ResourcesDir());
    translations->SetLanguage("en");
    translations->AddCatalog("zindle");
  }
  void SetUp() override {
    ASSERT_EQ(0, defs.rc) << "line " << defs.line;
    g_messages.clear();
    g_taken.clear();
    g_queueNames.clear();
    zqembConfigDialog::SetMessageFunction(Collect);
    zqembConfigDialog::SetPrintQueueFunction(Queues);
  }
  void TearDown() override {
    delete dialog;
    dialog = nullptr;
    zqembConfigDialog::SetMessageFunction(nullptr);
    zqembConfigDialog::SetPrintQueueFunction(nullptr);
  }

  // The dialog on a configuration of the named model, filled as it opens.
  zqembConfigDialog *Open(Emb_Configuration__struct *c, int newConfiguration = 0, int options = 0) {
    dialog = new zqembConfigDialog(nullptr, &defs.set, c, Exists, nullptr, nullptr, nullptr,
                                   newConfiguration, options, wxLANGUAGE_ENGLISH);
    EXPECT_TRUE(dialog->IsLoaded());
    dialog->initialize_dialog();
    return dialog;
  }
  template <class T>
  T *Get(const char *name) {
    return wxDynamicCast(dialog->FindWindow(name), T);
  }
  wxChoice *Choice(const char *name) { return Get<wxChoice>(name); }
  wxTextCtrl *Text(const char *name) { return Get<wxTextCtrl>(name); }
  wxCheckBox *Box(const char *name) { return Get<wxCheckBox>(name); }
  wxNotebook *Notebook() { return Get<wxNotebook>("ZQEMB_CONFIG_NOTEBOOK"); }

  void Select(const char *name, int item) {
    wxChoice *c = Choice(name);
    ASSERT_NE(nullptr, c) << name;
    c->SetSelection(item);
    wxCommandEvent e(wxEVT_CHOICE, c->GetId());
    e.SetEventObject(c);
    e.SetInt(item);
    c->GetEventHandler()->ProcessEvent(e);
  }
  void SelectModel(const char *display) {
    wxChoice *c = Choice("ZQEMB_CONFIG_GENERAL_MODEL");
    int at = c->FindString(display);
    ASSERT_NE(wxNOT_FOUND, at) << display;
    Select("ZQEMB_CONFIG_GENERAL_MODEL", at);
  }
  void Click(const char *name) {
    wxCheckBox *b = Box(name);
    ASSERT_NE(nullptr, b) << name;
    b->SetValue(!b->GetValue());
    wxCommandEvent e(wxEVT_CHECKBOX, b->GetId());
    e.SetEventObject(b);
    e.SetInt(b->GetValue());
    b->GetEventHandler()->ProcessEvent(e);
  }
  void Type(const char *name, const char *text) { Text(name)->SetValue(text); }
  void Press(const char *name) {
    wxWindow *b = dialog->FindWindow(name);
    ASSERT_NE(nullptr, b) << name;
    wxCommandEvent e(wxEVT_BUTTON, b->GetId());
    e.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(e);
  }
  // Asks the notebook to change page as a click on a tab does (the
  // changing event, then the change and the changed event when allowed);
  // the selection after the handlers.
  int TurnTo(int page) {
    wxNotebook *nb = Notebook();
    int old = nb->GetSelection();
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, nb->GetId(), page, old);
    changing.SetEventObject(nb);
    nb->GetEventHandler()->ProcessEvent(changing);
    if (!changing.IsAllowed()) return nb->GetSelection();
    nb->ChangeSelection(page);
    wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, nb->GetId(), page, old);
    changed.SetEventObject(nb);
    nb->GetEventHandler()->ProcessEvent(changed);
    return nb->GetSelection();
  }
  bool GroupShown(const char *path) {
    wxSizer *s = zqwxDialog::GetSubsizer(Get<wxPanel>("ZQEMB_CONFIG_DEVICE_SETTINGS_PANEL"),
                                         wxString(path));
    EXPECT_NE(nullptr, s) << path;
    if (!s) return false;
    for (wxSizerItem *item : s->GetChildren())
      if (item->IsShown()) return true;
    return false;
  }
  bool Shown(const char *name) { return dialog->FindWindow(name)->IsShown(); }
  bool Enabled(const char *name) { return dialog->FindWindow(name)->IsEnabled(); }
  Emb_Configuration__struct *Work() { return dialog->GetWorkingCopy(); }

  Definitions defs{kElt};
  zqembConfigDialog *dialog = nullptr;
};

TEST_F(ConfigDialog, NewConfigurationOpensOnThePlaceholder) {
  Config c(&defs.set, defs.Index("Alpha"));
  Open(c.c, 1);
  wxChoice *model = Choice("ZQEMB_CONFIG_GENERAL_MODEL");
  EXPECT_EQ(Translated("(Please select a model)"), model->GetStringSelection().ToStdString());
  EXPECT_EQ(0, model->GetSelection());
  for (const char *name : {"wxID_OK", "ZQEMB_DLG_GENERAL_EDIT_CONFIG", "ZQEMB_DLG_GENERAL_RB_WINDRIVER",
                           "ZQEMB_DLG_GENERAL_RB_PORT", "ZQEMB_DLG_GENERAL_RB_FILE",
                           "ZQEMB_DLG_GENERAL_LISTBUTTON_DEFAULT_FORM"})
    EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_EQ(0, TurnTo(1));
  EXPECT_EQ(nullptr, Work()->model);
  // The two blocks of one name are one entry; each name appears once.
  std::set<std::string> seen;
  for (unsigned i = 0; i < model->GetCount(); i++)
    EXPECT_TRUE(seen.insert(model->GetString(i).ToStdString()).second) << model->GetString(i);
  EXPECT_EQ(1u, seen.count("IdxB"));
  EXPECT_EQ(8u, model->GetCount());  // the placeholder and seven names
}

TEST_F(ConfigDialog, TextOnlyTagForModelsWithoutGraphics) {
  Config c(&defs.set, defs.Index("Alpha"));
  Open(c.c, 0, 2);
  wxChoice *model = Choice("ZQEMB_CONFIG_GENERAL_MODEL");
  std::string tag = " " + Translated("(Text Only)");
  EXPECT_EQ("Alpha" + tag, model->GetStringSelection().ToStdString());
  EXPECT_EQ(wxNOT_FOUND, model->FindString("Alpha"));
}

TEST_F(ConfigDialog, BlankNameTakesTheNextFreeCopyName) {
  Config c(&defs.set, defs.Index("Alpha"));
  c->name[0] = 0;
  wxString copy = wxGetTranslation("(Copy %d)");
  g_taken = {"Alpha", "Alpha " + std::string(wxString::Format(copy, 2).ToStdString())};
  Open(c.c, 0);
  // The title shows the name the configuration would get.
  EXPECT_EQ("Alpha " + wxString::Format(copy, 3).ToStdString(), dialog->GetTitle().ToStdString());
  Press("wxID_OK");
  EXPECT_TRUE(g_messages.empty());
  EXPECT_EQ("Alpha " + wxString::Format(copy, 3).ToStdString(), std::string(c->name));
}

TEST_F(ConfigDialog, RenamingToAnotherNameInOtherCaseIsRefused) {
  Config c(&defs.set, defs.Index("Alpha"));
  strcpy(c->name, "Mine");
  g_taken = {"mine", "other"};  // the callback answers without case, as the store does
  Open(c.c);
  Type("ZQEMB_DLG_GENERAL_EDIT_CONFIG", "other");
  Press("wxID_OK");
  ASSERT_EQ(1u, g_messages.size());
  EXPECT_EQ(wxString::Format(wxGetTranslation("ZQEMB_ERRSTR_NAME_NOT_UNIQUE"), "other").ToStdString(),
            g_messages[0]);
  EXPECT_STREQ("Mine", c->name);  // nothing written
  g_messages.clear();
  Type("ZQEMB_DLG_GENERAL_EDIT_CONFIG", "MINE");
  Press("wxID_OK");
  EXPECT_TRUE(g_messages.empty());
  EXPECT_STREQ("MINE", c->name);
}

TEST_F(ConfigDialog, IndexWithoutGenerationMovesToPageOne) {
  Config c(&defs.set, defs.Index("IdxA"));
  strcpy(c->name, "I");
  c->defaults.IndexModel = 0;
  Open(c.c);
  Press("wxID_OK");
  ASSERT_EQ(1u, g_messages.size());
  EXPECT_EQ(Translated("ZQEMB_ERRSTR_NO_INDEX_VERSION"), g_messages[0]);
  EXPECT_EQ(1, Notebook()->GetSelection());
}

TEST_F(ConfigDialog, CancelAfterChangesLeavesTheConfiguration) {
  Config c(&defs.set, defs.Index("Alpha"));
  strcpy(c->name, "Kept");
  Emb_Configuration__struct before = *c.c;
  Open(c.c);
  Type("ZQEMB_DLG_GENERAL_EDIT_CONFIG", "Changed");
  SelectModel("ET");
  Press("wxID_Cancel");
  EXPECT_EQ(0, memcmp(&before, c.c, sizeof before));
}

TEST_F(ConfigDialog, GenerationChoiceOfAnIndexModel) {
  Config c(&defs.set, defs.Index("IdxA"));
  c->defaults.IndexModel = 4;
  Open(c.c);
  wxChoice *rom = Choice("ZQEMB_DLG_DEVICE_SETTINGS_LISTBUTTON_ROM");
  ASSERT_EQ(4u, rom->GetCount());
  // Items 0, 3, 4 and 5 of the resource's list; generation 4 is item 2.
  EXPECT_EQ(2, rom->GetSelection());
  EXPECT_TRUE(GroupShown("3"));
  EXPECT_FALSE(GroupShown("1"));
  // Choosing generation 5 (item 3) takes it.
  Select("ZQEMB_DLG_DEVICE_SETTINGS_LISTBUTTON_ROM", 3);
  EXPECT_EQ(5, Work()->defaults.IndexModel);
}

TEST_F(ConfigDialog, ChoosingAModelSetsTheGeneration) {
  struct Case {
    const char *model;
    int stored, expected;
  } cases[] = {
      {"IdxOne", 0, 5},  // one generation: that one
      {"IdxB", 7, 0},    // 2 to 6, a stored 7 is out of range
      {"IdxB", 3, 3},    // within range: kept
  };
  for (const Case &k : cases) {
    Config c(&defs.set, defs.Index("Alpha"));
    c->defaults.IndexModel = k.stored;
    Open(c.c);
    SelectModel(k.model);
    EXPECT_EQ(k.expected, Work()->defaults.IndexModel) << k.model << " " << k.stored;
    EXPECT_STREQ(k.model, Work()->model->name);
    delete dialog;
    dialog = nullptr;
  }
}

TEST_F(ConfigDialog, EscapeCodesHideTheMarginsUntilToggledBack) {
  Config c(&defs.set, defs.Index("ET"));
  c->defaults.ETCAllowEscapeCodes = 1;
  Open(c.c);
  EXPECT_TRUE(GroupShown("0"));
  EXPECT_FALSE(GroupShown("5"));
  EXPECT_FALSE(Shown("ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT"));
  Click("ZQEMB_DLG_DEVICE_SETTINGS_ALLOW_ESCAPE_CODES");
  EXPECT_TRUE(GroupShown("5"));
  EXPECT_TRUE(Shown("ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT"));
  Click("ZQEMB_DLG_DEVICE_SETTINGS_ALLOW_ESCAPE_CODES");
  EXPECT_FALSE(GroupShown("5"));
  EXPECT_FALSE(Shown("ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT"));
  EXPECT_EQ(1, Work()->defaults.ETCAllowEscapeCodes);
}

TEST_F(ConfigDialog, BrailloWithoutSignaturesHidesTheirGroup) {
  Config c(&defs.set, defs.Index("Bro"));
  Open(c.c);
  EXPECT_TRUE(GroupShown("1"));
  wxSizer *group = zqwxDialog::GetSubsizer(Get<wxPanel>("ZQEMB_CONFIG_DEVICE_SETTINGS_PANEL"), "1");
  ASSERT_TRUE(group && group->GetItem(2) && group->GetItem(2)->IsSizer());
  for (wxSizerItem *item : group->GetItem(2)->GetSizer()->GetChildren())
    EXPECT_FALSE(item->IsShown());
  EXPECT_FALSE(Shown("ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE"));
}

TEST_F(ConfigDialog, EncodingEnablesLetterCaseAndPunctuation) {
  Config c(&defs.set, defs.Index("Alpha"));
  Open(c.c);
  wxChoice *enc = Choice("ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_OUTPUT");
  ASSERT_EQ(2u, enc->GetCount());
  EXPECT_TRUE(Enabled("ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_PUNCTUATION"));
  for (unsigned i = 0; i < 2; i++) {
    Select("ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_OUTPUT", static_cast<int>(i));
    bool plain = std::string(Work()->CodePageTableSection) == "North American English";
    EXPECT_EQ(plain, Enabled("ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_PUNCTUATION"));
    EXPECT_EQ(plain, Enabled("ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_LETTERCASE"));
  }
}

TEST_F(ConfigDialog, MarginRangesAndCorrections) {
  Config c(&defs.set, defs.Index("Alpha"));
  Open(c.c);
  ASSERT_EQ(40, Work()->RightMostProg);
  EXPECT_EQ("[1-9]", Get<wxStaticText>("ZQEMB_DLG_DEVICE_SETTINGS_RANGE_LEFT_MARGIN")->GetLabel());
  EXPECT_EQ(Translated("Left Margin (first cell):"),
            Get<wxStaticText>("ZQEMB_DLG_DEVICE_SETTINGS_LABEL_LEFT_MARGIN")->GetLabel().ToStdString());
  ASSERT_EQ(1, TurnTo(1));
  Type("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_LEFT_MARGIN", "0");
  EXPECT_EQ(1, TurnTo(2));
  EXPECT_EQ("1", Text("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_LEFT_MARGIN")->GetValue());
  Type("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_RIGHT_MARGIN_OFFSET", "abc");
  EXPECT_EQ(1, TurnTo(2));
  EXPECT_EQ("40", Text("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_RIGHT_MARGIN_OFFSET")->GetValue());
  Type("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_LEFT_MARGIN", "4");
  Type("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_TOP_MARGIN", "2");
  EXPECT_EQ(2, TurnTo(2));
  EXPECT_EQ(3, Work()->LeftProg);
  EXPECT_EQ(2, Work()->TopProg);
  // A top margin beyond the model's page comes back as its last line.
  ASSERT_EQ(1, TurnTo(1));
  Type("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_TOP_MARGIN", "2000000000");
  EXPECT_EQ(2, TurnTo(2));
  EXPECT_EQ(Work()->model->AbsMaxLines - 1, Work()->TopProg);
  EXPECT_EQ(std::to_string(Work()->model->AbsMaxLines - 1),
            Text("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_TOP_MARGIN")->GetValue().ToStdString());
  ASSERT_EQ(1, TurnTo(1));
  Type("ZQEMB_DLG_DEVICE_SETTINGS_EDIT_TOP_MARGIN", "2");
  EXPECT_EQ(2, TurnTo(2));
  EXPECT_EQ(2, Work()->TopProg);
}

TEST_F(ConfigDialog, FirstModelWithoutQueuesTakesTheFileField) {
  Config c(&defs.set, defs.Index("Alpha"));
  strcpy(c->PortName, "somequeue");
  Open(c.c, 1);
  SelectModel("Alpha");
  EXPECT_TRUE(Get<wxRadioButton>("ZQEMB_DLG_GENERAL_RB_FILE")->GetValue());
  EXPECT_EQ(2, Work()->PortType);
  EXPECT_STREQ("", Work()->PortName);
  EXPECT_TRUE(Enabled("ZQEMB_DLG_GENERAL_EDIT_FILENAME"));
}

TEST_F(ConfigDialog, LongFileNameIsShownAndKeptWhole) {
  Config c(&defs.set, defs.Index("Alpha"));
  strcpy(c->name, "F");
  c->PortType = 2;
  std::string path = "/tmp/" + std::string(400, 'p') + ".brf";
  strcpy(c->PortName, path.c_str());
  Open(c.c);
  EXPECT_EQ(path, Text("ZQEMB_DLG_GENERAL_EDIT_FILENAME")->GetValue().ToStdString());
  wxRadioButton *file = Get<wxRadioButton>("ZQEMB_DLG_GENERAL_RB_FILE");
  wxCommandEvent e(wxEVT_RADIOBUTTON, file->GetId());
  e.SetEventObject(file);
  file->GetEventHandler()->ProcessEvent(e);
  Press("wxID_OK");
  EXPECT_EQ(path, std::string(c->PortName));
}

TEST_F(ConfigDialog, OhtsukiSerialDelayByBaud) {
  struct Case {
    int baud;
    long expected;
  } cases[] = {{1200, 640}, {9600, 100}};
  for (const Case &k : cases) {
    Config c(&defs.set, defs.Index("Oht"));
    c->PortType = 0;
    strcpy(c->PortName, "COM1");
    c->defaults.Baud = k.baud;
    c->defaults.ControlDelay = 100;
    Open(c.c);
    EXPECT_EQ(k.expected, Work()->defaults.ControlDelay) << k.baud;
    EXPECT_EQ(1, Work()->defaults.OneByOne);
    delete dialog;
    dialog = nullptr;
  }
}

// A sysfs tty folder holding one USB serial adapter, read by the dialog's
// port list while the object lives.
class OneSerialPort {
 public:
  OneSerialPort() {
    std::filesystem::create_directories(sysfs_.file("ttyUSB0") + "/device");
    zqwxDeviceList::SetSysfsRoot(sysfs_.path());
  }
  ~OneSerialPort() { zqwxDeviceList::SetSysfsRoot(""); }

 private:
  zqtest::TempDir sysfs_;
};

TEST_F(ConfigDialog, SerialDeviceEnablesTheSerialControlsAndSkippingInitDisablesThem) {
  OneSerialPort port;
  Config c(&defs.set, defs.Index("Alpha"));
  strcpy(c->name, "S");
  c->PortType = 0;
  strcpy(c->PortName, "/dev/ttyUSB0");
  c->SerialSkipInit = 0;
  Open(c.c);
  const char *choices[] = {"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_BAUD", "ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_PARITY",
                           "ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_DATA_BITS",
                           "ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_STOP_BITS",
                           "ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_HANDSHAKING"};
  const char *init = "ZQEMB_DLG_GENERAL_SERIAL_INITIALIZE";
  ASSERT_EQ("/dev/ttyUSB0", Choice("ZQEMB_DLG_GENERAL_LISTBUTTON_PORT")->GetStringSelection().ToStdString());
  EXPECT_TRUE(Enabled(init));
  EXPECT_TRUE(Box(init)->GetValue());
  for (const char *name : choices) EXPECT_TRUE(Enabled(name)) << name;

  Click(init);
  EXPECT_EQ(1, Work()->SerialSkipInit);
  EXPECT_TRUE(Enabled(init));
  for (const char *name : choices) EXPECT_FALSE(Enabled(name)) << name;
  Click(init);
  EXPECT_EQ(0, Work()->SerialSkipInit);
  for (const char *name : choices) EXPECT_TRUE(Enabled(name)) << name;

  // Writing to a file has no serial line.
  wxRadioButton *file = Get<wxRadioButton>("ZQEMB_DLG_GENERAL_RB_FILE");
  wxCommandEvent e(wxEVT_RADIOBUTTON, file->GetId());
  e.SetEventObject(file);
  file->GetEventHandler()->ProcessEvent(e);
  EXPECT_FALSE(Enabled(init));
  for (const char *name : choices) EXPECT_FALSE(Enabled(name)) << name;
}

// Each page as a user first sees it, captured from the display into the
// test's temporary folder.
TEST_F(ConfigDialog, ScreenshotOfEachPage) {
  Config c(&defs.set, defs.Index("ET"));
  strcpy(c->name, "Shown");
  Open(c.c, 0, 4);
  dialog->Show();
  dialog->Raise();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  zqtest::TempDir shots;
  const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  wxNotebook *nb = Notebook();
  ASSERT_GE(nb->GetPageCount(), 3u);
  for (size_t page = 0; page < nb->GetPageCount(); ++page) {
    nb->SetSelection(page);
    dialog->Refresh();
    dialog->Update();
    for (int i = 0; i < 20; i++) {
      wxYield();
      wxMilliSleep(20);
    }
    const std::string shot = shots.file("page" + std::to_string(page) + ".png");
    ASSERT_EQ(0, system(("DISPLAY=" + display + " import -window root '" + shot + "' 2>/dev/null").c_str()));
    wxImage screen;
    ASSERT_TRUE(screen.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
    wxRect area = wxRect(dialog->GetScreenPosition(), dialog->GetSize()).Intersect(wxRect(screen.GetSize()));
    ASSERT_GT(area.width, 200) << page;
    ASSERT_GT(area.height, 150) << page;
    wxImage image = screen.GetSubImage(area);
    ASSERT_TRUE(image.SaveFile(shot, wxBITMAP_TYPE_PNG));
    // Not blank: the labels' dark pixels and more than a few colours.
    int dark = 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); y++)
      for (int x = 0; x < image.GetWidth(); x++) {
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        if (r < 100 && g < 100 && b < 100) dark++;
        if (colours.size() < 64) colours.insert(static_cast<unsigned long>(r) << 16 | g << 8 | b);
      }
    EXPECT_GT(dark, 200) << "page " << page << " " << nb->GetPageText(page);
    EXPECT_GE(colours.size(), 8u) << "page " << page;
  }
  dialog->Hide();
}

TEST_F(ConfigDialog, TranSendPageFollowsTheModel) {
  Config c(&defs.set, defs.Index("Alpha"));
  Open(c.c, 0, 4);
  EXPECT_EQ(3u, Notebook()->GetPageCount());
  SelectModel("ET");
  ASSERT_EQ(4u, Notebook()->GetPageCount());
  EXPECT_EQ(Translated("RizuRedi RA"), Notebook()->GetPageText(2).ToStdString());
  EXPECT_NE(nullptr, Notebook()->GetPage(2)->FindWindow("ZQEMB_DLG_TRANSEND_PRINTER"));
}

TEST_F(ConfigDialog, PrinterFilterListsQueues) {
  zqtest::WriteFile(defs.path() + "tsedrvrs.txt",
                    "-TranSendSE 1\nSupported:\nInk Jet 4\nCompatible:\nWord 5\n***\n");
  for (const char *q : {"Ink Jet 4", "Word 7", "Office"}) g_queueNames.Add(q);
  Config c(&defs.set, defs.Index("ET"));
  c->TranSendSEFilter = 2;
  Open(c.c, 0, 4);
  auto *printers = Get<wxListBox>("ZQEMB_DLG_TRANSEND_PRINTER");
  EXPECT_EQ(3u, printers->GetCount());
  struct Case {
    int filter;
    std::vector<std::string> shown;
  } cases[] = {{0, {"Ink Jet 4"}}, {1, {"Word 7"}}, {2, {"Ink Jet 4", "Word 7", "Office"}}};
  for (const Case &k : cases) {
    Select("ZQEMB_DLG_TRANSEND_PRINTER_FILTER", k.filter);
    EXPECT_EQ(k.filter, Work()->TranSendSEFilter);
    std::vector<std::string> shown;
    for (unsigned i = 0; i < printers->GetCount(); i++) shown.push_back(printers->GetString(i).ToStdString());
    EXPECT_EQ(k.shown, shown) << k.filter;
  }
}

TEST_F(ConfigDialog, AdvancedControlsWriteTheWorkingCopy) {
  Config c(&defs.set, defs.Index("Alpha"));
  Open(c.c);
  struct Case {
    int item;
    long crMac, lfUnix;
  } eol[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}};
  for (const Case &k : eol) {
    Select("ZQEMB_DLG_ADVANCED_EOL", k.item);
    long cr = -1, lf = -1;
    Emb_Configuration_GetInt(Work(), EMB_ITEM_CrMac, &cr);
    Emb_Configuration_GetInt(Work(), EMB_ITEM_LfUnix, &lf);
    EXPECT_EQ(k.crMac, cr) << k.item;
    EXPECT_EQ(k.lfUnix, lf) << k.item;
  }
  Select("ZQEMB_DLG_ADVANCED_EOP", 4);
  long v = -1;
  Emb_Configuration_GetInt(Work(), EMB_ITEM_EndofPage, &v);
  EXPECT_EQ(4, v);
  Click("ZQEMB_DLG_ADVANCED_JOB_CUSTOM");
  EXPECT_TRUE(Enabled("ZQEMB_DLG_ADVANCED_JOB_START"));
  Type("ZQEMB_DLG_ADVANCED_JOB_START", "start");
  EXPECT_STREQ("start", Work()->CustomSetupStart);
  Press("wxID_OK");
  EXPECT_STREQ("start", c->CustomSetupStart);
  EXPECT_EQ(1, c->UseCustomSetup);
}

TEST(ConfigDialogEdit, WithoutTheResourceAnswersOneAndShowsNothing) {
  Definitions defs(kElt);
  zqtest::TempDir empty;
  const char *old = getenv("ZINDLE_RESOURCES");
  std::string kept = old ? old : "";
  setenv("ZINDLE_RESOURCES", empty.path().c_str(), 1);
  zqembConfigDialog::DropResource();
  Config c(&defs.set, defs.Index("Alpha"));
  const size_t windows = wxTopLevelWindows.size();
  EXPECT_EQ(1, Emb_Configuration_Edit(&defs.set, c.c, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      0, 0, wxLANGUAGE_ENGLISH));
  EXPECT_EQ(windows, wxTopLevelWindows.size());
  setenv("ZINDLE_RESOURCES", kept.c_str(), 1);
  zqembConfigDialog::DropResource();
}

TEST(ConfigDialogEdit, OkInTheModalLoopWritesTheName) {
  Definitions defs(kElt);
  Config c(&defs.set, defs.Index("Alpha"));
  strcpy(c->name, "Before");
  int pages = 0;
  wxTheApp->CallAfter([&pages] {
    for (wxWindow *w : wxTopLevelWindows) {
      auto *d = dynamic_cast<zqembConfigDialog *>(w);
      if (!d) continue;
      auto *name = wxDynamicCast(d->FindWindow("ZQEMB_DLG_GENERAL_EDIT_CONFIG"), wxTextCtrl);
      name->SetValue("After");
      auto *notebook = wxDynamicCast(d->FindWindow("ZQEMB_CONFIG_NOTEBOOK"), wxNotebook);
      notebook->SetSelection(2);
      pages = notebook->GetSelection();
      wxWindow *ok = d->FindWindow("wxID_OK");
      wxCommandEvent e(wxEVT_BUTTON, ok->GetId());
      e.SetEventObject(ok);
      ok->GetEventHandler()->ProcessEvent(e);
    }
  });
  std::vector<int> changed;
  auto onPage = [](int page, void *data) { static_cast<std::vector<int> *>(data)->push_back(page); };
  EXPECT_EQ(0, Emb_Configuration_Edit(&defs.set, c.c, wxTheApp, nullptr, nullptr, onPage, &changed,
                                      0, 0, wxLANGUAGE_ENGLISH));
  EXPECT_STREQ("After", c->name);
  EXPECT_EQ(2, pages);
  EXPECT_EQ(std::vector<int>{2}, changed);
}

}  // namespace
