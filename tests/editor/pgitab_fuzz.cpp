// Fuzz target: the readers of format tables, hyphenation tables and the
// code-name table over arbitrary bytes. The first byte picks the reader.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "editor/pgh.h"
#include "editor/pgi.h"
#include "editor/pgict.h"
#include "editor/pgift.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::string copy(reinterpret_cast<const char *>(data) + 1, size - 1);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  if (data[0] == 'c') {
    if (FILE *f = fmemopen(copy.data(), copy.size() ? copy.size() : 1, "rb")) {
      if (pgicti_file(f) == 0) dolcn_lookup("p");
      std::fclose(f);
    }
    pgictf();
    return 0;
  }
  zqios__s_stream s;
  zqios_stream_create(&s, &rep);
  if (zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, copy.data(), copy.size()) != 0) return 0;
  if (data[0] == 'h') {
    pghfin(pghini_stream(&rep, &s));
  } else {
    pgigh *h = pgigin(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    pgigis(h);
    pgirft_stream(&rep, h, &s);
    pgigfi(h);
  }
  zqios_stream_destroy(&s);
  return 0;
}
