// The code, style and character prompts of the keystroke dispatcher.
#include "documents/zorStylePrompts.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/zorDlgUtil.h"
#include "docdata/zorDocUtil.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "documents/zorChangeFlags.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorEditBuffer.h"
#include "documents/zorKeystroke.h"
#include "docdata/zorStyles.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "documents/zorWindowUpdate.h"
#include "editor/doe.h"
#include "engines/unimap.h"
#include "framework/zqwxXVTMessages.h"

namespace {

const char kBadValue[] = "Value must be either 2 or four hexadecimal digits";

bool HasSelection(zorWindSpecs *doc) {
  return doc->m_SelectionActive && zorDocAnchor(doc) != zorDocCaret(doc);
}

void ShowError(int id) {
  xdDisplayError(id);
}

void ShowText(const char *text) {
  zq_xvt_dm_post_formatted_error(wxString(text, wxConvLibc).wc_str());
}

bool IsLead(int byte) { return byte > 0 && byte <= 0xFF && (_vemsi[byte].flags & ZQCHI_LEAD) != 0; }

// The selection's bytes when it spans at most limit bytes.
bool SelectionText(zorWindSpecs *doc, int64_t limit, std::string *text) {
  if (!HasSelection(doc)) return false;
  int64_t caret = zorDocCaret(doc), anchor = zorDocAnchor(doc);
  int64_t low = caret < anchor ? caret : anchor, high = caret < anchor ? anchor : caret;
  if (high - low > limit) return false;
  text->assign(static_cast<size_t>(high - low), '\0');
  return ebwget(doc->m_EditBuffer, low, &(*text)[0], text->size()) == 0;
}

// Exactly one whole code: 28 first, 31 last and nowhere before.
bool IsOneCode(const std::string &s) {
  return s.size() >= 2 && s.front() == ZOR_CODE_START && s.back() == ZOR_CODE_END &&
         s.find(static_cast<char>(ZOR_CODE_END)) == s.size() - 1;
}

std::string Coded(const std::string &text) {
  return std::string(1, static_cast<char>(ZOR_CODE_START)) + text + static_cast<char>(ZOR_CODE_END);
}

void InsertAnswer(zorWindSpecs *doc, std::string code, int mode) {
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return;
  zorConvertSpecialCodesFromDisplay(&code[0]);
  zorMenuInsertText(doc, code.c_str(), mode);
  zorUpdateDocWindow(doc);
}

// The answer of a text prompt, empty when cancelled.
std::string Ask(int prompt, const std::string &initial) {
  std::string buffer(ZOR_PROMPT_TEXT_MAX + 1, '\0');
  std::snprintf(&buffer[0], buffer.size(), "%s", initial.c_str());
  xdDisplayStringPrompt(prompt, &buffer[0], static_cast<int>(buffer.size()));
  return std::string(buffer.c_str());
}

bool IsHexDigits(const wchar_t *text, size_t count) {
  if (!text || std::wcslen(text) != count) return false;
  int ignored = 0;
  for (size_t i = 0; i < count; ++i)
    if (!zorCharacterPrompt::HexValue(text[i], &ignored, 0)) return false;
  return true;
}

// The value of 2 or 4 hexadecimal digits, -1 for anything else.
int HexNumber(const wchar_t *text) {
  size_t n = text ? std::wcslen(text) : 0;
  if ((n != 2 && n != 4) || !IsHexDigits(text, n)) return -1;
  int value = 0;
  for (size_t i = 0; i < n; ++i) zorCharacterPrompt::HexValue(text[i], &value, static_cast<int>(4 * (n - 1 - i)));
  return value;
}

}  // namespace

// ---- The character-value record ----

zorCharacterPrompt::zorCharacterPrompt()
    : m_VEMSIEntry(false), m_Text{}, m_EnteredAsVEMSI(false), m_Lead(0), m_Byte(0), m_Unicode(0) {}

bool zorCharacterPrompt::Display() {
  xdDisplayStringPrompt(m_VEMSIEntry ? PROMPT_VEMSI_VALUE : PROMPT_UNICODE_VALUE, m_Text, sizeof m_Text);
  wxString entry(m_Text, wxConvLibc);
  return ValidateEntry(entry.wc_str());
}

bool zorCharacterPrompt::ValidateEntry(const wchar_t *text) {
  if (!text) return false;
  if ((text[0] == L'U' || text[0] == L'u') && text[1] == L'+') return ValidateUnicode(text + 2);
  if ((text[0] == L'D' || text[0] == L'd') && text[1] == L'+') return ValidateVEMSI(text + 2);
  return m_VEMSIEntry ? ValidateVEMSI(text) : ValidateUnicode(text);
}

bool zorCharacterPrompt::ValidateUnicode(const wchar_t *text) {
  int value = HexNumber(text);
  if (value < 0) return false;
  m_Unicode = value;
  m_EnteredAsVEMSI = false;
  int quoricode = chudi(value);
  m_Lead = (quoricode >> 8) & 0xFF;
  m_Byte = quoricode & 0xFF;
  return true;
}

bool zorCharacterPrompt::ValidateVEMSI(const wchar_t *text) {
  int value = HexNumber(text);
  if (value < 0) return false;
  bool two = std::wcslen(text) == 2;
  m_Lead = two ? 0 : (value >> 8) & 0xFF;
  m_Byte = value & 0xFF;
  m_EnteredAsVEMSI = true;
  m_Unicode = chdiu(m_Lead * 256 + m_Byte);
  return true;
}

bool zorCharacterPrompt::HexValue(wchar_t digit, int *accumulator, int shift) {
  int v;
  if (digit >= L'0' && digit <= L'9') v = digit - L'0';
  else if (digit >= L'a' && digit <= L'f') v = digit - L'a' + 10;
  else if (digit >= L'A' && digit <= L'F') v = digit - L'A' + 10;
  else return false;
  if (accumulator) *accumulator |= v << shift;
  return true;
}

std::wstring zorCharacterPrompt::GetMappedUnicode() const {
  unimapEngine *engine = unimapEngine::Get();
  const char *text = engine && engine->IsOk() ? engine->Lookup(static_cast<unsigned long>(m_Unicode)) : nullptr;
  if (text && *text) {
    wxString wide = wxString::FromUTF8(text);
    if (!wide.empty()) return wide.ToStdWstring();
  }
  return std::wstring(1, static_cast<wchar_t>(m_Unicode));
}

// ---- Inserting vemsi characters ----

bool zorInsertVEMSI(zorWindSpecs *doc, int report, int strict, int lead, int byte) {
  if (!doc || !doc->m_EditBuffer) return false;
  lead &= 0xFF;
  byte &= 0xFF;
  char message[100] = "";
  if (lead != 0 && !IsLead(lead)) std::snprintf(message, sizeof message, "%02X is not a valid prefix", lead);
  else if (IsLead(byte)) std::snprintf(message, sizeof message, "%02X is not a valid root", byte);
  else if (strict && lead == 0 && byte <= 31 && byte != ZOR_ASSISTED_HYPHEN && byte != ZOR_HARD_SPACE)
    std::snprintf(message, sizeof message, "%02X is a control character: not a valid root on page 0", byte);
  if (message[0]) {
    if (report) ShowText(message);
    return false;
  }
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return false;
  zorMenuInsertText(doc, "", 129);
  // Replacing was declined: the character does not go in beside the selection.
  if (HasSelection(doc)) return false;
  int64_t caret = zorDocCaret(doc);
  zorInvalidateAtOffset(doc, static_cast<long>(caret));
  // The byte first, then its lead byte in front of it.
  int inserted = 0;
  for (int b : {byte, lead}) {
    if (inserted == 1 && lead == 0) break;
    ebwmca(doc->m_EditBuffer, caret);
    zorInsertChar(doc, b);
    doc->m_SelectionMark.start.offset += 1;
    ++inserted;
  }
  zorDocSetCaret(doc, caret + inserted);
  return true;
}

void zorInsertUnicode(zorWindSpecs *doc, const wxString &text) {
  for (wxUniChar u : text) {
    int q = chudi(static_cast<int>(u.GetValue()));
    zorInsertVEMSI(doc, 0, 0, (q >> 8) & 0xFF, q & 0xFF);
  }
}

// ---- The prompts ----

void zorPromptForCode(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return;
  int mode = 129;
  std::string initial, selected;
  if (SelectionText(doc, ZOR_CODE_PROMPT_SELECTION, &selected) &&
      ((selected.size() == 1 && selected[0] == ZOR_ASSISTED_HYPHEN) || IsOneCode(selected))) {
    mode = 257;
    std::string shown(selected.size() * 3 + 1, '\0');
    zorConvertSpecialCodesForDisplay(selected.c_str(), &shown[0], static_cast<int>(shown.size()));
    shown.resize(std::strlen(shown.c_str()));
    if (shown.size() >= 2 && doc->m_CodesView) initial = shown.substr(1, shown.size() - 2);
  }
  std::string answer = Ask(PROMPT_CODE_AND_PARAMETERS, initial);
  if (!answer.empty()) {
    if (answer.find(' ') != std::string::npos) ShowError(ERRSTR_PARAM_HAS_SPACES);
    else InsertAnswer(doc, Coded(answer), mode);
  }
  ebwmca(doc->m_EditBuffer, zorDocCaret(doc));
}

void zorPromptForStyle(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return;
  int mode = 129;
  std::string initial, selected;
  if (SelectionText(doc, ZOR_STYLE_PROMPT_SELECTION, &selected) && IsOneCode(selected)) {
    std::string text = selected.substr(1, selected.size() - 2);
    if (text.size() >= 3 && strncasecmp(text.c_str(), zorStylePrefix(STYLE_PREFIX_START), 3) == 0) {
      initial = text.substr(3);
      mode = 257;
    } else if (text.size() >= 3 && strncasecmp(text.c_str(), zorStylePrefix(STYLE_PREFIX_END), 3) == 0) {
      initial = "/" + text.substr(3);
      mode = 257;
    }
  }
  std::string answer = Ask(PROMPT_STYLE_NAME, initial);
  if (answer.empty()) return;
  if (answer.find(' ') != std::string::npos) {
    ShowError(ERRSTR_PARAM_HAS_SPACES);
    return;
  }
  std::string code = answer[0] == '/' ? zorStylePrefix(STYLE_PREFIX_END) + answer.substr(1)
                                      : zorStylePrefix(STYLE_PREFIX_START) + answer;
  InsertAnswer(doc, Coded(code), mode);
}

void zorPromptForCharacter(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return;
  zorCharacterPrompt prompt;
  if (!prompt.Display()) {
    if (prompt.m_Text[0]) ShowText(kBadValue);
    return;
  }
  zorUndoChainStart(doc, 0, "Control-]");
  if (prompt.m_EnteredAsVEMSI) {
    zorInsertVEMSI(doc, 1, 1, prompt.m_Lead, prompt.m_Byte);
  } else {
    for (wchar_t c : prompt.GetMappedUnicode()) {
      int q = chudi(static_cast<int>(c));
      zorInsertVEMSI(doc, 0, 0, (q >> 8) & 0xFF, q & 0xFF);
    }
  }
  zorUndoChainEnd(doc);
  zorUpdateDocWindow(doc);
}

// ---- Key assignments ----

int zorIsKeyForCodeInsert(const s_char *key) {
  if (!key) return 0;
  return (key->ch == '[' && key->control) || (key->virtual_key && key->ch == ZOR_KEY_F9 && (key->modifiers & 0x63) == 0);
}

int zorIsKeyForStyleInsert(const s_char *key) {
  if (!key) return 0;
  return (key->ch == '<' && key->control) || (key->virtual_key && key->ch == ZOR_KEY_F9 && (key->modifiers & 0x63) == 2);
}

int zorIsKeyForQuoricodeInsert(const s_char *key) { return key && key->ch == ']' && key->control; }

int zorIsKeyForHardSpace(const s_char *key) {
  return key && key->virtual_key && key->ch == ZOR_KEY_F2 && key->control && !key->shift;
}

int zorIsKeyForCodeList(const s_char *) { return 0; }
