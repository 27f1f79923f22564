// Reads of embosser configurations for the wx-based code.
#include "devices/zqembConfiguration.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

#include "embosser/zqemb_config.h"

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqembConfiguration, wxObject)

namespace {

bool ReadString(Emb_Configuration__struct *c, int item, wxString *out) {
  char buffer[ZQEMB_CONFIG_STRING_SIZE] = "";
  if (!c || Emb_Configuration_GetString(c, item, buffer, sizeof buffer, nullptr) != 0) return false;
  buffer[sizeof buffer - 1] = '\0';
  *out = wxString(buffer, wxConvLibc);
  return true;
}

}  // namespace

wxString zqembConfiguration::GetConfigString(Emb_Configuration__struct *configuration, int item,
                                             const wxString &fallback) {
  wxString text;
  return ReadString(configuration, item, &text) ? text : fallback;
}

long zqembConfiguration::GetConfigInt(Emb_Configuration__struct *configuration, int item,
                                      long fallback) {
  long value = 0;
  if (!configuration || Emb_Configuration_GetInt(configuration, item, &value) != 0) return fallback;
  return value;
}

wxString zqembConfiguration::GetConfigName(Emb_Configuration__struct *configuration) {
  return GetConfigString(configuration, EMB_ITEM_Config_Name, wxString());
}

wxString zqembConfiguration::GetModelName(Emb_Configuration__struct *configuration) {
  return GetConfigString(configuration, EMB_ITEM_Name, wxString());
}

wxString zqembConfiguration::GetDriverName(Emb_Configuration__struct *configuration) {
  return GetConfigString(configuration, EMB_ITEM_Driver, wxString());
}

wxString zqembConfiguration::GetPortName(Emb_Configuration__struct *configuration) {
  return GetConfigString(configuration, EMB_ITEM_PortName, wxString());
}

long zqembConfiguration::GetSubModel(Emb_Configuration__struct *configuration) {
  return GetConfigInt(configuration, EMB_ITEM_SubModel, -1);
}

long zqembConfiguration::GetPortType(Emb_Configuration__struct *configuration) {
  return GetConfigInt(configuration, EMB_ITEM_PortType, -1);
}

long zqembConfiguration::GetIndexVersion(Emb_Configuration__struct *configuration) {
  long generation = GetConfigInt(configuration, EMB_ITEM_IndexModel, -1);
  if (generation == -1) return -1;
  // The definitions count one generation that TactileView does not know.
  return generation > 3 ? generation - 1 : generation;
}

// "tvemm.txt": one pair a line, in any encoding a byte-order mark or UTF-8
// tells apart from the local one:
//   <model name as the definitions give it> = <TactileView's model name>
// Blanks around the line and around both names are dropped; empty lines and
// lines that begin with "#" are skipped; the first matching line counts.
wxString zqembConfiguration::LookupTactileViewModelNameInText(const wxString &text,
                                                              const wxString &model) {
  wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
  while (lines.HasMoreTokens()) {
    wxString line = lines.GetNextToken();
    line.Trim(true).Trim(false);
    if (line.empty() || line[0] == '#') continue;
    int equal = line.Find('=');
    if (equal == wxNOT_FOUND) continue;
    wxString left = line.Left(static_cast<size_t>(equal));
    left.Trim(true).Trim(false);
    // A line without a left side names no model.
    if (left.empty() || left != model) continue;
    wxString right = line.Mid(static_cast<size_t>(equal) + 1);
    return right.Trim(true).Trim(false);
  }
  return model;
}

wxString zqembConfiguration::LookupTactileViewModelName(const wxString &path,
                                                        const wxString &model) {
  if (!wxFileName::FileExists(path)) return model;
  wxFFile file(path, "rb");
  wxString text;
  if (!file.IsOpened() || !file.ReadAll(&text, wxConvAuto())) return model;
  return LookupTactileViewModelNameInText(text, model);
}

wxString zqembConfiguration::GetTactileViewModelName(Emb_Configuration__struct *configuration) {
  wxString model = GetModelName(configuration);
  wxString path = wxStandardPaths::Get().GetResourcesDir() + wxFileName::GetPathSeparator() +
                  "tvemm.txt";
  return LookupTactileViewModelName(path, model);
}
