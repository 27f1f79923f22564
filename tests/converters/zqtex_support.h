// Shared pieces of the TeX parser tests: grammars from text or from the
// small grammar files of tests/data/converters/zqtex, a captured dump file,
// and the uIDs of a node chain.
#pragma once

#include "converters/zqtex_grammar.h"
#include "converters/zqtex_node.h"
#include "tests/support/zqtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace zqtex_test {

// A grammar read from text, as the program reads one from a file.
inline std::unique_ptr<Grammar> GrammarFrom(const std::string &text) {
  FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "rb");
  EXPECT_TRUE(f);
  auto g = std::make_unique<Grammar>(f, Grammar::kByName);
  if (f) fclose(f);
  return g;
}

inline std::string GrammarPath(const std::string &name) {
  return zqtest::DataPath("converters/zqtex/" + name);
}

inline std::unique_ptr<Grammar> GrammarFile(const std::string &name) {
  std::string text = zqtest::ReadFile(GrammarPath(name));
  EXPECT_FALSE(text.empty()) << name;
  return GrammarFrom(text);
}

// The dump file for one test's life; text() is what was written to it.
class CapturedDump {
 public:
  CapturedDump() : file_(tmpfile()) { FUSetDumpFile(file_); }
  ~CapturedDump() {
    FUSetDumpFile(nullptr);
    if (file_) fclose(file_);
  }
  FILE *file() const { return file_; }
  std::string text() const {
    if (!file_) return "";
    fflush(file_);
    long n = ftell(file_);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    rewind(file_);
    if (n > 0 && fread(&s[0], 1, s.size(), file_) != s.size()) s.clear();
    fseek(file_, 0, SEEK_END);
    return s;
  }

 private:
  FILE *file_;
};

// "uid uid ..." of a chain, with the parts and contents of each node in
// brackets: "5.1.0[5.1.1(x) 5.1.2(y)]" (parts in [], contents in ()).
inline std::string Shape(const tagTNODE *n) {
  std::string s;
  for (; n; n = n->next) {
    if (!s.empty()) s += ' ';
    s += n->zuID;
    if (n->parts) s += "[" + Shape(n->parts) + "]";
    if (n->contents) s += "(" + Shape(n->contents) + ")";
  }
  return s;
}

// Compares with a golden file of tests/data/converters/zqtex; with
// ZINDLE_UPDATE_GOLDEN set the file is written instead.
inline void ExpectGolden(const std::string &name, const std::string &got) {
  std::string path = GrammarPath(name);
  if (getenv("ZINDLE_UPDATE_GOLDEN")) zqtest::WriteFile(path, got);
  std::string want = zqtest::ReadFile(path);
  if (got == want) return;
  size_t at = 0, line = 1;
  while (at < got.size() && at < want.size() && got[at] == want[at]) line += got[at++] == '\n';
  ADD_FAILURE() << name << ": first difference on line " << line << "\n got: "
                << got.substr(got.rfind('\n', at) + 1, 80)
                << "\nwant: " << want.substr(want.rfind('\n', at) + 1, 80);
}

}  // namespace zqtex_test
