// Installing files on request.
#include "base/zorInstall.h"

#include "base/zorFolders.h"
#include "base/zorres_ids.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTMessages.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

struct Pending {
  wxString source, target;
};

// An unreadable modification time counts as the earliest.
time_t ModifiedAt(const wxString &path) {
  wxFileName name(path);
  wxDateTime when;
  if (!name.GetTimes(nullptr, &when, nullptr) || !when.IsValid()) return 0;
  return when.GetTicks();
}

using zorres::DLG_WORDTMPL_INSTALL;
enum { kYes = 4, kNo = 5, kText = 6, kNotAgain = 8 };

}  // namespace

int zorPromptAndOptionallyInstallFiles(int question, const char *answerKey, const wchar_t *destination,
                                       const wchar_t *file, ...) {
  wxString resources = wxStandardPaths::Get().GetResourcesDir();
  wxString folder = destination ? wxString(destination) : wxString();
  std::vector<Pending> pending;
  va_list args;
  va_start(args, file);
  for (const wchar_t *f = file; f; f = va_arg(args, const wchar_t *)) {
    wxString source = wxFileName(resources, f).GetFullPath();
    wxString target = wxFileName(folder, f).GetFullPath();
    if (!zorFileExistsW(source.wc_str())) continue;
    if (zorFileExistsW(target.wc_str()) && ModifiedAt(target) >= ModifiedAt(source)) continue;
    pending.push_back({source, target});
  }
  va_end(args);
  if (pending.empty()) return 0;
  wxString key(answerKey ? answerKey : "", wxConvLibc);
  if (!xdAskMutableQuestion(zqwxApp::GetPackageName().wc_str(), L"Mutable", key.wc_str(), DLG_WORDTMPL_INSTALL, kYes,
                            kNo, kYes, kNotAgain, kText, question))
    return 0;
  for (const Pending &p : pending) {
    if (zorCopyFileW(p.target.wc_str(), p.source.wc_str())) continue;
    int code = errno ? errno : EIO;
    wxLogError(_("The file %s could not be installed as %s (%s)."), p.source, p.target, wxString(strerror(code)));
    return code;
  }
  return 0;
}
