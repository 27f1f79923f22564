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
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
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

// What a resource file's elements say as they are read: whether the root
// is a "resource", and the "name" of each "object" directly inside it.
struct ResourceScan {
  std::vector<std::string> *names = nullptr;
  int depth = 0;
  bool root = false;

  static ResourceScan &Of(void *context) {
    return *static_cast<ResourceScan *>(static_cast<xmlParserCtxtPtr>(context)->_private);
  }
  static void Start(void *context, const xmlChar *local, const xmlChar *, const xmlChar *, int, const xmlChar **,
                    int attributes, int, const xmlChar **values) {
    ResourceScan &scan = Of(context);
    if (scan.depth == 0) {
      scan.root = xmlStrcmp(local, BAD_CAST "resource") == 0;
    } else if (scan.depth == 1 && scan.root && xmlStrcmp(local, BAD_CAST "object") == 0) {
      // Five pointers an attribute: its name, prefix, namespace, value, value's end.
      for (int i = 0; i < attributes; i++) {
        const xmlChar **a = values + 5 * i;
        if (xmlStrcmp(a[0], BAD_CAST "name") != 0) continue;
        const int length = static_cast<int>(a[4] - a[3]);
        // The reader hands a value with references as written ("&#38;"):
        // they are read as the tree's reader reads them.
        if (std::memchr(a[3], '&', static_cast<size_t>(length))) {
          xmlChar *read = xmlStringLenDecodeEntities(static_cast<xmlParserCtxtPtr>(context), a[3], length,
                                                     XML_SUBSTITUTE_REF, 0, 0, 0);
          if (read) scan.names->emplace_back(reinterpret_cast<const char *>(read));
          xmlFree(read);
        } else {
          scan.names->emplace_back(reinterpret_cast<const char *>(a[3]), static_cast<size_t>(length));
        }
        break;
      }
    }
    scan.depth++;
  }
  static void End(void *context, const xmlChar *, const xmlChar *, const xmlChar *) { Of(context).depth--; }
  static void Quiet(void *, const char *, ...) {}
};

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
  // Read as a stream of elements, building no tree: only the root and its
  // children's names are wanted, and well-formedness as a tree read judges it.
  // The reader's own handlers keep its handling of a document type and its
  // entities; those that would add text and other nodes are left out.
  ResourceScan scan;
  scan.names = names;
  const size_t before = names->size();
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  xmlSAXVersion(&sax, 2);
  sax.startElementNs = ResourceScan::Start;
  sax.endElementNs = ResourceScan::End;
  sax.characters = sax.ignorableWhitespace = nullptr;
  sax.cdataBlock = nullptr;
  sax.comment = nullptr;
  sax.processingInstruction = nullptr;
  sax.reference = nullptr;
  sax.warning = ResourceScan::Quiet;
  sax.error = ResourceScan::Quiet;
  sax.serror = nullptr;
  xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!parser) return false;
  std::memcpy(parser->sax, &sax, sizeof sax);
  parser->_private = &scan;
  xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseDocument(parser);
  const bool wellFormed = parser->wellFormed != 0;
  if (parser->myDoc) xmlFreeDoc(parser->myDoc);
  parser->myDoc = nullptr;
  xmlFreeParserCtxt(parser);
  if (!wellFormed) names->resize(before);
  return wellFormed && scan.root;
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
