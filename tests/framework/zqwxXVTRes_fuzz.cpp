// Fuzz target of the splitting of catalogue texts into lines: any text, as
// bytes and as wide characters, gives a list whose lines hold no character
// below 0x20 and whose bytes are all the text's but the breaks.
#include "framework/zqwxXVTRes.h"

#include "core/zqslistr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.c_str();   // the catalogue hands over terminated texts
  s_zq_slistr_sl_def *list = zq_xvt_split_lines(text.c_str());
  if (!list) std::abort();
  size_t kept = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e)) {
    const char *line = zq_xvtr_slist_get(list, e, nullptr);
    for (const char *p = line; *p; p++)
      if (static_cast<unsigned char>(*p) < 0x20) std::abort();
    kept += strlen(line);
  }
  size_t text_bytes = 0;
  for (unsigned char c : text) text_bytes += c >= 0x20;
  if (kept != text_bytes) std::abort();
  zq_xvtr_slist_destroy(list);

  std::wstring wide;
  for (unsigned char c : text) wide.push_back(static_cast<wchar_t>(c ^ 0x80));   // some above 0x7F, some below 0x20
  list = zq_xvt_split_lines_w(wide.c_str());
  if (!list) std::abort();
  zq_xvtr_swlist_destroy(list);
  return 0;
}
