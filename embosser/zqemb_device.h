// The communication ports offered by the embosser setup, by kind.
#pragma once

#include <wx/arrstr.h>
#include <string>

// Kinds, as bits of the constructor's argument.
enum { ZQWX_DEVICE_SERIAL = 1, ZQWX_DEVICE_PARALLEL = 2, ZQWX_DEVICE_USB = 4 };

// Device paths of the asked kinds, sorted. Only serial ports are found on
// this platform: the tty devices backed by hardware (ttyS with a real UART,
// ttyUSB, ttyACM), read from /sys/class/tty.
class zqwxDeviceList : public wxArrayString {
 public:
  explicit zqwxDeviceList(int kinds);
  // The same from another sysfs tty folder, naming devices under dev (tests).
  zqwxDeviceList(int kinds, const std::string &sysfs, const std::string &dev);
  // The sysfs tty folder the one-argument form reads, so that tests can give
  // the setup dialog serial ports; an empty folder is the system's again.
  static void SetSysfsRoot(const std::string &sysfs);

 private:
  void Collect(int kinds, const std::string &sysfs, const std::string &dev);
};

// The USB vendor and product of the serial port name ("ttyACM0") of the sysfs
// tty folder: read from the USB device above the port's device (idVendor,
// idProduct). False for a port that is not on USB or whose ids cannot be read.
bool zqwxSerialUsbId(const std::string &sysfs, const std::string &name, unsigned *vendor,
                     unsigned *product);
