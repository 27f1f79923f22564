// Texts between wx strings and caller buffers.
#include "framework/zqwxXVTText.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

char *zqwxXVTCopyNarrow(const wxString &text, char *buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  // The whole text is converted first, so that a text that cannot be
  // converted is empty however much of it would fit.
  std::string bytes;
  size_t fits = 0;   // bytes of the whole characters that fit in size - 1
  std::mbstate_t state{};
  char one[MB_LEN_MAX];
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    wchar_t c = static_cast<wchar_t>((*it).GetValue());
    size_t n = wcrtomb(one, c, &state);
    if (n == static_cast<size_t>(-1)) {
      buffer[0] = '\0';
      return buffer;
    }
    bytes.append(one, n);
    if (bytes.size() <= size - 1) fits = bytes.size();
  }
  memcpy(buffer, bytes.data(), fits);
  buffer[fits] = '\0';
  return buffer;
}

wchar_t *zqwxXVTCopyWide(const wxString &text, wchar_t *buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  size_t n = 0;
  for (wxString::const_iterator it = text.begin(); it != text.end() && n < size - 1; ++it)
    buffer[n++] = static_cast<wchar_t>((*it).GetValue());
  buffer[n] = L'\0';
  return buffer;
}

wxString zqwxXVTFromNarrow(const char *text) {
  if (!text || !*text) return wxString();
  return wxString(text, wxConvLibc);
}

wxString zqwxXVTFromWide(const wchar_t *text) { return text ? wxString(text) : wxString(); }
