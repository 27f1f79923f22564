// Dialog helpers and field validation.
#include "base/zorDlgUtil.h"

#include "base/zorres_ids.h"
#include "core/zqstr.h"
#include "framework/zqwxCodesTextCtrl.h"
#include "framework/zqwxTextCtrl.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTWin.h"

#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using zorres::ERRSTR_CODE_DELIMS_UNMATCHED;
using zorres::ERRSTR_LOW_MEM_TO_CHECK_STRLEN;
using zorres::ERRSTR_NUMBER_INVALID;
const int kSelectAll = 32767;

wxString TextOf(wxWindow *control) {
  if (!control) return wxString();
  if (auto *codes = dynamic_cast<zqwxTextCtrl *>(control)) return codes->GetRawText();
  if (auto *text = dynamic_cast<wxTextEntry *>(control)) return text->GetValue();
  return control->GetLabel();
}

void SetTextOf(wxWindow *control, const wxString &text) {
  if (!control) return;
  if (auto *codes = dynamic_cast<zqwxTextCtrl *>(control)) codes->SetRawText(text);
  else if (auto *entry = dynamic_cast<wxTextEntry *>(control)) entry->ChangeValue(text);
  else control->SetLabel(text);
}

// Puts the user back into a refused field: its whole text selected.
void BackInto(wxWindow *dialog, int control) {
  zorCodesEditSetSel(dialog, control, 0, kSelectAll);
  zorCodesEditSetFocus(dialog, control);
}

bool AllDigits(const wxString &s) {
  if (s.empty()) return false;
  for (wxUniChar c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

wxString Unicode(const unsigned *values) {
  wxString out;
  for (; values && *values; values++) out += wxUniChar(*values);
  return out;
}

std::vector<unsigned> Values(const wchar_t *text) {
  std::vector<unsigned> v;
  for (; *text; text++) v.push_back(static_cast<unsigned>(*text));
  v.push_back(0);
  return v;
}

}  // namespace

wxWindow *zorDlgGetCtl(wxWindow *dialog, int control) { return dialog ? xvt_win_get_ctl(dialog, control) : nullptr; }

void zorCenterDlg(wxWindow *dialog) {
  if (!dialog) return;
  if (wxSizer *sizer = dialog->GetSizer()) {
    sizer->Layout();
    sizer->Fit(dialog);
  }
  if (auto *top = dynamic_cast<wxTopLevelWindow *>(dialog)) top->CentreOnScreen(wxBOTH);
  else dialog->Centre(wxBOTH);
}

void zorCenterDlgAvoidHighlightAt(wxWindow *dialog, int highlightTop, int highlightBottom, int lineHeight) {
  if (!dialog) return;
  wxWindow *parent = dialog->GetParent();
  if (!parent) return;
  wxSize outer = dialog->GetSize();
  wxPoint client = parent->ClientToScreen(wxPoint(0, 0));
  wxSize clientSize = parent->GetClientSize();
  int16_t dx = static_cast<int16_t>((clientSize.x - outer.x) / 2);
  int16_t dy = static_cast<int16_t>((clientSize.y - outer.y) / 3);
  int x = client.x + dx;
  int y = client.y + dy;
  int top = client.y + highlightTop;
  int bottom = client.y + highlightBottom;
  int clientTop = client.y;
  int clientBottom = client.y + clientSize.y;
  bool covers = (top >= y && top <= y + outer.y) || (bottom >= y && bottom <= y + outer.y);
  if (covers) {
    if (outer.y < top - lineHeight - clientTop) y = top - lineHeight - outer.y;
    else if (outer.y < clientBottom - lineHeight - bottom) y = bottom + lineHeight;
  }
  dialog->Move(x, y);
}

void zorSetControlFocus(wxWindow *dialog, int control) {
  if (wxWindow *c = zorDlgGetCtl(dialog, control)) c->SetFocus();
}

void zorShowDlgAndSetFocus(wxWindow *dialog, int control) {
  if (!dialog) return;
  dialog->Show(true);
  zorSetControlFocus(dialog, control);
}

bool zorModalDialogHasFocus() {
  for (wxWindow *w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (auto *dialog = dynamic_cast<wxDialog *>(w))
      if (dialog->IsModal()) return true;
  return false;
}

void zorSetEditFieldInt(wxWindow *control, int value) { SetTextOf(control, wxString::Format("%d", value)); }

void zorSetEditFieldFIXED_2(wxWindow *control, long value) {
  char text[FIXED2_TEXT_SIZE];
  SetTextOf(control, fixed2toa(text, value));
}

void zorSetEditQuoricode(wxWindow *dialog, int control, const unsigned *text) {
  wxWindow *c = zorDlgGetCtl(dialog, control);
  if (!c || !text) return;
  unsigned out[200];
  if (strdiu(text, out, 200) < 0) out[0] = 0;
  SetTextOf(c, Unicode(out));
}

void zorSetEditVEMSI(wxWindow *dialog, int control, const char *text) {
  wxWindow *c = zorDlgGetCtl(dialog, control);
  if (!c || !text) return;
  unsigned out[200];
  if (strdsu(text, out, 200) < 0) out[0] = 0;
  SetTextOf(c, Unicode(out));
}

void enable_control_range(wxWindow *dialog, int first, int last, unsigned char enable) {
  for (int n = first; n <= last; n++)
    if (wxWindow *c = zorDlgGetCtl(dialog, n)) c->Enable(enable != 0);
}

static void CheckRadio(wxWindow *dialog, int checked, int first, int last) {
  for (int n = first; n <= last; n++)
    if (auto *r = dynamic_cast<wxRadioButton *>(zorDlgGetCtl(dialog, n))) r->SetValue(n == checked);
}

int new_number_position(wxWindow *dialog, int base, int position, int old, int partnerBase) {
  CheckRadio(dialog, base + position, base, base + 4);
  if (partnerBase >= 0) {
    if (old != 0)
      if (wxWindow *c = zorDlgGetCtl(dialog, partnerBase + old)) c->Enable(true);
    if (position != 0)
      if (wxWindow *c = zorDlgGetCtl(dialog, partnerBase + position)) c->Enable(false);
  }
  return position;
}

int new_headfoot_position(wxWindow *dialog, int base, int position) {
  CheckRadio(dialog, base + position, base, base + 3);
  return position;
}

void zorCodesEditGetTitleW(wxWindow *dialog, int control, wchar_t *out, int size) {
  if (!out || size < 1) return;
  wxString text = TextOf(zorDlgGetCtl(dialog, control));
  size_t n = std::min<size_t>(text.length(), static_cast<size_t>(size) - 1);
  for (size_t i = 0; i < n; i++) out[i] = static_cast<wchar_t>(text[i].GetValue());
  out[n] = L'\0';
}

void zorCodesEditGetTitle(wxWindow *dialog, int control, char *out, int size) {
  if (!out || size < 1) return;
  // Character by character, so that the cut never splits one.
  wxString text = TextOf(zorDlgGetCtl(dialog, control));
  int used = 0;
  for (wxUniChar c : text) {
    unsigned one[2] = {static_cast<unsigned>(c.GetValue()), 0};
    char bytes[16];
    int n = struds(one, bytes, sizeof bytes, nullptr);
    if (n <= 1 || used + n - 1 > size - 1) break;
    std::memcpy(out + used, bytes, static_cast<size_t>(n - 1));
    used += n - 1;
  }
  out[used] = '\0';
}

void zorCodesEditSetup(void *, wxWindow *dialog, int control, int, int) {
  if (auto *codes = dynamic_cast<zqwxCodesTextCtrl *>(zorDlgGetCtl(dialog, control))) codes->InstallPlatformHooks();
}

void zorCodesEditSetTitleW(wxWindow *dialog, int control, const wchar_t *text) {
  if (auto *codes = dynamic_cast<zqwxCodesTextCtrl *>(zorDlgGetCtl(dialog, control)))
    codes->SetRawText(text ? wxString(text) : wxString());
}

void zorCodesEditSetTitle(wxWindow *dialog, int control, const char *text) {
  if (!text) text = "";
  int n = strdsu(text, nullptr, 0);
  std::vector<unsigned> values(static_cast<size_t>(n > 0 ? n : 1), 0);
  if (n > 0) strdsu(text, values.data(), n);
  std::wstring wide;
  for (unsigned v : values) {
    if (!v) break;
    wide += static_cast<wchar_t>(v);
  }
  zorCodesEditSetTitleW(dialog, control, wide.c_str());
}

void zorCodesEditSetEnabled(wxWindow *, int, bool) {}

void zorConvertSpecialCodesForDisplay(const char *text, char *out, int size) {
  if (!out || size < 1) return;
  int at = 0;
  for (const char *p = text ? text : ""; *p; ++p) {
    char c = *p;
    if ((c == 0x1D || c == 0x1E) && at + 3 < size) {
      out[at++] = 0x1C;
      out[at++] = c == 0x1D ? '-' : '\'';
      out[at++] = 0x1F;
    } else if (at + 1 < size) {
      out[at++] = c;
    }
  }
  out[at] = '\0';
}

void zorCodesEditSetSel(wxWindow *dialog, int control, int start, int end) {
  if (auto *entry = dynamic_cast<wxTextEntry *>(zorDlgGetCtl(dialog, control))) {
    long last = entry->GetLastPosition();
    entry->SetSelection(std::min<long>(start, last), std::min<long>(end, last));
  }
}

void zorCodesEditSetFocus(wxWindow *dialog, int control) { zorSetControlFocus(dialog, control); }

bool zorDlgEditValidateInt(wxWindow *dialog, int control, int min, int max, int tooSmallMessage,
                           int tooLargeMessage, int *out) {
  // The whole text counts: a field cut to its first characters would take
  // "000012" for 1 and "123456" for 12345.
  wxString text = TextOf(zorDlgGetCtl(dialog, control));
  wxString digits = text.StartsWith("-") ? text.Mid(1) : text;
  if (!AllDigits(digits)) {
    xdDisplayError(ERRSTR_NUMBER_INVALID);
    BackInto(dialog, control);
    return false;
  }
  errno = 0;
  long long value = strtoll(text.utf8_str(), nullptr, 10);   // saturates on overflow
  if (value < min) {
    xdDisplayError(tooSmallMessage, min);
    BackInto(dialog, control);
    return false;
  }
  if (value > max) {
    xdDisplayError(tooLargeMessage, max);
    BackInto(dialog, control);
    return false;
  }
  if (out) *out = static_cast<int>(value);
  return true;
}

bool zorDlgEditSetDefaultInt(wxWindow *dialog, int control, int *out, int value) {
  if (!TextOf(zorDlgGetCtl(dialog, control)).empty()) return false;
  if (out) *out = value;
  return true;
}

bool zorDlgEditValidateFIXED_2(wxWindow *dialog, int control, long min, long max, int tooSmallMessage,
                               int tooLargeMessage, long *out) {
  wxString text = TextOf(zorDlgGetCtl(dialog, control));
  wxString rest = text.StartsWith("-") ? text.Mid(1) : text;
  bool ok = !rest.empty();
  for (wxUniChar c : rest)
    if (!((c >= '0' && c <= '9') || c == '.')) ok = false;
  if (!ok) {
    xdDisplayError(ERRSTR_NUMBER_INVALID);
    BackInto(dialog, control);
    return false;
  }
  long value = atofixed2(text.utf8_str());
  char limit[FIXED2_TEXT_SIZE];
  if (value < min) {
    xdDisplayError(tooSmallMessage, static_cast<const wchar_t *>(wxString(fixed2toa(limit, min)).wc_str()));
    BackInto(dialog, control);
    return false;
  }
  if (value > max) {
    xdDisplayError(tooLargeMessage, static_cast<const wchar_t *>(wxString(fixed2toa(limit, max)).wc_str()));
    BackInto(dialog, control);
    return false;
  }
  if (out) *out = value;
  return true;
}

namespace {

// The shared steps of the length validators: the field's raw text read into
// scratch of maxLength + 1 characters, its length measured by measure.
template <typename Measure>
bool CheckLength(wxWindow *dialog, int control, int minLength, int maxLength, int tooShortMessage,
                 int tooLongMessage, std::unique_ptr<wchar_t[]> *scratch, Measure measure) {
  if (maxLength < 1) maxLength = 1;
  scratch->reset(new (std::nothrow) wchar_t[static_cast<size_t>(maxLength) + 1]);
  if (!*scratch) {
    xdDisplayError(ERRSTR_LOW_MEM_TO_CHECK_STRLEN);
    return false;
  }
  zorCodesEditGetTitleW(dialog, control, scratch->get(), maxLength + 1);
  int length = measure(scratch->get());
  if (length < minLength) {
    xdDisplayError(tooShortMessage);
    BackInto(dialog, control);
    return false;
  }
  if (length >= maxLength) {
    xdDisplayError(tooLongMessage, maxLength - 1);
    BackInto(dialog, control);
    return false;
  }
  return true;
}

}  // namespace

bool zorDlgEditValidateLength(wxWindow *dialog, int control, int minLength, int maxLength, int tooShortMessage,
                              int tooLongMessage, char *out) {
  std::unique_ptr<wchar_t[]> scratch;
  std::string bytes;
  auto measure = [&](const wchar_t *w) {
    wxString text(w);
    wxCharBuffer mb = text.mb_str(wxConvLibc);
    if (!mb.data()) mb = text.utf8_str();
    bytes = mb.data() ? mb.data() : "";
    return static_cast<int>(bytes.size());
  };
  if (!CheckLength(dialog, control, minLength, maxLength, tooShortMessage, tooLongMessage, &scratch, measure))
    return false;
  if (out) memcpy(out, bytes.c_str(), bytes.size() + 1);
  return true;
}

bool zorDlgEditValidateLengthW(wxWindow *dialog, int control, int minLength, int maxLength, int tooShortMessage,
                               int tooLongMessage, wchar_t *out) {
  std::unique_ptr<wchar_t[]> scratch;
  auto measure = [](const wchar_t *w) { return static_cast<int>(wcslen(w)); };
  if (!CheckLength(dialog, control, minLength, maxLength, tooShortMessage, tooLongMessage, &scratch, measure))
    return false;
  if (out) wcscpy(out, scratch.get());
  return true;
}

bool zorDlgEditValidateLengthQuoricode(wxWindow *dialog, int control, int minLength, int maxLength,
                                       int tooShortMessage, int tooLongMessage, unsigned *out) {
  std::unique_ptr<wchar_t[]> scratch;
  std::vector<unsigned> converted;
  auto measure = [&](const wchar_t *w) {
    std::vector<unsigned> values = Values(w);
    converted.assign(static_cast<size_t>(std::max(maxLength, 1)) + 1, 0);
    strudi(values.data(), converted.data(), static_cast<int>(converted.size()));
    int n = 0;
    while (converted[static_cast<size_t>(n)]) n++;
    return n;
  };
  if (!CheckLength(dialog, control, minLength, maxLength, tooShortMessage, tooLongMessage, &scratch, measure))
    return false;
  if (out) {
    memset(out, 0, static_cast<size_t>(maxLength) * sizeof *out);
    std::vector<unsigned> values = Values(scratch.get());
    strudi(values.data(), out, std::max(maxLength, 2));   // the measured text fits, terminated
  }
  return true;
}

bool zorDlgEditValidateLengthVEMSI(wxWindow *dialog, int control, int minLength, int maxLength,
                                   int tooShortMessage, int tooLongMessage, char *out) {
  std::unique_ptr<wchar_t[]> scratch;
  std::vector<char> converted;
  auto measure = [&](const wchar_t *w) {
    std::vector<unsigned> values = Values(w);
    converted.assign(4 * static_cast<size_t>(std::max(maxLength, 1)) + 1, '\0');
    if (struds(values.data(), converted.data(), static_cast<int>(converted.size()), nullptr) < 0)
      converted.back() = '\0';
    return static_cast<int>(strlen(converted.data()));
  };
  if (!CheckLength(dialog, control, minLength, maxLength, tooShortMessage, tooLongMessage, &scratch, measure))
    return false;
  if (out) {
    memset(out, 0, static_cast<size_t>(maxLength));
    // The measured text is shorter than maxLength: it fits with its terminator.
    memcpy(out, converted.data(), strlen(converted.data()) + 1);
  }
  return true;
}

namespace {

template <typename C>
bool DelimitersMatch(const C *text) {
  bool inside = false, good = true;
  for (const C *p = text; p && *p; p++) {
    if (*p == 0x1C) {
      if (inside) good = false;
      inside = true;
    } else if (*p == 0x1F) {
      if (!inside) good = false;
      inside = false;
    }
  }
  return good && !inside;
}

}  // namespace

bool zorCodeDelimitersMatch(wxWindow *dialog, int control, const char *text) {
  if (DelimitersMatch(text)) return true;
  xdDisplayError(ERRSTR_CODE_DELIMS_UNMATCHED);
  BackInto(dialog, control);
  return false;
}

bool zorCodeDelimitersMatchW(wxWindow *dialog, int control, const wchar_t *text) {
  if (DelimitersMatch(text)) return true;
  xdDisplayError(ERRSTR_CODE_DELIMS_UNMATCHED);
  BackInto(dialog, control);
  return false;
}

long fixed_2_value(int attribute) {
  switch (attribute) {
    case 3: return 100;
    case 11: return static_cast<long>(wxDisplay().GetClientArea().width) * 100;
    case 12: return static_cast<long>(wxDisplay().GetClientArea().height) * 100;
    default: return 0;
  }
}

bool zorRunSettingsDialog(int dialog, EVENT_HANDLER handler, const void *block, size_t size) {
  std::vector<unsigned char> copy(static_cast<const unsigned char *>(block),
                                  static_cast<const unsigned char *>(block) + size);
  if (!xvt_dlg_create_res(W_MODAL, dialog, 0xFFFFFFFFul, handler, reinterpret_cast<long>(copy.data()), nullptr)) {
    xdDisplayError(zorres::ERRSTR_DLG_FAILED, L"");   // its text takes one argument
    return false;
  }
  return true;
}
