// Paper forms: values, names, English descriptions and the generic check of
// page settings.
#include "embosser/zqemb_form.h"

#include <wx/intl.h>
#include <wx/string.h>

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>

#include "core/zqtxt.h"
#include "embosser/zqemb_model.h"

namespace {

// Form identifiers (upper case) and their English descriptions. The
// descriptions are message ids: the catalogues translate them.
const std::map<wxString, wxString> &description_table() {
  // A function-local static is built once, thread-safely, and freed at exit.
  static const std::map<wxString, wxString> table = {
      {"ONCE_10_N", "10 inch length, 34 cells"},
      {"ONCE_11_N", "11 inch length, 34 cells"},
      {"ONCE_12_N", "12 inch length, 34 cells"},
      {"ONCE_13_N", "13 inch length, 34 cells"},
      {"ONCE_11_W", "11 inch length, 42 cells"},
      {"ONCE_12_W", "12 inch length, 42 cells"},
      {"ONCE_13_W", "13 inch length, 42 cells"},
      {"13_5_D", "Double sized Folio, 13.5 Inch long Braille Paper"},
      {"10_D", "Double sized Folio, 10 Inch long Braille Paper"},
      {"10_N", "Narrow Width, 10 Inch Long, Braille Paper"},
      {"10_ND", "Double-sized Narrow Folio, 10 Inch Braille Paper"},
      {"10_W", "Wide Width, 10 Inch long Braille Paper"},
      {"11_D", "Double sized Folio, 11 Inch long Braille Paper"},
      {"11_GEM", "10 inch wide, 11 inch long braille paper"},
      {"BBC", "Canute eReader"},
      {"11_N", "Narrow Width, 11 Inch Long, Braille Paper"},
      {"11_ND", "Double-sized Narrow Folio, 11 Inch Braille Paper"},
      {"11_VW", "Very Wide Width, 11 Inch Long, Braille Paper"},
      {"11_W", "Wide Width, 11 Inch Long, Braille Paper"},
      {"12_D", "Double sized Folio, 12 Inch long Braille Paper"},
      {"12_N", "Narrow Width, 12 Inch Long, Braille Paper"},
      {"12_ND", "Double-sized Narrow Folio, 12 Inch Braille Paper"},
      {"12_VW", "Very Wide Width, 12 Inch Long, Braille Paper"},
      {"12_W", "Wide Width, 12 Inch Long, Braille Paper"},
      {"13_D", "Double sized Folio, 13 Inch long Braille Paper"},
      {"13_N", "Narrow Width, 13 Inch Long, Braille Paper"},
      {"13_W", "Wide Width, 13 Inch Long, Braille Paper"},
      {"A3", "A3 Braille Paper 297mm x 420mm"},
      {"A4", "A4 Braille Paper 210mm x 297mm"},
      {"A4_LANDSCAPE", "A4 Braille Paper Landscape (sideways)"},
      {"A4_SIDE", "A4 Braille Paper, Z-folded and fed sideways"},
      {"INDEX_A4_FOLIO", "A4 Braille Booklet, folded by the embosser"},
      {"INDEX_11_D", "11 Inch Braille Booklet, folded by the embosser"},
      {"INDEX_12_D", "12 Inch Braille Booklet, folded by the embosser"},
      {"NBP", "38 by 28 Braille Page used by NBP"},
      {"PUMA", "Puma Zinc Plate 340mm x 285mm"},
      {"A3_FOLIO", "Double-sized Folio A3 Braille Paper"},
      {"A4_FOLIO", "Double-sized Folio A4 Braille Paper"},
  };
  return table;
}

wxString lookup(const wxString &key) {
  const auto &table = description_table();
  auto it = table.find(key);
  return it == table.end() ? wxString() : it->second;
}

}  // namespace

extern "C" int Emb_Form_GetInt(Emb_Form_Paper__struct *form, int id, long *out) {
  if (!form || !out) return -1;
  switch (id) {
    case EMB_FORM_LENGTH: *out = form->paperLength; return 0;
    case EMB_FORM_WIDTH: *out = form->paperWidth; return 0;
    case EMB_FORM_FOLIO: *out = form->folio; return 0;
    case EMB_FORM_SHEET: *out = form->sheetNumber; return 0;
    default: return -1;
  }
}

extern "C" int Emb_Form_GetString(Emb_Form_Paper__struct *form, int kind, char *buffer, int size,
                                  int *needed, unsigned short) {
  if (!form) return -1;
  if (kind == 0) {
    if (needed) *needed = static_cast<int>(strlen(form->name)) + 1;
    if (buffer && size > 0) strcpx(buffer, form->name, static_cast<size_t>(size));
    return 0;
  }
  if (kind == 1) {
    if (buffer) {
      if (size > 0) ZQEMB_get_form_description(buffer, form->name, size);
    } else if (needed) {
      *needed = EMB_FORM_DESCRIPTION_SIZE;
    }
    return 0;
  }
  return -1;
}

extern "C" void ZQEMB_get_form_description(char *out, const char *form, int size, ...) {
  if (size <= 0) return;
  ZQEMB_get_form_description_with_prefix(out, form, nullptr, static_cast<unsigned>(size));
}

extern "C" void ZQEMB_get_form_description_with_prefix(char *out, const char *form,
                                                       const char *prefix, unsigned size, ...) {
  if (!out || size == 0) return;
  if (!form) form = "";
  strcpx(out, form, size);  // a form without a description is described by its name
  wxString id = wxString(form, wxConvLibc).Upper();
  wxString text = lookup(id);
  if (prefix && *prefix) {
    wxString prefixed = lookup(wxString(prefix, wxConvLibc).Upper() + "_" + id);
    if (!prefixed.empty()) text = prefixed;
  }
  if (text.empty()) return;
  wxString translated = wxGetTranslation(text);
  wxCharBuffer local = translated.mb_str(wxConvLibc);
  if (local.data()) strcpx(out, local.data(), size);
}

int zqemb_model_form_names(const Emb_Model__struct *model, char *buffer, unsigned long *size) {
  if (!size || (*size != 0 && !buffer) || !model || !model->forms) return -1;
  unsigned long used = 0;  // bytes written so far, without the NUL
  unsigned long full = 1;  // the whole text with every name and the NUL
  for (const Emb_Form_Paper__struct *f = model->forms; f; f = f->next) {
    unsigned long n = strlen(f->name) + 2;
    full += n;
    // A name that does not fit is skipped; a shorter one after it may still fit.
    if (buffer && used + n + 1 <= *size) {
      memcpy(buffer + used, f->name, n - 2);
      memcpy(buffer + used + n - 2, "\r\n", 2);
      used += n;
    }
  }
  if (buffer && *size > 0) buffer[used] = '\0';
  if (full > *size) *size = full;
  return 0;
}

Emb_Form_Paper__struct *zqemb_model_find_form(const Emb_Model__struct *model, const char *name,
                                              bool exact) {
  if (!model || !name) return nullptr;
  for (Emb_Form_Paper__struct *f = model->forms; f; f = f->next) {
    if (exact ? strcmp(f->name, name) == 0 : wxString(f->name).CmpNoCase(name) == 0) return f;
  }
  return nullptr;
}

namespace {

// The bit set for a margin and an extent against a form's maximum and the
// device's programmed margin. Sums are taken in 64 bits: the maximum may be
// "unlimited" (INT_MAX).
int limit_bits(int margin, int extent, int programmed, int maximum) {
  int bits = 0;
  if (margin == programmed) bits |= EMB_LIM_AT_PROG;
  if (margin < programmed) bits |= EMB_LIM_BELOW_PROG;
  if (margin > maximum) bits |= EMB_LIM_MARGIN;
  if (int64_t(margin) + extent > maximum) bits |= EMB_LIM_WITH_MARGIN;
  if (extent > maximum) bits |= EMB_LIM_ALONE;
  return bits;
}

}  // namespace

int zqemb_form_check(const Emb_Model__struct *model, const zqemb_form_check_in *in,
                     const s__zqemb_braille_dim *dim, int *request, int *lines, int *cells,
                     int *default_lines, int *default_cells) {
  if (!model || !in || !dim) return -1;
  const bool interpoint_ok =
      model->CanDoInterpoint && (in->automatedInterpoint || in->interpointSetting);
  const bool interline_missing =
      !in->interlineSetting && (!model->TranSend || !in->tranSendPrinter);
  const int left_prog = in->automatedMargins ? 0 : in->leftProg;
  const int top_prog = in->automatedMargins ? 0 : in->topProg;

  int req = (dim->Interpoint && !interpoint_ok) ? EMB_REQ_INTERPOINT : 0;
  int max_lines = INT_MAX, max_cells = INT_MAX;
  const Emb_Form_Paper__struct *form = nullptr;
  if (!in->ignoreForm) {
    char name[sizeof dim->Form + 1];
    memcpy(name, dim->Form, sizeof dim->Form);
    name[sizeof dim->Form] = '\0';  // the program's record may lack a terminator
    form = zqemb_model_find_form(model, name, false);
    if (!form) return -1;
    if (dim->InterlinePrint || dim->DoubleSizePrint) {
      if (interline_missing) req |= EMB_REQ_INTERLINE;
      max_lines = form->maxLinesLarge;
      max_cells = form->maxCellsLarge;
    } else {
      max_lines = form->maxLines;
      max_cells = form->maxCells;
    }
    if (interpoint_ok && dim->Interpoint) max_lines -= model->LessLinesInterpoint;
    if (in->lineLimit > 0) max_lines = in->lineLimit;
  }
  if (request) *request = req;
  if (lines) *lines = limit_bits(dim->TopMargin, dim->LinesPerPage, top_prog, max_lines);
  if (cells) *cells = limit_bits(dim->BindingMargin, dim->CharsPerLine, left_prog, max_cells);
  if (default_lines) *default_lines = form ? form->suggestedLines : 25;
  if (default_cells) *default_cells = form ? form->suggestedCells : 40;
  return 0;
}
