// The text form of a template:
//   | comment lines
//   -zorzqt 1
//   Key: value            (the header, ending with "Styles:")
//   name                  (three lines per style)
//     start codes         (codes in brackets; \[ \] \\ literal)
//     end codes
// Lines are 8-bit text; each byte is read as one character and written
// back as the same byte.
#include "files/zorTemplateReader.h"

#include <string>

#include "docdata/zorWindSpecs.h"
#include "files/zorNamedValues.h"
#include "files/zorTemplateFinder.h"

namespace {

const char kMarker[] = "-zorzqt 1";

bool is_comment(const wxString &line) { return line.StartsWith("| "); }

std::string narrow(const wxString &s) {
  std::string out;
  for (wxUniChar c : s) out += static_cast<char>(c.GetValue() & 0xFF);
  return out;
}

}  // namespace

zorTextTemplateReader::zorTextTemplateReader(zorTemplateFinderBase &finder)
    : zorReaderBase(finder, FILE_FORMAT_TEXT) {}

long zorTextTemplateReader::Open(const wchar_t *name) {
  if (m_File || !m_Finder) return 0;
  m_File = m_Finder->OpenTemplateFile(name, L"r");
  if (!m_File) return 0;
  if (ReadInterlock()) return 1;
  std::fclose(m_File);
  m_File = nullptr;
  return 0;
}

bool zorTextTemplateReader::ReadInterlock() {
  wxString line;
  while (ReadLine(&line))
    if (!is_comment(line)) return line == kMarker;
  return false;
}

bool zorTextTemplateReader::ReadLine(wxString *line) {
  if (!m_File || std::feof(m_File) || std::ferror(m_File)) return false;
  line->clear();
  for (int c; (c = std::getc(m_File)) != EOF && c != '\n';) *line += wxUniChar(static_cast<unsigned>(c));
  return !std::ferror(m_File);
}

void zorTextTemplateReader::ConvertTextCodesToBinary(wxString &text) {
  wxString out;
  out.reserve(text.length());
  for (size_t i = 0; i < text.length(); i++) {
    wxUniChar c = text[i];
    if (c == '\\' && i + 1 < text.length() &&
        (text[i + 1] == '[' || text[i + 1] == ']' || text[i + 1] == '\\')) {
      out += text[++i];
    } else if (c == '[') {
      out += wxUniChar(0x1C);
    } else if (c == ']') {
      out += wxUniChar(0x1F);
    } else {
      out += c;
    }
  }
  text = out;
}

int zorTextTemplateReader::ReadHeader(zorWindSpecsBase *doc, char) {
  zorTemplateHeaderNamedValues values(doc);
  wxString line;
  while (ReadLine(&line)) {
    if (line.empty() || is_comment(line)) continue;
    switch (values.Parse(line)) {
      case 1:
        doc->CheckPrintRcd();
        return 0;
      case 2:
        return ERRSTR_READ_DOC_INFO;
    }
  }
  return ERRSTR_READ_DOC_INFO;
}

int zorTextTemplateReader::ReadStyles(zorWindSpecsBase *doc) {
  wxString name, start, end;
  for (;;) {
    if (!ReadLine(&name)) break;
    // A NUL ends the name: what stands before it is trimmed, as it will be
    // when the name is written and read again.
    size_t nul = name.find(wxUniChar(0));
    if (nul != wxString::npos) name.erase(nul);
    name.Trim(true).Trim(false);
    if (name.empty()) continue;
    if (!ReadLine(&start) || !ReadLine(&end)) return ERRSTR_READ_STYLE_CODES;
    start.Trim(true).Trim(false);
    end.Trim(true).Trim(false);
    ConvertTextCodesToBinary(start);
    ConvertTextCodesToBinary(end);
    std::string label = narrow(name);
    if (label.empty()) continue;
    doc->AddStyle(label.c_str(), narrow(start).c_str(), narrow(end).c_str(), 0);
  }
  doc->AddMissingRequiredStyles();
  return 0;
}
