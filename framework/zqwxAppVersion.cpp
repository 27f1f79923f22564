// The version record read from "version.xml", and the update-check address.
//
// version.xml (UTF-8):
//   <anything>                          root, any name
//     <application name="zindle">       selected by name, compared without case
//       <PackageName>Zindle 12.7 (B1)</PackageName>   build tag: text in the outer ( )
//       <PackageDate/> <PackageGUID/> <PackageStatus/> <ProductName/>
//       <MajorVersion/> <MinorVersion/> <ServiceRelease/>   all eight must be present
//     </application>
//   </anything>
#include "framework/zqwxApp.h"

#include <wx/filename.h>
#include <wx/uri.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

static wxString BuildTagOf(const wxString &packageName) {
  int open = packageName.Find('(');
  int close = packageName.Find(')', true);
  if (open == wxNOT_FOUND || close == wxNOT_FOUND || close <= open) return wxString();
  return packageName.Mid(open + 1, close - open - 1);
}

bool zqwxAppVersion::ReadVersionFile(const wxString &path, const wxString &applicationName) {
  if (!wxFileName::FileExists(path)) return false;
  wxXmlDocument doc;
  {
    wxLogNull quiet;   // a damaged file is a silent failure of start-up
    if (!doc.Load(path, "UTF-8") || !doc.GetRoot()) return false;
  }
  wxString key = applicationName.Lower();
  wxXmlNode *app = nullptr;
  for (wxXmlNode *n = doc.GetRoot()->GetChildren(); n; n = n->GetNext()) {
    if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "application") continue;
    if (key.empty() || n->GetAttribute("name").Lower() == key) {
      app = n;
      break;
    }
  }
  if (!app) return false;
  unsigned seen = 0;
  for (wxXmlNode *n = app->GetChildren(); n; n = n->GetNext()) {
    if (n->GetType() != wxXML_ELEMENT_NODE) continue;
    const wxString &tag = n->GetName();
    wxString text = n->GetNodeContent();
    if (tag == "PackageName") {
      name = packageName = text;
      buildTag = BuildTagOf(text);
      seen |= 1;
    } else if (tag == "PackageDate") {
      packageDate = text;
      seen |= 2;
    } else if (tag == "PackageGUID") {
      packageGUID = text;
      seen |= 4;
    } else if (tag == "PackageStatus") {
      packageStatus = text;
      seen |= 8;
    } else if (tag == "ProductName") {
      productName = text;
      seen |= 16;
    } else if (tag == "MajorVersion") {
      majorVersion = text;
      seen |= 32;
    } else if (tag == "MinorVersion") {
      minorVersion = text;
      seen |= 64;
    } else if (tag == "ServiceRelease") {
      serviceRelease = text;
      seen |= 128;
    }
  }
  return seen == 255;
}

bool zqwxAppVersion::ReadVersionFile(wxString subfolder) {
  wxString dir = zqwxApp::GetExeDirPrefix();
  wxString beside = dir + "version.xml";
  if (wxFileName::FileExists(beside)) return ReadVersionFile(beside, zqwxApp::GetExeName(true).Lower());
  return ReadVersionFile(zqwxApp::GetExeDirName() + subfolder + wxFileName::GetPathSeparator() + "version.xml",
                         wxEmptyString);
}

wxString zqwxAppVersion::GetVersion(bool withServiceRelease) const {
  wxString v = majorVersion + "." + minorVersion;
  if (withServiceRelease && serviceRelease != "0") v += "SR " + serviceRelease;
  return v;
}

bool zqwxApp::ReadVersionFile(const wxString &path) {
  if (!ms_app) return false;
  if (!ms_app->m_version.ReadVersionFile(path, GetExeName(true).Lower())) return false;
  ms_app->SetAppName(ms_app->m_version.name);
  return true;
}

bool zqwxApp::ReadExtVersionFile(const wxString &path, const wxString &applicationName) {
  return ms_app && ms_app->m_version.ReadVersionFile(path, applicationName);
}

#define ZQWX_VERSION_FIELD(getter, field) \
  wxString zqwxApp::getter() { return ms_app ? ms_app->m_version.field : wxString(); }
ZQWX_VERSION_FIELD(GetPackageName, packageName)
ZQWX_VERSION_FIELD(GetPackageDate, packageDate)
ZQWX_VERSION_FIELD(GetPackageGUID, packageGUID)
ZQWX_VERSION_FIELD(GetPackageStatus, packageStatus)
ZQWX_VERSION_FIELD(GetProductName, productName)
ZQWX_VERSION_FIELD(GetMajorVersion, majorVersion)
ZQWX_VERSION_FIELD(GetMinorVersion, minorVersion)
ZQWX_VERSION_FIELD(GetServiceRelease, serviceRelease)
#undef ZQWX_VERSION_FIELD

const wxString &zqwxApp::GetBuildTag() {
  static const wxString none;
  return ms_app ? ms_app->m_version.buildTag : none;
}

// Every value is percent-encoded and the page is fetched over https: the
// fields come from a file beside the program and must not be able to change
// the address they are put into.
static wxString Encoded(const wxString &value) {
  static const char kSafe[] = "-_.~";
  wxString out;
  wxScopedCharBuffer utf8 = value.utf8_str();
  for (const char *p = utf8.data(); *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (isalnum(c) || strchr(kSafe, c)) out += static_cast<char>(c);
    else out += wxString::Format("%%%02X", c);
  }
  return out;
}

wxString zqwxApp::GetUpdateCheckURL() {
  if (!ms_app) return wxString();
  const zqwxAppVersion &v = ms_app->m_version;
  wxString url = "https://updates.zindle.org/check_updates.asp?Language=EN";
  const std::pair<const char *, const wxString *> fields[] = {
      {"PackageGUID", &v.packageGUID}, {"PackageDate", &v.packageDate}, {"Product", &v.productName},
      {"MajorVersion", &v.majorVersion}, {"MinorVersion", &v.minorVersion}};
  for (const auto &f : fields)
    if (!f.second->empty()) url += wxString("&") + f.first + "=" + Encoded(*f.second);
  return url;
}

void zqwxApp::CheckUpdates(wxWindow *) {
  wxString url = GetUpdateCheckURL();
  if (!url.empty()) wxLaunchDefaultBrowser(url, 0);
}
