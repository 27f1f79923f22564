// A port on an FTDI USB device opened directly by its description, through
// libftdi1 loaded by name when first needed.
#include "embosser/zqemb_port.h"

#include <wx/dynlib.h>
#include <wx/log.h>

#include <mutex>
#include <string>
#include <strings.h>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

// libftdi1's list node (ftdi.h): the next node and the USB device.
struct ftdi_device_list {
  ftdi_device_list *next;
  void *dev;
};

struct Loaded {
  wxDynamicLibrary lib;
  Emb_FtdiApi api{};
  int (*find_all)(ftdi_context *, ftdi_device_list **, int, int) = nullptr;
  void (*list_free)(ftdi_device_list **) = nullptr;
  int (*get_strings)(ftdi_context *, void *, char *, int, char *, int, char *, int) = nullptr;
  bool ok = false;
};

Loaded &loaded();

bool list_devices(int vendor, int product, std::vector<std::string> *out) {
  Loaded &l = loaded();
  ftdi_context *ctx = l.api.ftdi_new();
  if (!ctx) return false;
  ftdi_device_list *devices = nullptr;
  const int n = l.find_all(ctx, &devices, vendor, product);
  for (ftdi_device_list *d = n > 0 ? devices : nullptr; d; d = d->next) {
    char description[256] = "";
    if (l.get_strings(ctx, d->dev, nullptr, 0, description, sizeof description, nullptr, 0) == 0)
      out->push_back(description);
  }
  if (devices) l.list_free(&devices);
  l.api.ftdi_free(ctx);
  return n >= 0;
}

Loaded &loaded() {
  static Loaded l;
  static std::once_flag once;
  std::call_once(once, [] {
    wxLogNull quiet;  // an absent library is an ordinary answer, not a message box
    if (!l.lib.Load("libftdi1.so.2", wxDL_NOW | wxDL_QUIET)) return;
    bool ok = true;
    auto bind = [&](auto &fn, const char *name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(l.lib.GetSymbol(name, &ok));
    };
    bind(l.api.ftdi_new, "ftdi_new");
    bind(l.api.ftdi_free, "ftdi_free");
    bind(l.api.ftdi_usb_open_desc, "ftdi_usb_open_desc");
    bind(l.api.ftdi_usb_close, "ftdi_usb_close");
    bind(l.api.ftdi_write_data, "ftdi_write_data");
    bind(l.find_all, "ftdi_usb_find_all");
    bind(l.list_free, "ftdi_list_free");
    bind(l.get_strings, "ftdi_usb_get_strings");
    // The line properties are enumerations in libftdi: plain ints in its ABI.
    bind(l.api.ftdi_set_baudrate, "ftdi_set_baudrate");
    bind(l.api.ftdi_set_line_property, "ftdi_set_line_property");
    bind(l.api.ftdi_read_data, "ftdi_read_data");
    l.api.list = list_devices;
    l.ok = ok;
  });
  return l;
}

const Emb_FtdiApi *g_test_api = nullptr;

const Emb_FtdiApi *api() {
  if (g_test_api) return g_test_api;
  Loaded &l = loaded();
  return l.ok ? &l.api : nullptr;
}

void ids(Emb_Job__struct *job, int *vendor, int *product) {
  const Emb_Model_Set *set = job && job->configuration ? job->configuration->set : nullptr;
  const uint64_t id = set ? set->typewriterDevice : 0;
  *vendor = static_cast<int>((id >> 16) & 0xFFFF);
  *product = static_cast<int>(id & 0xFFFF);
}

}  // namespace

void Emb_FtdiSetApi(const Emb_FtdiApi *a) { g_test_api = a; }

bool Emb_FtdiDeviceInList(Emb_Job__struct *job, const char *description, std::string *match) {
  const Emb_FtdiApi *a = api();
  if (!a || !description || !description[0]) return false;
  int vendor, product;
  ids(job, &vendor, &product);
  std::vector<std::string> found;
  if (!a->list(vendor, product, &found)) return false;
  for (const std::string &d : found)
    if (strcasecmp(d.c_str(), description) == 0) {
      if (match) *match = d;
      return true;
    }
  return false;
}

int Emb_FtdiOpen(Emb_Job__struct *job, const char *description) {
  const Emb_FtdiApi *a = api();
  if (!a) return Emb_Job_SetError(job, "zqemb_driver_ebt", __LINE__, -1);
  int vendor, product;
  ids(job, &vendor, &product);
  ftdi_context *ctx = a->ftdi_new();
  if (!ctx) return Emb_Job_SetError(job, "zqemb_driver_ebt", __LINE__, -1);
  const int status = a->ftdi_usb_open_desc(ctx, vendor, product, description, nullptr);
  if (status < 0) {
    a->ftdi_free(ctx);
    job->port.ftdi = nullptr;
    Emb_Job_SetError(job, "zqemb_driver_ebt", __LINE__, status);
    return -1;
  }
  job->port.ftdi = ctx;
  return 0;
}

int Emb_FtdiClose(Emb_Job__struct *job) {
  const Emb_FtdiApi *a = api();
  if (a && job->port.ftdi) {
    a->ftdi_usb_close(job->port.ftdi);
    a->ftdi_free(job->port.ftdi);
  }
  job->port.ftdi = nullptr;
  return 0;
}

bool Emb_FtdiWrite(Emb_Job__struct *job, const unsigned char *bytes, int length) {
  const Emb_FtdiApi *a = api();
  if (!a || !job->port.ftdi) return false;
  while (length > 0) {
    const int n = a->ftdi_write_data(job->port.ftdi, bytes, length);
    if (n <= 0) return false;
    bytes += n;
    length -= n;
  }
  return true;
}

bool Emb_FtdiUsable() { return api() != nullptr; }

std::vector<std::string> Emb_FtdiDescriptions(int vendor, int product) {
  std::vector<std::string> found;
  const Emb_FtdiApi *a = api();
  if (a && a->list && !a->list(vendor, product, &found)) found.clear();
  return found;
}

bool Emb_FtdiSetLine(structZOR_DEVICE_THREAD_DATA *port, int baud, int bits, int stop, int parity) {
  const Emb_FtdiApi *a = api();
  if (!a || !port || !port->ftdi || !a->ftdi_set_baudrate || !a->ftdi_set_line_property)
    return false;
  return a->ftdi_set_baudrate(port->ftdi, baud) >= 0 &&
         a->ftdi_set_line_property(port->ftdi, bits, stop, parity) >= 0;
}

int Emb_FtdiRead(structZOR_DEVICE_THREAD_DATA *port, unsigned char *buffer, int length) {
  const Emb_FtdiApi *a = api();
  if (!a || !port || !port->ftdi || !a->ftdi_read_data) return -1;
  const int n = a->ftdi_read_data(port->ftdi, buffer, length);
  return n < 0 ? -1 : n;
}

int Emb_FtdiWriteOnce(structZOR_DEVICE_THREAD_DATA *port, const unsigned char *bytes, int length) {
  const Emb_FtdiApi *a = api();
  if (!a || !port || !port->ftdi) return -1;
  const int n = a->ftdi_write_data(port->ftdi, bytes, length);
  return n < 0 ? -1 : n;
}
