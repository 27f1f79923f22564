// Serial ports from sysfs: every tty class entry with a device behind it.
#include "embosser/zqemb_device.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool is_serial_name(const char *name) {
  return strncmp(name, "ttyS", 4) == 0 || strncmp(name, "ttyUSB", 6) == 0 ||
         strncmp(name, "ttyACM", 6) == 0;
}

// The kernel lists a ttyS entry for every legacy UART slot it reserves; a slot
// without a chip has the port type 0 (unknown) and is not a port.
bool has_uart(const std::string &entry) {
  FILE *f = fopen((entry + "/type").c_str(), "r");
  if (!f) return true;  // USB and ACM adapters have no type file
  int type = -1;
  bool real = fscanf(f, "%d", &type) != 1 || type != 0;
  fclose(f);
  return real;
}

// Name order with the trailing number compared as a number: ttyS2 before ttyS10.
bool natural_less(const std::string &a, const std::string &b) {
  size_t ia = a.find_last_not_of("0123456789") + 1, ib = b.find_last_not_of("0123456789") + 1;
  int c = a.compare(0, ia, b, 0, ib);
  if (c != 0) return c < 0;
  if (a.size() - ia != b.size() - ib) return a.size() - ia < b.size() - ib;
  return a.compare(ia, std::string::npos, b, ib, std::string::npos) < 0;
}

// A four-digit hexadecimal id file of sysfs ("16c0\n").
bool read_hex_id(const std::string &file, unsigned *value) {
  FILE *f = fopen(file.c_str(), "r");
  if (!f) return false;
  unsigned v = 0;
  const bool ok = fscanf(f, "%4x", &v) == 1;
  fclose(f);
  if (ok) *value = v;
  return ok;
}

std::string &sysfs_root() {
  static std::string root;
  return root;
}

}  // namespace

zqwxDeviceList::zqwxDeviceList(int kinds) {
  Collect(kinds, sysfs_root().empty() ? "/sys/class/tty" : sysfs_root(), "/dev");
}

void zqwxDeviceList::SetSysfsRoot(const std::string &sysfs) { sysfs_root() = sysfs; }

zqwxDeviceList::zqwxDeviceList(int kinds, const std::string &sysfs, const std::string &dev) {
  Collect(kinds, sysfs, dev);
}

void zqwxDeviceList::Collect(int kinds, const std::string &sysfs, const std::string &dev) {
  if (!(kinds & ZQWX_DEVICE_SERIAL)) return;
  DIR *dir = opendir(sysfs.c_str());
  if (!dir) return;
  std::vector<std::string> found;
  while (struct dirent *e = readdir(dir)) {
    if (!is_serial_name(e->d_name)) continue;
    std::string entry = sysfs + "/" + e->d_name;
    struct stat st;
    if (stat((entry + "/device").c_str(), &st) != 0) continue;  // virtual console or pty
    if (!has_uart(entry)) continue;
    found.push_back(dev + "/" + e->d_name);
  }
  closedir(dir);
  // Directory order depends on the file system; sort so the setup shows a
  // stable list.
  std::sort(found.begin(), found.end(), natural_less);
  for (const std::string &path : found) Add(wxString(path.c_str(), wxConvLibc));
}

bool zqwxSerialUsbId(const std::string &sysfs, const std::string &name, unsigned *vendor,
                     unsigned *product) {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  char resolved[PATH_MAX];
  if (!realpath((sysfs + "/" + name + "/device").c_str(), resolved)) return false;
  // A CDC port's device is the USB interface, a USB-serial adapter's one
  // level further down: the ids sit on the USB device a level or two above.
  std::string folder(resolved);
  for (int level = 0; level < 4 && folder.size() > 1; ++level) {
    unsigned v = 0, p = 0;
    if (read_hex_id(folder + "/idVendor", &v) && read_hex_id(folder + "/idProduct", &p)) {
      *vendor = v;
      *product = p;
      return true;
    }
    folder.erase(folder.find_last_of('/'));
    if (folder.empty()) break;
  }
  return false;
}
