// Copying to and pasting from the system clipboard (on GTK, the CLIPBOARD
// selection): the native format and Unicode text.
#include "docdata/zorClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "base/zorCodePage.h"
#include "docdata/zorDocUtil.h"
#include "base/zorSettings.h"
#include "base/zorVemsi.h"
#include "core/zqebw.h"
#include "core/zqios_ebw.h"
#include "docdata/zorClipboardData.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"
#include "framework/zqwxParamUI.h"
#include "framework/zqwxVemsi.h"

namespace {

bool IsBraille(const zorWindSpecs *doc) { return doc->m_Kind == ZOR_WDT_BRAILLE; }

std::string ToVemsi(const wchar_t *text) {
  zqwxVemsi *conv = zorGetVemsi();
  size_t need = conv->FromWChar(nullptr, 0, text, wxNO_LEN);
  if (need == wxCONV_FAILED) return std::string();
  std::string out(need, '\0');
  if (conv->FromWChar(&out[0], need, text, wxNO_LEN) == wxCONV_FAILED) return std::string();
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Inserts bytes at the caret with one undo record and steps over them.
void InsertAtCaret(zorWindSpecs *doc, const std::string &bytes) {
  if (bytes.empty()) return;
  int64_t caret = zorDocCaret(doc);
  zorInvalidateAtOffset(doc, static_cast<long>(caret));
  ebwmca(doc->m_EditBuffer, caret);
  zorUndoInsertStringByLen(doc, static_cast<int64_t>(bytes.size()));
  ebwis(doc->m_EditBuffer, bytes.c_str());
  zorDocSetCaret(doc, caret + static_cast<int64_t>(bytes.size()));
}

void Code(std::string *out, const char *text) {
  *out += static_cast<char>(ZOR_CODE_START);
  *out += text;
  *out += static_cast<char>(ZOR_CODE_END);
}

}  // namespace

std::string zorCodedTextFromUnicode(const wxString &text, bool braille) {
  std::string out;
  int openQuotes = 0;
  const size_t n = text.length();
  auto letterAt = [&](size_t i) {
    return i < n && std::iswalpha(static_cast<wint_t>(text[i].GetValue()));
  };
  for (size_t i = 0; i < n; ++i) {
    wchar_t c = static_cast<wchar_t>(text[i].GetValue());
    if (c == 10 || c == 13) { Code(&out, "<"); continue; }
    if (c == 9) { Code(&out, ">"); continue; }
    if (c == 12) { Code(&out, "pg"); continue; }
    if (c < 32) continue;
    if (braille && c >= 0x2800 && c <= 0x28FF) {
      // Dots 7 and 8 have no place in six-dot braille.
      out += static_cast<char>(zorDefaultCodePage.displayChars[c & 0x3F]);
      continue;
    }
    if (c == 0x2018 || c == 0x201B) {
      ++openQuotes;
    } else if (c == 0x2019) {
      if (openQuotes == 0 || (i > 0 && letterAt(i - 1) && letterAt(i + 1))) {
        out += '\'';
        continue;
      }
      --openQuotes;
    }
    if (braille) {
      wchar_t internal = globalSettings.displayCodePage.keyToInternal(c);
      if (internal > 0 && internal < 256) out += static_cast<char>(internal);
    } else {
      unsigned first = 0, second = 0;
      doeUnicodeToVemsi(static_cast<unsigned>(c), &first, &second);
      if (first) out += static_cast<char>(first);
      if (first && second) out += static_cast<char>(second);
    }
  }
  return out;
}

void zor_cb_copy_both(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return;
  zqwxClipboardAccessContext access(wxTheClipboard);
  if (!access.IsOk()) return;
  zorClipSelection sel;
  zor_cb_adjust_sel(doc, &sel);
  if (zorSelectionHasPair(doc)) {
    // The empty pair, ready to wrap what it is pasted around.
    zorCodeMatchStatus status;
    zorGetCodeMatchStatus(doc, sel.m_Low, 0, ZQIOS_TO_END, &status);
    int64_t first = sel.m_Low, firstLength = sel.m_High - sel.m_Low;
    int64_t second = status.m_PartnerOffset, secondLength = status.m_PartnerLength;
    if (second < first) {
      std::swap(first, second);
      std::swap(firstLength, secondLength);
    }
    std::string pair(static_cast<size_t>(firstLength + secondLength), '\0');
    ebwget(doc->m_EditBuffer, first, &pair[0], static_cast<size_t>(firstLength));
    ebwget(doc->m_EditBuffer, second, &pair[static_cast<size_t>(firstLength)],
           static_cast<size_t>(secondLength));
    wxString wide(pair.c_str(), *zorGetVemsi());
    zor_cb_copy_both_from_buf(wide.wc_str(), IsBraille(doc));
    return;
  }
  auto *object = new zorClipboardWritingDataObject;
  object->copy_native(doc, sel);
  object->adapt_native_to_text(IsBraille(doc));
  wxTheClipboard->SetData(object);
}

void zor_cb_copy_both_from_buf(const wchar_t *text, bool braille) {
  if (!text) return;
  zqwxClipboardAccessContext access(wxTheClipboard);
  if (!access.IsOk()) return;
  auto *object = new zorClipboardWritingDataObject;
  object->copy_native_from_buf(ToVemsi(text).c_str());
  object->adapt_native_to_text(braille);
  wxTheClipboard->SetData(object);
}

void zor_cb_paste_either(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return;
  zqwxClipboardAccessContext access(wxTheClipboard);
  if (!access.IsOk()) return;
  if (doc->m_SelectionActive) zor_cb_clear(doc);
  ebwmca(doc->m_EditBuffer, zorDocCaret(doc));
  if (wxTheClipboard->IsSupported(zorNativeDataFormat())) {
    zorClipboardReadingDataObject native;
    if (!wxTheClipboard->GetData(native)) return;
    const char *bytes = static_cast<const char *>(native.GetData());
    size_t size = native.GetSize();
    InsertAtCaret(doc, std::string(bytes, strnlen(bytes ? bytes : "", bytes ? size : 0)));
    return;
  }
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
    wxTextDataObject text;
    if (!wxTheClipboard->GetData(text)) return;
    InsertAtCaret(doc, zorCodedTextFromUnicode(text.GetText(), IsBraille(doc)));
  }
}

bool zorClipboardEnablePaste() {
  zqwxClipboardAccessContext access(wxTheClipboard);
  if (!access.IsOk()) return false;
  return wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

bool zor_cb_paste_native_to_buf(char *out, int size) {
  if (!out || size <= 0) return false;
  zqwxClipboardAccessContext access(wxTheClipboard);
  if (!access.IsOk() || !wxTheClipboard->IsSupported(zorNativeDataFormat())) return false;
  zorClipboardReadingDataObject native;
  if (!wxTheClipboard->GetData(native)) return false;
  size_t length = native.GetSize();
  if (length + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(out, native.GetData(), length);
  out[length] = 0;
  return true;
}
