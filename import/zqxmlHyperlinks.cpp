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

// A link to a place inside the document ("#Introduction", a bookmark, a
// note's anchor): its target means nothing on paper, so only its text stays.
bool Internal(const std::wstring &address) {
  size_t i = 0;
  for (;;) {
    size_t before = i;
    while (i < address.size() && iswspace(address[i])) i++;
    SkipCode(address, &i);
    if (i == before) break;
  }
  return i >= address.size() || address[i] == L'#';
}

}  // namespace

namespace {

// find_next_address over a text whose length (up to its first NUL) is known.
void FindNextAddress(const char *buffer, long length, long from, long *start, long *end) {
  *start = *end = -1;
  if (!buffer) return;
  const unsigned char *b = reinterpret_cast<const unsigned char *>(buffer);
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

}  // namespace

void find_next_address(const char *buffer, long from, long *start, long *end) {
  FindNextAddress(buffer, buffer ? long(strlen(buffer)) : 0, from, start, end);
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

  // The text outside links goes straight back into vemsi bytes, a character
  // at a time (the conversion looks at no neighbour); a byte that stands
  // alone decodes and encodes through a table made once a run.
  // The output grows in steps, written through an index: most characters
  // are a byte or two, and a string's append a character costs more.
  std::string output(size_t(length) + 64, '\0');
  size_t used = 0;
  auto room = [&](size_t n) {
    if (used + n > output.size()) output.resize(2 * output.size() + n);
  };
  auto put = [&](const char *bytes, size_t n) {
    room(n);
    memcpy(&output[used], bytes, n);
    used += n;
  };
  bool ended = false;  // a NUL ends the converted text, as it ends a C string
  auto encode = [&](wchar_t c) {
    if (ended) return;
    if (c == 0) {
      put("", 1);
      ended = true;
      return;
    }
    char bytes[16];
    size_t n = Vemsi().FromWChar(bytes, sizeof bytes, &c, 1);
    if (n != wxCONV_FAILED) put(bytes, n);
  };
  auto encodeAll = [&](const std::wstring &text) {
    for (wchar_t c : text) encode(c);
  };
  struct Single {
    wchar_t c;
    unsigned char n;  // bytes of its vemsi form
    char bytes[2];
  };
  Single singles[256];
  bool alone[256];
  for (int b = 0; b < 256; b++) {
    unsigned acc = 0;
    alone[b] = chdsdi(b, 0, &acc) != 1;
    if (!alone[b]) continue;
    wchar_t c = acc > 31 ? wchar_t(chdiu(int(acc))) : wchar_t(acc);
    char bytes[16];
    size_t n = c == 0 ? 0 : Vemsi().FromWChar(bytes, sizeof bytes, &c, 1);
    alone[b] = c != 0 && n != wxCONV_FAILED && n <= 2;
    singles[b] = {c, (unsigned char)(alone[b] ? n : 0), {bytes[0], n > 1 ? bytes[1] : char(0)}};
  }

  enum { kOutside, kAddress, kText } target = kOutside;
  std::wstring address, text;
  auto append = [&](wchar_t c) {
    if (target == kAddress) address += c;
    else if (target == kText) text += c;
    else encode(c);
  };
  auto appendAll = [&](const std::wstring &s) {
    if (target == kAddress) address += s;
    else if (target == kText) text += s;
    else encodeAll(s);
  };
  auto writeLink = [&] {
    if (Internal(address)) {
      if (target == kText) encodeAll(text);
    } else if (target == kAddress || action == ZQXML_LINK_URL) {
      encodeAll(address);
    } else {
      encodeAll(text);
      if (action == ZQXML_LINK_BOTH && !(removeDuplicates && Same(address, text)))
        encodeAll(L" (" + address + L")");
    }
    address.clear();
    text.clear();
    target = kOutside;
  };

  // Addresses are looked for up to the first NUL, measured once: each search
  // goes on from the last address.
  const long searched = long(strlen(buf));
  long start = -1, end = -1;
  bool open = false;
  if (taggingMode) FindNextAddress(buf, searched, -1, &start, &end);
  for (long p = 0; p < length;) {
    unsigned char lead = (unsigned char)buf[p];
    // Plain text outside links and addresses: byte for byte from the table.
    if (alone[lead] && target == kOutside && !open && !ended) {
      // A run of such bytes up to the next address or link mark.
      long stop = taggingMode && start >= p ? start : length;
      room(2 * size_t(stop - p));
      char *to = &output[used];
      long q = p;
      for (; q < stop; q++) {
        unsigned char b = (unsigned char)buf[q];
        if (!alone[b] || singles[b].c == ZQXML_LINK_MARK) break;
        const Single &one = singles[b];
        to[0] = one.bytes[0];
        to[1] = one.bytes[1];
        to += one.n;
      }
      used = size_t(to - output.data());
      if (q > p) {
        p = q;
        continue;
      }
    }
    unsigned acc = 0;
    int n = 0;
    while (chdsdi((unsigned char)buf[p + n], n, &acc) == 1 && p + n + 1 < length) n++;
    n++;
    wchar_t c = acc > 31 ? wchar_t(chdiu(int(acc))) : wchar_t(acc);
    if (taggingMode && !open && start >= p && start < p + n) {
      appendAll(before);
      open = true;
    }
    if (c == ZQXML_LINK_MARK) {
      if (target == kOutside) target = kAddress;
      else if (target == kAddress) target = kText;
      else writeLink();
    } else {
      append(c);
    }
    if (open && p + n - 1 >= end) {
      appendAll(after);
      open = false;
      FindNextAddress(buf, searched, end, &start, &end);
    }
    p += n;
  }
  // A link whose closing marker never came is written as far as it was
  // collected: its address and text are not lost.
  if (target != kOutside) writeLink();

  if (used && out) zqios_stream_write(output.data(), 1, used, out);
  return 0;
}
