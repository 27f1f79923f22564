// Watches a window on the X server from a display connection of its own,
// while the program's thread draws and sleeps.
#pragma once

#include <memory>

#include <wx/gdicmn.h>

class wxWindow;

class PixelWatch {
 public:
  // The window as it looks now; what happens inside ignore (the blinking
  // caret's place) is not looked at.
  PixelWatch(wxWindow *window, const wxRect &ignore);
  ~PixelWatch();
  bool Ready() const;                      // the window could be read
  void Start();                            // looks again and again, on a thread
  void Stop();
  bool Changed() const;                    // a look differed from the first

 private:
  struct State;
  std::unique_ptr<State> state_;
};
