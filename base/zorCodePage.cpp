// Braille code pages of "display.cpt" and the conversion of coded braille
// into display characters.
#include "base/zorCodePage.h"

#include <wx/ctrlsub.h>
#include <wx/window.h>

#include <cctype>
#include <cstring>

#include "base/zorAppUtil.h"
#include "base/zorSettings.h"
#include "core/zqchi.h"
#include "core/zqios.h"
#include "core/zqslistr.h"
#include "framework/zqwxXVTMessages.h"

const char defaultTable[ZOR_CODEPAGE_CELLS + 1] =
    " a1b'k2l@cif/msp\"e3h9o6r^djg>ntq,*5<-u8v.%[$+x!&;:4\\0z7(_?w]#y)=";

const unsigned char zorDefaultMITCodeTable[256] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  46, 16, 60, 43, 41, 47, 4,  55, 62, 33, 44, 32, 36, 40, 12,
    52, 2,  6,  18, 50, 34, 22, 54, 38, 20, 49, 48, 35, 63, 28, 57,
    8,  1,  3,  9,  25, 17, 11, 27, 19, 10, 26, 5,  7,  13, 29, 21,
    15, 31, 23, 14, 30, 37, 39, 58, 45, 61, 53, 42, 51, 59, 24, 56,
    8,  1,  3,  9,  25, 17, 11, 27, 19, 10, 26, 5,  7,  13, 29, 21,
    15, 31, 23, 14, 30, 37, 39, 58, 45, 61, 53, 42, 51, 59, 24, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
};

namespace {

const char kFileName[] = "display.cpt";
const wchar_t kFileNameW[] = L"display.cpt";
const char kCompatibleEntry[] = "12.4 Compatible (CAPS)";

FILE *OpenOnSearchPath(const char *name) {
  char found[1024];
  return zqios_search_fopen(name, found, sizeof found, "rb", ZQIOS_PREFIX_THEN_NAME);
}

// One line of at most ZOR_CODEPAGE_LINE - 1 bytes without its carriage
// returns; false at the end of the file with nothing read.
bool ReadLine(FILE *file, char *line) {
  int n = 0, c = 0;
  bool any = false;
  while (n < ZOR_CODEPAGE_LINE - 1 && (c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    line[n++] = static_cast<char>(c);
  }
  line[n] = '\0';
  return any;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsHexStart(const char *p) { return (p[0] == 'U' || p[0] == 'u') && p[1] == '+'; }

// Every character a digit, white space or part of a "U+" number.
bool IsDataLine(const char *p) {
  while (*p) {
    if (IsBlank(*p) || std::isdigit(static_cast<unsigned char>(*p))) {
      p++;
    } else if (IsHexStart(p)) {
      p += 2;
      while (std::isxdigit(static_cast<unsigned char>(*p))) p++;
    } else {
      return false;
    }
  }
  return true;
}

// The next value at *p, saturated at UINT32_MAX; false when the line ends.
bool NextValue(const char **p, uint32_t *value) {
  const char *s = *p;
  while (IsBlank(*s)) s++;
  if (!*s) return false;
  uint64_t v = 0;
  if (IsHexStart(s)) {
    for (s += 2; std::isxdigit(static_cast<unsigned char>(*s)); s++) {
      int d = std::isdigit(static_cast<unsigned char>(*s)) ? *s - '0' : (std::tolower(*s) - 'a' + 10);
      v = v * 16 + static_cast<uint64_t>(d);
      if (v > UINT32_MAX) v = UINT32_MAX;
    }
  } else {
    for (; std::isdigit(static_cast<unsigned char>(*s)); s++) {
      v = v * 10 + static_cast<uint64_t>(*s - '0');
      if (v > UINT32_MAX) v = UINT32_MAX;
    }
  }
  *p = s;
  *value = static_cast<uint32_t>(v);
  return true;
}

void Trim(char *line) {
  size_t n = std::strlen(line);
  while (n > 0 && (IsBlank(line[n - 1]) || line[n - 1] == '\n')) line[--n] = '\0';
}

// The names of "display.cpt", read once for the constructor from a name.
s_zq_slistr_sl_def *NamesByConstructor() {
  static s_zq_slistr_sl_def names;
  static const bool read = [] {
    zq_xvtr_slist_init(&names, 8);
    return zorAddBrailleCodePagesToSLIST(&names);
  }();
  (void)read;
  return &names;
}

void FallBack(zorCodePage *page) { page->SetDefault(); }

}  // namespace

// ---- The reader ----
//
// "display.cpt" is a text file of named pages:
//   LINE                        CONTENT
//   "| " to the line's end      a comment; blank lines are skipped
//   name line                   any line that is not made of numbers: a page's name
//   64 data lines               one per cell in cell order: the display
//                               character, then more characters that type the cell;
//                               decimal numbers or "U+" hexadecimal ones
// The embosser library reads the same file and takes the first value of each
// line as the byte it sends for that cell.
int zorParseCodePageFile(FILE *file, wxWindow *list, s_zq_slistr_sl_def *names, int requested, int *line,
                         zorCodePage *page, int *pageCount) {
  if (page) {
    page->hasWideValues = 0;
    page->wideDisplayChars = 0;
    page->keyMap.clear();
  }
  auto *control = dynamic_cast<wxItemContainer *>(list);
  int lines = 0, pages = 0, cell = 0, rc = 0;
  bool selected = false;
  char text[ZOR_CODEPAGE_LINE];
  while (rc == 0 && ReadLine(file, text)) {
    lines++;
    char *p = text;
    if (lines == 1 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    if (char *comment = std::strstr(p, "| ")) *comment = '\0';
    Trim(p);
    if (!*p) continue;

    if (!IsDataLine(p)) {
      if (cell < ZOR_CODEPAGE_CELLS && pages > 0) {
        rc = ERRSTR_DC_SECTION_TOO_SHORT;
        break;
      }
      while (IsBlank(*p)) p++;
      pages++;
      cell = 0;
      if (control) control->Append(wxString::FromUTF8(p));
      if (names) zq_xvtr_slist_add_at_elt(names, nullptr, p, pages);
      selected = page && pages == requested + 1;
      continue;
    }

    if (cell == ZOR_CODEPAGE_CELLS) {
      rc = ERRSTR_DC_SECTION_TOO_LONG;
      break;
    }
    if (selected) {
      uint32_t value = 0;
      const char *at = p;
      for (bool first = true; NextValue(&at, &value); first = false) {
        if (first) {
          page->displayChars[cell] = value;
          if (value > 255) page->wideDisplayChars = 1;
        }
        if (value > 255) page->hasWideValues = 1;
        if (value <= 65535) page->keyMap[value] = static_cast<uint32_t>(cell);
      }
    }
    cell++;
  }
  if (rc == 0 && pages > 0 && cell < ZOR_CODEPAGE_CELLS) rc = ERRSTR_DC_SECTION_TOO_SHORT;
  if (line) *line = lines;
  if (pageCount) *pageCount = pages;
  return rc;
}

// ---- zorCodePage ----

void (*zorDisplayCodePageLoaded)(const uint32_t displayChars[ZOR_CODEPAGE_CELLS]) = nullptr;

zorCodePage::zorCodePage() : keyMap(ZOR_KEYMAP_BUCKETS) { SetDefault(); }

zorCodePage::zorCodePage(int i) : keyMap(ZOR_KEYMAP_BUCKETS) { SetIndex(i); }

zorCodePage::zorCodePage(const wxString &name) : keyMap(ZOR_KEYMAP_BUCKETS) {
  index = zorGetStringIndex(name.utf8_str(), NamesByConstructor());
  Clear();
  Load();
}

void zorCodePage::Clear() {
  hasWideValues = 0;
  wideDisplayChars = 0;
  std::memset(displayChars, 0, sizeof displayChars);
  keyMap.clear();
}

void zorCodePage::SetDefault() {
  index = 0;
  hasWideValues = 0;
  wideDisplayChars = 0;
  for (int i = 0; i < ZOR_CODEPAGE_CELLS; i++) displayChars[i] = static_cast<unsigned char>(defaultTable[i]);
  SetDefaultKeyMap();
}

void zorCodePage::SetIndex(int i) {
  index = i;
  Clear();
  Load();
}

void zorCodePage::SetDefaultKeyMap() {
  // The built-in table stands for zorDefaultCodePage, which is never loaded;
  // reading it here keeps pages made before that object well defined.
  keyMap.clear();
  for (uint32_t cell = 0; cell < ZOR_CODEPAGE_CELLS; cell++) {
    unsigned char c = static_cast<unsigned char>(defaultTable[cell]);
    keyMap[c] = cell;
    if (c <= 127 && std::islower(c)) keyMap[static_cast<uint32_t>(std::toupper(c))] = cell;
  }
}

wchar_t zorCodePage::keyToInternal(wchar_t c) const {
  zorKeyMapHash::const_iterator it = keyMap.find(static_cast<uint32_t>(c));
  if (it == keyMap.end() || it->second >= ZOR_CODEPAGE_CELLS) return c;
  return static_cast<wchar_t>(static_cast<unsigned char>(defaultTable[it->second]));
}

void zorCodePage::Load() {
  FILE *file = OpenOnSearchPath(kFileName);
  if (!file) {
    xdDisplayError(ERRSTR_CANT_OPEN_DC_FILE, kFileNameW);
    FallBack(this);
  } else {
    int line = 0, pages = 0;
    int rc = zorParseCodePageFile(file, nullptr, nullptr, index, &line, this, &pages);
    std::fclose(file);
    if (rc != 0) {
      xdDisplayError(rc, kFileNameW, line);
      FallBack(this);
    } else if (index >= pages) {
      xdDisplayError(ERRSTR_DC_FILE_SHORT_2, kFileNameW, pages, static_cast<int>(index));
      FallBack(this);
    }
  }
  if (this == &globalSettings.displayCodePage && zorDisplayCodePageLoaded) zorDisplayCodePageLoaded(displayChars);
}

// ---- Lists ----

bool zorAddBrailleCodePagesToSLIST(s_zq_slistr_sl_def *list) {
  FILE *file = OpenOnSearchPath(kFileName);
  if (!file) return false;
  int line = 0, pages = 0;
  int rc = zorParseCodePageFile(file, nullptr, list, -1, &line, nullptr, &pages);
  std::fclose(file);
  return rc == 0;
}

wxArrayString zorBrailleCodePages() {
  static const wxArrayString pages = [] {
    wxArrayString out;
    out.push_back(kCompatibleEntry);
    s_zq_slistr_sl_def list;
    zq_xvtr_slist_init(&list, 8);
    if (zorAddBrailleCodePagesToSLIST(&list))
      for (zq_slistr_elt *e = zq_xvtr_slist_get_first(&list); e; e = zq_xvtr_slist_get_next(&list, e))
        out.push_back(wxString::FromUTF8(zq_xvtr_slist_get(&list, e, nullptr)));
    zq_xvtr_slist_destroy(&list);
    return out;
  }();
  return pages;
}

wxString zorGetDefaultPrfEncoding() { return "MacRoman"; }
wxString zorGetDefaultBrfEncoding() { return "North American English"; }

namespace {

wxWindow *ListControl(wxWindow *window, int id) {
  if (!window) return nullptr;
  wxWindow *control = id == 0 ? window : window->FindWindow(id);
  return dynamic_cast<wxItemContainer *>(control) ? control : nullptr;
}

}  // namespace

int zorIntlFillDisplayCodeList(wxWindow *window, int id, const wxString &file, zorCodePage *page,
                               bool closeOnError) {
  wxWindow *control = ListControl(window, id);
  if (!control) return 1;
  auto *items = dynamic_cast<wxItemContainer *>(control);
  items->Clear();
  if (file.empty()) return 0;
  FILE *f = OpenOnSearchPath(file.utf8_str());
  if (!f) {
    xdDisplayError(ERRSTR_CANT_OPEN_DC_FILE, file.wc_str());
    if (closeOnError) window->Destroy();
    return 0;
  }
  int line = 0, pages = 0;
  int rc = zorParseCodePageFile(f, control, nullptr, -1, &line, nullptr, &pages);
  std::fclose(f);
  if (rc != 0) {
    xdDisplayError(rc, file.wc_str(), line);
    if (closeOnError) window->Destroy();
    return 0;
  }
  if (page && page->index >= pages) {
    xdDisplayError(ERRSTR_DC_FILE_SHORT_1, file.wc_str(), pages, static_cast<int>(page->index));
    page->index = 0;
  }
  int at = page ? page->index : 0;
  if (at >= 0 && at < static_cast<int>(items->GetCount())) items->SetSelection(at);
  return 1;
}

void zorIntlReadDisplayCodeData(wxWindow *window, int id, zorCodePage *page) {
  wxWindow *control = ListControl(window, id);
  if (!control || !page) return;
  page->SetIndex(dynamic_cast<wxItemContainer *>(control)->GetSelection());
}

void zorIntlGetDefaultCodePage(zorCodePage *page) {
  if (page) page->index = 0;
}

// ---- Conversion ----

namespace {

// The conversion of one character; inCode follows the code marks.
uint32_t ConvertOne(uint32_t c, bool map, bool *inCode) {
  if (c == 0x1C) {
    *inCode = true;
    return c;
  }
  if (c == 0x1F) {
    *inCode = false;
    return c;
  }
  if (c == 0x1D || c == 0xEC41) c = '-';
  if (*inCode || !map) return c;
  return globalSettings.displayCodePage.displayChars[zorDefaultMITCodeTable[c & 0xFF]];
}

// Reads the next vemsi character from in at *i (bytes, or 32-bit units):
// false at the terminating 0 or after count characters.
bool NextInput(const void *in, bool wideIn, size_t *i, uint32_t *c) {
  unsigned acc = 0;
  for (int k = 0;; k++) {
    int unit = wideIn ? static_cast<int>(static_cast<const uint32_t *>(in)[*i])
                      : static_cast<const unsigned char *>(in)[*i];
    if (unit == 0) return false;
    (*i)++;
    if (chdsdi(unit, k, &acc) == 0) break;
  }
  *c = acc;
  return true;
}

void Convert(void *out, const void *in, long count, bool wideOut, bool wideIn) {
  size_t i = 0, o = 0;
  bool inCode = false;
  uint32_t c = 0;
  for (long n = 0; (count < 0 || n < count) && NextInput(in, wideIn, &i, &c); n++) {
    uint32_t d = ConvertOne(c, true, &inCode);
    if (wideOut) {
      static_cast<uint32_t *>(out)[o++] = d;
    } else if (d < 256) {
      static_cast<unsigned char *>(out)[o++] = static_cast<unsigned char>(d);
    } else {
      // A character of a code keeps its vemsi form.
      char byte = 0;
      for (int k = 0, more = 1; more; k++) {
        more = chdids(d, k, &byte);
        static_cast<char *>(out)[o++] = byte;
      }
    }
  }
  if (wideOut) static_cast<uint32_t *>(out)[o] = 0;
  else static_cast<char *>(out)[o] = '\0';
}

}  // namespace

void zorUnicharBrailleToNativeCodepage(uint16_t *out, const uint16_t *in, int max, bool map) {
  bool inCode = false;
  int i = 0;
  for (; i < max && in[i] != 0; i++) out[i] = static_cast<uint16_t>(ConvertOne(in[i], map, &inCode) & 0xFFFF);
  out[i] = 0;
}

void zorConvertToNativeCodepage(void *out, const void *in, bool wideOut, bool wideIn, int) {
  Convert(out, in, -1, wideOut, wideIn);
}

void zorConvertCharsToNativeCodepage(void *out, const void *in, int count, bool wideOut, bool wideIn) {
  Convert(out, in, count < 0 ? 0 : count, wideOut, wideIn);
}
