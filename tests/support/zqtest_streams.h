// Streams for the unit tests: one with its own report, one that reads a
// text it owns, one that collects what is written to it.
#pragma once

#include "core/zqerr.h"
#include "core/zqios.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace zqtest {

// A stream with its report, not yet activated; destroyed on every path.
struct ReportedStream {
  zqerr__s_report report;
  zqios__s_stream s;
  ReportedStream() {
    zqerr_report_create(&report);
    zqios_stream_create(&s, &report);
  }
  ~ReportedStream() { zqios_stream_destroy(&s); }
};

// A stream with its report reading a copy of text; the activation is checked.
struct ReportedText {
  std::string bytes;
  zqerr__s_report report;
  zqios__s_stream s;
  explicit ReportedText(std::string text) : bytes(std::move(text)) {
    zqerr_report_create(&report);
    zqios_stream_create(&s, &report);
    EXPECT_EQ(0, zqios_stream_activate_buf(&s, ZQIOS_READ_BINARY, bytes.data(), bytes.size()));
  }
  ~ReportedText() { zqios_stream_destroy(&s); }
};

// A stream reading text; owns its copy.
struct In {
  std::string text;
  zqios__s_stream s;
  explicit In(const std::string &t, zqerr__s_report *rep = nullptr) : text(t) {
    zqios_stream_create(&s, rep);
    zqios_stream_activate_buf(&s, 1, text.empty() ? nullptr : &text[0], text.size());
  }
  ~In() { zqios_stream_destroy(&s); }
};

// A stream writing to a growing buffer; str() is what it holds so far.
struct Out {
  zqios__s_stream s;
  Out() {
    zqios_stream_create(&s, nullptr);
    zqios_stream_activate_autobuf(&s, 3, 256, 256);
  }
  ~Out() { zqios_stream_destroy(&s); }
  std::string str() {
    char *block = nullptr;
    size_t len = 0;
    zqios_stream_capture_buf(&s, &block, 0, &len);
    std::string r(block ? block : "", len);
    free(block);
    return r;
  }
};

}  // namespace zqtest
