// Text written into XML the program makes itself (requests, stylesheets).
#pragma once

#include <wx/string.h>

// The text with the markup characters as entities, fit for element content
// and for attribute values in either kind of quotes; without apostrophes,
// for double-quoted attributes only, where an apostrophe stands as it is.
inline wxString zqwxXmlEscaped(const wxString &text, bool apostrophes = true) {
  wxString out;
  for (wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'':
        if (apostrophes) out += "&apos;";
        else out += c;
        break;
      default: out += c;
    }
  }
  return out;
}
