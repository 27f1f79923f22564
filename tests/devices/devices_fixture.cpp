// Fixtures of the embosser-settings tests.
#include "tests/devices/devices_fixture.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "base/zorres.h"
#include "framework/zqwxConfig.h"

namespace devtest {

const char kElt[] =
    "\"Fix\" {\n"
    "  Form \"f25\" = 85 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "  Form \"f20\" = 85 x 100; SinglePage; 30 x 20; 30 x 20\n"
    "}\n"
    "\"Dup\" { CanDoInterpoint\n"
    "  Form \"f25\" = 85 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "}\n"
    "\"Formless\" {}\n"
    "\"Send\" { TranSend\n"
    "  Form \"f25\" = 85 x 110; SinglePage; 40 x 25; 40 x 25\n"
    "}\n"
    "\"Ink\" { Driver = \"Emb_IndexEmbosserDriver\" Interline\n"
    "  Form \"f25\" = 85 x 110; SinglePage; BrailleOnly = 40 x 25; 40 x 25; Interline = 40 x 25; 40 x 25\n"
    "}\n";

void UseCatalogue() {
  zorRegisterResources();
  if (!wxTranslations::Get()) wxTranslations::Set(new wxTranslations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(zqtest::ResourcesDir()));
  wxTranslations::Get()->SetLanguage("en");
  // The keys are not English text: the catalogue must load even for English.
  wxTranslations::Get()->AddCatalog("zindle", wxLANGUAGE_UNKNOWN);
}

Stores::Stores(const std::string &elt) {
  const char *home = getenv("HOME");
  old_home_ = home ? home : "";
  setenv("HOME", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  mkdir(dir.file("etc").c_str(), 0755);
  mkdir(dir.file("defs").c_str(), 0755);
  zqembConfig::SetFolders(dir.file("user/").c_str(), dir.file("etc/").c_str());
  zqtest::WriteFile(dir.file("defs/emb.elt"), elt);
  zqtest::WriteFile(dir.file("defs/display.cpt"),
                    zqtest::ReadFile(zqtest::ResourcesDir() + "display.cpt"));
  std::string folder = dir.file("defs/");
  Emb_Initialization_Params p{EMB_VERSION_MAJOR, EMB_VERSION_MINOR, folder.c_str(), "", 0};
  rc = Emb_Initialize(&p, &gEmbosserModels);
  EXPECT_EQ(0, rc) << "line " << p.line;
  gAppSettings.SetPackage(kPackage);
}

Stores::~Stores() {
  gAppSettings.SetPackage(wxEmptyString);
  Emb_Finalize(&gEmbosserModels);
  gEmbosserModels = Emb_Model_Set{};
  zqembConfig::SetFolders(nullptr, nullptr);
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", old_home_.c_str(), 1);
}

std::string Stores::SettingsFile(const std::string &store) const {
  return zqwxConfig_PackageFile(wxString::FromUTF8(store)).utf8_string();
}

int Stores::Model(const char *name) const {
  for (int i = 0; i < gEmbosserModels.count; i++)
    if (std::string(gEmbosserModels.models[i].name) == name) return i;
  ADD_FAILURE() << "no model " << name;
  return -1;
}

Config::Config(int model, unsigned extra) {
  EXPECT_EQ(0, Emb_Configuration_Create_Specific_Model(&gEmbosserModels, &c, model, extra));
}

Config::~Config() { Emb_Configuration_Destroy(reinterpret_cast<void **>(&c)); }

static void ButtonsIn(wxWindow *w, std::vector<wxButton *> *out) {
  for (wxWindow *child : w->GetChildren()) {
    if (auto *b = dynamic_cast<wxButton *>(child)) out->push_back(b);
    else ButtonsIn(child, out);
  }
}

std::vector<wxButton *> ButtonsOf(wxWindow *w) {
  std::vector<wxButton *> out;
  ButtonsIn(w, &out);
  return out;
}

static std::string StaticTextIn(wxWindow *w) {
  for (wxWindow *child : w->GetChildren()) {
    if (auto *t = dynamic_cast<wxStaticText *>(child)) return t->GetLabelText().utf8_string();
    std::string inner = StaticTextIn(child);
    if (!inner.empty()) return inner;
  }
  return "";
}

std::string TextOf(wxDialog *d) {
  if (auto *box = dynamic_cast<wxMessageDialogBase *>(d)) return box->GetMessage().utf8_string();
  return StaticTextIn(d);
}

void PressLater(wxDialog *d, const std::string &label) {
  wxTheApp->CallAfter([d, label] {
    for (wxButton *b : ButtonsOf(d)) {
      if (b->GetLabelText().utf8_string() != label) continue;
      wxCommandEvent click(wxEVT_BUTTON, b->GetId());
      click.SetEventObject(b);
      b->GetEventHandler()->ProcessEvent(click);
      return;
    }
    ADD_FAILURE() << "no button " << label;
    d->EndModal(wxID_CANCEL);
  });
}

}  // namespace devtest
