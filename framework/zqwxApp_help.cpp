// The help book: HTML pages of the resources folder opened in the browser,
// and the wx help controller route.
#include "framework/zqwxApp.h"

#include "framework/zqwxMacBundle.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cctype>

namespace {

// Without a browser the program says so itself, once: the toolkit's own
// message, with its stale system error number, is kept back.
bool OpenInBrowser(const wxString &url) {
  wxLogNull quiet;
  return wxLaunchDefaultBrowser(url);
}

zqwxApp::HelpOpener s_opener = OpenInBrowser;
bool s_registerTried = false;    // RegisterHelp ran once
bool s_registerResult = false;   // and answered this

// A file URL of an absolute path: every byte outside the unreserved set and
// "/" percent-encoded.
wxString FileUrl(const wxString &path) {
  static const char kHex[] = "0123456789ABCDEF";
  wxString url = "file://";
  wxScopedCharBuffer bytes = path.utf8_str();
  for (size_t i = 0; i < bytes.length(); i++) {
    unsigned char c = static_cast<unsigned char>(bytes.data()[i]);
    if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// The book's name: from the bundle of the framework's code, else from the
// application's (one resources folder on Linux, asked in the same order).
bool BookName(wxString *name) {
  return zqwxMacBundle(0).GetValueForInfoDictionaryKey("CFBundleHelpBookName", *name) ||
         zqwxMacBundle(2).GetValueForInfoDictionaryKey("CFBundleHelpBookName", *name);
}

// Opens page (a plain ASCII path inside the book) when it is there.
bool OpenPage(const wxString &page) {
  wxString name, folder;
  if (!BookName(&name)) return false;
  zqwxMacBundle bundle(2);
  if (!bundle.GetValueForInfoDictionaryKey("CFBundleHelpBookFolder", folder) || folder.empty()) return false;
  if (!page.IsAscii()) return false;
  wxString path = bundle.GetResourceFullPath(folder, page);
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  return s_opener(FileUrl(path));
}

}  // namespace

zqwxApp::HelpOpener zqwxApp::SetHelpOpener(HelpOpener opener) {
  HelpOpener previous = s_opener;
  s_opener = opener ? opener : OpenInBrowser;
  return previous;
}

bool zqwxApp::HelpDisplayContents() { return OpenPage("index.html"); }

bool zqwxApp::HelpDisplaySection(const wxString &page) {
  wxString path = page;
  path.Replace("\\", "/");
  if (path.StartsWith("/")) path.erase(0, 1);
  return OpenPage(path);
}

bool zqwxApp::HelpDisplayTOC() { return false; }

// Linux has no help registry: the book counts as registered when its
// folder is there.
bool zqwxApp::DoRegisterHelp() {
  zqwxMacBundle bundle(2);
  wxString folder;
  if (!bundle.GetValueForInfoDictionaryKey("CFBundleHelpBookFolder", folder) || folder.empty()) return false;
  return wxFileName::DirExists(bundle.GetResourceFullPath(folder));
}

bool zqwxApp::RegisterHelp() {
  if (!s_registerTried) {
    s_registerTried = true;
    s_registerResult = DoRegisterHelp();
  }
  return s_registerResult;
}

wxString zqwxApp::GetHelpFileName() {
  return zqwxMacBundle(2).GetResourceFullPath(GetExeName(true) + ".help");
}

wxHtmlHelpController *zqwxApp::GetHelpController(bool addBook) {
  if (!wxFileSystem::HasHandlerForPath("archive.zip#zip:filename")) wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxHtmlHelpController *help = ms_app ? ms_app->m_help : nullptr;
  if (!help || !addBook) return help;
  wxString file = GetHelpFileName();
  if (!wxFileName::FileExists(file)) return nullptr;
  wxLogNull quiet;   // a damaged book answers null, as a missing one does
  return help->AddBook(wxFileName(file), false) ? help : nullptr;
}

bool zqwxApp::HelpDisplayContextPopup(int id) {
  wxHtmlHelpController *help = GetHelpController(true);
  return help && help->DisplayContextPopup(id);
}

bool zqwxApp::HelpDisplaySection(int section) {
  wxHtmlHelpController *help = GetHelpController(true);
  return help && help->DisplaySection(section);
}

bool zqwxApp::HelpDisplayTextPopup(const wxString &text, const wxPoint &position) {
  wxHtmlHelpController *help = GetHelpController(true);
  return help && help->DisplayTextPopup(text, position);
}

bool zqwxApp::HelpKeywordSearch(const wxString &keyword) {
  wxHtmlHelpController *help = GetHelpController(true);
  return help && help->KeywordSearch(keyword, wxHELP_SEARCH_ALL);
}

bool zqwxApp::HelpQuit() {
  wxHtmlHelpController *help = GetHelpController(true);
  return help && help->Quit();
}
