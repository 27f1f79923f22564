// The print fonts the font settings offer: the installed faces without the
// symbol, braille and Moon faces, fixed-width faces first; and the fonts of
// every open document applied again after a change of sizes.
#pragma once

#include <wx/fontenum.h>
#include <wx/string.h>

#include "core/zqslistr.h"

class wxWindow;

class zorFontEnumerator : public wxFontEnumerator {
 public:
  zorFontEnumerator();
  ~zorFontEnumerator() override;

  // Files the face under fixed width or the others, once, in sorted place,
  // unless it makes no sense as a print font. Always true: enumeration goes on.
  bool OnFacename(const wxString &face) override;
  // Fills the list control, fixed-width faces first, and selects current
  // (the first item when current is not listed).
  void AddToListBox(wxWindow *list, const wxString &current);

  const s_zq_slistr_sl_def *FixedFaces() const { return &m_fixed; }
  const s_zq_slistr_sl_def *OtherFaces() const { return &m_other; }

 private:
  s_zq_slistr_sl_def m_fixed;
  s_zq_slistr_sl_def m_other;
};

// 1 for "Courier New" anywhere in the name (any case), or a name that is
// "courier" or "consolas" in any case; else 0.
int zorFontIsFixedWidth(const wchar_t *face);
// The installed faces into the list control, current selected.
void zorSetPrintFontList(wxWindow *list, wchar_t *current);
// 1 when every open document took its font again; 0, nothing changed, when
// some document's window cannot hold its font.
int zorUpdateWindowFontSizes();
