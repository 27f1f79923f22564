// Formatting of catalogue message texts with only the conversions callers pass.
#include "framework/zqwxFormat.h"

#include <cwchar>

namespace {

// One directive after its "%": flags, width, precision, length and
// conversion, or not honoured.
struct Directive {
  size_t length = 0;        // characters after the "%"
  bool honoured = false;    // a conversion of the table
  bool longArg = false;     // "l" before an integer conversion
  wchar_t conversion = 0;   // d i u x X c s
  wxString flags;           // any of "-+ #0"
  int width = -1;           // -1 when none
  int precision = -1;       // -1 when none
};

// Reads digits; caps the value (the result is cut to its limit anyway, and
// a huge width must not become a huge allocation).
int Digits(const wchar_t *p, size_t *i) {
  long v = 0;
  while (p[*i] >= L'0' && p[*i] <= L'9') {
    v = v * 10 + (p[*i] - L'0');
    if (v > 4096) v = 4096;
    (*i)++;
  }
  return static_cast<int>(v);
}

Directive Parse(const wchar_t *p) {
  Directive d;
  size_t i = 0;
  while (p[i] && wcschr(L"-+ #0", p[i])) d.flags += p[i++];
  if (p[i] >= L'1' && p[i] <= L'9') d.width = Digits(p, &i);
  if (p[i] == L'.') {
    i++;
    d.precision = Digits(p, &i);
  }
  if (p[i] == L'l') {
    d.longArg = true;
    i++;
  }
  wchar_t c = p[i];
  bool integer = c && wcschr(L"diuxX", c);
  if (integer || (c && wcschr(L"cs", c) && !(d.longArg && c == L'c'))) {
    d.honoured = true;
    d.conversion = c;
    d.length = i + 1;
    return d;
  }
  // Not honoured: shown through the character that ends it (or as far as
  // it goes), reading nothing.
  d.honoured = false;
  d.length = c ? i + 1 : i;
  return d;
}

wxString Pad(const wxString &text, const Directive &d) {
  if (d.width < 0 || static_cast<int>(text.length()) >= d.width) return text;
  wxString fill(L' ', d.width - text.length());
  return d.flags.Find(L'-') != wxNOT_FOUND ? text + fill : fill + text;
}

wxString Integer(const Directive &d, va_list *args) {
  wchar_t conversion[32];
  wchar_t out[8192];
  wxString f = "%" + d.flags;
  if (d.width >= 0) f += wxString::Format("%d", d.width);
  if (d.precision >= 0) f += wxString::Format(".%d", d.precision);
  bool isSigned = d.conversion == L'd' || d.conversion == L'i';
  if (d.longArg) f += "l";
  f += d.conversion;
  wcsncpy(conversion, f.wc_str(), 31);
  conversion[31] = 0;
  int n;
  if (d.longArg) n = isSigned ? swprintf(out, 8192, conversion, va_arg(*args, long))
                              : swprintf(out, 8192, conversion, va_arg(*args, unsigned long));
  else n = isSigned ? swprintf(out, 8192, conversion, va_arg(*args, int)) : swprintf(out, 8192, conversion, va_arg(*args, unsigned));
  return n < 0 ? wxString() : wxString(out, static_cast<size_t>(n));
}

}  // namespace

wxString zqwxFormatWCharDefault(const wchar_t *format, va_list args, size_t limit) {
  wxString out;
  if (!format || limit == 0) return out;
  va_list ap;
  va_copy(ap, args);
  size_t max = limit - 1;
  for (const wchar_t *p = format; *p && out.length() < max;) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    if (p[1] == L'%') {
      out += L'%';
      p += 2;
      continue;
    }
    Directive d = Parse(p + 1);
    if (!d.honoured) {
      out += wxString(p, d.length + 1);
      p += d.length + 1;
      continue;
    }
    switch (d.conversion) {
      case L's': {
        const wchar_t *s = va_arg(ap, const wchar_t *);
        wxString text = s ? wxString(s) : wxString("(null)");
        if (d.precision >= 0 && static_cast<size_t>(d.precision) < text.length()) text.Truncate(d.precision);
        out += Pad(text, d);
        break;
      }
      case L'c':
        out += Pad(wxString(static_cast<wchar_t>(va_arg(ap, int))), d);
        break;
      default:
        out += Integer(d, &ap);
    }
    p += d.length + 1;
  }
  va_end(ap);
  if (out.length() > max) out.Truncate(max);
  return out;
}

wxString zqwxFormatW(size_t limit, const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  wxString s = zqwxFormatWCharDefault(format, args, limit);
  va_end(args);
  return s;
}

std::vector<wxString> zqwxFormatConversions(const wxString &format) {
  std::vector<wxString> list;
  wxWCharBuffer buf = format.wc_str();
  const wchar_t *p = buf.data();
  for (size_t i = 0; p[i];) {
    if (p[i] != L'%') {
      i++;
      continue;
    }
    if (p[i + 1] == L'%') {
      i += 2;
      continue;
    }
    Directive d = Parse(p + i + 1);
    if (d.honoured)
      list.push_back(d.conversion == L's' ? wxString("s") : (d.longArg ? wxString("l") : wxString()) + d.conversion);
    else
      list.push_back("!" + wxString(p + i, d.length + 1));
    i += d.length + 1;
  }
  return list;
}
