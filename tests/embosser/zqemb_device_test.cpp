#include "embosser/zqemb_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/zqtest.h"

namespace fs = std::filesystem;

TEST(EmbDevice, SerialPortsFromSysfs) {
  zqtest::TempDir tmp;
  auto port = [&](const char *name, bool device, const char *type) {
    fs::create_directories(tmp.file(name) + (device ? "/device" : ""));
    if (type) zqtest::WriteFile(tmp.file(name) + "/type", type);
  };
  port("ttyUSB0", true, nullptr);
  port("ttyS10", true, "4\n");
  port("ttyS2", true, "4\n");
  port("ttyS3", true, "0\n");    // reserved slot without a UART
  port("ttyACM1", true, nullptr);
  port("tty1", true, nullptr);   // a virtual console
  port("ttyS7", false, "4\n");   // no device behind it

  zqwxDeviceList serial(ZQWX_DEVICE_SERIAL, tmp.path(), "/dev");
  ASSERT_EQ(4u, serial.GetCount());
  EXPECT_EQ("/dev/ttyACM1", serial[0]);
  EXPECT_EQ("/dev/ttyS2", serial[1]);
  EXPECT_EQ("/dev/ttyS10", serial[2]);
  EXPECT_EQ("/dev/ttyUSB0", serial[3]);

  EXPECT_EQ(0u, zqwxDeviceList(ZQWX_DEVICE_PARALLEL, tmp.path(), "/dev").GetCount());
  EXPECT_EQ(0u, zqwxDeviceList(ZQWX_DEVICE_USB, tmp.path(), "/dev").GetCount());
  EXPECT_EQ(0u, zqwxDeviceList(ZQWX_DEVICE_SERIAL, tmp.file("missing"), "/dev").GetCount());
}

TEST(EmbDevice, ThisMachinesPortsExist) {
  zqwxDeviceList serial(ZQWX_DEVICE_SERIAL);
  for (const wxString &path : serial) {
    struct stat st;
    EXPECT_EQ(0, stat(path.mb_str(), &st)) << path;
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << path;
  }
  EXPECT_EQ(0u, zqwxDeviceList(ZQWX_DEVICE_PARALLEL).GetCount());
  EXPECT_EQ(0u, zqwxDeviceList(ZQWX_DEVICE_USB).GetCount());
}
