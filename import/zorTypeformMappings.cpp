// The typeform rules of the Word importer in the Word package stylesheet.
#include "import/zorTypeformMappings.h"

#include "base/zorSettings.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "framework/zqwxXmlText.h"
#include "import/zqxmlTransformer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

const char kLetters[] = "s12345";

// "msoattr.txt": alternative names of rules, read once.
const std::map<std::string, std::string> &AttributeMap() {
  static std::map<std::string, std::string> map;
  static bool read = false;
  if (read) return map;
  read = true;
  char found[256];
  FILE *f = fopes_skip_unprefixed("msoattr.txt", "r", found);
  if (!f) return map;
  char line[200];
  while (fgl(line, sizeof line, f)) {
    std::string text(line);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    size_t at = text.find(" -> ");
    if (at == std::string::npos || at == 0) continue;
    std::string key = text.substr(0, at), value = text.substr(at + 4);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    for (char &c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (key.empty() || value.empty()) continue;
    map[key] = value;
  }
  std::fclose(f);
  return map;
}

// A name the stylesheet can call (it writes the prefix before the
// placeholder): letters and digits only, never an expression.
bool PlainName(const wxString &name) {
  if (name.empty()) return false;
  for (wxUniChar c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}


wxString RuleText(const char *rule) {
  wxString text(rule ? rule : "", wxConvLibc);
  if (text.empty() && rule && *rule) text = wxString(rule, wxConvISO8859_1);
  return text;
}

const char *const *ProgramRules() {
  static const char *rules[6];
  for (int k = 0; k < 6; ++k) rules[k] = globalSettings.word.typeforms.rule[k];
  return rules;
}

}  // namespace

wxString zorTypeformPlaceholder(int slot) { return wxString::Format("fts%c()", kLetters[slot]); }

wxString zorTypeformParamName(int slot) { return wxString::Format("typeform_%c", kLetters[slot]); }

bool zorApplyTypeformRules(wxString &text, const char *const rules[6]) {
  int replaced = 0;
  for (int k = 0; k < 6; ++k) {
    wxString rule = RuleText(rules[k]);
    if (rule.empty()) continue;
    std::string lower(rule.Lower().utf8_str());
    auto mapped = AttributeMap().find(lower);
    if (mapped != AttributeMap().end()) rule = wxString::FromUTF8(mapped->second.c_str());
    wxString name = rule.BeforeFirst(':');
    if (!PlainName(name)) continue;
    // The value is one string literal: nothing in it can become XPath or XSL.
    wxString call = rule.Find(':') == wxNOT_FOUND
                        ? name + "()"
                        : name + "(" + zqwxXmlEscaped(zqxmlTransformParams::XPathLiteral(rule.AfterFirst(':')), false) + ")";
    replaced += int(text.Replace(zorTypeformPlaceholder(k), call));
  }
  return replaced > 0;
}

bool zorImporterApplyTypeformMappingsToXSL(wxString &text) {
  return zorApplyTypeformRules(text, ProgramRules());
}

void zorAddTypeformParams(zqxmlTransformParams &params) {
  const char *const *rules = ProgramRules();
  bool any = false;
  for (int k = 0; k < 6; ++k) any |= rules[k][0] != 0;
  params.AddParam("typeforms", any);
  for (int k = 0; k < 6; ++k) {
    wxString rule = RuleText(rules[k]);
    std::string lower(rule.Lower().utf8_str());
    auto mapped = AttributeMap().find(lower);
    if (mapped != AttributeMap().end()) rule = wxString::FromUTF8(mapped->second.c_str());
    wxString value;
    if (rule.Find(':') != wxNOT_FOUND) value = rule.AfterFirst(':');
    params.AddParam(zorTypeformParamName(k), value, true);
  }
}
