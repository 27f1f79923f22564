// Fuzz target of what the clipboard brings in from other programs: any
// bytes as UTF-8 text pasted into a print and a braille document's coded
// text, and any bytes as native data turned into the plain text of a copy.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <wx/string.h>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "docdata/zorClipboard.h"
#include "docdata/zorClipboardData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The character tables, from the resources folder when the run names one.
  static const bool tables = [] {
    const char *resources = std::getenv("ZINDLE_RESOURCES");
    return resources && zqcsp(resources) == 0 && chiini(nullptr) == 0;
  }();
  (void)tables;
  std::string bytes(reinterpret_cast<const char *>(data), size);
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  for (bool braille : {false, true}) {
    std::string coded = zorCodedTextFromUnicode(text, braille);
    // Nothing pasted may end the text early or come out of nothing.
    if (coded.find('\0') != std::string::npos) std::abort();
    if (text.empty() && !coded.empty()) std::abort();
  }
  zorClipboardWritingDataObject object;
  std::string native = bytes.substr(0, bytes.find('\0'));
  object.copy_native_from_buf(native.c_str());
  object.adapt_native_to_text(true);
  object.adapt_native_to_text(false);
  return 0;
}
