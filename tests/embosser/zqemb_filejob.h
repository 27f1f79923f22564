// Jobs of a driver family through the real job engine on a file port: the
// configuration of a model, the passes of a document of pages (braille lines
// and ink texts), and byte-for-byte comparison with golden files.
#pragma once

#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_port.h"
#include "tests/embosser/zqemb_fixture.h"

namespace zqembtest {

// Ink text above a braille row.
struct Ink {
  int row, column;
  std::wstring text;
};
struct Page {
  std::vector<std::string> lines;
  std::vector<Ink> inks;
};
using Document = std::vector<Page>;

inline s__zqemb_braille_dim Dims(const char *form, int lines, int cells, int interpoint = 0,
                                 int interline = 0, int top = 0, int binding = 0) {
  s__zqemb_braille_dim d{};
  strncpy(d.Form, form, sizeof d.Form - 1);
  d.LinesPerPage = lines;
  d.CharsPerLine = cells;
  d.Interpoint = interpoint;
  d.InterlinePrint = interline;
  d.TopMargin = top;
  d.BindingMargin = binding;
  return d;
}

// Every pass of an open job over the document; the first failure.
inline int Emboss(Emb_Job__struct *job, const Document &doc) {
  int rc = 0;
  while (rc == 0 && job->passNumber < Emb_Job_GetPassCount(job)) {
    rc = Emb_Job_PassStart(job);
    if (rc == 0) rc = Emb_Job_OpenCopy(job);
    for (int n = 1; rc == 0; n++) {
      int page = -1;
      if ((rc = Emb_Job_OrderPage(job, n, &page)) || page < 0) break;
      rc = Emb_Job_OpenPage(job, 1);
      if (page > 0) {
        for (const std::string &line : doc[page - 1].lines)
          if (rc == 0) rc = Emb_Job_SendLine(job, line.data(), int(line.size()), 1, 0);
        for (const Ink &ink : doc[page - 1].inks)
          if (rc == 0)
            rc = Emb_Job_SendInterlinePrint(job, ink.text.c_str(), int(ink.text.size()), ink.row,
                                            ink.column);
      }
      if (rc == 0) rc = Emb_Job_ClosePage(job);
    }
    if (rc == 0) rc = Emb_Job_CloseCopy(job);
    if (rc == 0) rc = Emb_Job_PassEnd(job);
  }
  return rc;
}

// Where two byte strings first differ, for a failure message.
inline std::string FirstDifference(const std::string &want, const std::string &got) {
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) i++;
  auto around = [i](const std::string &s) {
    std::string hex;
    char b[4];
    for (size_t k = i; k < s.size() && k < i + 16; k++) {
      snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(s[k]));
      hex += b;
    }
    return hex;
  };
  return "sizes " + std::to_string(want.size()) + " and " + std::to_string(got.size()) +
         ", first difference at byte " + std::to_string(i) + ": want " + around(want) + "| got " +
         around(got);
}

// Compares with tests/data/embosser/<name>; ZINDLE_UPDATE_GOLDEN=1 rewrites it.
inline void ExpectGolden(const std::string &name, const std::string &got) {
  const std::string path = zqtest::DataPath("embosser/" + name);
  if (getenv("ZINDLE_UPDATE_GOLDEN")) zqtest::WriteFile(path, got);
  const std::string want = zqtest::ReadFile(path);
  EXPECT_TRUE(want == got) << name << ": " << FirstDifference(want, got);
}

// A test's definitions with configurations on file ports in its folder; the
// character tables are loaded, for the ink texts' code conversion.
class FileJobTest : public ::testing::Test {
 protected:
  explicit FileJobTest(const std::string &elt) : defs(elt) {}
  // The settings store's file needs the standard folders of an application.
  wxInitializer wx_;
  void SetUp() override {
    ASSERT_EQ(0, defs.rc) << "line " << defs.line;
    ASSERT_EQ(0, chiini((zqtest::ResourcesDir() + "chitab.txt").c_str()));
    setenv("TMPDIR", defs.path().c_str(), 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  // A configuration of the model writing to the file name in the test's folder.
  Emb_Configuration__struct *File(const char *model, const std::string &name) {
    configs_.emplace_back(new Config(&defs.set, defs.Index(model), sizeof(s__zqemb_braille_dim)));
    Emb_Configuration__struct *c = configs_.back()->c;
    EXPECT_NE(nullptr, c) << model;
    if (!c) return nullptr;
    EXPECT_EQ(0, Emb_Configuration_SetInt(c, EMB_ITEM_PortType, 2));
    EXPECT_EQ(0, Emb_Configuration_SetString(c, EMB_ITEM_PortName, Out(name).c_str()));
    return c;
  }
  std::string Out(const std::string &name) const { return defs.path() + name; }

  int Open(Emb_Job__struct **job, Emb_Configuration__struct *c, const s__zqemb_braille_dim &dim,
           int pages, int options = 4, int copies = 1) {
    return Emb_Job_OpenEx(job, c, nullptr, nullptr, "Doc", nullptr, nullptr, &dim, pages, copies,
                          options, 0, 0, 0, 0, errFile, sizeof errFile, &errLine, errText,
                          sizeof errText);
  }

  // Opens, embosses and closes a job; the port file's bytes.
  std::string Run(Emb_Configuration__struct *c, const s__zqemb_braille_dim &dim,
                  const Document &doc, int *rc = nullptr) {
    Emb_Job__struct *job = nullptr;
    int r = Open(&job, c, dim, static_cast<int>(doc.size()));
    if (r == 0) r = Emboss(job, doc);
    const int closed = Emb_Job_Close(&job);
    if (r == 0) r = closed;
    if (rc) *rc = r;
    else EXPECT_EQ(0, r);
    return zqtest::ReadFile(c->PortName);
  }

  Definitions defs;
  std::vector<std::unique_ptr<Config>> configs_;
  char errFile[64] = "", errText[64] = "";
  int errLine = 0;
};

}  // namespace zqembtest
