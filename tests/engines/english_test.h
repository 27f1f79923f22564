// Runs the shipped English tables through the real translator: one
// translator record per table pair, text in, coded text out.
#pragma once

#include <string>

#include "engines/zqbte.h"
#include "core/zqerr.h"

namespace entest {

class Tables {
 public:
  // Activates the rule table and input table found in the resources folder;
  // fn names the tables of table switches, as a document does.
  Tables(const char *btb, const char *sct, zqbte_table_fn fn = nullptr, void *fn_data = nullptr);
  ~Tables();
  Tables(const Tables &) = delete;
  Tables &operator=(const Tables &) = delete;
  int rc() const { return rc_; }
  // True once a table switch made a nested translator record.
  bool Nested() const { return e_.next != nullptr; }
  // Reads without the input table's end markers, as the back-translation of
  // single lines does.
  void NoEndMarkers();
  // The whole translation of text, line ends as written by the output stage.
  std::string Run(const std::string &text);

 private:
  zqerr__s_report rep_;
  zqbte__s_engine e_;
  int rc_;
};

// Loads the character tables once (letter case of accented letters).
void Setup();

}  // namespace entest
