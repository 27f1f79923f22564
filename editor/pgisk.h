// Skin definitions ("skndefs.txt"): for each skin name, fragments of style
// names. A blank-line reduction code acts only when the style before the
// current one contains a fragment of its skin.
#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

WX_DECLARE_STRING_HASH_MAP(wxString, pgiSknDefsMap);

class pgiSknDefsData {
 public:
  pgiSknDefsData() : map(101) {}
  // One line "name~fragment~fragment...": stored in lower case, replacing an
  // earlier line of the same name. A line without "~", an empty name or an
  // empty fragment list is skipped.
  void AddEntry(const wxString &line);
  // Whether a fragment stored for name occurs in lowered_text.
  bool Match(const wxString &name, const wxString &lowered_text) const;

  pgiSknDefsMap map;  // lower-case name -> lower-case fragments joined by "~"
};

class pgiSknDefs {
 public:
  // The process-wide table, read from the search path on the first call; a
  // missing file gives an empty table. Main thread only.
  static pgiSknDefs *Get();
  // name must be lower case; text is compared without case.
  bool Match(const wxString &name, const wxString &text) const {
    return data_->Match(name, text.Lower());
  }
  pgiSknDefsData *Data() const { return data_; }

 private:
  pgiSknDefs();
  pgiSknDefsData *data_;  // never null
};
