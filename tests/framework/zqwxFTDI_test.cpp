// The FT_ layer over a stand-in libftdi with a scripted device list.
#include "framework/zqwxFTDI.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// Counts what reaches the wx log.
class CountingLog : public wxLog {
 public:
  // Stays at zero unless a record gets as far as this target, which is how a silent failure is
  // proved.
  int messages = 0;

 protected:
  // The level is ignored, so a mere debug record counts as much as an error, and the text is
  // dropped instead of shown.
  void DoLogRecord(wxLogLevel, const wxString &, const wxLogRecordInfo &) override { ++messages; }
};

// The stand-in's scripting calls, reached through its own handle.
struct Script {
  // A failed dlopen returns early and leaves the function pointers null from their default
  // initialisers. When it succeeds, the library must export all six names, since the dlsym results
  // are used as they come.
  explicit Script(const char *path) : handle(dlopen(path, RTLD_NOW)) {
    if (!handle) return;
    reset = reinterpret_cast<void (*)()>(dlsym(handle, "fake_ftdi_reset"));
    add = reinterpret_cast<void (*)(int, int, const char *, const char *, int)>(dlsym(handle, "fake_ftdi_add"));
    finds = reinterpret_cast<int (*)()>(dlsym(handle, "fake_ftdi_finds"));
    frees = reinterpret_cast<int (*)()>(dlsym(handle, "fake_ftdi_frees"));
    touches = reinterpret_cast<int (*)()>(dlsym(handle, "fake_ftdi_touches"));
    open_index = reinterpret_cast<int (*)()>(dlsym(handle, "fake_ftdi_open_index"));
    // The device list and counters belong to the library, not to this object, so they are cleared
    // before a test adds devices.
    reset();
  }
  ~Script() {
    if (handle) dlclose(handle);
  }
  void *handle;
  void (*reset)() = nullptr;
  void (*add)(int, int, const char *, const char *, int) = nullptr;
  int (*finds)() = nullptr;
  int (*frees)() = nullptr;
  int (*touches)() = nullptr;
  int (*open_index)() = nullptr;
};

// Both members load the same path, and the dynamic loader keeps one copy of a library per file, so
// devices given to script.add are the ones ftdi finds. Script is declared first: it resets the
// list before ftdi loads, and its handle is closed after ftdi is gone.
class FtdiLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked first because a null handle means null scripting pointers. A fatal failure in SetUp
    // keeps GoogleTest from running the test body.
    ASSERT_NE(script.handle, nullptr) << dlerror();
    ASSERT_TRUE(ftdi.Load(FAKE_FTDI_PATH));
    ftdi.FT_SetVIDPID(0x0403, 0xA6A7);
  }
  Script script{FAKE_FTDI_PATH};
  zqwxLIBFTDI ftdi;
};

TEST(FtdiLayerMissing, LoadsNothingSilentlyAndFailsEveryCall) {
  CountingLog counter;
  // SetActiveTarget hands back the previous target without deleting it. It is restored before
  // counter goes out of scope, as wxLog would otherwise keep a dangling pointer.
  wxLog *old = wxLog::SetActiveTarget(&counter);
  zqwxLIBFTDI ftdi;
  EXPECT_FALSE(ftdi.Load("/nonexistent/libftdi1.so.2"));
  wxLog::SetActiveTarget(old);
  EXPECT_EQ(counter.messages, 0);
  EXPECT_FALSE(ftdi.IsLoaded());
  EXPECT_FALSE(ftdi.IsOk());

  // Seeded with a value no call would produce, so that a write on the failure path shows up.
  uint32_t count = 7, done = 7;
  unsigned char byte = 0;
  FT_DEVICE_LIST_INFO_NODE node{};
  EXPECT_EQ(ftdi.FT_CreateDeviceInfoList(&count), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_GetDeviceInfoList(&node, &count), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_Read(nullptr, &byte, 1, &done), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_Write(nullptr, &byte, 1, &done), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_Close(nullptr), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_SetBaudRate(nullptr, 38400), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_SetDataCharacteristics(nullptr, 8, 0, 0), FT_IO_FAILED);
  EXPECT_EQ(ftdi.FT_SetFlowControl(nullptr, 0, 0, 0), FT_IO_FAILED);
  EXPECT_EQ(done, 7u);  // failures write no output

  // The process object is always there, whether or not this system has the library.
  EXPECT_NE(zqwxFTDI::Get(), nullptr);
  EXPECT_EQ(zqwxFTDI::Init(), zqwxFTDI::IsOk());
}

// FT_OK from the plain interface does not mean that an output was filled, so a caller cannot take
// it alone as proof that a device was opened.
TEST(FtdiLayerMissing, TheInterfaceAnswersSuccessAndWritesNothing) {
  zqwxFTDI none;
  uint32_t count = 5;
  FT_HANDLE handle = reinterpret_cast<FT_HANDLE>(1);
  EXPECT_EQ(none.FT_CreateDeviceInfoList(&count), FT_OK);
  EXPECT_EQ(none.FT_OpenEx("x", 0, &handle), FT_OK);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(handle, reinterpret_cast<FT_HANDLE>(1));
}

TEST_F(FtdiLayer, BindsEveryNameOrCountsTheMissingOne) {
  EXPECT_TRUE(ftdi.IsOk());
  EXPECT_EQ(ftdi.Attempted(), zqwxLIBFTDI::kSymbolCount);
  EXPECT_EQ(ftdi.Missing(), 0);

  // One absent name does not stop the binding: the library counts as loaded and every symbol is
  // still attempted, but IsOk turns false.
  zqwxLIBFTDI lacking;
  ASSERT_TRUE(lacking.Load(FAKE_FTDI_LACKING_PATH));
  EXPECT_TRUE(lacking.IsLoaded());
  EXPECT_FALSE(lacking.IsOk());
  EXPECT_EQ(lacking.Attempted(), zqwxLIBFTDI::kSymbolCount);
  EXPECT_EQ(lacking.Missing(), 1);
  // Missing counts failed lookups, including those asked for directly, so this call moves it from
  // 1 to 2.
  EXPECT_EQ(lacking.GetOneSymbol("ftdi_read_chipid"), nullptr);
  EXPECT_EQ(lacking.Missing(), 2);
}

TEST_F(FtdiLayer, OpensBySerialNumberOnly) {
  script.add(0x0403, 0xA6A7, "Velloc", "AB12", 1);
  script.add(0x0403, 0xA6A7, "Velloc", "CD34", 1);
  uint32_t count = 0;
  ASSERT_EQ(ftdi.FT_CreateDeviceInfoList(&count), FT_OK);
  ASSERT_EQ(count, 2u);
  // Taken after the list is built, so that only what FT_OpenEx adds is compared.
  const int touched = script.touches();
  FT_HANDLE handle = nullptr;
  // CD34 is in the list, so the refusal can only come from the flags.
  for (uint32_t flags : {0u, 2u}) {
    EXPECT_EQ(ftdi.FT_OpenEx("CD34", flags, &handle), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(script.touches(), touched);  // the list is not even looked at
  }
  // The match is case-sensitive, and a failed open leaves the handle as it was.
  EXPECT_EQ(ftdi.FT_OpenEx("cd34", FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_DEVICE_NOT_FOUND);
  EXPECT_EQ(handle, nullptr);
  ASSERT_EQ(ftdi.FT_OpenEx("CD34", FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
  EXPECT_NE(handle, nullptr);
  // Devices are numbered from 0 in the order they were added, so AB12 is 0 and CD34 is 1. After
  // the close below, -1 stands for none open.
  EXPECT_EQ(script.open_index(), 1);
  EXPECT_EQ(ftdi.FT_SetTimeouts(handle, 1000, 1000), FT_OK);

  // Starts at 9 so that the 0 checked below must have been written by FT_Read: an empty read is a
  // success with no bytes.
  uint32_t done = 9;
  unsigned char byte = 0;
  EXPECT_EQ(ftdi.FT_Read(handle, &byte, 1, &done), FT_OK);
  EXPECT_EQ(done, 0u);  // nothing waiting
  EXPECT_EQ(ftdi.FT_Close(handle), FT_OK);
  EXPECT_EQ(script.open_index(), -1);
}

TEST_F(FtdiLayer, ASecondSearchFreesTheFirstAndCountsOnlyItself) {
  script.add(0x0403, 0xA6A7, "Velloc", "AB12", 1);
  script.add(0x0403, 0xA6A7, "Velloc", "CD34", 1);
  script.add(0x1234, 0x0001, "Other", "X", 1);  // not the wanted ids
  uint32_t count = 0;
  ASSERT_EQ(ftdi.FT_CreateDeviceInfoList(&count), FT_OK);
  EXPECT_EQ(count, 2u);
  // The found list is kept after the call, because later calls such as FT_OpenEx work from it.
  EXPECT_EQ(script.frees(), 0);
  ftdi.FT_SetVIDPID(0x1234, 0x0001);
  ASSERT_EQ(ftdi.FT_CreateDeviceInfoList(&count), FT_OK);
  EXPECT_EQ(count, 1u);
  // Two searches and one free: the second search released the first list, and its own is still
  // held.
  EXPECT_EQ(script.frees(), 1);
  EXPECT_EQ(script.finds(), 2);
}

TEST_F(FtdiLayer, ListsUnreadableDevicesEmptyAndHighVendorIdsPositive) {
  ftdi.FT_SetVIDPID(0x8001, 0x0002);
  // The last argument makes the strings readable (1) or not (0). The locked device still takes its
  // place in the list, so the indices of those after it do not shift.
  script.add(0x8001, 0x0002, "Locked", "S1", 0);
  script.add(0x8001, 0x0002, "Open", "S2", 1);
  uint32_t count = 0;
  ASSERT_EQ(ftdi.FT_CreateDeviceInfoList(&count), FT_OK);
  ASSERT_EQ(count, 2u);
  FT_DEVICE_LIST_INFO_NODE nodes[3] = {};
  uint32_t asked = 3;
  ASSERT_EQ(ftdi.FT_GetDeviceInfoList(nodes, &asked), FT_OK);
  EXPECT_EQ(asked, 3u);  // left as given
  EXPECT_STREQ(nodes[0].Description, "");
  EXPECT_STREQ(nodes[1].Description, "Open");
  EXPECT_STREQ(nodes[1].SerialNumber, "S2");
  // 0x8001 * 65536 + 2 is 2147549186, above the largest signed 32-bit value, 2147483647. Worked
  // out in an int and then widened, it would come out negative with the upper half of the ID
  // filled with ones; the ull suffix keeps the expected value clear of that.
  const uint64_t identity = 0x8001ull * 65536 + 0x0002;
  EXPECT_EQ(nodes[0].ID, identity);
  EXPECT_EQ(nodes[1].ID, identity);
  EXPECT_EQ(nodes[1].Type, identity);
  EXPECT_EQ(nodes[1].Flags, 0u);
  EXPECT_EQ(nodes[2].ID, 0u);  // past the list: untouched
}

}  // namespace
