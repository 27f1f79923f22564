// Runs the Word conversion over generated documents into a fresh edit
// buffer, with the shipped style map or one written for the test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "converters/zqwrd.h"
#include "converters/zqwrd_convert.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "tests/support/zqtest.h"

namespace zqwrdtest {

// Options as the importer fills them from the default settings, with hard
// page breaks kept and language switches followed.
inline zqwrd__s_options DefaultOptions() {
  zqwrd__s_options o{};
  o.preserve_hard_page_breaks = 1;
  o.allow_codes = 1;
  o.mathtype = 1;
  o.user_styles_allowed = 1;
  o.font_codes = 0;
  return o;
}

// Codes shown as <code>, 0x10 as "|".
inline std::string Show(const std::string &raw) {
  std::string s;
  for (char c : raw) s += c == '\x1C' ? "<" : c == '\x1F' ? ">" : c == '\x10' ? "|" : std::string(1, c);
  return s;
}

struct Converted {
  int rc = -999;
  std::string text;  // as Show gives it
  std::string raw;
  int first_failure = 0;
  int64_t end = -1;
};

class Converter {
 public:
  // A style map of the given text; the shipped one when empty.
  explicit Converter(const std::string &map = "") {
    if (map.empty()) {
      map_path_ = zqtest::ResourcesDir() + "zor.mws";
    } else {
      map_path_ = dir_.file("test.mws");
      zqtest::WriteFile(map_path_, map);
    }
  }
  const std::string &folder() const { return dir_.path(); }

  Converted Run(const std::string &bytes, const zqwrd__s_options &options = DefaultOptions(),
                const std::wstring *page_map = nullptr, zqwrd__style_accept_fn accept = nullptr) {
    Converted out;
    const std::string path = dir_.file("doc.doc");
    zqtest::WriteFile(path, bytes);
    zqerr__s_report report;
    zqerr_report_create(&report);
    zqwrd__s_document *doc = zqwrd_document_malloc();
    zqwrd_document_create(doc, &report);
    int rc = zqwrd_document_activate(doc, path.c_str());
    bool main_open = false;
    if (!rc) {
      rc = zqwrd_stream_activate(zqwrd_document_main_stream(doc), doc, zqwrdOLEStreamName);
      main_open = rc == 0;
    }
    if (!rc) rc = zqwrd_read_header(doc);
    if (!rc) {
      FILE *file = std::tmpfile();
      edch *pf = edcopn(file, 0, nullptr);
      std::vector<unsigned char> buffer(1 << 16);
      int64_t marks[8] = {};
      ebwh *h = ebwini(pf, 0, 0, 0, buffer.data(), static_cast<int>(buffer.size()), 0, marks, 8, 0, 1024);
      std::wstring map(map_path_.begin(), map_path_.end());
      wchar_t error[200] = {};
      int line = 0;
      rc = zqwrd_convert_word_document(doc, h, &out.end, &options, page_map ? page_map->c_str() : nullptr,
                                       map.c_str(), accept, nullptr, error, sizeof error, &line);
      out.raw.assign(static_cast<size_t>(ebwgel(h)), '\0');
      ebwget(h, 0, &out.raw[0], out.raw.size());
      ebwfin(h, 0);
      edccla(pf);
      std::fclose(file);
      out.first_failure = zqwrd_get_first_mathtype_failure(doc);
    }
    out.rc = rc;
    out.text = Show(out.raw);
    if (main_open) zqwrd_stream_deactivate(zqwrd_document_main_stream(doc), doc);
    zqwrd_document_deactivate(doc);
    zqwrd_document_destroy(doc);
    free(doc);
    return out;
  }

 private:
  zqtest::TempDir dir_;
  std::string map_path_;
};

}  // namespace zqwrdtest
