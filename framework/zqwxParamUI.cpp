// The message formatter, temporary file names and clipboard contexts.
#include "framework/zqwxParamUI.h"

#include "framework/zqwxFormat.h"
#include "framework/zqwxMacBundle.h"

#include <wx/arrstr.h>
#include <wx/clipbrd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdarg>

zqwxParamUI::zqwxParamUI(TextById textById) : m_textById(textById) {}

zqwxParamUI::~zqwxParamUI() = default;

zqwxParamUI *zqwxParamUI::Message(int identifier, const char *formats, ...) {
  enum { kTextSize = 1024 };
  wchar_t buffer[kTextSize];
  buffer[0] = L'\0';
  const wchar_t *text = m_textById ? m_textById(identifier, buffer, kTextSize) : nullptr;
  buffer[kTextSize - 1] = L'\0';
  assign(text ? text : buffer);

  va_list args;
  va_start(args, formats);
  for (const wxString &item : wxSplit(formats ? formats : "", ' ', '\\')) {
    if (item.empty()) continue;
    wxString name = item.BeforeFirst('=');
    wxString format = item.Find('=') == wxNOT_FOUND ? wxString() : item.AfterFirst('=');
    // The value is formatted from a copy, so that an item that does not use
    // its argument up leaves it for the next.
    va_list current;
    va_copy(current, args);
    wxString value = zqwxFormatWCharDefault(format.wc_str(), current, kTextSize);
    va_end(current);
    if (format.EndsWith("s")) (void)va_arg(args, const wchar_t *);
    else if (format.EndsWith("d")) (void)va_arg(args, int);
    Replace("{" + name + "}", value);
  }
  va_end(args);
  return this;
}

zqwxTempFileName::zqwxTempFileName(const wxString &prefix) {
  wxString where = prefix;
  if (wxFileName(prefix).GetPath().empty()) {
    wxString folder = zqwxUserTempDir();
    if (folder.empty()) return;   // no private folder: no file
    where = folder + prefix;
  }
  wxLogNull quiet;   // a file that cannot be made leaves the path empty
  assign(wxFileName::CreateTempFileName(where));
}

zqwxTempFileName::~zqwxTempFileName() {
  if (empty()) return;
  wxLogNull quiet;
  wxRemoveFile(*this);
}

zqwxClipboardAccessContext::zqwxClipboardAccessContext(wxClipboard *clipboard)
    : m_clipboard(clipboard), m_opened(DoOpen(clipboard)) {}

zqwxClipboardAccessContext::~zqwxClipboardAccessContext() {
  if (m_opened && m_clipboard) m_clipboard->Close();
}

bool zqwxClipboardAccessContext::IsOk() const { return m_clipboard && m_clipboard->IsOpened(); }

bool zqwxClipboardAccessContext::DoOpen(wxClipboard *clipboard) {
  if (!clipboard || clipboard->IsOpened()) return false;
  return clipboard->Open();
}
