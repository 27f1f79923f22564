#include "tests/app/wiring/pixel_watch.h"

#include <wx/window.h>

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <thread>
#include <vector>

struct PixelWatch::State {
  Display *display = nullptr;
  Window xid = 0;
  int width = 0, height = 0;
  wxRect ignore;
  std::vector<unsigned long> before;
  std::thread thread;
  std::atomic<bool> stop{false}, changed{false};

  std::vector<unsigned long> Grab() {
    std::vector<unsigned long> pixels;
    XImage *image = XGetImage(display, xid, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) pixels.push_back(ignore.Contains(x, y) ? 0 : XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
  }
};

PixelWatch::PixelWatch(wxWindow *window, const wxRect &ignore) : state_(new State) {
  state_->ignore = ignore;
  GdkWindow *gdk = window->GTKGetDrawingWindow();
  state_->xid = gdk ? gdk_x11_window_get_xid(gdk) : 0;
  state_->width = window->GetClientSize().x;
  state_->height = window->GetClientSize().y;
  state_->display = XOpenDisplay(nullptr);
  if (state_->display && state_->xid && state_->width > 0 && state_->height > 0) state_->before = state_->Grab();
}

PixelWatch::~PixelWatch() {
  Stop();
  if (state_->display) XCloseDisplay(state_->display);
}

bool PixelWatch::Ready() const { return !state_->before.empty(); }

void PixelWatch::Start() {
  State *s = state_.get();
  s->thread = std::thread([s] {
    while (!s->stop && !s->changed) {
      std::vector<unsigned long> now = s->Grab();
      if (!now.empty() && now != s->before) s->changed = true;
    }
  });
}

void PixelWatch::Stop() {
  state_->stop = true;
  if (state_->thread.joinable()) state_->thread.join();
}

bool PixelWatch::Changed() const { return state_->changed; }
