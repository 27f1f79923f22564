// The shared vemsi converter.
#include "base/zorVemsi.h"

#include "framework/zqwxVemsi.h"

#include <vector>

zqwxVemsi *zorGetVemsi() {
  static zqwxVemsi *converter = new zqwxVemsi(0, false, nullptr);   // lives to the end
  return converter;
}

const char *VemsiToUTF8(const wxMemoryBuffer &vemsiBytes, wxString &text) {
  const char *bytes = static_cast<const char *>(vemsiBytes.GetData());
  size_t length = vemsiBytes.GetDataLen();
  text.clear();
  if (bytes && length) {
    size_t need = zorGetVemsi()->ToWChar(nullptr, 0, bytes, length);
    if (need != wxCONV_FAILED) {
      std::vector<wchar_t> wide(need + 1, L'\0');
      if (zorGetVemsi()->ToWChar(wide.data(), need, bytes, length) != wxCONV_FAILED)
        text = wxString(wide.data(), need);
    }
  }
  static thread_local wxScopedCharBuffer utf8;
  utf8 = text.utf8_str();
  return utf8.data();
}
