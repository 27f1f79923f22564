// A whole embossing job through the real job engine on a file port, as the
// program's emboss loop drives it, and helpers to compare its bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "tests/embosser/zqemb_fixture.h"

namespace zqembtest {

// Page dimensions of a job.
inline s__zqemb_braille_dim Dim(const char *form, int cells, int lines, int top = 0,
                                int binding = 0, int interpoint = 0, int interline = 0) {
  s__zqemb_braille_dim d{};
  strncpy(d.Form, form, sizeof d.Form - 1);
  d.CharsPerLine = cells;
  d.LinesPerPage = lines;
  d.TopMargin = top;
  d.BindingMargin = binding;
  d.Interpoint = interpoint;
  d.InterlinePrint = interline;
  return d;
}

// The bytes as C escapes, for messages that show where two streams differ.
inline std::string Shown(const std::string &bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// One job of a document, written to a file of the test's folder.
class FileJob {
 public:
  // What the document sends on one of its pages (1-based), and the kind of
  // page it opens (1 text, 2 or more graphics).
  using Body = std::function<int(Emb_Job__struct *job, int page)>;
  using Kind = std::function<int(int page)>;

  FileJob(Definitions &defs, const char *model) : defs_(defs) {
    static int serial = 0;
    port_ = defs.path() + "job" + std::to_string(++serial) + ".prn";
    config_.reset(new Config(&defs.set, defs.Index(model), sizeof(s__zqemb_braille_dim)));
    EXPECT_NE(nullptr, config_->c) << model;
    if (!config_->c) return;
    EXPECT_EQ(0, Emb_Configuration_SetInt(config_->c, EMB_ITEM_PortType, 2));
    EXPECT_EQ(0, Emb_Configuration_SetString(config_->c, EMB_ITEM_PortName, port_.c_str()));
  }
  Emb_Configuration__struct *c() const { return config_->c; }

  // Every pass, copy and page; the first failure, or the close's result.
  // The job is open (for the body's own calls) only during the run.
  int Run(const s__zqemb_braille_dim &dim, int pages, const Body &body, int copies = 1,
          const Kind &kind = nullptr, int options = EMB_JOB_EXTRA_PASS) {
    Emb_Job__struct *job = nullptr;
    int rc = Emb_Job_OpenEx(&job, c(), nullptr, nullptr, "Doc", nullptr, nullptr, &dim, pages,
                            copies, options, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, 0);
    if (rc) return rc;
    job_ = job;
    while (rc == 0 && job->passNumber < Emb_Job_GetPassCount(job)) {
      rc = Emb_Job_PassStart(job);
      for (int copy = 0; rc == 0 && copy < copies; copy++) {
        rc = Emb_Job_OpenCopy(job);
        for (int n = 1; rc == 0; n++) {
          int page = -1;
          if ((rc = Emb_Job_OrderPage(job, n, &page)) || page < 0) break;
          order.push_back(page);
          rc = Emb_Job_OpenPage(job, page > 0 && kind ? kind(page) : 1);
          if (rc == 0 && page > 0 && body) rc = body(job, page);
          if (rc == 0) rc = Emb_Job_ClosePage(job);
        }
        if (rc == 0) rc = Emb_Job_CloseCopy(job);
      }
      if (rc == 0) rc = Emb_Job_PassEnd(job);
    }
    job_ = nullptr;
    const int closed = Emb_Job_Close(&job);
    return rc ? rc : closed;
  }
  std::string Bytes() const { return zqtest::ReadFile(port_); }
  std::vector<int> order;  // the pages OrderPage gave, in order

 private:
  Definitions &defs_;
  std::unique_ptr<Config> config_;
  std::string port_;
  Emb_Job__struct *job_ = nullptr;
};

// Sends the lines of a page as text lines, left justified.
inline int SendLines(Emb_Job__struct *job, const std::vector<std::string> &lines, int kind = 1,
                     int justification = 0) {
  for (const std::string &l : lines)
    if (int rc = Emb_Job_SendLine(job, l.data(), static_cast<int>(l.size()), kind, justification))
      return rc;
  return 0;
}

// The file of tests/data/embosser/ holding a job's expected bytes.
inline std::string Golden(const std::string &name) {
  return zqtest::ReadFile(zqtest::DataPath("embosser/" + name));
}

}  // namespace zqembtest
