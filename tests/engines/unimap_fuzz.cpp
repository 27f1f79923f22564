// Fuzz target: a Unicode map table from the input, then the input mapped
// through it with every font context.
#include <unistd.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqios.h"
#include "engines/unimap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string folder = [] {
    char pattern[] = "/tmp/unimap-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
  }();
  wxLogNull quiet;
  std::string path = folder + "t.txt";
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  unimapEngineImpl e(wxString::FromUTF8(folder.c_str()));
  e.LoadFiles();
  std::string text(reinterpret_cast<const char *>(data), size);
  text += "\x1C" "font~braille\x1F" "ab\x1C" "p\x1F" "\xC3\xA9";
  for (int flags = 0; flags < 4; ++flags) {
    zqios__s_stream in, out;
    zqios_stream_create(&in, nullptr);
    zqios_stream_activate_buf(&in, 1, &text[0], text.size());
    zqios_stream_create(&out, nullptr);
    zqios_stream_activate_nul(&out, 3);
    e.Process(&out, &in, static_cast<UNIMAP_HAN>(flags), flags & 1, flags & 2);
    zqios_stream_destroy(&in);
    zqios_stream_destroy(&out);
  }
  e.Lookup(0x41);
  unlink(path.c_str());
  return 0;
}
