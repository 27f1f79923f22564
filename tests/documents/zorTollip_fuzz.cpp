// Fuzz target of the translation-table catalogue reader.
#include "documents/zorTollip.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char path[] = "/tmp/zq_tollip_fuzz_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    int line = 0;
    zorReadLanguageFile(path, &line);
    zorFreeLanguageList();
  }
  close(fd);
  unlink(path);
  return 0;
}
