// Installing files on request.
#include "app/zorInstall.h"

#include "app/zorFolders.h"
#include "app/zorResStrings.h"
#include "framework/zqwxXVTMaps.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/xrc/xmlres.h>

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

// The suppressible question of DLG_WORDTMPL_INSTALL: control 6 shows the
// message, 4 (with the focus) answers yes, 5 and closing answer no, 8 would
// keep the answer, which this platform does not store.
bool AskToInstall(int question) {
  wxDialog dialog;
  wxWindow *parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!wxXmlResource::Get()->LoadDialog(&dialog, parent, "DLG_WORDTMPL_INSTALL")) return false;
  auto *text = dynamic_cast<wxStaticText *>(dialog.FindWindow("DLG_WORDTMPL_INSTALL_TEXT"));
  auto *yes = dynamic_cast<wxButton *>(dialog.FindWindow("DLG_WORDTMPL_INSTALL_YES"));
  auto *no = dynamic_cast<wxButton *>(dialog.FindWindow("DLG_WORDTMPL_INSTALL_NO"));
  if (!text || !yes || !no || !dialog.FindWindow("DLG_WORDTMPL_INSTALL_NOT_AGAIN")) return false;
  wxString body;
  if (!zorResText(question, &body)) body = wxString::Format("Error message %d", question);
  text->SetLabel(body.Left(ZOR_MSG_MAX));
  text->Wrap(600);
  yes->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent &) { dialog.EndModal(1); });
  no->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent &) { dialog.EndModal(0); });
  dialog.SetEscapeId(no->GetId());
  dialog.Fit();
  dialog.CentreOnScreen();
  yes->SetFocus();
  return dialog.ShowModal() == 1;
}

}  // namespace

int zorPromptAndOptionallyInstallFiles(int question, const char *, const wchar_t *destination,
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
  if (!AskToInstall(question)) return 0;
  for (const Pending &p : pending) {
    if (zorCopyFileW(p.target.wc_str(), p.source.wc_str())) continue;
    int code = errno ? errno : EIO;
    wxLogError(_("The file %s could not be installed as %s (%s)."), p.source, p.target, wxString(strerror(code)));
    return code;
  }
  return 0;
}
