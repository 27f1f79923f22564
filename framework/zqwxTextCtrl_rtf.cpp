// A small RTF reader for the text controls: the text and its bold, italic and
// underline, nothing of layout. wx reads no RTF on GTK.
//
// What is read:
//   {  }                 groups; each keeps the formatting it started with
//   \b \i \ul (\b0 ...)  bold, italic, underline on (off with a 0; \ulnone)
//   \plain               all three off
//   \par \line           a line break          \tab  a tab
//   \'hh                 a Windows-1252 byte   \uN   a character (N < 0: + 65536),
//                                              followed by \ucN fallback characters
//   \\ \{ \}             those characters      \~ \_ no-break space and hyphen
//   \emdash \endash \lquote \rquote \ldblquote \rdblquote \bullet
//   {\* ...} and the destinations below are skipped whole
// Plain bytes above 127 are taken as UTF-8, as the caller's text arrives.
#include "framework/zqwxTextCtrl.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Windows-1252 0x80..0x9F; 0 where the code page has no character.
const wchar_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

const char *const kSkipped[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl",
    "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "fldinst",
    "listtable", "listoverridetable", "themedata", "colorschememapping", "datastore",
    "latentstyles", "rsidtbl", "generator", "filetbl", "revtbl", "xmlnstbl", "mmathPr",
    "pgdsctbl", "listtext", "pntext", "pntxta", "pntxtb", "bkmkstart", "bkmkend", "annotation",
    "atnid", "atnauthor", "comment", "template", "userprops", "operator", "company"};

struct State {
  unsigned attrs = 0;  // ZQWX_ATTR_ bold, italic, underline
  bool skip = false;   // inside a destination that shows nothing
  int uc = 1;          // fallback characters after \u
};

struct Reader {
  const char *p, *end;
  std::vector<State> stack;
  State st;
  std::string pending;  // plain UTF-8 bytes not yet appended
  int fallback = 0;     // characters still to drop after \u
  zqwxAttributedString *out;

  void Flush() {
    if (pending.empty()) return;
    wxString text = wxString::FromUTF8(pending.data(), pending.size());
    out->text += text;
    out->attrs.insert(out->attrs.end(), text.length(), st.attrs);
    pending.clear();
  }
  void Put(wchar_t c) {
    if (st.skip) return;
    if (fallback > 0) {
      --fallback;
      return;
    }
    Flush();
    out->text += wxUniChar(static_cast<wxUint32>(c));
    out->attrs.push_back(st.attrs);
  }
  void PutByte(char b) {
    if (st.skip) return;
    if (fallback > 0) {
      --fallback;
      return;
    }
    pending += b;
  }
  void SetAttr(unsigned bit, bool on) {
    Flush();
    st.attrs = on ? (st.attrs | bit) : (st.attrs & ~bit);
  }

  void ControlWord(const std::string &word, bool hasParam, long param) {
    bool on = !hasParam || param != 0;
    if (word == "par" || word == "line") Put('\n');
    else if (word == "tab") Put('\t');
    else if (word == "b") SetAttr(ZQWX_ATTR_BOLD, on);
    else if (word == "i") SetAttr(ZQWX_ATTR_ITALIC, on);
    else if (word == "ul") SetAttr(ZQWX_ATTR_UNDERLINE, on);
    else if (word == "ulnone") SetAttr(ZQWX_ATTR_UNDERLINE, false);
    else if (word == "plain") SetAttr(ZQWX_ATTR_BOLD | ZQWX_ATTR_ITALIC | ZQWX_ATTR_UNDERLINE, false);
    else if (word == "uc" && hasParam) st.uc = param < 0 ? 0 : static_cast<int>(param > 10 ? 10 : param);
    else if (word == "u" && hasParam) {
      long v = param < 0 ? param + 65536 : param;
      if (v > 0 && v <= 0xFFFF) Put(static_cast<wchar_t>(v));
      fallback = st.uc;
    }
    else if (word == "emdash") Put(0x2014);
    else if (word == "endash") Put(0x2013);
    else if (word == "lquote") Put(0x2018);
    else if (word == "rquote") Put(0x2019);
    else if (word == "ldblquote") Put(0x201C);
    else if (word == "rdblquote") Put(0x201D);
    else if (word == "bullet") Put(0x2022);
    else {
      for (const char *d : kSkipped)
        if (word == d) st.skip = true;
      return;
    }
  }

  // After a backslash.
  bool Control() {
    if (p >= end) return false;
    char c = *p++;
    if (std::isalpha(static_cast<unsigned char>(c))) {
      std::string word(1, c);
      while (p < end && std::isalpha(static_cast<unsigned char>(*p)) && word.size() < 32) word += *p++;
      bool hasParam = false;
      long param = 0;
      bool negative = p < end && *p == '-';
      if (negative) ++p;
      int digits = 0;
      while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
        if (digits++ < 10) param = param * 10 + (*p - '0');
        ++p;
        hasParam = true;
      }
      if (negative) param = -param;
      if (p < end && *p == ' ') ++p;
      // Every control word but \u's own counts as one fallback character.
      if (fallback > 0 && word != "u") {
        --fallback;
        return true;
      }
      ControlWord(word, hasParam, param);
      return true;
    }
    switch (c) {
      case '\\': case '{': case '}': PutByte(c); break;
      case '~': Put(0x00A0); break;
      case '_': Put(0x2011); break;
      case '*': st.skip = true; break;
      case '\n': case '\r': Put('\n'); break;
      case '\'': {
        if (end - p < 2 || !std::isxdigit(static_cast<unsigned char>(p[0])) ||
            !std::isxdigit(static_cast<unsigned char>(p[1])))
          return false;
        char hex[3] = {p[0], p[1], 0};
        p += 2;
        unsigned b = static_cast<unsigned>(std::strtoul(hex, nullptr, 16));
        wchar_t w = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<wchar_t>(b);
        if (w) Put(w);
        else if (fallback > 0) --fallback;
        break;
      }
      default: break;  // \- and other symbols show nothing
    }
    return true;
  }

  bool Run() {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (end - p < 5 || std::strncmp(p, "{\\rtf", 5) != 0) return false;
    bool closed = false;
    while (p < end && !closed) {
      char c = *p++;
      switch (c) {
        case '{':
          Flush();
          if (stack.size() > 1000) return false;  // no real document nests this deep
          stack.push_back(st);
          break;
        case '}':
          Flush();
          if (stack.empty()) return false;
          st = stack.back();
          stack.pop_back();
          if (stack.empty()) closed = true;
          break;
        case '\\':
          if (!Control()) return false;
          break;
        case '\n': case '\r': case '\0': break;
        default: PutByte(c); break;
      }
    }
    Flush();
    return closed;
  }
};

}  // namespace

bool zqwxReadRtf(const char *rtf, size_t len, zqwxAttributedString *out) {
  *out = zqwxAttributedString();
  if (!rtf) return false;
  Reader r{rtf, rtf + len, {}, {}, {}, 0, out};
  if (r.Run()) return true;
  *out = zqwxAttributedString();
  return false;
}
