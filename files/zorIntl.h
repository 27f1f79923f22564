// The program's interface language as the data folders name it.
#pragma once

#include <wx/string.h>

// The code of the current interface language ("en", "fr"): the name of its
// folder in the resources folder. "en", the language of the message ids,
// while no other language has been made the interface language.
wxString zorIntlGetCurrentLanguageISO();
