// The template name maps, the default template and the shown templates.
#include "files/zorTemplateNames.h"

#include "base/zorFolders.h"
#include "base/zorSettings.h"
#include "core/zqslistr.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorTemplates.h"
#include "framework/zqwxXVTFile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <vector>

namespace {

// The default "Templates" folder, or false.
bool DefaultTemplateFolder(wxString *out) {
  DIRECTORY dir{};
  if (!zorGetDefaultTemplateDir(&dir, 0)) return false;
  out->assign(dir.path, wcsnlen(dir.path, XVT_DIR_CHARS));
  return true;
}

// The whole text as an unsigned number of base; false when anything but
// digits is there.
bool ParseWhole(const wxString &text, int base, unsigned long *out) {
  if (text.empty()) return false;
  const wchar_t *start = text.wc_str();
  if (*start == L'-' || *start == L'+' || std::iswspace(static_cast<wint_t>(*start))) return false;
  errno = 0;
  wchar_t *end = nullptr;
  unsigned long value = std::wcstoul(start, &end, base);
  if (errno != 0 || end == start || *end != L'\0') return false;
  *out = value;
  return true;
}

void Count(unsigned long *errors) {
  if (errors) ++*errors;
}

}  // namespace

// ---- Reading the maps ----

bool zorTemplateXmlHashMapMixIn::LoadXml(const wxString &fileName) {
  wxLogNull quiet;   // a missing or damaged map leaves it empty, without a message
  wxString folder;
  if (!DefaultTemplateFolder(&folder)) return false;
  wxFileName path(folder, fileName);
  if (!path.FileExists()) return false;
  wxFileInputStream stream(path.GetFullPath());
  if (!stream.IsOk()) return false;
  return LoadXmlStream(stream);
}

bool zorTemplateXmlHashMapMixIn::LoadXmlStream(wxInputStream &stream) {
  wxLogNull quiet;
  wxXmlDocument document;
  if (!document.Load(stream, "UTF-8")) return false;
  const wxXmlNode *root = document.GetRoot();
  if (!root) return false;
  bool all = true;
  for (const wxXmlNode *child = root->GetChildren(); child; child = child->GetNext()) {
    // Text and comments between the entries are no entries.
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    if (!AddMapping(*child)) all = false;
  }
  return all;
}

bool zorTemplateXmlHashMapMixIn::ValidateTemplateName(const wxString &name) {
  wxString folder;
  if (name.empty() || !DefaultTemplateFolder(&folder)) return false;
  return wxFileName(folder, name + ".zqt").FileExists();
}

wxString zorTemplateXmlHashMapMixIn::GetStringValue(const wxXmlNode &node, wxString childName, unsigned long *errors) {
  for (const wxXmlNode *child = node.GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != childName) continue;
    wxString text = child->GetNodeContent();
    if (text.empty()) Count(errors);
    return text;
  }
  Count(errors);
  return wxString();
}

unsigned long zorTemplateXmlHashMapMixIn::GetHexValue(const wxXmlNode &node, wxString childName, unsigned long *errors) {
  unsigned long missing = 0;
  wxString text = GetStringValue(node, childName, &missing);
  if (missing) {
    Count(errors);
    return 0;
  }
  return GetHexValue(text, errors);
}

unsigned long zorTemplateXmlHashMapMixIn::GetHexValue(const wxString &text, unsigned long *errors) {
  wxString digits = text.Lower();
  if (digits.StartsWith("0x")) digits.erase(0, 2);
  unsigned long value = 0;
  if (!ParseWhole(digits, 16, &value)) {
    Count(errors);
    return 0;
  }
  return value & 0xFFFFul;
}

long zorTemplateXmlHashMapMixIn::GetDecimalValue(const wxXmlNode &node, wxString childName, unsigned long *errors) {
  unsigned long missing = 0;
  wxString text = GetStringValue(node, childName, &missing);
  unsigned long value = 0;
  if (missing || !ParseWhole(text, 10, &value) || value > static_cast<unsigned long>(INT_MAX)) {
    Count(errors);
    return 0;
  }
  return static_cast<long>(value);
}

// ---- Replacements ----

zorTemplateReplacements &zorTemplateReplacements::Get() {
  static zorTemplateReplacements map;
  if (!map.m_loaded) map.Init();
  return map;
}

void zorTemplateReplacements::Init() {
  if (m_loaded) return;
  m_loaded = true;
  (void)LoadXml("newnames.xml");
}

bool zorTemplateReplacements::AddMapping(const wxXmlNode &node) {
  unsigned long errors = 0;
  zorTemplateReplacement entry;
  entry.from = GetStringValue(node, "from", &errors);
  entry.with = GetStringValue(node, "with", &errors);
  if (errors || entry.from.empty() || entry.with.empty()) return false;
  return m_map.emplace(entry.from.ToStdWstring(), entry).second;
}

wxString zorTemplateReplacements::FindReplacement(const wxString &oldName) const {
  auto found = m_map.find(oldName.ToStdWstring());
  return found == m_map.end() ? wxString() : found->second.with;
}

// ---- Locales ----

zorTemplateLocales &zorTemplateLocales::Get() {
  static zorTemplateLocales map;
  if (!map.m_loaded) map.Init();
  return map;
}

void zorTemplateLocales::Init() {
  if (m_loaded) return;
  m_loaded = true;
  (void)LoadXml("locales.xml");
}

bool zorTemplateLocales::AddMapping(const wxXmlNode &node) {
  unsigned long idErrors = 0;
  zorTemplateLocale locale;
  locale.id = static_cast<uint16_t>(GetHexValue(node, "id", &idErrors));
  if (idErrors) return false;
  locale.language = GetStringValue(node, "language", nullptr);
  locale.name = GetStringValue(node, "name", nullptr);
  locale.script = GetStringValue(node, "script", nullptr);
  locale.codepage = static_cast<int>(GetDecimalValue(node, "codepage", nullptr));
  locale.tag = GetStringValue(node, "tag", nullptr);
  locale.templateName = GetStringValue(node, "template", nullptr);
  return m_map.emplace(locale.id, locale).second;
}

const zorTemplateLocale *zorTemplateLocales::FindLocale(uint16_t id) const {
  auto found = m_map.find(id);
  return found == m_map.end() ? nullptr : &found->second;
}

// ---- The default template ----

void zorCrossCheckDefaultTemplate() {
  zorCrossCheckDefaultTemplateWith(zorTemplateReplacements::Get(), zorTemplateLocales::Get());
}

void zorCrossCheckDefaultTemplateWith(const zorTemplateReplacements &replacements, const zorTemplateLocales &locales) {
  wchar_t *setting = globalSettings.DefaultTemplate;
  wxString name(setting, wcsnlen(setting, ZOR_DEFAULT_TEMPLATE_CHARS));
  {
    wxLogNull quiet;
    for (int step = 0; step < ZOR_TEMPLATE_REPLACEMENT_STEPS; step++) {
      FILE_SPEC fs{};
      if (name.empty() || zorFindTemplate(&fs, name.wc_str())) break;
      name = replacements.FindReplacement(name);
    }
  }
  if (name.empty()) name = locales.FindDefault();
  const size_t limit = ZOR_DEFAULT_TEMPLATE_CHARS;
  size_t n = name.length() < limit ? name.length() : limit;
  wmemcpy(setting, name.wc_str(), n);
  setting[n] = L'\0';
}

// ---- Shown templates ----

int zorIsTemplateShown(const wchar_t *name) {
  if (!name) return 0;
  s_zq_slistr_sl_def *hidden = globalSettings.HiddenTemplates;
  if (!hidden) return 1;
  wxString wanted(name);
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(hidden); e; e = zq_xvtr_slist_get_next(hidden, e)) {
    const wchar_t *entry = zq_xvtr_swlist_get(hidden, e, nullptr);
    if (entry && wanted.CmpNoCase(entry) == 0) return 0;
  }
  return 1;
}

// ---- Buffer replacement ----

namespace {

wxString Replaced(wxString text, const wxString &from, const wxString &to, bool all) {
  if (!from.empty()) text.Replace(from, to, all);
  return text;
}

}  // namespace

void zorBufferReplace(wchar_t *buffer, unsigned long size, const wxString &from, const wxString &to, bool all) {
  if (!buffer || size == 0) return;
  wxString text = Replaced(wxString(buffer, wcsnlen(buffer, size)), from, to, all);
  size_t n = text.length() < size - 1 ? text.length() : size - 1;
  wmemcpy(buffer, text.wc_str(), n);
  buffer[n] = L'\0';
}

void zorBufferReplace(char *buffer, unsigned long size, const wxString &from, const wxString &to, bool all) {
  if (!buffer || size == 0) return;
  std::string narrow(buffer, strnlen(buffer, size));
  size_t chars = std::mbstowcs(nullptr, narrow.c_str(), 0);
  if (chars == static_cast<size_t>(-1)) return;   // not text of this locale: left alone
  std::vector<wchar_t> wide(chars + 1);
  std::mbstowcs(wide.data(), narrow.c_str(), chars + 1);
  wxString text = Replaced(wxString(wide.data(), chars), from, to, all);
  // The converted result first, so that a text that cannot be converted back
  // leaves the buffer as it was.
  std::vector<char> out(size);
  size_t written = std::wcstombs(out.data(), text.wc_str(), size - 1);
  if (written == static_cast<size_t>(-1)) return;
  memcpy(buffer, out.data(), written);
  buffer[written] = '\0';
}
