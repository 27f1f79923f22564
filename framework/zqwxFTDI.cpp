// The FT_ interface over libftdi1, bound by name at run time so that a
// system without the library runs normally and simply finds no device.
#include "framework/zqwxFTDI.h"

#include <wx/log.h>

#include <cstring>

#include <ftdi.h>
#include <libusb.h>

namespace {

// Bound in this order; a library lacking any of them is not ok, though only
// a few are called.
constexpr const char *kNames[zqwxLIBFTDI::kSymbolCount] = {
    "ftdi_init", "ftdi_new", "ftdi_set_interface", "ftdi_deinit", "ftdi_free", "ftdi_set_usbdev",
    "ftdi_usb_find_all", "ftdi_list_free", "ftdi_list_free2", "ftdi_usb_get_strings", "ftdi_usb_open",
    "ftdi_usb_open_desc", "ftdi_usb_open_desc_index", "ftdi_usb_open_dev", "ftdi_usb_open_string",
    "ftdi_usb_close", "ftdi_usb_reset", "ftdi_usb_purge_rx_buffer", "ftdi_usb_purge_tx_buffer",
    "ftdi_usb_purge_buffers", "ftdi_set_baudrate", "ftdi_set_line_property", "ftdi_set_line_property2",
    "ftdi_read_data", "ftdi_read_data_set_chunksize", "ftdi_read_data_get_chunksize", "ftdi_write_data",
    "ftdi_write_data_set_chunksize", "ftdi_write_data_get_chunksize", "ftdi_disable_bitbang",
    "ftdi_set_bitmode", "ftdi_read_pins", "ftdi_set_latency_timer", "ftdi_get_latency_timer",
    "ftdi_poll_modem_status", "ftdi_setflowctrl", "ftdi_setdtr_rts", "ftdi_setdtr", "ftdi_setrts",
    "ftdi_set_event_char", "ftdi_set_error_char", "ftdi_eeprom_setsize", "ftdi_eeprom_initdefaults",
    "ftdi_eeprom_free", "ftdi_eeprom_build", "ftdi_eeprom_decode", "ftdi_read_eeprom", "ftdi_read_chipid",
    "ftdi_read_eeprom_getsize", "ftdi_write_eeprom", "ftdi_erase_eeprom", "ftdi_read_eeprom_location",
    "ftdi_write_eeprom_location",
};

constexpr bool Same(const char *a, const char *b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr int Slot(const char *name) {
  for (int i = 0; i < zqwxLIBFTDI::kSymbolCount; ++i)
    if (Same(kNames[i], name)) return i;
  return -1;
}

// The calls the layer makes, by slot.
enum : int {
  kNew = Slot("ftdi_new"),
  kFree = Slot("ftdi_free"),
  kFindAll = Slot("ftdi_usb_find_all"),
  kListFree = Slot("ftdi_list_free"),
  kGetStrings = Slot("ftdi_usb_get_strings"),
  kOpenDesc = Slot("ftdi_usb_open_desc"),
  kClose = Slot("ftdi_usb_close"),
  kSetBaudrate = Slot("ftdi_set_baudrate"),
  kSetLineProperty = Slot("ftdi_set_line_property"),
  kSetFlowCtrl = Slot("ftdi_setflowctrl"),
  kReadData = Slot("ftdi_read_data"),
  kWriteData = Slot("ftdi_write_data"),
};
static_assert(kNew >= 0 && kFree >= 0 && kFindAll >= 0 && kListFree >= 0 && kGetStrings >= 0 && kOpenDesc >= 0 &&
                  kClose >= 0 && kSetBaudrate >= 0 && kSetLineProperty >= 0 && kSetFlowCtrl >= 0 &&
                  kReadData >= 0 && kWriteData >= 0,
              "every called name is bound");

using NewFn = ftdi_context *(*)();
using FreeFn = void (*)(ftdi_context *);
using FindAllFn = int (*)(ftdi_context *, ftdi_device_list **, int, int);
using ListFreeFn = void (*)(ftdi_device_list **);
using GetStringsFn = int (*)(ftdi_context *, libusb_device *, char *, int, char *, int, char *, int);
using OpenDescFn = int (*)(ftdi_context *, int, int, const char *, const char *);
using CloseFn = int (*)(ftdi_context *);
using BaudFn = int (*)(ftdi_context *, int);
using LineFn = int (*)(ftdi_context *, ftdi_bits_type, ftdi_stopbits_type, ftdi_parity_type);
using FlowFn = int (*)(ftdi_context *, int);
using ReadFn = int (*)(ftdi_context *, unsigned char *, int);
using WriteFn = int (*)(ftdi_context *, const unsigned char *, int);
using DescriptorFn = int (*)(libusb_device *, libusb_device_descriptor *);

template <typename Fn>
Fn Bound(void *const *symbols, int slot) {
  return reinterpret_cast<Fn>(symbols[slot]);
}

zqwxLIBFTDI zqwxTheFTDI;
zqwxFTDI *s_access = &zqwxTheFTDI;

}  // namespace

bool zqwxFTDI::Init() {
  zqwxTheFTDI.Load("libftdi1.so.2");
  return zqwxTheFTDI.IsOk();
}

zqwxFTDI *zqwxFTDI::Get() { return s_access; }

zqwxFTDI *zqwxFTDI::Replace(zqwxFTDI *access) {
  zqwxFTDI *old = s_access;
  s_access = access ? access : &zqwxTheFTDI;
  return old;
}

bool zqwxFTDI::IsLoaded() { return zqwxTheFTDI.IsLoaded(); }

bool zqwxFTDI::IsOk() { return zqwxTheFTDI.IsOk(); }

zqwxLIBFTDI::zqwxLIBFTDI() = default;

zqwxLIBFTDI::~zqwxLIBFTDI() {
  if (!m_lib.IsLoaded()) return;
  if (m_list && m_symbols[kListFree]) Bound<ListFreeFn>(m_symbols, kListFree)(&m_list);
  if (m_context && m_symbols[kFree]) Bound<FreeFn>(m_symbols, kFree)(m_context);
  m_lib.Unload();
}

bool zqwxLIBFTDI::Load(const wxString &path) {
  if (m_lib.IsLoaded()) return true;
  wxLogNull quiet;  // per thread off the main one: a missing library is no message
  if (!m_lib.Load(path, wxDL_NOW | wxDL_QUIET)) return false;
  GetSymbols();
  return true;
}

void *zqwxLIBFTDI::GetOneSymbol(const char *name) {
  ++m_attempted;
  bool found = false;
  void *address = m_lib.IsLoaded() ? m_lib.GetSymbol(name, &found) : nullptr;
  if (!found || !address) {
    ++m_missing;
    return nullptr;
  }
  return address;
}

bool zqwxLIBFTDI::GetSymbols() {
  if (!m_lib.IsLoaded()) return false;
  m_attempted = m_missing = 0;
  for (int i = 0; i < kSymbolCount; ++i) m_symbols[i] = GetOneSymbol(kNames[i]);
  // Part of libusb, which the library brings along; not one of the counted names.
  m_descriptor = m_lib.HasSymbol("libusb_get_device_descriptor")
                     ? m_lib.GetSymbol("libusb_get_device_descriptor")
                     : nullptr;
  return m_missing == 0;
}

bool zqwxLIBFTDI::HaveContext() {
  if (m_context) return true;
  if (!m_symbols[kNew]) return false;
  m_context = Bound<NewFn>(m_symbols, kNew)();
  return m_context != nullptr;
}

uint64_t zqwxLIBFTDI::IdentityOf(ftdi_device_list *entry) const {
  if (!m_descriptor || !entry->dev) return 0;
  libusb_device_descriptor descriptor{};
  if (reinterpret_cast<DescriptorFn>(m_descriptor)(entry->dev, &descriptor) != 0) return 0;
  // Unsigned throughout, so a vendor id of 0x8000 or more stays positive.
  return static_cast<uint64_t>(descriptor.idVendor) * 65536u + descriptor.idProduct;
}

FT_STATUS zqwxLIBFTDI::FT_SetVIDPID(uint32_t vendor, uint32_t product) {
  m_vendor = vendor;
  m_product = product;
  return FT_OK;
}

FT_STATUS zqwxLIBFTDI::FT_CreateDeviceInfoList(uint32_t *count) {
  if (m_list && m_symbols[kListFree]) Bound<ListFreeFn>(m_symbols, kListFree)(&m_list);
  m_list = nullptr;
  *count = 0;
  if (!m_symbols[kFindAll] || !HaveContext()) return FT_IO_FAILED;
  // The search's own answer says nothing the list does not.
  Bound<FindAllFn>(m_symbols, kFindAll)(m_context, &m_list, static_cast<int>(m_vendor),
                                        static_cast<int>(m_product));
  for (ftdi_device_list *d = m_list; d; d = d->next) ++*count;
  return FT_OK;
}

FT_STATUS zqwxLIBFTDI::FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *records, uint32_t *count) {
  if (!m_symbols[kGetStrings] || !HaveContext()) return FT_IO_FAILED;
  auto get_strings = Bound<GetStringsFn>(m_symbols, kGetStrings);
  uint32_t i = 0;
  for (ftdi_device_list *d = m_list; d && i < *count; d = d->next, ++i) {
    FT_DEVICE_LIST_INFO_NODE &r = records[i];
    char manufacturer[100];
    // An unreadable device keeps the fields the caller gave: its zeroed description.
    get_strings(m_context, d->dev, manufacturer, sizeof manufacturer, r.Description,
                sizeof r.Description, r.SerialNumber, sizeof r.SerialNumber);
    r.Description[sizeof r.Description - 1] = '\0';
    r.SerialNumber[sizeof r.SerialNumber - 1] = '\0';
    r.ID = r.Type = IdentityOf(d);
    r.Flags = 0;
    r.ftHandle = nullptr;
  }
  return FT_OK;
}

FT_STATUS zqwxLIBFTDI::FT_OpenEx(const void *argument, uint32_t flags, FT_HANDLE *handle) {
  if (flags != FT_OPEN_BY_SERIAL_NUMBER) return FT_DEVICE_NOT_FOUND;
  if (!m_list) return FT_DEVICE_NOT_FOUND;
  if (!m_symbols[kGetStrings] || !m_symbols[kOpenDesc] || !HaveContext()) return FT_DEVICE_NOT_FOUND;
  const char *wanted = static_cast<const char *>(argument);
  auto get_strings = Bound<GetStringsFn>(m_symbols, kGetStrings);
  auto open_desc = Bound<OpenDescFn>(m_symbols, kOpenDesc);
  for (ftdi_device_list *d = m_list; d; d = d->next) {
    char manufacturer[100] = "", description[100] = "", serial[100] = "";
    if (get_strings(m_context, d->dev, manufacturer, sizeof manufacturer, description, sizeof description,
                    serial, sizeof serial) < 0)
      continue;
    serial[sizeof serial - 1] = '\0';
    if (!wanted || std::strcmp(serial, wanted) != 0) continue;
    uint64_t identity = IdentityOf(d);
    if (open_desc(m_context, static_cast<int>(identity >> 16), static_cast<int>(identity & 0xFFFF),
                  description, serial) == 0) {
      *handle = m_context;
      return FT_OK;
    }
  }
  return FT_DEVICE_NOT_FOUND;
}

FT_STATUS zqwxLIBFTDI::FT_Close(FT_HANDLE handle) {
  if (!m_symbols[kClose]) return FT_IO_FAILED;
  return static_cast<FT_STATUS>(Bound<CloseFn>(m_symbols, kClose)(static_cast<ftdi_context *>(handle)));
}

FT_STATUS zqwxLIBFTDI::FT_Read(FT_HANDLE handle, void *buffer, uint32_t length, uint32_t *done) {
  if (!m_symbols[kReadData]) return FT_IO_FAILED;
  int n = Bound<ReadFn>(m_symbols, kReadData)(static_cast<ftdi_context *>(handle),
                                              static_cast<unsigned char *>(buffer), static_cast<int>(length));
  if (n < 0) return FT_IO_FAILED;
  *done = static_cast<uint32_t>(n);
  return FT_OK;
}

FT_STATUS zqwxLIBFTDI::FT_Write(FT_HANDLE handle, const void *buffer, uint32_t length, uint32_t *done) {
  if (!m_symbols[kWriteData]) return FT_IO_FAILED;
  int n = Bound<WriteFn>(m_symbols, kWriteData)(static_cast<ftdi_context *>(handle),
                                                static_cast<const unsigned char *>(buffer),
                                                static_cast<int>(length));
  if (n < 0) return FT_IO_FAILED;
  *done = static_cast<uint32_t>(n);
  return FT_OK;
}

FT_STATUS zqwxLIBFTDI::FT_SetBaudRate(FT_HANDLE handle, uint32_t baud) {
  if (!m_symbols[kSetBaudrate]) return FT_IO_FAILED;
  return static_cast<FT_STATUS>(
      Bound<BaudFn>(m_symbols, kSetBaudrate)(static_cast<ftdi_context *>(handle), static_cast<int>(baud)));
}

FT_STATUS zqwxLIBFTDI::FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t bits, uint8_t stop_bits,
                                                 uint8_t parity) {
  if (!m_symbols[kSetLineProperty]) return FT_IO_FAILED;
  // The vendor driver and libftdi number these alike (8 bits, 0 = one stop bit, 0 = no parity).
  return static_cast<FT_STATUS>(Bound<LineFn>(m_symbols, kSetLineProperty)(
      static_cast<ftdi_context *>(handle), static_cast<ftdi_bits_type>(bits),
      static_cast<ftdi_stopbits_type>(stop_bits), static_cast<ftdi_parity_type>(parity)));
}

FT_STATUS zqwxLIBFTDI::FT_SetFlowControl(FT_HANDLE handle, uint16_t, uint8_t, uint8_t) {
  if (!m_symbols[kSetFlowCtrl]) return FT_IO_FAILED;
  // The typewriter wants no flow control, whatever a caller asks for.
  return static_cast<FT_STATUS>(Bound<FlowFn>(m_symbols, kSetFlowCtrl)(static_cast<ftdi_context *>(handle), 0));
}

FT_STATUS zqwxLIBFTDI::FT_SetTimeouts(FT_HANDLE handle, uint32_t read_ms, uint32_t write_ms) {
  ftdi_context *context = static_cast<ftdi_context *>(handle);
  if (!context) return FT_OK;
  context->usb_read_timeout = static_cast<int>(read_ms);
  context->usb_write_timeout = static_cast<int>(write_ms);
  return FT_OK;
}
