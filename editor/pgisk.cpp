// Skin definitions.
#include "editor/pgisk.h"

#include <wx/tokenzr.h>

#include "core/zqios.h"
#include "core/zqios_text.h"

void pgiSknDefsData::AddEntry(const wxString &line) {
  wxString name = line.BeforeFirst('~');
  if (!line.Contains("~") || name.empty()) return;
  wxString fragments = line.AfterFirst('~');
  fragments.Trim();  // the line end
  if (fragments.empty()) return;
  map[name.Lower()] = fragments.Lower();
}

bool pgiSknDefsData::Match(const wxString &name, const wxString &lowered_text) const {
  pgiSknDefsMap::const_iterator it = map.find(name);
  if (it == map.end()) return false;
  // Empty fragments count: "a~~b" matches every text.
  wxStringTokenizer tok(it->second, "~", wxTOKEN_RET_EMPTY_ALL);
  while (tok.HasMoreTokens())
    if (lowered_text.Contains(tok.GetNextToken())) return true;
  return false;
}

pgiSknDefs::pgiSknDefs() : data_(new pgiSknDefsData) {
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  char found[1024];
  if (zqios_stream_activate_filename_search(&s, "skndefs.txt", found, sizeof found,
                                            ZQIOS_READ_TEXT, ZQIOS_NAME_THEN_PREFIX) == 0) {
    char line[1024];
    while (zqios_fgl(line, sizeof line, &s)) {
      wxString text(line, wxConvLibc);
      text.Trim();
      if (text.empty() || text[0] == '#') continue;
      data_->AddEntry(text);
    }
    zqios_stream_deactivate(&s, nullptr);
  }
  zqios_stream_destroy(&s);
}

pgiSknDefs *pgiSknDefs::Get() {
  static pgiSknDefs *defs = new pgiSknDefs;
  return defs;
}
