// The task window's title.
#include "base/zorTaskTitle.h"

#include "framework/zqwxXVTApp.h"

#include <wx/window.h>

wchar_t gTaskWinTitleTemplate[50];

void zorAdjustTaskWinTitle() {
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  if (!app || !app->m_taskWin || !gTaskWinTitleTemplate[0]) return;
  wxString title(gTaskWinTitleTemplate);
  // The window layer reports no native handle on this platform.
  title.Replace("{hWnd}", wxString::Format("%08X", 0u));
  app->m_taskWin->SetLabel(title);   // a frame's label is its title
}
