// The vemsi converters.
#include "framework/zqwxVemsi.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstring>
#include <vector>

#include "core/zqchi.h"
#include "core/zqstr.h"

namespace {

// One table row: chudi() looks for unicode and gives back internal in place of the core's value.
struct QuoteMap {
  wchar_t unicode;
  int internal;
};
// Quotation marks the import keeps apart from the plain apostrophe.
const QuoteMap kQuotes[] = {{0x0027, 0xF5AD}, {0x02BC, 0x0027}, {0x2018, 0xF5AE},
                            {0x2019, 0xF5AF}, {0x275B, 0xEC48}, {0x275C, 0xEC49}};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The tables belong to the core, so a converter built after a successful load returns at once.
zqwxVemsiBase::zqwxVemsiBase(wchar_t limit, bool quote_mapping,
                             const zqwxVemsiUnmappedCharHandler *handler)
    : limit_(limit), quote_mapping_(quote_mapping), handler_(handler) {
  // Missing tables are not this converter's error: it then converts with
  // whatever the core holds.
  if (chiini_succeeded()) return;
  // The standard folders need an application object (a tool has none).
  if (wxApp::GetTraitsIfExists()) {
    wxFileName path(wxStandardPaths::Get().GetDataDir(), "chitab.txt");
    if (path.FileExists() && chiini(path.GetFullPath().fn_str()) == 0) return;
  }
  // Reached without an application object, without the file, or when loading it gave a nonzero
  // result. The result here is ignored, so construction reports no failure.
  chiini(nullptr);
}

// The quote table goes before the core's tables. FromWChar calls this only for characters that
// were not passed through, so with limit_ above 0x27 a plain apostrophe doesn't get here. ToWChar
// has no matching step.
int zqwxVemsiBase::chudi(wchar_t character) const {
  if (quote_mapping_)
    for (const QuoteMap &q : kQuotes)
      if (q.unicode == character) return q.internal;
  return ::chudi(static_cast<int>(character));
}

// Empty input counts as byte 0, which is no sequence, and so does each byte when limit_ is 0.
bool zqwxVemsiBase::IsPassthroughSeq(const char *src, size_t len, wchar_t *character) const {
  unsigned char b = len > 0 ? static_cast<unsigned char>(src[0]) : 0;
  if (b >= 1 && b < static_cast<unsigned>(limit_)) {
    *character = b;
    return true;
  }
  *character = 0;
  return false;
}

// Does no bounds check: FromWChar makes sure of GetPassthroughSeqLen() bytes first. With a null
// dst only the position moves, which is how lengths are measured.
void zqwxVemsiBase::WritePassthroughSeq(char *dst, size_t *position, wchar_t character) const {
  if (dst) dst[*position] = static_cast<char>(character & 0xFF);
  ++*position;
}

// Unlike the base version this ignores limit_, so sequences written under another limit are still
// read.
bool zqwxVemsi::IsPassthroughSeq(const char *src, size_t len, wchar_t *character) const {
  *character = 0;
  if (len < 10 || src[0] != 0x1C || (src[1] != 'x' && src[1] != 'X') || src[2] != '~' ||
      (src[3] != 'u' && src[3] != 'U') || src[4] != '+' || src[9] != 0x1F)
    return false;
  unsigned v = 0;
  for (int i = 5; i < 9; ++i) {
    int d = hex_value(src[i]);
    if (d < 0) return false;
    // The digits 00E9 give 0, 0, 14, then 14 * 16 + 9 = 233.
    v = v * 16 + static_cast<unsigned>(d);
  }
  *character = static_cast<wchar_t>(v);
  return true;
}

void zqwxVemsi::WritePassthroughSeq(char *dst, size_t *position, wchar_t character) const {
  static const char kHex[] = "0123456789ABCDEF";
  char seq[10] = {0x1C, 'x', '~', 'U', '+', 0, 0, 0, 0, 0x1F};
  unsigned v = static_cast<unsigned>(character) & 0xFFFF;
  // Fills the digits from the right: 0xE9 puts '9' in seq[8], 'E' in seq[7] and '0' in the two
  // before.
  for (int i = 8; i >= 5; --i, v >>= 4) seq[i] = kHex[v & 15];
  if (dst) std::memcpy(dst + *position, seq, sizeof seq);
  *position += sizeof seq;
}

size_t zqwxVemsiBase::ToWChar(wchar_t *dst, size_t dst_len, const char *src, size_t src_len) const {
  if (!src) return wxCONV_FAILED;
  // The added 1 takes in the terminator, so it is converted and counted; MB2WC subtracts it again.
  // With an explicit length and no NUL in it, the output gets no terminator.
  if (src_len == wxNO_LEN) src_len = std::strlen(src) + 1;
  size_t in = 0, out = 0;
  auto store = [&](wchar_t c) -> bool {
    if (dst) {
      if (out >= dst_len) return false;
      dst[out] = c;
    }
    ++out;
    return true;
  };
  while (in < src_len) {
    unsigned char b = static_cast<unsigned char>(src[in]);
    if (b == 0) return store(0) ? out : wxCONV_FAILED;
    wchar_t c;
    // Must come before the control character test, because 0x1C is itself below 32 and would be
    // copied alone. A sequence for character 0 is not taken as one, so it can't put a NUL into the
    // text; its bytes are converted singly.
    if (IsPassthroughSeq(src + in, src_len - in, &c) && c) {
      in += GetPassthroughSeqLen();
    } else if (b < 32) {
      c = b;
      ++in;
    } else {
      unsigned acc = 0;
      int index = 0;
      bool complete = false;
      while (in < src_len) {
        // A lead byte right before the terminating 0 must not take the 0:
        // the text ends at the lead byte and keeps its terminator.
        if (index > 0 && src[in] == 0) break;
        // A nonzero result asks for another byte of the same character; index tells chdsdi which
        // byte this is, and acc gathers the value.
        int more = chdsdi(static_cast<unsigned char>(src[in]), index++, &acc);
        ++in;
        if (!more) {
          complete = true;
          break;
        }
      }
      if (!complete) {
        // Input is left over only when the loop stopped at a NUL, so the terminator is still due.
        if (in < src_len) return store(0) ? out : wxCONV_FAILED;
        break;  // a lead byte without its follower ends the text
      }
      c = static_cast<wchar_t>(chdiu(static_cast<int>(acc)));
    }
    if (!store(c)) return wxCONV_FAILED;
  }
  return out;
}

size_t zqwxVemsiBase::FromWChar(char *dst, size_t dst_len, const wchar_t *src, size_t src_len) const {
  if (!src) return wxCONV_FAILED;
  if (src_len == wxNO_LEN) src_len = std::wcslen(src) + 1;
  size_t out = 0;
  auto put = [&](char b) -> bool {
    if (dst) {
      if (out >= dst_len) return false;
      dst[out] = b;
    }
    ++out;
    return true;
  };
  for (size_t i = 0; i < src_len; ++i) {
    wchar_t c = src[i];
    if (c == 0) return put(0) ? out : wxCONV_FAILED;
    if (c > 0 && c < limit_) {
      // The whole sequence must fit before any of it is written, since the writer does not check.
      if (dst && out + GetPassthroughSeqLen() > dst_len) return wxCONV_FAILED;
      WritePassthroughSeq(dst, &out, c);
      continue;
    }
    // Control characters at or above limit_ go out as raw bytes, past the tables and the handler;
    // ToWChar copies them back the same way.
    if (c >= 1 && c <= 31) {
      if (!put(static_cast<char>(c))) return wxCONV_FAILED;
      continue;
    }
    int q = chudi(c);
    if (q == ZQCHI_UNMAPPABLE && handler_) {
      // An empty replacement drops the character. A failure partway leaves the bytes already
      // stored in dst.
      wxString text = handler_->HandleChar(c);
      for (wxUniChar r : text) {
        if (r.GetValue() > 127 || !put(static_cast<char>(r.GetValue()))) return wxCONV_FAILED;
      }
      continue;
    }
    char bytes[2];
    int n = 0;
    while (n < 2 && chdids(static_cast<unsigned>(q), n, &bytes[n])) ++n;
    // A zero result from chdids marks the byte just stored as the last, leaving n one short: zero
    // at once gives n = 0 and one byte, zero on the second call gives n = 1 and two.
    if (n < 2) ++n;
    for (int k = 0; k < n; ++k)
      if (!put(bytes[k])) return wxCONV_FAILED;
  }
  return out;
}

size_t zqwxVemsiBase::MB2WC(wchar_t *dst, const char *src, size_t n) const {
  if (!src) return wxCONV_FAILED;
  size_t r = ToWChar(dst, n, src, wxNO_LEN);
  if (r != wxCONV_FAILED) return r > 0 ? r - 1 : 0;
  // strdsu cuts the text to the room there is and always terminates it.
  int room = dst ? static_cast<int>(n < 0x7FFFFFFF ? n : 0x7FFFFFFF) : 0;
  std::vector<unsigned> wide(dst ? room : 0);
  int whole = strdsu(src, dst ? wide.data() : nullptr, room);
  if (whole < 1) return wxCONV_FAILED;
  if (!dst) return static_cast<size_t>(whole - 1);
  if (room < 1) return wxCONV_FAILED;
  size_t written = 0;
  // wide holds unsigned values, whose size can differ from wchar_t, so they are copied one by one.
  // The returned length is that of the cut text.
  for (; written < static_cast<size_t>(room) && wide[written]; ++written) dst[written] = static_cast<wchar_t>(wide[written]);
  dst[written] = 0;
  return written;
}

size_t zqwxVemsiBase::WC2MB(char *dst, const wchar_t *src, size_t n) const {
  if (!src) return wxCONV_FAILED;
  size_t r = FromWChar(dst, n, src, wxNO_LEN);
  if (r != wxCONV_FAILED) return r > 0 ? r - 1 : 0;
  size_t len = std::wcslen(src);
  std::vector<unsigned> values(src, src + len + 1);
  if (dst) {
    int written = struds(values.data(), dst, static_cast<int>(n < 0x7FFFFFFF ? n : 0x7FFFFFFF), nullptr);
    // The caller's buffer can't grow, so there is one try here, and any result below 1 is a
    // failure.
    return written > 0 ? static_cast<size_t>(written - 1) : wxCONV_FAILED;
  }
  // Measuring: struds needs somewhere to write, so it writes into a scratch
  // buffer that grows until the text fits.
  for (size_t size = 8 * (len + 1);; size *= 2) {
    std::vector<char> scratch(size);
    int written = struds(values.data(), scratch.data(), static_cast<int>(size), nullptr);
    if (written > 0) return static_cast<size_t>(written - 1);
    // Only a too small buffer is worth another round. Three characters start with 8 * 4 = 32
    // bytes, then 64, 128 and so on, until a try above 0x10000000 bytes has failed.
    if (written != ZQSTR_E_SMALL || size > 0x10000000) return wxCONV_FAILED;
  }
}
