// Fuzz target of file-type detection: any bytes as the start of a text
// (statistics and every test on them, markup, TeX, RTF, 16-bit markup and the
// declared character set), and as a file given to the path tests.
#include "import/zqflc.h"

#include "docdata/zorDocHooks.h"

#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  zqflc__s_stats stats;
  zqflc__s_stats *s = zqflc_check_ascii_buf(text.c_str(), int(text.size()), &stats);
  zqflc_check_txt(s);
  zqflc_check_bru(s);
  zqflc_check_brf(s);
  zqflc_check_pim(s);
  get_charset(text.c_str());

  const char *dir = getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/zqflc_fuzz_XXXXXX";
  char *name = &pattern[0];
  int fd = mkstemp(name);
  if (fd < 0) return 0;
  FILE *f = fdopen(fd, "w+b");
  if (!f) {
    close(fd);
    unlink(name);
    return 0;
  }
  fwrite(data, 1, size, f);
  fflush(f);
  wxString path(name);
  for (int check = ZOR_CHECK_WP; check <= ZOR_CHECK_PIM; ++check) {
    int detail = 0;
    zqflc_check_file_type(check, path.wc_str(), f, &detail);
  }
  fclose(f);
  unlink(name);
  return 0;
}
