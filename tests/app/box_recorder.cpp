// Recorded message boxes (see box_recorder.h).
#include "tests/app/box_recorder.h"

#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTTaskWin.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zqtest {
std::vector<Box> &Boxes() {
  static std::vector<Box> boxes;
  return boxes;
}
std::vector<std::string> FatalTexts() {
  std::vector<std::string> texts;
  for (const Box &b : Boxes())
    if (b.caption == "Fatal") texts.push_back(b.text);
  return texts;
}
}  // namespace zqtest

static void Record(const char *caption, const char *format, va_list args) {
  char text[2048];
  vsnprintf(text, sizeof text, format, args);
  zqtest::Boxes().push_back({caption, text});
  fprintf(stderr, "box %s | %s\n", caption, text);   // seen in a test's output when start-up fails
}

void xvt_dm_post_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Record("Error", format, args);
  va_end(args);
}

void xvt_dm_post_note(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Record("Note", format, args);
  va_end(args);
}

void xvt_dm_post_fatal_exit(const char *format, ...) {
  va_list args;
  va_start(args, format);
  Record("Fatal", format, args);
  va_end(args);
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  if (!app || !app->m_taskWin) return;
  if (auto *task = dynamic_cast<zqwxXVTTaskWin *>(app->m_taskWin)) {
    s_event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = XVT_EV_DESTROY;
    if (task->GetHandler()) task->GetHandler()(task, &ev);
  }
  app->m_run = 0;
}
