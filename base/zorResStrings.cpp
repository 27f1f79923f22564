// Message texts by string number and the cached status and code texts.
#include "base/zorResStrings.h"

#include "base/zorres_ids.h"
#include "framework/zqwxXVTMaps.h"

#include <wx/translation.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

using zorres::ZOR_LOCALIZATION_INFO_LANGUAGE;
using zorres::CURSOR_INFO_COLUMN;
using zorres::CURSOR_INFO_KEYMODE;
using zorres::CURSOR_INFO_LINE;
using zorres::CURSOR_INFO_PAGE;
using zorres::CURSOR_INFO_STYLE_NONE;
using zorres::CURSOR_INFO_WIN_TEMPLATE1;
using zorres::CURSOR_INFO_WIN_TEMPLATEN;
using zorres::STYLE_PREFIX_END;
using zorres::STYLE_PREFIX_START;

// Formats into a roomy scratch first, so that a long text is cut at
// ZOR_MSG_MAX instead of being lost to a formatter that fails on overflow.
wxString FormatWide(const wxString &format, va_list args) {
  std::vector<wchar_t> buf(8192, L'\0');
  va_list copy;
  va_copy(copy, args);
  int n = vswprintf(buf.data(), buf.size(), format.wc_str(), copy);
  va_end(copy);
  if (n < 0) buf.back() = L'\0';
  return wxString(buf.data());
}

template <typename C>
void CopyCut(const wxString &text, C *out, size_t chars);

template <>
void CopyCut<wchar_t>(const wxString &text, wchar_t *out, size_t chars) {
  size_t n = std::min(text.length(), chars - 1);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<wchar_t>(text[i].GetValue());
  out[n] = L'\0';
}

template <>
void CopyCut<char>(const wxString &text, char *out, size_t bytes) {
  wxCharBuffer mb = text.mb_str(wxConvLibc);
  const char *s = mb.data() ? mb.data() : "";
  snprintf(out, bytes, "%s", s);
}

bool ReadNarrow(int number, char *out, size_t size) {
  wxString text;
  out[0] = '\0';
  if (!zorResText(number, &text)) return false;
  CopyCut<char>(text.Left(ZOR_MSG_MAX), out, std::min<size_t>(size, ZOR_MSG_SIZE));
  return true;
}

bool ReadWide(int number, wchar_t *out, size_t size) {
  wxString text;
  out[0] = L'\0';
  if (!zorResText(number, &text)) return false;
  CopyCut<wchar_t>(text, out, std::min<size_t>(size, ZOR_MSG_SIZE));
  return true;
}

}  // namespace

char zorResStrCodeReturn[512];
char zorResStrCodeTab[512];
char zorResStrCodeSetPage[512];
wchar_t zorResStrStyleInfoTemplate1[504];
wchar_t zorResStrStyleInfoTemplateN[504];
char zorResStrStyleInfoNoStyle[512];
wchar_t zorResStrStyleInfoNoStyleUnicode[504];
wchar_t zorResStrCursorInfoPage[504];
wchar_t zorResStrCursorInfoLine[504];
wchar_t zorResStrCursorInfoColumn[504];
wchar_t zorResStrCursorInfoKeymode[504];
char zorResStrCodePrefixElementStart[512];
char zorResStrCodePrefixElementEnd[512];
bool (*zorTableReadResStringsHook)() = nullptr;

bool zorResText(int number, wxString *text) {
  zqwxIntStringHash::const_iterator it = gZQWXXVTStrings.find(number);
  if (it == gZQWXXVTStrings.end() || it->second.empty()) return false;
  if (text) *text = wxGetTranslation(it->second);
  return true;
}

wxString zorResGetString(int message) {
  wxString text;
  if (!zorResText(message, &text)) return wxString::Format("String %d", message);
  return text.Left(2048);
}

wxString zorGetResString(int message) {
  wxString text;
  if (!zorResText(message, &text)) return wxString::Format("Resource #%d", message);
  return text.Left(2048);
}

bool zorLanguageEquals(const char *language) {
  wxString text;
  return language && zorResText(ZOR_LOCALIZATION_INFO_LANGUAGE, &text) && text == wxString(language);
}

wchar_t *zorMakeErrorStringW(wchar_t *out, int message, va_list args) {
  wxString format;
  wxString text;
  if (message != 0 && zorResText(message, &format)) text = FormatWide(format.Left(ZOR_MSG_MAX), args);
  else text = wxString::Format("Error message %d", message);
  CopyCut<wchar_t>(text, out, ZOR_MSG_SIZE);
  return out;
}

char *zorMakeErrorStringA(char *out, int message, va_list args) {
  wxString format;
  out[0] = '\0';
  if (message != 0 && zorResText(message, &format)) {
    wxCharBuffer mb = format.Left(ZOR_MSG_MAX).mb_str(wxConvLibc);
    // Bounded as the wide form is: the text of a message may hold any
    // amount of its arguments.
    va_list copy;
    va_copy(copy, args);
    if (mb.data()) vsnprintf(out, ZOR_MSG_SIZE, mb.data(), copy);
    va_end(copy);
  } else {
    snprintf(out, ZOR_MSG_SIZE, "Error message %d", message);
  }
  return out;
}

bool zorReadResStrings() {
  snprintf(zorResStrCodeReturn, sizeof zorResStrCodeReturn, "%s", "<");
  snprintf(zorResStrCodeTab, sizeof zorResStrCodeTab, "%s", ">");
  snprintf(zorResStrCodeSetPage, sizeof zorResStrCodeSetPage, "%s", "pv%d");
  bool ok = true;
  ok &= ReadWide(CURSOR_INFO_WIN_TEMPLATE1, zorResStrStyleInfoTemplate1, 504);
  ok &= ReadWide(CURSOR_INFO_WIN_TEMPLATEN, zorResStrStyleInfoTemplateN, 504);
  ok &= ReadNarrow(CURSOR_INFO_STYLE_NONE, zorResStrStyleInfoNoStyle, 512);
  ok &= ReadWide(CURSOR_INFO_STYLE_NONE, zorResStrStyleInfoNoStyleUnicode, 504);
  ok &= ReadWide(CURSOR_INFO_PAGE, zorResStrCursorInfoPage, 504);
  ok &= ReadWide(CURSOR_INFO_LINE, zorResStrCursorInfoLine, 504);
  ok &= ReadWide(CURSOR_INFO_COLUMN, zorResStrCursorInfoColumn, 504);
  ok &= ReadWide(CURSOR_INFO_KEYMODE, zorResStrCursorInfoKeymode, 504);
  ok &= ReadNarrow(STYLE_PREFIX_START, zorResStrCodePrefixElementStart, 512);
  ok &= ReadNarrow(STYLE_PREFIX_END, zorResStrCodePrefixElementEnd, 512);
  if (zorTableReadResStringsHook) ok &= zorTableReadResStringsHook();
  return ok;
}
