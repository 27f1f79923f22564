// The interface language's code.
#include "files/zorIntl.h"

#include "framework/zqwxApp.h"

#include <wx/intl.h>

wxString zorIntlGetCurrentLanguageISO() {
  int language = zqwxApp::GetInterfaceLanguage();
  if (language == wxLANGUAGE_DEFAULT || language == wxLANGUAGE_UNKNOWN) return "en";
  const wxLanguageInfo *info = wxLocale::GetLanguageInfo(language);
  if (!info || info->CanonicalName.empty()) return "en";
  // The folders are named by the language alone, as the framework loads
  // them: "pt_BR" reads the folder "pt".
  return info->CanonicalName.BeforeFirst('_');
}
