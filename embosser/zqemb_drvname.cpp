// Printer driver names in their regular and versioned forms, and matching a
// name against a RizuRedi RA driver list.
#include "embosser/zqemb_printer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Regular form of a wide name: upper case, no blanks, no "ESC/P2", no "ESC/P".
wxString regular_form(const wxString &name) {
  wxString s = name.Upper();
  s.Replace(" ", "");
  s.Replace("\t", "");
  s.Replace("ESC/P2", "");
  s.Replace("ESC/P", "");
  if (s.length() > 255) s.Truncate(255);
  return s;
}

}  // namespace

void Emb_Regularize_TranSendSE_DriverName(char *out, const char *name, unsigned long size) {
  if (!out || size == 0) return;
  if (!name) name = "";
  // Converted first: out may be name itself.
  wxString s = regular_form(wxString(name, wxConvLibc));
  wxCharBuffer local = s.mb_str(wxConvLibc);
  const char *text = local.data() ? local.data() : "";
  size_t n = strlen(text);
  if (n >= size) n = size - 1;
  memmove(out, text, n);
  out[n] = '\0';
}

void parse_printer_driver_name(const wxString &name, wxString &base, int *version) {
  base.clear();
  bool in_digits = false;
  for (wxUniChar c : name) {
    if (c >= '0' && c <= '9') {
      if (!in_digits) base += '#';
      in_digits = true;
      int d = static_cast<int>(c.GetValue() - '0');
      // A name with absurdly many digits saturates rather than wrapping.
      *version = *version > (INT_MAX - d) / 10 ? INT_MAX : *version * 10 + d;
    } else {
      in_digits = false;
      base += c;
    }
  }
}

bool Emb_Transend_Match_To_List(wxString name, wxArrayString &list, bool versioned) {
  wxString regular = regular_form(name);
  wxString base;
  int version = 0;
  if (versioned) parse_printer_driver_name(regular, base, &version);
  for (const wxString &entry : list) {
    if (!versioned) {
      if (regular.CmpNoCase(entry) == 0) return true;
      continue;
    }
    wxString entry_base;
    int entry_version = 0;
    parse_printer_driver_name(entry, entry_base, &entry_version);
    if (base.CmpNoCase(entry_base) == 0 && version >= entry_version) return true;
  }
  return false;
}
