// Text templates and the two style dumps.
#include "files/zorStyleDump.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstring>

#include "base/zorFolders.h"
#include "core/zqslistr.h"
#include "docdata/zorWindSpecs.h"
#include "files/zorNamedValues.h"

namespace {

const char kMarker[] = "-zorzqt 1";
const char kNotice[] =
    "| Written by zindle. Edit the values after the colons; keep the line above\n"
    "| the header and the line \"Styles:\", which ends it.\n";

bool put(FILE *file, const char *text) { return std::fputs(text, file) >= 0; }

struct TemplateJob {
  zorWindSpecs *doc;
  std::string name;  // the file's name without its folder
  bool withNotice;
};

bool write_template(wxFFile &file, void *data) {
  auto *job = static_cast<TemplateJob *>(data);
  FILE *f = file.fp();
  bool ok = std::fprintf(f, "| %s\n", job->name.c_str()) >= 0;
  if (job->withNotice) ok = put(f, kNotice) && ok;
  ok = put(f, kMarker) && put(f, "\n") && ok;
  zorTemplateHeaderNamedValues values(job->doc);
  ok = values.Write(f) && ok;
  ok = zorExportStyles(job->doc, f, false, true) && ok;
  return ok;
}

struct StyleMapJob {
  zorWindSpecs *doc;
  bool xml;
};

bool write_style_map(wxFFile &file, void *data) {
  auto *job = static_cast<StyleMapJob *>(data);
  return zorExportStyles(job->doc, file.fp(), job->xml, false);
}

}  // namespace

bool write_style_map_file_string(FILE *file, bool xml, bool escapeBrackets, const char *text) {
  if (!text) return true;
  bool ok = true;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p && ok; p++) {
    switch (*p) {
      case 0x1C:
        ok = xml ? put(file, "&#001C;") : std::fputc('[', file) != EOF;
        continue;
      case 0x1F:
        ok = xml ? put(file, "&#001F;") : std::fputc(']', file) != EOF;
        continue;
      case '"':
        if (xml) {
          ok = put(file, "&quot;");
          continue;
        }
        break;
      case '&':
        if (xml) {
          ok = put(file, "&amp;");
          continue;
        }
        break;
      case '<':
        if (xml) {
          ok = put(file, "&lt;");
          continue;
        }
        break;
      case '>':
        if (xml) {
          ok = put(file, "&gt;");
          continue;
        }
        break;
      case '[':
      case ']':
      case '\\':
        if (escapeBrackets && std::fputc('\\', file) == EOF) ok = false;
        break;
    }
    ok = ok && std::fputc(*p, file) != EOF;
  }
  return ok;
}

bool zorExportStyles(zorWindSpecs *doc, FILE *file, bool xml, bool escapeBrackets) {
  bool ok = !xml || put(file, "<zorstyledump>\n");
  s_zq_slistr_sl_def *names = doc->m_StyleNames, *codes = doc->m_StyleCodes;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(names); e; e = zq_xvtr_slist_get_next(names, e)) {
    int64_t pair = 0;
    const char *name = zq_xvtr_slist_get(names, e, &pair);
    const char *start = zq_slistr_elt_find_index(codes, static_cast<int>(2 * pair)) && pair >= 0
                            ? zq_xvtr_slist_get_elt(codes, static_cast<int>(2 * pair), nullptr)
                            : "";
    const char *end = zq_slistr_elt_find_index(codes, static_cast<int>(2 * pair + 1)) && pair >= 0
                          ? zq_xvtr_slist_get_elt(codes, static_cast<int>(2 * pair + 1), nullptr)
                          : "";
    auto text = [&](const char *s) { return write_style_map_file_string(file, xml, escapeBrackets, s); };
    // Names are read back as they stand (only code lines are unescaped), so
    // they are written without bracket escapes: a name with a bracket or a
    // backslash comes back unchanged.
    auto label = [&](const char *s) { return write_style_map_file_string(file, xml, false, s); };
    if (xml) {
      ok = put(file, "  <style name=\"") && label(name) && put(file, "\">\n") && ok;
      ok = put(file, "    <startcodes>") && text(start) && put(file, "</startcodes>\n") && ok;
      ok = put(file, "    <endcodes>") && text(end) && put(file, "</endcodes>\n") && ok;
      ok = put(file, "  </style>\n") && ok;
    } else {
      ok = label(name) && put(file, "\n  ") && text(start) && put(file, "\n  ") && text(end) && put(file, "\n") && ok;
    }
  }
  if (xml) ok = put(file, "</zorstyledump>\n") && ok;
  return ok;
}

int zorExportTemplateFile(zorWindSpecs *doc, const wchar_t *path, bool withNotice) {
  if (!doc || !path) return 2;
  wxCharBuffer name = wxFileName(path).GetFullName().fn_str();
  TemplateJob job{doc, name.data() ? name.data() : "", withNotice};
  return zorSaveFileWith(path, write_template, &job) ? 0 : 2;
}

int zorExportStyleMapFile(zorWindSpecs *doc, const wchar_t *path, int xml) {
  if (!doc || !path) return 2;
  StyleMapJob job{doc, xml != 0};
  return zorSaveFileWith(path, write_style_map, &job) ? 0 : 2;
}
