// Documents over a text in a paged file, and a journal that the tests read.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/zqebw.h"
#include "core/zqedc.h"
#include "documents/zorDocHooks.h"
#include "documents/zorWindSpecs.h"

namespace doctest {

// A document whose edit buffer holds text, built as document creation
// builds it: the blocks are the record's to free.
inline zorWindSpecs *NewDocument(const std::string &text, zor__e_wdt kind = ZOR_WDT_PRINT,
                                 int buffer_size = 4096) {
  auto *d = new zorWindSpecs(nullptr, METHOD_NEW_FROM_TEMPLATE, kind);
  d->m_TempFile = std::tmpfile();
  d->m_PagedFile = edcopn(d->m_TempFile, 0, nullptr);
  edcwr(d->m_PagedFile, 0, text.data(), text.size());
  d->m_EditBufferText = static_cast<unsigned char *>(std::malloc(buffer_size));
  d->m_EditBufferLines = static_cast<int64_t *>(std::calloc(7, sizeof(int64_t)));
  int64_t n = static_cast<int64_t>(text.size());
  d->m_EditBuffer = ebwini(d->m_PagedFile, n, 0, n, d->m_EditBufferText, buffer_size, 0,
                           d->m_EditBufferLines, 7, 0, 64);
  return d;
}

// A document the tests made and that no event context will release.
inline void Release(zorWindSpecs *&d) {
  zorWindSpecs::DeleteIfSafe(d);
}

inline std::string Text(zorWindSpecs *d) {
  std::string s(static_cast<size_t>(ebwgel(d->m_EditBuffer)), '\0');
  EXPECT_EQ(0, ebwget(d->m_EditBuffer, 0, s.data(), s.size()));
  return s;
}

// The journal on (mode 1, or mode | 0x10) for a test's lifetime; its text,
// the messages shown and the program's end are kept.
struct JournalSink {
  static std::string &Log() {
    static std::string s;
    return s;
  }
  static int &Mode() {
    static int m = 1;
    return m;
  }
  static std::string &Shown() {
    static std::string s;
    return s;
  }
  static int &Terminated() {
    static int t = 0;
    return t;
  }
  zor__doc_hooks saved;
  explicit JournalSink(int mode = 1) {
    saved = zor_doc_hooks;
    Log().clear();
    Shown().clear();
    Terminated() = 0;
    Mode() = mode;
    zor_doc_hooks.journal_mode = [] { return Mode(); };
    zor_doc_hooks.journal_vprintf = [](const char *format, va_list args) {
      char buf[4096];
      std::vsnprintf(buf, sizeof buf, format, args);
      Log() += buf;
    };
    zor_doc_hooks.display_error_text = [](const char *text) { Shown() += text; };
    zor_doc_hooks.terminate = [](int code) { Terminated() = code; };
  }
  ~JournalSink() { zor_doc_hooks = saved; }
};

// The messages shown by string id, for a test's lifetime.
struct MessageSink {
  static std::string &Shown() {
    static std::string s;
    return s;
  }
  zor__doc_hooks saved;
  MessageSink() {
    saved = zor_doc_hooks;
    Shown().clear();
    zor_doc_hooks.display_error = [](int id, const char *arg) {
      Shown() += "error " + std::to_string(id) + (arg ? std::string(" ") + arg : "") + ";";
    };
    zor_doc_hooks.display_note = [](int id) { Shown() += "note " + std::to_string(id) + ";"; };
  }
  ~MessageSink() { zor_doc_hooks = saved; }
};

}  // namespace doctest
