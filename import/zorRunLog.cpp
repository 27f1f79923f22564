// The run log of an import or export.
#include "import/zorRunLog.h"

#include "app/zorSettings.h"
#include "import/zqxmlDoc.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>

zorRunLog::zorRunLog(const wchar_t *role, const char *folderPattern)
    : file(nullptr), dump(false), track(false), counter(0) {
  wxString key(role);
  wchar_t base[1025] = L"";
  gAppSettings.ReadOneW(L"DebuggingExtras", (key + "LogBase").wc_str(), base, ZQCNF_USER, L"u", L"",
                        static_cast<int>(sizeof base));
  if (!base[0]) return;
  wxString top(base);
  wxCharBuffer topName = top.fn_str();
  if (mkdir(topName.data(), 0755) != 0 && errno != EEXIST) return;
  struct stat st;
  if (stat(topName.data(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  for (int n = 1; n <= 99999; ++n) {
    wxString candidate = top + "/" + wxString::Format(folderPattern, n);
    // mkdir is the test and the claim at once: two runs never share a folder.
    if (mkdir(candidate.fn_str(), 0755) == 0) {
      folder = candidate;
      break;
    }
    if (errno != EEXIST) return;
  }
  if (folder.empty()) return;
  file = std::fopen(wxString(folder + "/log.txt").fn_str(), "w");
  unsigned char dumpValue = 0, trackValue = 0;
  gAppSettings.ReadOneW(L"DebuggingExtras", (key + "LogDumpContent").wc_str(), &dumpValue, ZQCNF_USER,
                        L"t:no:yes", L"no", 1);
  gAppSettings.ReadOneW(L"DebuggingExtras", (key + "LogTrackContent").wc_str(), &trackValue, ZQCNF_USER,
                        L"t:no:yes", L"no", 1);
  dump = dumpValue != 0;
  track = trackValue != 0;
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
    size_t length = bytes.data() ? bytes.length() : 0;
    if (track && n > 0) {
      size_t before = previous.data() ? previous.length() : 0;
      bool same = before == length && (length == 0 || std::memcmp(bytes.data(), previous.data(), length) == 0);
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
