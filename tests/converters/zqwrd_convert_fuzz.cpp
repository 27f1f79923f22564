// Fuzz target of the Word conversion: any bytes opened as a Word document
// and converted whole into an edit buffer, with a style map of every kind of
// entry, notes inline and separate, and equation data parsed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "converters/zqwrd.h"
#include "converters/zqwrd_convert.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"

namespace {

const char kMap[] =
    "BuiltIn \"Normal\" { MappedName = \"para\" }\n"
    "BuiltIn \"Heading 1\" { MappedName = \"h1\" Level = 2 }\n"
    "BuiltIn \"List\" { MappedName = \"list\" AggregateForward = Always AggregateBackward = Always }\n"
    "BuiltIn \"Footnote Text\" { MappedName = \"fn\" }\n"
    "BuiltIn \"Footnote Reference\" { MappedNameInNote = \"fr\" }\n"
    "BuiltIn \"Endnote Text\" { MappedName = \"en.\" }\n"
    "BuiltIn \"Header\" { Ignore = Always }\n"
    "BuiltIn \"Default Paragraph Font\" { MappedName = \"none\" }\n"
    "User \"Verse\" { MappedName = \"poem\" IgnoreContents = IfOrnamental }\n"
    "AltText { MappedName = \"caption\" }\n";

// The map, written once into a file of this process's own.
const std::wstring &MapPath() {
  static std::wstring path = [] {
    char name[] = "/tmp/zqwrd-convert-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return std::wstring();
    if (write(fd, kMap, sizeof kMap - 1) < 0) {
    }
    close(fd);
    std::string narrow(name);
    static std::string keep = narrow;
    atexit([] { unlink(keep.c_str()); });
    return std::wstring(narrow.begin(), narrow.end());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<unsigned char> copy(data, data + size);
  copy.push_back(0);
  FILE *input = fmemopen(copy.data(), size ? size : 1, "rb");
  if (!input) return 0;
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqwrd__s_document doc;
  zqwrd_document_create(&doc, &report);
  if (zqwrd_document_activate_fp(&doc, input) == 0 &&
      zqwrd_stream_activate(&doc.main, &doc, zqwrdOLEStreamName) == 0 && zqwrd_read_header(&doc) == 0) {
    FILE *file = std::tmpfile();
    edch *pf = file ? edcopn(file, 0, nullptr) : nullptr;
    if (pf) {
      std::vector<unsigned char> buffer(1 << 14);
      int64_t marks[8] = {};
      ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), static_cast<int>(buffer.size()), 0, marks, 8, 0, 1024);
      zqwrd__s_options o{};
      o.preserve_hard_page_breaks = 1;
      o.preserve_skipped_lines = size & 1;
      o.print_pages = size & 2 ? 1 : 0;
      o.codes_as_text = size & 4 ? 1 : 0;
      o.allow_codes = 1;
      o.mathtype = 1;
      o.eqn_editor = 1;
      o.user_styles_allowed = 1;
      o.font_codes = 1;
      o.debug_language_switches = size & 8 ? 1 : 0;
      wchar_t error[100];
      int line = 0;
      int64_t end = 0;
      zqwrd_convert_word_document(&doc, h, &end, &o, nullptr, MapPath().c_str(), nullptr, nullptr, error,
                                  sizeof error, &line);
      ebwfin(h, 0);
      edccla(pf);
    }
    if (file) std::fclose(file);
  }
  if (doc.main.ole.active) zqwrd_stream_deactivate(&doc.main, &doc);
  zqwrd_document_destroy(&doc);
  std::fclose(input);
  return 0;
}
