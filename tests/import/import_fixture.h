// Shared pieces of the pipeline tests: a log catcher, a provider that
// records what it is told, packages written as real zip files, and a
// search path that holds a scratch folder and the resources folder.
#pragma once

#include "core/zqcini.h"
#include "core/zqedc.h"
#include "core/zqpid.h"
#include "import/zqxmlDoc.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlTransformer.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zqimptest {

// Every message of the toolkit's log, by level.
class LogCatcher : public wxLog {
 public:
  LogCatcher() { old = wxLog::SetActiveTarget(this); }
  ~LogCatcher() override { wxLog::SetActiveTarget(old); }
  std::vector<std::string> errors, all;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &) override {
    all.push_back(std::string(msg.utf8_str()));
    if (level == wxLOG_Error) errors.push_back(std::string(msg.utf8_str()));
  }

 private:
  wxLog *old;
};

struct Logged {
  std::string message, name;
  bool withDoc;
};

// Logging on; records every message; GetParams can refuse named steps.
class RecordingProvider : public zqxmlTransformParamsProvider {
 public:
  std::vector<Logged> logged;
  std::vector<std::string> refuse;  // steps whose GetParams answers false
  bool logging = true;

  bool GetParams(zqxmlTransformerStep &step, zqxmlTransformParams *&params) override {
    params = defaultParams;
    for (const std::string &r : refuse)
      if (step.GetName() == wxString::FromUTF8(r.c_str())) return false;
    return true;
  }
  bool IsLoggingEnabled() override { return logging; }
  void Log(const wxString &message, const wxString &stepName) override {
    logged.push_back({std::string(message.utf8_str()), std::string(stepName.utf8_str()), false});
  }
  void Log(const wxString &message, const wxString &stepName, zqxmlDoc &) override {
    logged.push_back({std::string(message.utf8_str()), std::string(stepName.utf8_str()), true});
  }
  int Count(const std::string &name) const {
    int n = 0;
    for (const Logged &l : logged) n += l.name == name;
    return n;
  }
};

// A package of nothing that records its progress calls.
class TallyPackage : public zqxmlPackage {
 public:
  TallyPackage() : zqxmlPackage(wxString(), wxFile::read) {}
  void TallyProgress(int amount) override { tallies.push_back(amount); }
  void SetProgressText(const wxString &text) override {
    texts.push_back(std::string(text.utf8_str()));
  }
  std::vector<int> tallies;
  std::vector<std::string> texts;
};

// A zip file of the given parts.
inline void WriteZip(const std::string &path,
                     std::initializer_list<std::pair<const char *, std::string>> parts) {
  wxFileOutputStream out(wxString::FromUTF8(path.c_str()));
  wxZipOutputStream zip(out);
  for (const auto &p : parts) {
    zip.PutNextEntry(p.first);
    zip.Write(p.second.data(), p.second.size());
  }
}

inline void WriteZip(const std::string &path, const std::vector<std::pair<std::string, std::string>> &parts) {
  wxFileOutputStream out(wxString::FromUTF8(path.c_str()));
  wxZipOutputStream zip(out);
  for (const auto &p : parts) {
    zip.PutNextEntry(wxString::FromUTF8(p.first.c_str()));
    zip.Write(p.second.data(), p.second.size());
  }
}

inline std::string Str(const wxCharBuffer &b) {
  return b.data() ? std::string(b.data(), b.length()) : std::string();
}

inline wxCharBuffer Buf(const std::string &s) {
  wxCharBuffer b(s.size());
  if (!s.empty()) memcpy(b.data(), s.data(), s.size());
  return b;
}

inline wxString W(const std::string &s) { return wxString::FromUTF8(s.c_str()); }

// A scratch folder on the search path in front of the resources folder,
// and a namer for temporary paged files.
class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string list = tmp.path() + ";" + zqtest::ResourcesDir();
    zqcsp(list.c_str());
    pidini(&namer, "ZQI");
    edcpid(&namer);
  }
  void TearDown() override { zqcsp(nullptr); }
  std::string File(const std::string &name, const std::string &content) {
    std::string path = tmp.file(name);
    EXPECT_TRUE(zqtest::WriteFile(path, content));
    return path;
  }

  zqtest::TempDir tmp;
  pidh namer;
};

}  // namespace zqimptest
