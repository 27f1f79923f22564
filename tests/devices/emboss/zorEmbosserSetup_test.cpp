// The embosser setup dialog, for a document and program-wide, driven from
// inside its modal loop through the toolkit's own control events; the
// library's configuration editor and the question boxes are answered the
// same way, and the stores and records are checked afterwards.
#include "devices/zorEmbosserSetup.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "base/zorSettings.h"
#include "embosser/zqemb_config_dialog.h"
#include "embosser/zqemb_settings.h"
#include "framework/zqwxXVTWin.h"
#include "tests/devices/emboss/emboss_fixture.h"
#include "tests/support/zqtest_dialogs.h"

namespace {

using embosstest::EmbossDocs;

using Logged = zqtest::LogCatcher;

wxWindow *Ctl(wxWindow *d, int control) { return xvt_win_get_ctl(d, control); }

void Click(wxWindow *d, int control) {
  wxWindow *w = Ctl(d, control);
  ASSERT_NE(w, nullptr) << control;
  zqtest::ClickControl(w);
}

void Select(wxWindow *d, int control, int index) {
  wxWindow *w = Ctl(d, control);
  ASSERT_NE(w, nullptr) << control;
  if (auto *list = dynamic_cast<wxListBox *>(w)) {
    list->SetSelection(index);
    wxCommandEvent ev(wxEVT_LISTBOX, list->GetId());
    ev.SetEventObject(list);
    ev.SetInt(index);
    list->GetEventHandler()->ProcessEvent(ev);
  } else if (auto *choice = dynamic_cast<wxChoice *>(w)) {
    choice->SetSelection(index);
    wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
    ev.SetEventObject(choice);
    ev.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(ev);
  }
}

void TypeText(wxWindow *d, int control, const char *text) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(d, control));
  ASSERT_NE(entry, nullptr) << control;
  entry->SetValue(text);   // with its change event, as typing sends
}

std::string Text(wxWindow *d, int control) {
  auto *entry = dynamic_cast<wxTextCtrl *>(Ctl(d, control));
  return entry ? entry->GetValue().utf8_string() : "";
}

std::vector<std::string> Items(wxWindow *d, int control) {
  std::vector<std::string> out;
  if (auto *list = dynamic_cast<wxListBox *>(Ctl(d, control)))
    for (unsigned i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i).utf8_string());
  return out;
}

int Selection(wxWindow *d, int control) {
  auto *list = dynamic_cast<wxListBox *>(Ctl(d, control));
  return list ? list->GetSelection() : -2;
}

std::string NameOf(Emb_Configuration__struct *c) {
  char name[300] = "";
  Emb_Configuration_GetString(c, EMB_ITEM_Config_Name, name, sizeof name, nullptr);
  return name;
}

std::vector<std::string> Stored() {
  std::vector<std::string> names;
  const std::string tag = gEmbosserModels.tag;
  long count = 0;
  Emb_ConfigList_Count(tag.c_str(), &count);
  for (int i = 1; i <= count; i++) {
    char name[300] = "";
    Emb_ConfigList_GetName(tag.c_str(), i, name, sizeof name);
    names.push_back(name);
  }
  return names;
}

// The answer of a question box: its button at index.
std::function<int(wxDialog *)> Button(size_t index) {
  return [index](wxDialog *box) {
    auto buttons = devtest::ButtonsOf(box);
    return buttons.size() > index ? buttons[index]->GetId() : static_cast<int>(wxID_OK);
  };
}

class EmbosserSetup : public EmbossDocs {
 protected:
  void SetUp() override {
    EmbossDocs::SetUp();
    std::memset(globalSettings.EmbosserConfiguration, 0, sizeof globalSettings.EmbosserConfiguration);
  }

  // A configuration of the model stored in the per-user store.
  void Store(const char *name, const char *model) {
    devtest::Config cfg(stores_.Model(model));
    ASSERT_EQ(0, Emb_Configuration_SetString(cfg.c, EMB_ITEM_Config_Name, name));
    ZOREmb_AddDefaultBrailleDim(cfg.c);
    ASSERT_EQ(0, ZOREmb_Configuration_Save(cfg.c, 1));
  }

  // Runs the dialog over configuration; script gets the dialog once its
  // modal loop runs. A dialog the script leaves open is cancelled.
  int Run(Emb_Configuration__struct *configuration, std::function<void(wxWindow *)> script) {
    bool ran = false;
    wxTheApp->CallAfter([&] {
      wxWindow *dialog = nullptr;
      for (wxWindow *w : wxTopLevelWindows)
        if (w->GetName() == "DLG_BRSETUP" && !w->IsBeingDeleted()) dialog = w;
      if (!dialog) {
        ADD_FAILURE() << "no setup dialog";
        return;
      }
      ran = true;
      wxWindowID id = dialog->GetId();
      script(dialog);
      if (Open(id)) Click(dialog, 5101);
    });
    int result = zorPostEmbosserSetup(configuration);
    EXPECT_TRUE(ran);
    return result;
  }
  // The dialog still runs: an ended one waits for its creator to delete it.
  static bool Open(wxWindowID id) {
    auto *w = dynamic_cast<wxDialog *>(wxWindow::FindWindowById(id));
    return w && w->IsModal() && !w->IsBeingDeleted();
  }
  // OK with every box answered by answer; true when the dialog closed.
  bool PressOk(wxWindow *dialog, std::function<int(wxDialog *)> answer = nullptr) {
    devtest::DialogCatcher catcher([&](wxDialog *box) {
      boxes_.push_back(devtest::TextOf(box));
      return answer ? answer(box) : static_cast<int>(wxID_OK);
    });
    wxWindowID id = dialog->GetId();
    Click(dialog, 5100);
    return !Open(id);
  }
  // Renames the configuration in the library's editor, which Modify opens.
  void RenameInEditor(const char *name) {
    wxTheApp->CallAfter([name] {
      for (wxWindow *w : wxTopLevelWindows) {
        auto *editor = dynamic_cast<zqembConfigDialog *>(w);
        if (!editor) continue;
        auto *field = dynamic_cast<wxTextCtrl *>(editor->FindWindow("ZQEMB_DLG_GENERAL_EDIT_CONFIG"));
        ASSERT_NE(field, nullptr);
        field->SetValue(name);
        wxWindow *ok = editor->FindWindow("wxID_OK");
        wxCommandEvent e(wxEVT_BUTTON, ok->GetId());
        e.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(e);
        return;
      }
      ADD_FAILURE() << "no configuration editor";
    });
  }
};

TEST_F(EmbosserSetup, ForADocumentAnotherConfigurationKeepsTheDocumentsPage) {
  Store("Zed", "Fix");
  Store("Alpha", "Dup");
  zorWindSpecs *d = Braille("text");
  ASSERT_NE(d, nullptr);
  ZOR_BRAILLE_DIM *dim = zorEmbosserBrailleDim(d->m_EmbosserConfiguration);
  dim->LinesPerPage = 22;
  dim->CharsPerLine = 36;
  int result = Run(d->m_EmbosserConfiguration, [&](wxWindow *dialog) {
    EXPECT_EQ(Items(dialog, 7).size(), 3u);
    EXPECT_EQ(Items(dialog, 7)[1], "Alpha");
    EXPECT_EQ(Items(dialog, 7)[2], "Zed");
    for (int c : {8, 9, 10}) EXPECT_FALSE(Ctl(dialog, c)->IsShown()) << c;
    Select(dialog, 7, 1);
    EXPECT_EQ(Text(dialog, 17), "22");
    EXPECT_EQ(Text(dialog, 15), "36");
    EXPECT_TRUE(PressOk(dialog));
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(NameOf(d->m_EmbosserConfiguration), "Alpha");
  dim = zorEmbosserBrailleDim(d->m_EmbosserConfiguration);
  EXPECT_EQ(dim->LinesPerPage, 22);
  EXPECT_EQ(dim->CharsPerLine, 36);
  EXPECT_EQ(std::string(dim->Form), "f25") << "the new model knows the form";
}

TEST_F(EmbosserSetup, ForADocumentChangedLinesAskAndCancelKeepsTheDialogOpen) {
  zorWindSpecs *d = Braille("text");
  ASSERT_NE(d, nullptr);
  int result = Run(d->m_EmbosserConfiguration, [&](wxWindow *dialog) {
    TypeText(dialog, 17, "20");
    EXPECT_FALSE(PressOk(dialog, Button(1))) << "Cancel";
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("Lines per page"), std::string::npos) << boxes_[0];
    EXPECT_TRUE(PressOk(dialog, Button(0))) << "Continue";
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(zorEmbosserBrailleDim(d->m_EmbosserConfiguration)->LinesPerPage, 20);
}

TEST_F(EmbosserSetup, ProgramWideARemovedConfigurationLeavesItsStoreOnlyWithOk) {
  Store("Alpha", "Fix");
  Store("Beta", "Fix");
  auto removeBeta = [&](wxWindow *dialog) {
    ASSERT_EQ(Items(dialog, 7).size(), 3u);
    Select(dialog, 7, 2);
    devtest::DialogCatcher yes([&](wxDialog *box) {
      boxes_.push_back(devtest::TextOf(box));
      return Button(1)(box);
    });
    Click(dialog, 10);
    EXPECT_EQ(Items(dialog, 7).size(), 2u);
    EXPECT_EQ(Selection(dialog, 7), 0);
    EXPECT_FALSE(Ctl(dialog, 10)->IsEnabled());
  };
  EXPECT_EQ(Run(nullptr, removeBeta), 0);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Alpha", "Beta"})) << "Cancel keeps it";
  EXPECT_EQ(Run(nullptr, [&](wxWindow *dialog) {
              removeBeta(dialog);
              EXPECT_TRUE(PressOk(dialog));
            }),
            1);
  EXPECT_EQ(Stored(), std::vector<std::string>{"Alpha"});
  ASSERT_FALSE(boxes_.empty());
  EXPECT_NE(boxes_[0].find("Beta"), std::string::npos) << boxes_[0];
  EXPECT_STREQ(globalSettings.EmbosserConfiguration, "") << "the default entry was selected";
}

TEST_F(EmbosserSetup, ProgramWideARenameMovesTheEntryToItsSortedPlace) {
  Store("Alpha", "Fix");
  Store("Beta", "Fix");
  std::strcpy(globalSettings.EmbosserConfiguration, "Alpha");
  int result = Run(nullptr, [&](wxWindow *dialog) {
    EXPECT_EQ(Selection(dialog, 7), 1) << "the program's configuration";
    EXPECT_TRUE(Ctl(dialog, 9)->IsEnabled());
    RenameInEditor("Gamma");
    Click(dialog, 9);
    EXPECT_EQ(Items(dialog, 7)[1], "Beta");
    EXPECT_EQ(Items(dialog, 7)[2], "Gamma");
    EXPECT_EQ(Selection(dialog, 7), 2);
    EXPECT_TRUE(PressOk(dialog));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Beta", "Gamma"}));
  EXPECT_STREQ(globalSettings.EmbosserConfiguration, "Gamma");
}

TEST_F(EmbosserSetup, OkWithAPageThePaperCannotHoldWarnsAndShowsTheFittedValues) {
  Store("Alpha", "Fix");
  std::strcpy(globalSettings.EmbosserConfiguration, "Alpha");
  Logged log;
  int result = Run(nullptr, [&](wxWindow *dialog) {
    TypeText(dialog, 15, "60");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(Text(dialog, 15), "40") << "fitted to the paper";
  });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_NE(log.texts[0].find("Cells per line"), std::string::npos) << log.texts[0];
}

TEST_F(EmbosserSetup, AConfigurationThatCannotBeLoadedSurvivesTheCleanUp) {
  Store("Alpha", "Fix");
  Store("Ghost", "Send");
  // The definitions lose the model the stored configuration names.
  Emb_Finalize(&gEmbosserModels);
  gEmbosserModels = Emb_Model_Set{};
  zqtest::WriteFile(stores_.dir.file("defs/emb.elt"),
                    "\"Fix\" {\n  Form \"f25\" = 85 x 110; SinglePage; 40 x 25; 40 x 25\n}\n");
  std::string folder = stores_.dir.file("defs/");
  Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, folder.c_str(), "", 0};
  ASSERT_EQ(0, Emb_Initialize(&p, &gEmbosserModels));
  int result = Run(nullptr, [&](wxWindow *dialog) {
    EXPECT_EQ(Items(dialog, 7).size(), 2u) << "the unreadable one is not offered";
    EXPECT_TRUE(PressOk(dialog));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"Alpha", "Ghost"}));
}

TEST(EmbosserSetupNames, ExistingNamesAreFoundWithoutCase) {
  s_zq_slistr_sl_def list{};
  zq_xvtr_slist_init(&list, 8);
  zq_xvtr_slist_add_at_elt(&list, nullptr, "Office", 0);
  EXPECT_EQ(config_name_exists("office", &list), 1);
  EXPECT_EQ(config_name_exists("Offic", &list), 0);
  EXPECT_EQ(config_name_exists(nullptr, &list), 0);
  zq_xvtr_slist_destroy(&list);
}

}  // namespace
