// The braille board, dormant: start and end do nothing, and no caller needs
// a translation.
#include "devices/brlbrd.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace brlbrd {
zqwxBrlTrnLib lib;
zqwxBrlTrnLanguageCollection languages;
zqwxBrlTrnTranslator rules(lib);
}  // namespace brlbrd

void brlbrdInit() {}
void brlbrdShutdown() {}
bool brlbrdTranslationNeeded() { return false; }

void brlbrdAutoTranslate() {
  if (!wxTheClipboard->Open()) return;
  wxTextDataObject text;
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text)) {
    enum { kCapacity = 400 };
    wchar_t output[kCapacity + 1] = {};
    const uint16_t result =
        brlbrd::lib.Translate(brlbrd::rules.m_printToBraille, text.GetText().wc_str(), output, kCapacity, 0, nullptr);
    // A failed translation (no library here) keeps the user's text.
    if (result == 0) {
      output[kCapacity] = L'\0';
      wxTheClipboard->Clear();
      wxTheClipboard->SetData(new wxTextDataObject(wxString(output)));
    }
  }
  wxTheClipboard->Close();
}
