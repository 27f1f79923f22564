// String resources by number.
#include "framework/zqwxXVTRes.h"

#include "core/zqslistr.h"
#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTText.h"

#include <wx/translation.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

wxString zqwxXVTStringText(int number) {
  auto it = gZQWXXVTStrings.find(number);
  if (it == gZQWXXVTStrings.end() || it->second.empty()) return wxString();
  // An empty key is never looked up: the catalogue answers it with its header.
  return wxGetTranslation(it->second);
}

char *xvt_res_get_str(int number, char *buffer, int size) {
  if (!buffer || size <= 0) return buffer;
  zqwxXVTCopyNarrow(zqwxXVTStringText(number), buffer, static_cast<size_t>(size));
  if (!buffer[0]) snprintf(buffer, static_cast<size_t>(size), "%d", number);
  return buffer;
}

wchar_t *xvt_res_get_str_w(int number, wchar_t *buffer, int size) {
  if (!buffer || size <= 0) return buffer;
  wxString text = zqwxXVTStringText(number);
  if (text.empty()) text.Printf("%d", number);
  return zqwxXVTCopyWide(text, buffer, static_cast<size_t>(size));
}

// Appends the lines of text to list through add (one call per line); false
// when an append fails.
template <typename Char, typename Add>
static bool AddLines(const Char *text, Add add) {
  std::basic_string<Char> line;
  for (const Char *p = text; *p; p++) {
    // Signed bytes of multibyte characters turn large here: they stay text.
    if (static_cast<unsigned long>(*p) >= 0x20) {
      line.push_back(*p);
      continue;
    }
    if (!add(line.c_str())) return false;
    line.clear();
    if (p[1] == '\n') p++;   // CR LF, or LF LF, is one break
  }
  return line.empty() || add(line.c_str());
}

// The list record is owned by the list, so that destroying the list frees it.
static s_zq_slistr_sl_def *NewList(bool wide) {
  auto *list = static_cast<s_zq_slistr_sl_def *>(malloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return wide ? zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8) : zq_xvtr_slist_init(list, ZQ_SLIST_OWNED | 8);
}

// Lines are appended with the largest position: the list code puts position
// -1 at the front.
s_zq_slistr_sl_def *zq_xvt_split_lines(const char *text) {
  s_zq_slistr_sl_def *list = NewList(false);
  if (!list) return nullptr;
  if (!AddLines(text ? text : "",
                [list](const char *line) { return zq_xvtr_slist_add_at_pos(list, INT_MAX, line, 0) != 0; })) {
    zq_xvtr_slist_destroy(list);
    return nullptr;
  }
  return list;
}

s_zq_slistr_sl_def *zq_xvt_split_lines_w(const wchar_t *text) {
  s_zq_slistr_sl_def *list = NewList(true);
  if (!list) return nullptr;
  if (!AddLines(text ? text : L"",
                [list](const wchar_t *line) { return zq_xvtr_swlist_add_at_pos(list, INT_MAX, line, 0) != 0; })) {
    zq_xvtr_swlist_destroy(list);
    return nullptr;
  }
  return list;
}

s_zq_slistr_sl_def *xvt_res_get_str_as_list(int number) {
  char text[ZQ_XVT_STR_LIST_TEXT];
  xvt_res_get_str(number, text, sizeof text);
  return zq_xvt_split_lines(text);
}

s_zq_slistr_sl_def *xvt_res_get_str_as_list_w(int number) {
  wchar_t text[ZQ_XVT_STR_LIST_TEXT];
  xvt_res_get_str_w(number, text, ZQ_XVT_STR_LIST_TEXT);
  return zq_xvt_split_lines_w(text);
}
