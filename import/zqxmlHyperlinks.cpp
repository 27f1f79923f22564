// Hyperlinks of imported coded text.
//
// The whole input is read at once, so that a link or an address is always
// seen whole, wherever a reading window would have cut it.
#include "import/zqxmlHyperlinks.h"

#include "core/zqchi.h"
#include "core/zqios.h"
#include "framework/zqwxVemsi.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace {

const wchar_t kCodeStart = 0x1C, kCodeEnd = 0x1F;

bool IsLead(unsigned char b) { return (_vemsi[b].flags & ZQCHI_LEAD) != 0; }

// Whether byte i stands alone: neither a lead byte nor the second byte of a
// two-byte character.
bool Single(const unsigned char *b, long i) {
  return !IsLead(b[i]) && !(i > 0 && IsLead(b[i - 1]));
}

bool HostByte(unsigned char c, bool atSign) {
  return isalnum(c) || c == '.' || c == '-' || c == '_' || (atSign && c == '@');
}

bool PathByte(unsigned char c) { return isalnum(c) || strchr("%&-./=?_", c) != nullptr; }

const zqwxVemsiBase &Vemsi() {
  // The space stands for what the tables cannot map.
  static zqwxVemsiBase *conv = new zqwxVemsiBase(32, false, nullptr);  // lives to the end
  return *conv;
}

void SkipCode(const std::wstring &s, size_t *i) {
  while (*i < s.size() && s[*i] == kCodeStart) {
    size_t end = s.find(kCodeEnd, *i);
    *i = end == std::wstring::npos ? s.size() : end + 1;
  }
}

void SkipLead(const std::wstring &s, size_t *i) {
  for (;;) {
    size_t before = *i;
    while (*i < s.size() && s[*i] == L' ') (*i)++;
    SkipCode(s, i);
    if (*i == before) break;
  }
  for (const wchar_t *prefix : {L"http://", L"https://", L"mailto:"}) {
    size_t n = wcslen(prefix);
    if (s.size() - *i >= n && !wcsncasecmp(s.c_str() + *i, prefix, n)) {
      *i += n;
      break;
    }
  }
}

// An address and a text say the same: equal without case and codes up to
// the address's end, where the text does not go on with a letter or digit.
bool Same(const std::wstring &address, const std::wstring &text) {
  size_t i = 0, j = 0;
  SkipLead(address, &i);
  SkipLead(text, &j);
  for (;;) {
    SkipCode(text, &j);
    if (i >= address.size() || address[i] == kCodeStart)
      return !(j < text.size() && iswalnum(text[j]));
    if (j >= text.size() || towlower(address[i]) != towlower(text[j])) return false;
    i++;
    j++;
  }
}

std::wstring Code(const wchar_t *text) { return std::wstring(1, kCodeStart) + text + kCodeEnd; }

}  // namespace

void find_next_address(const char *buffer, long from, long *start, long *end) {
  *start = *end = -1;
  if (!buffer) return;
  const unsigned char *b = reinterpret_cast<const unsigned char *>(buffer);
  long length = long(strlen(buffer));
  for (long i = from + 1 < 0 ? 0 : from + 1; i < length; i++) {
    if ((b[i] != ':' && b[i] != '@') || !Single(b, i)) continue;
    long first, host;
    bool mail = b[i] == '@', mailto = false;
    if (mail) {
      first = i;
      while (first - 1 > from && first - 1 >= 0 && Single(b, first - 1) &&
             HostByte(b[first - 1], false))
        first--;
      if (first == i) continue;
      host = i + 1;
    } else {
      auto at = [&](long p, const char *word) {
        return p >= 0 && !strncasecmp(buffer + p, word, strlen(word));
      };
      if (at(i - 4, "http://")) first = i - 4;
      else if (at(i - 5, "https://")) first = i - 5;
      else if (at(i - 6, "mailto:")) first = i - 6, mailto = true;
      else continue;
      host = mailto ? i + 1 : i + 3;
    }
    long last = host;
    bool dot = false;
    while (last < length && Single(b, last) && HostByte(b[last], mailto)) dot |= b[last++] == '.';
    if (!dot) continue;
    if (last < length && b[last] == '/') {
      if (mail || mailto) continue;
      while (last < length && Single(b, last) && PathByte(b[last])) last++;
    }
    long e = last - 1;
    if (e < i + 1) continue;
    if (first > 0 && b[first - 1] == '<' && Single(b, first - 1) && e + 1 < length &&
        b[e + 1] == '>') {
      first--;
      e++;
    }
    *start = first;
    *end = e;
    return;
  }
}

int zqxml_process_hyperlinks(zqios__s_stream *out, zqios__s_stream *in, int action,
                             int removeDuplicates, int taggingMode) {
  std::vector<char> input;
  if (in) {
    char block[8192];
    for (size_t got; (got = zqios_stream_read(block, 1, sizeof block, in)) > 0;)
      input.insert(input.end(), block, block + got);
  }
  long length = long(input.size());
  input.push_back(0);
  const char *buf = input.data();

  std::wstring before, after;
  if (taggingMode == ZQXML_TAG_CODES) {
    before = Code(L"cbi") + Code(L"wb-cb");
    after = Code(L"txi") + Code(L"wb");
  } else if (taggingMode == ZQXML_TAG_STYLE) {
    before = Code(L"es~compinline");
    after = Code(L"ee~compinline");
  }

  enum { kOutside, kAddress, kText } target = kOutside;
  std::wstring output, address, text;
  auto sink = [&]() -> std::wstring & {
    return target == kAddress ? address : target == kText ? text : output;
  };
  auto writeLink = [&] {
    if (target == kAddress || action == ZQXML_LINK_URL) {
      output += address;
    } else {
      output += text;
      if (action == ZQXML_LINK_BOTH && !(removeDuplicates && Same(address, text)))
        output += L" (" + address + L")";
    }
    address.clear();
    text.clear();
    target = kOutside;
  };

  long start = -1, end = -1;
  bool open = false;
  if (taggingMode) find_next_address(buf, -1, &start, &end);
  for (long p = 0; p < length;) {
    unsigned acc = 0;
    int n = 0;
    while (chdsdi((unsigned char)buf[p + n], n, &acc) == 1 && p + n + 1 < length) n++;
    n++;
    wchar_t c = acc > 31 ? wchar_t(chdiu(int(acc))) : wchar_t(acc);
    if (taggingMode && !open && start >= p && start < p + n) {
      sink() += before;
      open = true;
    }
    if (c == ZQXML_LINK_MARK) {
      if (target == kOutside) target = kAddress;
      else if (target == kAddress) target = kText;
      else writeLink();
    } else {
      sink() += c;
    }
    if (open && p + n - 1 >= end) {
      sink() += after;
      open = false;
      find_next_address(buf, end, &start, &end);
    }
    p += n;
  }
  // A link whose closing marker never came is written as far as it was
  // collected: its address and text are not lost.
  if (target != kOutside) writeLink();

  // Every character gives one or two bytes: one pass into a buffer of that
  // room, instead of a measuring pass over the whole document first.
  std::vector<char> bytes(2 * output.size() + 16);
  size_t outLength = Vemsi().FromWChar(bytes.data(), bytes.size(), output.c_str(), output.size());
  if (outLength == wxCONV_FAILED) {
    outLength = 0;
    wxCharBuffer measured = Vemsi().cWC2MB(output.c_str(), output.size(), &outLength);
    if (measured.data() && outLength && out) zqios_stream_write(measured.data(), 1, outLength, out);
    return 0;
  }
  if (outLength && out) zqios_stream_write(bytes.data(), 1, outLength, out);
  return 0;
}
