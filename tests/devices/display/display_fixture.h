// What the braille-device tests share: a display of the tests' own on a
// pseudo-terminal that a connection finds as the first USB ACM device of a
// sysfs folder of the test's, and a recorder of the display keys that reach
// the application as thread events.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/event.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devices/brltty.h"
#include "tests/devices/canute_display.h"
#include "tests/support/zqtest.h"

namespace displaytest {

struct Line {
  Line() {
    // No socket of the user's own is found meanwhile (a temporary folder
    // that lives as long as the process), and the trace stays out of the
    // test's output.
    static zqtest::TempDir temporary;
    setenv("TMPDIR", temporary.path().c_str(), 1);
    if (!canuteTrace) canuteTrace = std::fopen("/dev/null", "w");
    sys = dir.file("sys");
    dev = dir.file("dev");
    mkdir(sys.c_str(), 0700);
    mkdir(dev.c_str(), 0700);
    canutetest::AddUsbPort(dir.path(), "ttyACM0", canutetest::kCanuteVendor, canutetest::kCanuteProduct);
    EXPECT_EQ(0, symlink(pty.name, (dev + "/ttyACM0").c_str()));
    display.reset(new canutetest::FakeDisplay(pty.master));
    // An answering display is never waited for in vain; a slow machine
    // must not turn a late answer into a lost one.
    canuteReadTimeoutMs = 1000;
  }
  ~Line() {
    canuteReadTimeoutMs = CANUTE_READ_TIMEOUT_MS;
    display->Stop();
    pty.CloseMaster();
  }
  void Use(canuteConnection &c) const {
    c.portSysfs = sys;
    c.portDev = dev;
    c.resetPauseMs = 0;
    c.idlePauseMs = 5;
  }

  zqtest::TempDir dir;
  canutetest::Pty pty;
  std::string sys, dev;
  std::unique_ptr<canutetest::FakeDisplay> display;
};

// Display keys posted to the application (identifier 1), in order; the
// application's own handler runs after it.
struct KeyRecorder {
  KeyRecorder() { wxTheApp->Bind(wxEVT_THREAD, &KeyRecorder::On, this, 1); }
  ~KeyRecorder() { wxTheApp->Unbind(wxEVT_THREAD, &KeyRecorder::On, this, 1); }
  void On(wxThreadEvent &event) {
    codes.push_back(static_cast<uint32_t>(event.GetInt()));
    event.Skip();
  }
  void Pump() { wxTheApp->ProcessPendingEvents(); }
  bool WaitCount(size_t n) {
    return canutetest::WaitUntil([&] {
      Pump();
      return codes.size() >= n;
    });
  }
  std::vector<uint32_t> codes;
};

}  // namespace displaytest
