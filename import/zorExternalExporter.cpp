// Exporter plug-ins.
#include "import/zorExternalExporter.h"

#include "base/zorVemsi.h"
#include "core/zqchi.h"
#include "core/zqslistr.h"
#include "docdata/zorTranslateStyles.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "files/zorExport.h"
#include "files/zorSave.h"
#include "framework/zqwxVemsi.h"

#include <wx/intl.h>
#include <wx/string.h>

bool zorExternalExporter::LoadPointers() {
  OpenFile = reinterpret_cast<ExporterOpenFile_fn>(Symbol("ExporterOpenFile"));
  if (!OpenFile) return false;
  WriteStyle = reinterpret_cast<ExporterWriteStyle_fn>(Symbol("ExporterWriteStyle"));
  if (!WriteStyle) return false;
  WriteText = reinterpret_cast<ExporterWriteText_fn>(Symbol("ExporterWriteText"));
  if (!WriteText) return false;
  CloseFile = reinterpret_cast<ExporterCloseFile_fn>(Symbol("ExporterCloseFile"));
  return CloseFile != nullptr;
}

int zorRunExternalExporter(zorWindSpecs *doc, const char *name, uint32_t flags, const wchar_t *destination) {
  if (!doc || !name) return -1;
  zorExternalExporter plugin;
  wxString named = wxString::FromUTF8(name);
  // The library unloads with the object.
  if (!plugin.Load(named)) {
    zorSetExportFailure(wxString::Format(_("the exporter plug-in \"%s\" could not be loaded"), named));
    return -1;
  }
  if (!plugin.CheckType(ZOR_EXPORTER_TYPE) || !plugin.CheckVersion(ZOR_EXPORTER_VERSION, ZOR_EXPORTER_VERSION) ||
      !plugin.LoadPointers()) {
    zorSetExportFailure(wxString::Format(_("\"%s\" is no exporter plug-in of this version"), named));
    return -1;
  }
  if (plugin.OpenFile(&plugin.handle, destination ? destination : L"", flags) != 0) {
    zorSetExportFailure(wxString::Format(_("the exporter plug-in \"%s\" could not open the file"), named));
    return -1;
  }

  // Styles with both code strings, in the order of the names list.
  s_zq_slistr_sl_def *names = doc->m_StyleNames;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(names); e; e = zq_xvtr_slist_get_next(names, e)) {
    const char *styleName = zq_xvtr_slist_get(names, e, nullptr);
    if (!styleName) continue;
    zqc_style style = lookup_style_name(reinterpret_cast<const char *>(doc), styleName, 2, nullptr);
    if (style.name && style.start && style.end) plugin.WriteStyle(plugin.handle, style.name, style.start, style.end);
  }

  // The text, one call per character.
  zqwxVemsi *vemsi = zorGetVemsi();
  if (doc->m_EditBuffer) {
    int64_t next = 0;
    for (int64_t offset = 0;; offset = next) {
      int c = doenxc(doc->m_EditBuffer, offset, &next);
      if (next == -1) break;
      if (c == 0x1C || c == 0x1F) {
        char code = char(c);
        plugin.WriteText(plugin.handle, &code, 1);
        continue;
      }
      char bytes[3] = {0, 0, 0};
      int n = 0;
      for (int more = 1; more && n < 2; n++)
        more = chdids(unsigned(c), n, &bytes[n]);
      for (int i = 0; i < n; i++)
        bytes[i] = char(zorPrintableChar(static_cast<unsigned char>(bytes[i])));
      wxString text(bytes, *vemsi, size_t(n));
      wxScopedCharBuffer utf8 = text.utf8_str();
      if (text.empty() || !utf8.data()) plugin.WriteText(plugin.handle, "", 0);
      else plugin.WriteText(plugin.handle, utf8.data(), uint32_t(utf8.length()));
    }
  }
  plugin.CloseFile(&plugin.handle);
  return 0;
}
