// A stand-in for libftdi1 that exports its names over a scripted device
// list, for the access layer's tests. Built twice: whole, and with one name
// left out (FAKE_FTDI_LACKS_CHIPID).
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Device {
  int vendor;
  int product;
  std::string description;
  std::string serial;
  bool readable;  // whether its strings can be read
};

struct ListNode {  // the layout of libftdi's device list node
  ListNode *next;
  Device *dev;
};

std::vector<Device> g_devices;
std::deque<unsigned char> g_input;
int g_finds = 0;       // searches made
int g_frees = 0;       // lists freed
int g_touches = 0;     // string reads and opens: any look at the list
int g_open_index = -1;

}  // namespace

// Scripting, for the tests.
FAKE_EXPORT void fake_ftdi_reset() {
  g_devices.clear();
  g_input.clear();
  g_finds = g_frees = g_touches = 0;
  g_open_index = -1;
}
FAKE_EXPORT void fake_ftdi_add(int vendor, int product, const char *description, const char *serial,
                               int readable) {
  g_devices.reserve(16);  // nodes point into the vector
  g_devices.push_back(Device{vendor, product, description, serial, readable != 0});
}
FAKE_EXPORT void fake_ftdi_input(const unsigned char *bytes, int n) { g_input.insert(g_input.end(), bytes, bytes + n); }
FAKE_EXPORT int fake_ftdi_finds() { return g_finds; }
FAKE_EXPORT int fake_ftdi_frees() { return g_frees; }
FAKE_EXPORT int fake_ftdi_touches() { return g_touches; }
FAKE_EXPORT int fake_ftdi_open_index() { return g_open_index; }

FAKE_EXPORT void *ftdi_new() { return std::calloc(1, 4096); }  // more than the real context's size

FAKE_EXPORT void ftdi_free(void *context) { std::free(context); }

FAKE_EXPORT int ftdi_usb_find_all(void *, ListNode **list, int vendor, int product) {
  ++g_finds;
  *list = nullptr;
  ListNode **tail = list;
  int n = 0;
  for (Device &d : g_devices) {
    if (d.vendor != vendor || d.product != product) continue;
    *tail = new ListNode{nullptr, &d};
    tail = &(*tail)->next;
    ++n;
  }
  return n;
}

FAKE_EXPORT void ftdi_list_free(ListNode **list) {
  ++g_frees;
  for (ListNode *n = *list; n;) {
    ListNode *next = n->next;
    delete n;
    n = next;
  }
  *list = nullptr;
}

FAKE_EXPORT int ftdi_usb_get_strings(void *, Device *dev, char *manufacturer, int mlen, char *description, int dlen,
                                     char *serial, int slen) {
  ++g_touches;
  if (!dev->readable) return -9;
  if (manufacturer && mlen > 0) std::strncpy(manufacturer, "Maker", static_cast<size_t>(mlen));
  if (description && dlen > 0) std::strncpy(description, dev->description.c_str(), static_cast<size_t>(dlen));
  if (serial && slen > 0) std::strncpy(serial, dev->serial.c_str(), static_cast<size_t>(slen));
  return 0;
}

FAKE_EXPORT int ftdi_usb_open_desc(void *, int vendor, int product, const char *description, const char *serial) {
  ++g_touches;
  for (size_t i = 0; i < g_devices.size(); ++i) {
    const Device &d = g_devices[i];
    if (d.vendor == vendor && d.product == product && d.description == description && d.serial == serial) {
      g_open_index = static_cast<int>(i);
      return 0;
    }
  }
  return -3;
}

FAKE_EXPORT int ftdi_usb_close(void *) {
  g_open_index = -1;
  return 0;
}

FAKE_EXPORT int ftdi_read_data(void *, unsigned char *buffer, int size) {
  int n = 0;
  while (n < size && !g_input.empty()) {
    buffer[n++] = g_input.front();
    g_input.pop_front();
  }
  return n;
}

FAKE_EXPORT int ftdi_write_data(void *, const unsigned char *, int size) { return size; }
FAKE_EXPORT int ftdi_set_baudrate(void *, int) { return 0; }
FAKE_EXPORT int ftdi_set_line_property(void *, int, int, int) { return 0; }
FAKE_EXPORT int ftdi_setflowctrl(void *, int) { return 0; }

struct Descriptor {  // the head of libusb's device descriptor
  unsigned char bLength, bDescriptorType;
  unsigned short bcdUSB;
  unsigned char bDeviceClass, bDeviceSubClass, bDeviceProtocol, bMaxPacketSize0;
  unsigned short idVendor, idProduct;
};

FAKE_EXPORT int libusb_get_device_descriptor(Device *dev, Descriptor *out) {
  out->idVendor = static_cast<unsigned short>(dev->vendor);
  out->idProduct = static_cast<unsigned short>(dev->product);
  return 0;
}

// The rest of the names, never called by the layer.
#define FAKE_NAME(name) FAKE_EXPORT int name() { return 0; }
FAKE_NAME(ftdi_init)
FAKE_NAME(ftdi_set_interface)
FAKE_NAME(ftdi_deinit)
FAKE_NAME(ftdi_set_usbdev)
FAKE_NAME(ftdi_list_free2)
FAKE_NAME(ftdi_usb_open)
FAKE_NAME(ftdi_usb_open_desc_index)
FAKE_NAME(ftdi_usb_open_dev)
FAKE_NAME(ftdi_usb_open_string)
FAKE_NAME(ftdi_usb_reset)
FAKE_NAME(ftdi_usb_purge_rx_buffer)
FAKE_NAME(ftdi_usb_purge_tx_buffer)
FAKE_NAME(ftdi_usb_purge_buffers)
FAKE_NAME(ftdi_set_line_property2)
FAKE_NAME(ftdi_read_data_set_chunksize)
FAKE_NAME(ftdi_read_data_get_chunksize)
FAKE_NAME(ftdi_write_data_set_chunksize)
FAKE_NAME(ftdi_write_data_get_chunksize)
FAKE_NAME(ftdi_disable_bitbang)
FAKE_NAME(ftdi_set_bitmode)
FAKE_NAME(ftdi_read_pins)
FAKE_NAME(ftdi_set_latency_timer)
FAKE_NAME(ftdi_get_latency_timer)
FAKE_NAME(ftdi_poll_modem_status)
FAKE_NAME(ftdi_setdtr_rts)
FAKE_NAME(ftdi_setdtr)
FAKE_NAME(ftdi_setrts)
FAKE_NAME(ftdi_set_event_char)
FAKE_NAME(ftdi_set_error_char)
FAKE_NAME(ftdi_eeprom_setsize)
FAKE_NAME(ftdi_eeprom_initdefaults)
FAKE_NAME(ftdi_eeprom_free)
FAKE_NAME(ftdi_eeprom_build)
FAKE_NAME(ftdi_eeprom_decode)
FAKE_NAME(ftdi_read_eeprom)
#ifndef FAKE_FTDI_LACKS_CHIPID
FAKE_NAME(ftdi_read_chipid)
#endif
FAKE_NAME(ftdi_read_eeprom_getsize)
FAKE_NAME(ftdi_write_eeprom)
FAKE_NAME(ftdi_erase_eeprom)
FAKE_NAME(ftdi_read_eeprom_location)
FAKE_NAME(ftdi_write_eeprom_location)
