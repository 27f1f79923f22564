// The clipboard's data objects and the plain text made from coded text.
#include "docdata/zorClipboardData.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/zorCodePage.h"
#include "base/zorSettings.h"
#include "base/zorVemsi.h"
#include "core/zqebw.h"
#include "docdata/zorClipboard.h"
#include "docdata/zorCodePairs.h"
#include "docdata/zorEditBuffer.h"
#include "docdata/zorStyleLinear.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxBrailleEncoder.h"
#include "framework/zqwxVemsi.h"

const char ZOR_NATIVE_FORMAT_ID[] = "org.zindle.zor.native";

namespace {

constexpr size_t kGrowth = 1024;  // the buffer's first size and its step
constexpr size_t kStaging = 512;  // bytes read from the edit buffer at a time

// The framework's encoder gives the dots of Unicode braille patterns.
const zqwxBrailleEncoder &Encoder() {
  static const zqwxBrailleEncoder encoder;
  return encoder;
}

wxString FromVemsi(const char *bytes, size_t length) {
  if (!length) return wxString();
  zqwxVemsi *conv = zorGetVemsi();
  size_t need = conv->ToWChar(nullptr, 0, bytes, length);
  if (need == wxCONV_FAILED) return wxString();
  std::vector<wchar_t> wide(need + 1, L'\0');
  if (conv->ToWChar(wide.data(), need, bytes, length) == wxCONV_FAILED) return wxString();
  while (need > 0 && wide[need - 1] == 0) --need;  // the converter's own terminator
  return wxString(wide.data(), need);
}

}  // namespace

unsigned char zorBrailleCellOf(wchar_t c) {
  return c >= 0 && c < 256 ? zorDefaultMITCodeTable[c] : 0;
}

wchar_t zorCodePageCharacter(unsigned char cell) {
  return static_cast<wchar_t>(globalSettings.displayCodePage.displayChars[cell & 0x3F]);
}

const wxDataFormat &zorNativeDataFormat() {
  static const wxDataFormat *format = new wxDataFormat(wxString(ZOR_NATIVE_FORMAT_ID));
  return *format;
}

zorClipboardWritingDataObject::zorClipboardWritingDataObject()
    : m_buffer(new SharedBytes{static_cast<char *>(std::malloc(kGrowth)), kGrowth, 0, 1}) {
  if (!m_buffer->data) m_buffer->capacity = 0;
}

zorClipboardWritingDataObject::~zorClipboardWritingDataObject() {
  if (--m_buffer->references == 0) {
    std::free(m_buffer->data);
    delete m_buffer;
  }
}

bool zorClipboardWritingDataObject::Append(const char *bytes, size_t n) {
  SharedBytes &b = *m_buffer;
  if (b.length + n > b.capacity || !b.data) {
    size_t want = b.length + n + kGrowth;
    char *grown = static_cast<char *>(std::realloc(b.data, want));
    if (!grown) {
      std::free(b.data);
      b.data = nullptr;
      b.capacity = b.length = 0;
      return false;
    }
    b.data = grown;
    b.capacity = want;
  }
  std::memcpy(b.data + b.length, bytes, n);
  b.length += n;
  return true;
}

void zorClipboardWritingDataObject::Clear() { m_buffer->length = 0; }

wxDataObjectSimple *zorClipboardWritingDataObject::CreateNativeDataObject() const {
  auto *native = new wxCustomDataObject(zorNativeDataFormat());
  native->SetData(Length(), Length() ? Data() : "");
  return native;
}

void zorClipboardWritingDataObject::copy_native(zorWindSpecs *doc, const zorClipSelection &sel) {
  ebwh *h = doc->m_EditBuffer;
  char staging[kStaging];
  auto copyRange = [&](int64_t from, int64_t to) {
    while (from < to) {
      size_t n = to - from < static_cast<int64_t>(kStaging) ? static_cast<size_t>(to - from) : kStaging;
      if (ebwget(h, from, staging, n) != 0) return;
      Append(staging, n);
      from += static_cast<int64_t>(n);
    }
  };
  int64_t at = sel.m_Low;
  for (const zorUnpairedCode &u : sel.m_Unpaired) {
    copyRange(at, u.m_Offset);
    at = u.m_Offset + u.m_Length;
  }
  copyRange(at, sel.m_High);
  if (globalSettings.clipboard.CopyNative) Add(CreateNativeDataObject(), true);
}

void zorClipboardWritingDataObject::copy_native_from_buf(const char *bytes) {
  Append(bytes, std::strlen(bytes));
  Add(CreateNativeDataObject(), true);
}

wxString zorClipboardWritingDataObject::PortableTextForCode(const wxString &code, bool &text_seen) {
  wxString name = code.BeforeFirst('~');
  wxString argument = code.AfterFirst('~');
  bool linear = zorStyleIsLinear(argument.utf8_str());
  bool feed = false;
  switch (zorCodeBreakPos(name.utf8_str())) {
    case 1: case 5: feed = text_seen; break;
    case 2: case 6: feed = linear; break;
    case 3: case 7: feed = linear && text_seen; break;
    case 4: case 8: case 9: feed = true; break;
    default: break;
  }
  if (!feed) return wxString();
  text_seen = false;
  return "\n";
}

wxString zorClipboardWritingDataObject::adapt_native_to_text(bool braille) {
  wxString wide = FromVemsi(Data(), Length());
  wxString text, code;
  bool gathering = false, seen = false;
  for (wxUniChar u : wide) {
    wchar_t c = static_cast<wchar_t>(u.GetValue());
    switch (c) {
      case ZOR_CODE_START: gathering = true; code.clear(); break;
      case ZOR_ASSISTED_HYPHEN: break;
      case ZOR_HARD_SPACE: text += wchar_t(0x00A0); seen = true; break;
      case ZOR_CODE_END:
        text += PortableTextForCode(code, seen);
        gathering = false;
        break;
      default:
        if (gathering) {
          code += c;
        } else {
          if (braille && c >= 32 && c < 127) c = zorCodePageCharacter(zorBrailleCellOf(c));
          text += c;
          seen = true;
        }
    }
  }
  if (globalSettings.clipboard.CopyUnicode) {
    wxString out = text;
    if (braille && globalSettings.clipboard.CopyBraillePatterns) {
      for (auto it = out.begin(); it != out.end(); ++it) {
        wchar_t c = static_cast<wchar_t>((*it).GetValue());
        if (c >= 33 && c <= 125) *it = wxUniChar(0x2800 + Encoder().decode(c));
      }
    }
    Add(new wxTextDataObject(out));
  }
  return text;
}
