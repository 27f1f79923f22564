// The run log of an import or export.
#include "import/zorRunLog.h"

#include "base/zorSettings.h"
#include "import/zqxmlDoc.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

namespace {

// Same length, same bytes.
bool CharBuffersEqual(const wxCharBuffer &a, const wxCharBuffer &b) {
  size_t la = a.data() ? a.length() : 0, lb = b.data() ? b.length() : 0;
  return la == lb && (la == 0 || std::memcmp(a.data(), b.data(), la) == 0);
}

}  // namespace

zorRunLog::zorRunLog(const wchar_t *role, const char *folderPattern)
    : role(role), file(nullptr), dump(false), track(false), counter(0) {
  folder = GetInitLogDirValue(folderPattern);
  if (folder.empty()) return;
  OpenLogFile();
  dump = GetInitDumpContentValue();
  track = GetInitTrackContentValue();
}

wxString zorRunLog::GetInitLogDirValue(const char *folderPattern) const {
  wchar_t base[1025] = L"";
  gAppSettings.ReadOneW(L"DebuggingExtras", (role + "LogBase").wc_str(), base, ZQCNF_USER, L"u", L"",
                        static_cast<int>(sizeof base));
  if (!base[0]) return wxString();
  wxString top(base);
  wxCharBuffer topName = top.fn_str();
  if (mkdir(topName.data(), 0755) != 0 && errno != EEXIST) return wxString();
  struct stat st;
  if (stat(topName.data(), &st) != 0 || !S_ISDIR(st.st_mode)) return wxString();
  for (int n = 1; n <= 99999; ++n) {
    wxString candidate = top + "/" + wxString::Format(folderPattern, n);
    // mkdir is the test and the claim at once: two runs never share a folder.
    if (mkdir(candidate.fn_str(), 0755) == 0) return candidate;
    if (errno != EEXIST) return wxString();
  }
  return wxString();
}

void zorRunLog::OpenLogFile() { file = std::fopen(wxString(folder + "/log.txt").fn_str(), "w"); }

bool zorRunLog::GetInitDumpContentValue() const {
  unsigned char value = 0;
  gAppSettings.ReadOneW(L"DebuggingExtras", (role + "LogDumpContent").wc_str(), &value, ZQCNF_USER, L"t:no:yes",
                        L"no", 1);
  return value != 0;
}

bool zorRunLog::GetInitTrackContentValue() const {
  unsigned char value = 0;
  gAppSettings.ReadOneW(L"DebuggingExtras", (role + "LogTrackContent").wc_str(), &value, ZQCNF_USER, L"t:no:yes",
                        L"no", 1);
  return value != 0;
}

zorRunLog::~zorRunLog() {
  if (file) std::fclose(file);
}

void zorRunLog::WriteLine(const wxString &line) {
  if (!file) return;
  wxCharBuffer bytes = line.mb_str(wxConvWhateverWorks);
  if (bytes.data()) std::fputs(bytes.data(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

void zorRunLog::Log(const wxString &message, const wxString &stepName, zqxmlDoc &doc) {
  int n = counter++;
  wxString prefix;
  if (!stepName.empty()) prefix = stepName.BeforeFirst('.').BeforeFirst('(') + ".";
  if (!dump && !track) {
    WriteLine(message);
  } else {
    wxCharBuffer bytes = doc;
    if (track && n > 0) {
      bool same = CharBuffersEqual(bytes, previous);
      WriteLine(message + (same ? " with NO CHANGE" : " (introducing at least once change)"));
    } else {
      WriteLine(message);
    }
    if (track) previous = bytes;
  }
  if (dump && !folder.empty()) {
    wxString name = folder + wxString::Format("/%02d.", n) + prefix + doc.GetPreferredExtension();
    doc.WriteToFile(name.fn_str(), false);
    if (doc.AllowsFormatting()) {
      wxString formatted = folder + wxString::Format("/%02d.", n) + prefix + "formatted." +
                           doc.GetPreferredExtension();
      doc.WriteToFile(formatted.fn_str(), true);
    }
  }
}
