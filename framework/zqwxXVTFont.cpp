// Fonts of the window layer: made, changed, by resource number, and the
// system's list of faces.
#include "framework/zqwxXVTDraw.h"

#include "framework/zqwxXVTText.h"

#include <wx/font.h>
#include <wx/fontenum.h>

#include <cstdlib>
#include <cstring>

namespace {

// The program's own names of the two braille screen fonts.
const wchar_t gFaceNameBraille[] = L"zorBraille";
const wchar_t gFaceNamePipcell[] = L"zorPipcell";

// Linux has no "Monaco": fontconfig's name of the system's monospaced face.
const wchar_t kMonospace[] = L"Monospace";

// Sets the first face the system has; when it has none, the font keeps its
// face. wx on GTK leaves a font invalid when given a face it refuses, so
// each face is asked for before it is set.
void SetFirstFace(wxFont *font, std::initializer_list<const wchar_t *> faces) {
  for (const wchar_t *face : faces) {
    if (wxFontEnumerator::IsValidFacename(face)) {
      font->SetFaceName(face);
      return;
    }
  }
}

// Every face name the system offers, fixed and proportional, any encoding.
class zqwxFontEnumerator : public wxFontEnumerator {
 public:
  zqwxFontEnumerator(char **families, int maximum) : m_families(families), m_maximum(maximum) {}
  bool OnFacename(const wxString &face) override {
    if (m_count >= m_maximum) return false;
    char buffer[256];
    zqwxXVTCopyNarrow(face, buffer, sizeof buffer);
    char *copy = strdup(buffer);
    if (!copy) return false;
    m_families[m_count++] = copy;
    return m_count < m_maximum;
  }
  int Count() const { return m_count; }

 private:
  char **m_families;
  int m_maximum;
  int m_count = 0;
};

}  // namespace

wxFont *xvt_font_create() {
  return new wxFont(wxFontInfo(12).Family(wxFONTFAMILY_DEFAULT).Style(wxFONTSTYLE_NORMAL).Weight(wxFONTWEIGHT_NORMAL));
}

void xvt_font_destroy(wxFont *font) { delete font; }

int xvt_font_get_size(const wxFont *font) { return font ? font->GetPointSize() : 0; }

void xvt_font_set_size(wxFont *font, int points) {
  if (font && points > 0) font->SetPointSize(points);
}

void xvt_font_set_style(wxFont *font, unsigned long style) {
  if (!font) return;
  font->SetNumericWeight(style & XVT_FS_BOLD ? 700 : 400);
  font->SetStyle(style & XVT_FS_ITALIC ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  font->SetUnderlined((style & XVT_FS_UNDERLINE) != 0);
}

void xvt_font_set_family(wxFont *font, const wchar_t *face) {
  if (!font) return;
  wxString name = face ? face : L"";
  name.Replace("Courier New", kMonospace);
  name.Replace("Courier", kMonospace);
  name.Replace("zorBraille", "Braille");
  name.Replace("zorPipcell", "Pipcell");
  font->SetFamily(wxFONTFAMILY_TELETYPE);
  SetFirstFace(font, {name.wc_str()});
}

wxFont *xvt_res_get_font(int number) {
  wxFont *font = xvt_font_create();
  switch (number) {
    case 1000:
      font->SetFamily(wxFONTFAMILY_ROMAN);
      xvt_font_set_family(font, L"Times New Roman");
      break;
    case 1201:
      font->SetFamily(wxFONTFAMILY_MODERN);
      xvt_font_set_family(font, L"Courier New");
      break;
    case 1202:
    case 1302: SetFirstFace(font, {gFaceNameBraille, L"Braille", L"Courier New", L"Courier", kMonospace}); break;
    case 1203:
    case 1303: SetFirstFace(font, {gFaceNamePipcell, L"Pipcell", L"Courier New", L"Courier", kMonospace}); break;
    case -2:
      SetFirstFace(font, {L"RNIB Moon", gFaceNameBraille, L"Braille", L"Courier New", L"Courier", kMonospace});
      break;
    default: break;
  }
  return font;
}

int xvt_fmap_get_families(PRINT_RCD *, char **families, int maximum) {
  if (!families || maximum <= 0) return 0;
  zqwxFontEnumerator faces(families, maximum);
  faces.EnumerateFacenames(wxFONTENCODING_SYSTEM, false);
  return faces.Count();
}
