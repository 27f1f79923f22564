// Fuzz target: the floating-dot picture list an Index page takes from a
// document (ESC "F", ";", dot texts "x.xx:y.yy" by line, ";"). The first two
// bytes choose the line width and the justification.
#include <cstdint>
#include <cstring>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver_index.h"
#include "embosser/zqemb_job.h"

namespace {
int Discard(Emb_Job__struct *, void *, const unsigned char *, int) { return 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  static Emb_Configuration__struct config{};
  config.defaults.IndexModel = 6;  // floating dots
  Emb_Job__struct job{};
  job.configuration = &config;
  job.pageKind = 2;
  job.copiesToSend = 1;
  job.sink = Discard;
  job.charsPerLine = data[0] % 64;
  static const int kJustify[] = {0, 1, 2, 99, 114, 7};
  const int justification = kJustify[data[1] % 6];
  job.driverPosition = 1000;
  int x = 0, y = 0;
  Emb_Index_SendImage(&job, reinterpret_cast<const char *>(data + 2), static_cast<int>(size - 2),
                      justification, data[1] % 5, &x, &y);
  return 0;
}
