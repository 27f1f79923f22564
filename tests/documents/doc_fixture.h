// Documents over a text in a paged file, and the messages the window layer
// gives while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/zqebw.h"
#include "core/zqedc.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTMaps.h"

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

// The messages that the window layer gives by string number while it lives
// (its error and note messages, which it logs), each as "error TEXT;" or
// "note TEXT;". Without the program's string table a number's text is the
// number itself; texts gives some numbers a text of the test's own for its
// lifetime, such as "2387 %s" to see the argument.
class MessageSink : public wxLog {
 public:
  static std::string &Shown() {
    static std::string s;
    return s;
  }
  explicit MessageSink(std::initializer_list<std::pair<int, const char *>> texts = {})
      : old_(wxLog::SetActiveTarget(this)) {
    Shown().clear();
    for (const auto &t : texts) {
      auto it = gZQWXXVTStrings.find(t.first);
      saved_.emplace_back(t.first, it == gZQWXXVTStrings.end() ? wxString() : it->second);
      zqwxXVTRegisterString(t.first, t.second);
    }
  }
  ~MessageSink() override {
    wxLog::SetActiveTarget(old_);
    for (const auto &t : saved_) {
      if (t.second.empty()) gZQWXXVTStrings.erase(t.first);
      else gZQWXXVTStrings[t.first] = t.second;
    }
  }

 protected:
  void DoLogRecord(wxLogLevel, const wxString &msg, const wxLogRecordInfo &info) override {
    const std::string function = info.func ? info.func : "";
    if (function == "xdDisplayError") Shown() += "error " + msg.utf8_string() + ";";
    else if (function == "xdDisplayNote") Shown() += "note " + msg.utf8_string() + ";";
  }

 private:
  wxLog *old_;
  std::vector<std::pair<int, wxString>> saved_;
};

}  // namespace doctest
