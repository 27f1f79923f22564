// Fuzz target of the WordPerfect conversion: any bytes as a whole document,
// as it stands and with its header made a 5.x, 6.x and 3.x document,
// converted into an edit buffer with a style set on a private search path.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "converters/zqwpf.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "tools/zq_wsc.h"

namespace {

std::string g_dir;

void RemoveFolder() {
  std::remove((g_dir + "/wpstyles.wsc").c_str());
  std::remove((g_dir + "/doc.wp").c_str());
  rmdir(g_dir.c_str());
}

bool Prepare() {
  if (!g_dir.empty()) return true;
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zqwpbri-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) return false;
  g_dir = name.data();
  std::atexit(RemoveFolder);
  std::string bytes, error;
  zq_wsc_compile(
      "set default\n  default-output 0 0\n  context 4 0 0 0\n  output 0 0\n"
      "  text \"[\" \"<\" \"-\" \">\" \"]\" 2\n"
      "  blocks none none none none none none none none none none none none none none none none none none 0\nend\n",
      &bytes, &error);
  FILE *f = std::fopen((g_dir + "/wpstyles.wsc").c_str(), "wb");
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  zqcsp((g_dir + "/").c_str());
  return true;
}

void Convert(const std::vector<unsigned char> &doc, const wpbri_options &options) {
  const std::string path = g_dir + "/doc.wp";
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(doc.data(), 1, doc.size(), f);
  std::fclose(f);
  FILE *file = std::tmpfile();
  if (!file) return;
  edch *pf = edcopn(file, 0, nullptr);
  std::vector<unsigned char> buffer(1 << 15);
  int64_t marks[8] = {};
  ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), static_cast<int>(buffer.size()), 0, marks, 8, 0, 1024);
  if (h) {
    wp_datestr dates{}, work{};
    std::strcpy(dates.code, "US");
    const std::wstring wide(path.begin(), path.end());
    wpbri(nullptr, wide.c_str(), h, &options, &dates, &work);
    ebwfin(h, 0);
  }
  edccla(pf);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!Prepare()) return 0;
  std::vector<unsigned char> doc(data, data + size);
  wpbri_options options{};
  options.grade2 = 1;
  options.preserve_hard_pages = 1;
  options.compress_skipped = 1;
  options.indent_unit = 300;
  if (size > 0) {
    options.courier_computer = data[size - 1] & 1;
    options.mark_print_pages = (data[size - 1] >> 1) % 3;
    options.paragraph_style = (data[size - 1] >> 3) & 3;
    options.styles_based = (data[size - 1] >> 5) & 1;
  }
  Convert(doc, options);
  if (size >= 16) {
    const unsigned char kinds[3][2] = {{10, 0}, {10, 2}, {44, 2}};
    for (const auto &k : kinds) {
      doc[0] = 0xFF, doc[1] = 0x57, doc[2] = 0x50, doc[3] = 0x43;
      doc[8] = 1, doc[9] = k[0], doc[10] = k[1];
      doc[12] = doc[13] = 0;
      Convert(doc, options);
    }
  }
  return 0;
}
