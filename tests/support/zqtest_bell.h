// The bells the X server rings while it lives: the program's beep reaches
// the server as a keyboard bell, which the server reports to every client
// that asked for bell notices. Needs the test display (a gui test) and X11.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <wx/utils.h>

namespace zqtest {

class BellCounter {
 public:
  BellCounter() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(m_display, &opcode, &m_event, &error, &major, &minor)) {
      XCloseDisplay(m_display);
      m_display = nullptr;
      return;
    }
    XkbSelectEvents(m_display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(m_display, False);
  }
  ~BellCounter() {
    if (m_display) XCloseDisplay(m_display);
  }
  BellCounter(const BellCounter &) = delete;
  BellCounter &operator=(const BellCounter &) = delete;

  bool ok() const { return m_display != nullptr; }

  // The bells rung since the counter began (or since the last Reset). The
  // program's connection is flushed and answered first, so that every bell
  // it asked for has been rung, and then ours, so that every notice sent
  // has arrived: no waiting on time.
  int Count() {
    if (!m_display) return -1;
    if (Display *program = wxGetX11Display()) XSync(program, False);
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
      XEvent event;
      XNextEvent(m_display, &event);
      if (event.type == m_event &&
          reinterpret_cast<XkbAnyEvent *>(&event)->xkb_type == XkbBellNotify)
        m_count++;
    }
    return m_count;
  }
  void Reset() {
    Count();
    m_count = 0;
  }

 private:
  Display *m_display;
  int m_event = 0;
  int m_count = 0;
};

}  // namespace zqtest
