// Messages of opening and creating documents.
#include "docdata/zorDocMessages.h"

#include <wx/string.h>

#include "docdata/zorDocHooks.h"
#include "framework/zqwxXVTMessages.h"

void zorDocShowError(int id, const char *argument) {
  // The message texts take their arguments as wide strings.
  wxString wide = wxString::FromUTF8(argument ? argument : "");
  xdDisplayError(id, static_cast<const wchar_t *>(wide.wc_str()));
}

void zorDocShowError(int id, const wxString &argument) {
  zorDocShowError(id, static_cast<const char *>(argument.utf8_str()));
}
