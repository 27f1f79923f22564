// FTDI USB-serial devices through an interface in the style of the vendor
// driver (FT_ operations, its status numbers), over libftdi1 loaded by name.
#pragma once

#include <wx/dynlib.h>
#include <wx/string.h>

#include <cstdint>

struct ftdi_context;
struct ftdi_device_list;

typedef void *FT_HANDLE;       // an open device: the access object's libftdi context
typedef unsigned FT_STATUS;

// The vendor driver's numbers, which callers compare against.
enum : FT_STATUS {
  FT_OK = 0,
  FT_IO_FAILED = 1,         // a read or write failed, or the library lacks the call
  FT_DEVICE_NOT_FOUND = 2,  // no such device, or an open mode that is not supported
};

enum : uint32_t { FT_OPEN_BY_SERIAL_NUMBER = 1 };

// One device as FT_GetDeviceInfoList fills it.
struct FT_DEVICE_LIST_INFO_NODE {
  char Description[64];   // USB product string; empty when the strings are unreadable
  uint64_t ID;            // vendor id * 65536 + product id
  char SerialNumber[16];  // NUL-terminated
  uint64_t Flags;         // 0
  uint64_t LocId;         // not used
  uint64_t Type;          // a second copy of ID
  void *ftHandle;         // null
};

// The interface: every operation does nothing and answers FT_OK. A test puts
// an object of its own in place of the process's one (Replace).
class zqwxFTDI {
 public:
  virtual ~zqwxFTDI() = default;

  virtual bool GetSymbols() { return false; }
  virtual FT_STATUS FT_Read(FT_HANDLE, void *, uint32_t, uint32_t *) { return FT_OK; }
  virtual FT_STATUS FT_Write(FT_HANDLE, const void *, uint32_t, uint32_t *) { return FT_OK; }
  virtual FT_STATUS FT_CreateDeviceInfoList(uint32_t *) { return FT_OK; }
  virtual FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *, uint32_t *) { return FT_OK; }
  virtual FT_STATUS FT_Close(FT_HANDLE) { return FT_OK; }
  virtual FT_STATUS FT_OpenEx(const void *, uint32_t, FT_HANDLE *) { return FT_OK; }
  virtual FT_STATUS FT_SetBaudRate(FT_HANDLE, uint32_t) { return FT_OK; }
  virtual FT_STATUS FT_SetDataCharacteristics(FT_HANDLE, uint8_t, uint8_t, uint8_t) { return FT_OK; }
  virtual FT_STATUS FT_SetFlowControl(FT_HANDLE, uint16_t, uint8_t, uint8_t) { return FT_OK; }
  virtual FT_STATUS FT_SetTimeouts(FT_HANDLE, uint32_t, uint32_t) { return FT_OK; }
  virtual FT_STATUS FT_SetVIDPID(uint32_t, uint32_t) { return FT_OK; }

  // Loads "libftdi1.so.2" into the process object once (no message when it
  // is missing) and answers whether it is usable with every name bound.
  static bool Init();
  // The access object of this binary: the process object unless replaced.
  static zqwxFTDI *Get();
  // Puts access (null: the process object) in place; answers the old one.
  static zqwxFTDI *Replace(zqwxFTDI *access);
  // Whether the process object has its library loaded: all a device needs.
  static bool IsLoaded();
  // Whether the process object is loaded with none of its names missing.
  static bool IsOk();
};

// The interface over libftdi1. Besides the process object, tests make their
// own over a library file they name.
class zqwxLIBFTDI : public zqwxFTDI {
 public:
  static constexpr int kSymbolCount = 53;

  zqwxLIBFTDI();
  ~zqwxLIBFTDI() override;

  // Loads the library at path and binds its names, unless one is loaded;
  // the wx log is silent meanwhile. Answers whether one is loaded now.
  bool Load(const wxString &path);
  bool IsLoaded() const { return m_lib.IsLoaded(); }
  bool IsOk() const { return IsLoaded() && m_attempted > 0 && m_missing == 0; }
  int Attempted() const { return m_attempted; }
  int Missing() const { return m_missing; }
  // Looks name up, counting it as attempted and, when absent, as missing.
  void *GetOneSymbol(const char *name);

  bool GetSymbols() override;
  FT_STATUS FT_Read(FT_HANDLE handle, void *buffer, uint32_t length, uint32_t *done) override;
  FT_STATUS FT_Write(FT_HANDLE handle, const void *buffer, uint32_t length, uint32_t *done) override;
  FT_STATUS FT_CreateDeviceInfoList(uint32_t *count) override;
  FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *records, uint32_t *count) override;
  FT_STATUS FT_Close(FT_HANDLE handle) override;
  FT_STATUS FT_OpenEx(const void *argument, uint32_t flags, FT_HANDLE *handle) override;
  FT_STATUS FT_SetBaudRate(FT_HANDLE handle, uint32_t baud) override;
  FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, uint8_t bits, uint8_t stop_bits,
                                      uint8_t parity) override;
  FT_STATUS FT_SetFlowControl(FT_HANDLE handle, uint16_t flow, uint8_t xon, uint8_t xoff) override;
  FT_STATUS FT_SetTimeouts(FT_HANDLE handle, uint32_t read_ms, uint32_t write_ms) override;
  FT_STATUS FT_SetVIDPID(uint32_t vendor, uint32_t product) override;

 private:
  bool HaveContext();
  // Vendor id * 65536 + product id of a listed device, 0 when unknown.
  uint64_t IdentityOf(ftdi_device_list *entry) const;

  wxDynamicLibrary m_lib;
  int m_attempted = 0;                // names looked up by GetSymbols
  int m_missing = 0;                  // of those, the ones the library lacks
  void *m_symbols[kSymbolCount] = {};  // in binding order
  void *m_descriptor = nullptr;       // libusb_get_device_descriptor, reached through the library
  ftdi_context *m_context = nullptr;  // made on first use, kept; also the open device's handle
  uint32_t m_vendor = 0;              // wanted ids of later searches
  uint32_t m_product = 0;
  ftdi_device_list *m_list = nullptr;  // the last search's devices
};
