// Dialog and menu resources and the interface language.
#include "framework/zqwxApp.h"

#include "framework/zqwxTextCtrl.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <vector>

// Set once wx's global resource object has been given its flags and handlers;
// cleared by a language switch, which builds a fresh object.
static bool gResourcesSetUp = false;

namespace {

// A resource file checked at start-up but handed to wx only when one of its
// objects is first asked for: wx's own reading of every dialog of the
// program was most of the start-up's work, for dialogs a run rarely opens.
struct PendingFile {
  wxString path;
  std::vector<std::string> names;   // the file's top-level objects
};
std::vector<PendingFile> gPending;   // in the order wx would have read them

wxXmlResource *SetUpResource() {
  wxXmlResource *res = wxXmlResource::Get();
  if (!gResourcesSetUp) {
    res->SetFlags(0);   // resource texts are shown as written, never translated
    res->InitAllHandlers();
    zqwxTextCtrlAddXmlHandler(res);
    gResourcesSetUp = true;
  }
  return res;
}

// Whether the file is a well-formed resource file; its top-level object
// names into *names.
bool ReadResourceNames(const wxString &path, std::vector<std::string> *names) {
  if (!wxFileName::FileExists(path)) return false;   // a folder of that name is no file
  wxFFile file(path, "rb");
  std::string bytes;
  if (!file.IsOpened()) return false;
  wxFileOffset length = file.Length();
  if (length <= 0 || length > (64 << 20)) return false;
  bytes.resize(static_cast<size_t>(length));
  if (file.Read(&bytes[0], bytes.size()) != bytes.size()) return false;
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  bool ok = root && xmlStrcmp(root->name, BAD_CAST "resource") == 0;
  for (xmlNodePtr node = ok ? root->children : nullptr; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "object") != 0) continue;
    if (xmlChar *name = xmlGetProp(node, BAD_CAST "name")) {
      names->emplace_back(reinterpret_cast<const char *>(name));
      xmlFree(name);
    }
  }
  xmlFreeDoc(doc);
  return ok;
}

// Hands wx the pending files that define name (every pending file for an
// empty name).
void LoadPending(const wxString &name) {
  if (gPending.empty()) return;
  const std::string wanted = name.utf8_string();
  std::vector<PendingFile> kept;
  std::vector<wxString> now;
  for (PendingFile &file : gPending) {
    bool defines = wanted.empty() || std::find(file.names.begin(), file.names.end(), wanted) != file.names.end();
    if (defines) now.push_back(file.path);
    else kept.push_back(std::move(file));
  }
  gPending.swap(kept);
  wxXmlResource *res = SetUpResource();
  wxLogNull quiet;   // checked when listed; a file changed since then loads nothing
  for (const wxString &path : now) res->Load(path);
}

}  // namespace

wxXmlResource *zqwxApp::GetXRCFile() { return GetXRCFile(wxString()); }

wxXmlResource *zqwxApp::GetXRCFile(const wxString &name) {
  LoadPending(name);
  return SetUpResource();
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
    PendingFile file;
    file.path = folder.GetNameWithSep() + entry;
    bool loaded = ReadResourceNames(file.path, &file.names);
    if (loaded) gPending.push_back(std::move(file));
    if (!loaded) {
      wxMessageBox("Resource File " + entry + " is corrupted", "Application Error", wxOK | wxICON_ERROR, nullptr);
      ok = false;
    }
  }
  return ok;
}

wxMenuBar *zqwxApp::LoadMenuBar(wxWindow *parent, const wxString &name) {
  wxXmlResource *res = GetXRCFile(name);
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
  if ((gResourcesSetUp || !gPending.empty()) && folder == ms_app->m_localizedResources) {
    ms_app->m_language = language->Language;
    return;
  }
  gResourcesSetUp = false;
  wxXmlResource *old = wxXmlResource::Set(nullptr);
  std::vector<PendingFile> oldPending;
  oldPending.swap(gPending);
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
      gPending.swap(oldPending);
      gResourcesSetUp = true;   // the old object was set up before
      ms_app->m_localizedResources = kept;
    }
  }
  wxLog::EnableLogging(logging);
}
