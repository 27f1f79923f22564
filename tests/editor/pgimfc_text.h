// Page styles read from a text in memory, as the page-style tests and the
// fuzz target give them.
#pragma once

#include "core/zqerr.h"
#include "core/zqios.h"
#include "editor/pgimfc.h"

#include <string>

// What pgi_mfc_read says of text, read into dictionary over a memory stream.
inline bool pgimfc_read_text(const std::string &text, pgiMfcDocStyleDictionary *dictionary) {
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqios__s_stream s;
  zqios_stream_create(&s, &report);
  std::string copy = text;
  zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, copy.data(), copy.size());
  bool ok = pgi_mfc_read(&s, dictionary);
  zqios_stream_destroy(&s);
  return ok;
}
