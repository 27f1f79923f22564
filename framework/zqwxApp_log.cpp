// The debug log window and developer reminders.
#include "framework/zqwxApp.h"

#include "core/zqshim.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/thread.h>

bool zqwxApp::CreateDebugLog() {
  if (!ms_app) return false;
  wxLog *active = wxLog::GetActiveTarget();
  ms_app->m_debugLog = new wxLogWindow(nullptr, ms_app->GetAppName() + _(" Debug Log"), true, false);
  if (wxFrame *frame = ms_app->m_debugLog->GetFrame()) {
    frame->SetMinSize(wxSize(800, 500));
    frame->Iconize(true);
  }
  wxLog::SetActiveTarget(active);
  return ms_app->m_debugLog != nullptr;
}

wxLogWindow *zqwxApp::GetDebugLog() { return ms_app ? ms_app->m_debugLog : nullptr; }

bool zqwxApp::DeferExitForDebugLog() {
  wxLogWindow *log = GetDebugLog();
  return log && log->GetFrame() && log->GetFrame()->IsShown();
}

void zqwxApp::VLogDebug(const wchar_t *format, va_list args) {
  if (!ms_app || !ms_app->m_debugLog) return;
  if (!wxThread::IsMain()) return;
  // Formats as the rest of the program does: "%s" takes a wide string.
  wchar_t text[2048];
  _vsnwprintf(text, sizeof text / sizeof text[0], format ? format : L"", args);
  text[sizeof text / sizeof text[0] - 1] = L'\0';
  wxLog *previous = wxLog::SetActiveTarget(ms_app->m_debugLog);
  wxLogMessage("%s", wxString(text));
  wxLog::FlushActive();
  wxLog::SetActiveTarget(previous);
}

void zqwxApp::LogDebug(const wchar_t *format, ...) {
  va_list args;
  va_start(args, format);
  VLogDebug(format, args);
  va_end(args);
}

void zqwxApp::LogFileDescription(const wchar_t *description, const wchar_t *fileName) {
  wxString file = fileName ? fileName : L"";
  LogDebug(L"File description for %s:", description ? description : L"");
  LogDebug(L"  Name:  \"%s\"", file.wc_str());
  bool exists = wxFileName::FileExists(file);
  LogDebug(L"  Exists? %s", exists ? L"true" : L"false");
  if (exists)
    LogDebug(L"  Modified: %s", wxFileName(file).GetModificationTime().Format().wc_str());
}

// Counts the format text (shared by every kind of reminder); true while the
// text has been issued fewer than three times before.
static bool Count(zqwxReminderCounts &counts, const wxString &text) {
  int old = counts[text];
  counts[text] = old + 1;
  return old < 3;
}

void zqwxApp::Remind(const wchar_t *prefix, const wchar_t *format, va_list args) {
  if (!ms_app) return;
  if (!Count(ms_app->m_reminders, format ? format : L"")) return;
  wxString whole = wxString(prefix) + (format ? format : L"");
  VLogDebug(whole.wc_str(), args);
}

#define ZQWX_REMINDER(name, prefix)                  \
  void zqwxApp::name(const wchar_t *format, ...) {   \
    va_list args;                                    \
    va_start(args, format);                          \
    Remind(prefix, format, args);                    \
    va_end(args);                                    \
  }
ZQWX_REMINDER(TODO_BeforeRelease, L"TODO (Before release): ")
ZQWX_REMINDER(TODO_BeforeBeta, L"TODO (Before beta): ")
ZQWX_REMINDER(TODO_ForAFutureVersion, L"TODO (For a future version): ")
#undef ZQWX_REMINDER

bool zqwxApp::Screen_TODO(const wxString &text) {
  if (!ms_app) return true;
  return Count(ms_app->m_reminders, text);
}
