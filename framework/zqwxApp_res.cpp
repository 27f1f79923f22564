// Dialog and menu resources and the interface language.
#include "framework/zqwxApp.h"

#include "framework/zqwxTextCtrl.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <vector>

// Set once wx's global resource object has been given its flags and handlers;
// cleared by a language switch, which builds a fresh object.
static bool gResourcesSetUp = false;

wxXmlResource *zqwxApp::GetXRCFile() {
  if (!gResourcesSetUp) {
    wxXmlResource *res = wxXmlResource::Get();
    res->SetFlags(0);   // resource texts are shown as written, never translated
    res->InitAllHandlers();
    zqwxTextCtrlAddXmlHandler(res);
    gResourcesSetUp = true;
    return res;
  }
  return wxXmlResource::Get();
}

bool zqwxApp::LoadXmlResources(const wxDir &folder) {
  if (!folder.IsOpened()) return true;
  // The file system gives no order; loading in name order makes a name that
  // two files define resolve the same way on every machine.
  std::vector<wxString> names;
  wxString name;
  for (bool more = folder.GetFirst(&name, "*.xrc"); more; more = folder.GetNext(&name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  bool ok = true;
  for (const wxString &entry : names) {
    wxString path = folder.GetNameWithSep() + entry;
    bool loaded;
    {
      wxLogNull quiet;   // the box below is the one report of a bad file
      loaded = GetXRCFile()->Load(path);
    }
    if (!loaded) {
      wxMessageBox("Resource File " + entry + " is corrupted", "Application Error", wxOK | wxICON_ERROR, nullptr);
      ok = false;
    }
  }
  return ok;
}

wxMenuBar *zqwxApp::LoadMenuBar(wxWindow *parent, const wxString &name) {
  wxXmlResource *res = GetXRCFile();
  if (!res) return nullptr;
  // The frame that installs the menu bar becomes its parent: on GTK a menu
  // bar whose parent is already set to a frame is not packed into it.
  (void)parent;
  wxLogNull quiet;   // a missing menu bar is answered with null, not a message
  return res->LoadMenuBar(nullptr, name);
}

int zqwxApp::GetInterfaceLanguage() { return ms_app ? ms_app->m_language : wxLANGUAGE_DEFAULT; }

void zqwxApp::SetInterfaceLanguage(const wxLanguageInfo *language) {
  if (!language || !ms_app) return;
  // The language whose resources are loaded already needs no second load:
  // start-up asks for the stored language, which is nearly always that one.
  const wxString folder =
      wxStandardPaths::Get().GetLocalizedResourcesDir(language->CanonicalName.Left(2), wxStandardPaths::ResourceCat_None) +
      wxFileName::GetPathSeparator();
  if (gResourcesSetUp && folder == ms_app->m_localizedResources && wxXmlResource::Get()) {
    ms_app->m_language = language->Language;
    return;
  }
  gResourcesSetUp = false;
  wxXmlResource *old = wxXmlResource::Set(nullptr);
  bool logging = wxLog::EnableLogging(false);
  {
    wxLocale temporary(language->Language, wxLOCALE_LOAD_DEFAULT);
    wxString kept = ms_app->m_localizedResources;
    ms_app->m_localizedResources =
        wxStandardPaths::Get().GetLocalizedResourcesDir(language->CanonicalName.Left(2), wxStandardPaths::ResourceCat_None) +
        wxFileName::GetPathSeparator();
    bool first = LoadXmlResources(wxDir(ms_app->m_localizedResources));
    bool second = LoadXmlResources(wxDir(ms_app->m_resources));
    if (first || second) {
      ms_app->m_language = language->Language;
      delete old;
    } else {
      delete wxXmlResource::Set(old);
      gResourcesSetUp = true;   // the old object was set up before
      ms_app->m_localizedResources = kept;
    }
  }
  wxLog::EnableLogging(logging);
}
