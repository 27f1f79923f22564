// Version numbers, build kinds, the executable-name test and the Help pages.
#include "base/zorVersion.h"

#include "base/zorResStrings.h"
#include "base/zorres_ids.h"
#include "core/zqios.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTFile.h"
#include "framework/zqwxXVTWin.h"

#include <wx/filename.h>
#include <wx/platinfo.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstring>

namespace {

const int kMajor = 12;
const int kMinor = 7;
const char kProduct[] = "dadovo";
// Our own hosts; the pages themselves are served elsewhere.
const char kDocumentationHost[] = "docs.zindle.org";
const char kUpdateHost[] = "updates.zindle.org";
using zorres::ZOR_LOCALIZATION_INFO_LANGUAGE;

bool StatusIs(const char *kind) { return zqwxApp::GetPackageStatus().IsSameAs(kind, false); }

// Every field is percent-encoded: the values come from files beside the
// program and from the catalogue and must not be able to change the address.
wxString Encoded(const wxString &value) {
  wxString out;
  wxScopedCharBuffer utf8 = value.utf8_str();
  for (const char *p = utf8.data(); p && *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || strchr("-_.~", c))
      out += static_cast<char>(c);
    else
      out += wxString::Format("%%%02X", c);
  }
  return out;
}

// The language field: the catalogue's own language word, at most 9 characters.
wxString Language() {
  wxString text;
  zorResText(ZOR_LOCALIZATION_INFO_LANGUAGE, &text);
  return text.Left(9);
}

}  // namespace

int zorVersionMajor() { return kMajor; }
int zorVersionMinor() { return kMinor; }

const char *zorVersion() {
  static char text[32];
  snprintf(text, sizeof text, "%d.%d", kMajor, kMinor);
  return text;
}

int zorServicePackLevel() {
  long n = 0;
  return zqwxApp::GetServiceRelease().ToLong(&n) ? static_cast<int>(n) : 0;
}

bool zorIsAlpha() { return StatusIs("alpha"); }
bool zorIsBeta() { return StatusIs("beta"); }
bool zorIsAutobuild() { return StatusIs("autobuild"); }
bool zorIsPreRelease() { return zorIsAlpha() || zorIsBeta() || zorIsAutobuild(); }

bool zorMainBinaryContainsNameOf(const wxString &exePath, const char *name, bool *tested, bool *answer) {
  if (!*tested) {
    wxString file = wxFileName(exePath).GetName().Lower();
    *answer = file.Contains(wxString(name ? name : "").Lower());
    *tested = true;
  }
  return *answer;
}

bool zorMainBinaryContainsName(const char *name, bool *tested, bool *answer) {
  if (*tested) return *answer;
  return zorMainBinaryContainsNameOf(wxStandardPaths::Get().GetExecutablePath(), name, tested, answer);
}

bool zorIsImporter() {
  static bool tested = false, answer = false;
  return zorMainBinaryContainsName("importer", &tested, &answer);
}

int zorUserIsHelpAuthor() { return 0; }

void *zorHelpOpenHelpFile(FILE_SPEC *fs, const char *) {
  if (!fs) return nullptr;
  wchar_t name[256];
  swprintf(name, 256, L"%ls.csc", fs->name);
  wchar_t found[1025] = {};
  if (FILE *f = fopes_skip_unprefixed_w(name, L"rb", found)) {
    fclose(f);
    wxString path(found);
    int cut = path.Find('/', true);
    FILE_SPEC located = *fs;
    wxString folder = cut == wxNOT_FOUND ? wxString(".") : path.Left(static_cast<size_t>(cut));
    wxString file = cut == wxNOT_FOUND ? path : path.Mid(static_cast<size_t>(cut) + 1);
    if (folder.empty()) folder = "/";
    wcsncpy(located.dir.path, folder.wc_str(), XVT_DIR_CHARS - 1);
    located.dir.path[XVT_DIR_CHARS - 1] = L'\0';
    wcsncpy(located.name, file.Left(1024).wc_str(), XVT_NAME_CHARS - 1);
    located.name[XVT_NAME_CHARS - 1] = L'\0';
    *fs = located;
  }
  return xvt_help_open_helpfile(fs, 0);
}

wxString zorHelpSamplesURL() {
  return "file://" + wxStandardPaths::Get().GetResourcesDir() + "/samples.htm";
}

wxString zorHelpTranslateURL(int screenReader) {
  wxString product = wxString::Format("%s%d.%d", kProduct, kMajor, kMinor);
  wxString port = wxPlatformInfo::Get().GetPortIdName();
  if (port.StartsWith("wx")) port = port.Mid(2);
  return wxString::Format("https://%s/documentation/%s/index.asp?Port=%s&Language=%s&ScreenReader=%d",
                          kDocumentationHost, Encoded(product), Encoded(port), Encoded(Language()),
                          screenReader ? 1 : 0);
}

wxString zorHelpUpdatesURL() {
  // Encoding writes the braces of the GUID as %7B and %7D, as the page expects.
  return wxString::Format("https://%s/check_updates.asp?Language=%s&Product=%s&Version=%s&PatchLevel=%d&PackageGUID=%s",
                          kUpdateHost, Encoded(Language()), kProduct, Encoded(zorVersion()), zorServicePackLevel(),
                          Encoded(zqwxApp::GetPackageGUID()));
}

char gProductName[ZOR_PACKAGE_TEXT];
char gPackageName[ZOR_PACKAGE_TEXT];
char gPackageGUID[ZOR_PACKAGE_TEXT];
char gPackageDate[ZOR_PACKAGE_TEXT];
char gPackageStatus[ZOR_PACKAGE_TEXT];
wchar_t gPackageNameW[ZOR_PACKAGE_TEXT];
int gServiceRelease = 0;
pidh zor_pid;
