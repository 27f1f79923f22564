// The print-font list and the re-applying of document fonts.
#include "documents/zorFontList.h"

#include <wx/window.h>

#include "base/zorAppUtil.h"
#include "documents/zorFont.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTList.h"

namespace {

// Faces that would set text in symbols, braille dots or Moon shapes.
const char *const kLeftOut[] = {"rnib moon", "dings", "symbol", "fences", "drummer", "fennix", "extra"};

bool Holds(const wxString &lowerName, const char *lowerWord) { return lowerName.Find(lowerWord) != wxNOT_FOUND; }

bool LeftOut(const wxString &face) {
  if (face.empty() || face[0] == '@') return true;
  wxString lower = face.Lower();
  for (const char *word : kLeftOut)
    if (Holds(lower, word)) return true;
  return Holds(lower, "braille") && !Holds(lower, "ascii");
}

}  // namespace

zorFontEnumerator::zorFontEnumerator() {
  zq_xvtr_swlist_init(&m_fixed, 8);
  zq_xvtr_swlist_init(&m_other, 8);
}

zorFontEnumerator::~zorFontEnumerator() {
  zq_xvtr_swlist_destroy(&m_fixed);
  zq_xvtr_swlist_destroy(&m_other);
}

bool zorFontEnumerator::OnFacename(const wxString &face) {
  if (LeftOut(face)) return true;
  wxWCharBuffer name = face.wc_str();
  s_zq_slistr_sl_def *list = zorFontIsFixedWidth(name.data()) ? &m_fixed : &m_other;
  zq_xvtr_swlist_add_sorted(list, name.data(), 0, 1, 0);
  return true;
}

void zorFontEnumerator::AddToListBox(wxWindow *list, const wxString &current) {
  xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(&m_fixed));
  xvt_list_add_w(list, 0, reinterpret_cast<const wchar_t *>(&m_other));
  wxWCharBuffer name = current.wc_str();
  int index = zorGetStringIndexW(name.data(), &m_fixed);
  if (index < 0) {
    index = zorGetStringIndexW(name.data(), &m_other);
    if (index >= 0) index += zq_xvtr_slist_count(&m_fixed);
  }
  if (index < 0 || !xvt_list_set_sel(list, index, true)) xvt_list_set_sel(list, 0, true);
}

int zorFontIsFixedWidth(const wchar_t *face) {
  if (!face) return 0;
  wxString lower = wxString(face).Lower();
  return Holds(lower, "courier new") || lower == "courier" || lower == "consolas" ? 1 : 0;
}

void zorSetPrintFontList(wxWindow *list, wchar_t *current) {
  zorFontEnumerator faces;
  faces.EnumerateFacenames(wxFONTENCODING_SYSTEM, false);
  faces.AddToListBox(list, current ? wxString(current) : wxString());
}

int zorUpdateWindowFontSizes() {
  // All or none: a half-applied size would leave documents disagreeing.
  for (zorWindSpecs *doc = open_docs_first; doc; doc = doc->m_NextDocument)
    if (!zorCheckWindowFont(doc, doc->m_ScreenFont)) return 0;
  for (zorWindSpecs *doc = open_docs_first; doc; doc = doc->m_NextDocument) {
    zorSetCurrentFont(doc, doc->m_ScreenFont);
    if (doc->m_DrawingWindow) xvt_dwin_invalidate_rect(doc->m_DrawingWindow, nullptr);
  }
  return 1;
}
