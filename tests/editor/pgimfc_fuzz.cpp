// Fuzz target of the page styles reader (and through it the keyword
// tokenizer), and of the line-fill styles reader on the same bytes as XML.
#include <cstdint>
#include <string>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "editor/pgibox.h"
#include "editor/pgimfc.h"
#include "tests/editor/pgimfc_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxInitializer init;
  wxLogNull quiet;  // both readers report their errors through the log
  pgiMfcDocStyleDictionary styles;
  pgimfc_read_text(std::string(reinterpret_cast<const char *>(data), size), &styles);
  if (pgiMfcDocStyle *first = styles.First()) first->FindContext("contents");

  wxMemoryInputStream in(data, size);
  wxXmlDocument doc;
  if (doc.Load(in, "UTF-8") && doc.GetRoot()) {
    LineFillStyleMap map;
    map.Load(doc.GetRoot());
    map.GetStyle("a")->GetBrailleFillAsVemsi();
  }
  return 0;
}
