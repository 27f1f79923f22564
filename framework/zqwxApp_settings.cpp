// The framework's settings stores and the message box that remembers its
// answer.
//
// On Linux every store is a file of the user's settings folder (the
// all-users files in /etc/xdg/zindle/, which wxFileConfig only reads). Values
// are kept as written: "$NAME" expansion is off, as in the settings store.
#include "framework/zqwxApp.h"

#include "framework/zqwxConfig.h"
#include "framework/zqwxMacNSDictionaryConfig.h"
#include "framework/zqwxUserPrefs.h"
#include "platform/zqpaths.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

namespace {

// The vendor store's file, user and all-users forms alike.
const char kVendorFile[] = "QuorvaneSystems.conf";
// The reverse-domain prefix of preference files, as the embosser store's.
const char kReverseDomain[] = "org.zindle";

wxFileConfig *OpenStore(const wxString &app, const wxString &vendor, const wxString &local, const wxString &global,
                        long style) {
  // wxFileConfig writes through a temporary file in the folder, which must exist.
  if (!local.empty()) zqpf_make_dirs(wxFileName(local).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
  zqwxConfig_QuietChecks quiet;
  auto *store = new wxFileConfig(app, vendor, zqwxConfig_MendFile(local), global, style, wxConvAuto());
  store->SetExpandEnvVars(false);
  return store;
}

// The local and all-users files of a store named name.
wxFileConfig *OpenNamedStore(const wxString &name) {
  return OpenStore(name, wxEmptyString, zqpf_user_config_dir() + zqpf_settings_file_name(name),
                   zqpf_system_config_dir() + zqpf_settings_file_name(name),
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
}

wxMutex &VendorLock() {
  static wxMutex lock(wxMUTEX_RECURSIVE);
  return lock;
}

wxMutex &GivenVendorLock() {
  static wxMutex lock(wxMUTEX_RECURSIVE);
  return lock;
}

}  // namespace

zqwxAppUserSettingsConfig::zqwxAppUserSettingsConfig()
    : wxFileConfig("QuorSettings", wxEmptyString,
                   zqwxConfig_MendFile(zqpf_user_config_dir() + zqpf_settings_file_name("QuorSettings")),
                   zqpf_system_config_dir() + zqpf_settings_file_name("QuorSettings"),
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE, wxConvAuto()) {
  zqpf_make_dirs(zqpf_user_config_dir());
  SetExpandEnvVars(false);
}

wxConfigBase *zqwxApp::UserSettings() {
  if (!ms_app) return nullptr;
  if (!ms_app->m_userStore) ms_app->m_userStore = OpenNamedStore("QuorSettings");
  return ms_app->m_userStore;
}

wxConfigBase *zqwxApp::InstallationSettings() {
  if (!ms_app) return nullptr;
  if (!ms_app->m_installStore) {
    TODO_BeforeBeta(L"Installer must initialize HKLM\\sw settings");
    ms_app->m_installStore = OpenNamedStore("QuorInstallationSettings");
  }
  return ms_app->m_installStore;
}

wxConfigBase *zqwxApp::QuorvaneSettings() {
  if (!ms_app) return nullptr;
  if (ms_app->m_vendorStore) return ms_app->m_vendorStore;
  wxMutexLocker lock(VendorLock());
  if (!ms_app->m_vendorStore)
    ms_app->m_vendorStore = OpenStore(wxEmptyString, "Quorvane Systems, Inc.", zqpf_user_config_dir() + kVendorFile,
                                      zqpf_system_config_dir() + kVendorFile, wxCONFIG_USE_LOCAL_FILE);
  return ms_app->m_vendorStore;
}

wxConfigBase *zqwxApp::QuorvaneSettings(wxString globalFile, wxString localFile, bool globalOnly) {
  if (!ms_app) return nullptr;
  if (ms_app->m_vendorStore) return ms_app->m_vendorStore;
  wxMutexLocker lock(GivenVendorLock());
  if (!ms_app->m_vendorStore)
    ms_app->m_vendorStore = OpenStore(wxEmptyString, "Quorvane Systems, Inc.", globalOnly ? wxString() : localFile,
                                      globalFile, globalOnly ? wxCONFIG_USE_GLOBAL_FILE : wxCONFIG_USE_LOCAL_FILE);
  return ms_app->m_vendorStore;
}

int zqwxApp::PersistentMessageBox(const wxString &key, const wxString &message, const wxString &checkText,
                                  const wxString &caption, int style, wxWindow *parent, int x, int y) {
  wxConfigBase *store = UserSettings();
  wxString entry = "PersistentMessageBox/" + key;
  long stored = 0;
  if (store && store->Read(entry, &stored)) return static_cast<int>(stored);

  wxDialog dialog(parent, wxID_ANY, caption, wxPoint(x, y), wxDefaultSize, style | wxDEFAULT_DIALOG_STYLE);
  auto *sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, message, wxDefaultPosition, wxSize(350, 50), wxST_NO_AUTORESIZE),
             0, wxALL, 2);
  auto *check = new wxCheckBox(&dialog, wxID_ANY, checkText);
  sizer->Add(check, 0, wxALL, 2);
  if (wxSizer *buttons = dialog.CreateButtonSizer(style & (wxOK | wxCANCEL | wxYES_NO | wxHELP | wxNO_DEFAULT)))
    sizer->Add(buttons, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 2);
  dialog.SetSizerAndFit(sizer);
  // Every button ends the box with its own identifier (wx's dialog would
  // close only for its affirmative and escape buttons).
  dialog.Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent &event) { dialog.EndModal(event.GetId()); });
  int result = dialog.ShowModal();
  if (check->IsChecked() && store) store->Write(entry, static_cast<long>(result));
  return result;
}

zqwxUserPrefs::zqwxUserPrefs(wxString name) {
  if (!name.empty()) {
    m_path = GetUserPrefsPath(name);
    m_name = name;
    zqpf_make_dirs(zqpf_user_config_dir());
  }
  m_store.reset(new zqwxMacNSDictionaryConfig(m_path, true));
}

zqwxUserPrefs::~zqwxUserPrefs() = default;

wxString zqwxUserPrefs::GetUserPrefsPath(wxString name) const {
  wxFileName path(zqpf_user_config_dir() + kReverseDomain + "." + wxString::FromUTF8(name.utf8_str()) + ".prefs.plist");
  path.MakeAbsolute();
  return path.GetFullPath();
}

bool zqwxUserPrefs::ReadUserPrefLong(wxString &, wxString &key, long *value) { return m_store->Read(key, value); }
bool zqwxUserPrefs::ReadUserPrefString(wxString &, wxString &key, wxString *value) { return m_store->Read(key, value); }
bool zqwxUserPrefs::WriteUserPrefLong(wxString &, wxString &key, long value) { return m_store->Write(key, value); }
bool zqwxUserPrefs::WriteUserPrefString(wxString &, wxString &key, wxString &value) {
  return m_store->Write(key, value);
}

bool zqwxUserPrefs::Flush() { return !m_path.empty() && m_store->FlushToFile(m_path); }
