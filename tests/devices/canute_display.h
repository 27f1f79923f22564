// A Canute display of the tests' own on the far side of a line: a thread
// that reads the framed requests from a pseudo-terminal's master side (or
// an accepted socket) and answers each as the display would. Its frames
// are built here, bit by bit, so that they check the program's tables.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace canutetest {

using Bytes = std::vector<uint8_t>;

// Waits for pred, a bound of some real seconds rather than a timing.
inline bool WaitUntil(const std::function<bool()> &pred, int seconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

inline uint16_t Crc(const Bytes &bytes) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : crc >> 1;
  }
  return static_cast<uint16_t>(crc ^ 0xFFFF);
}

// The payload with its CRC, stuffed, between flags.
inline Bytes Frame(Bytes payload) {
  const uint16_t crc = Crc(payload);
  payload.push_back(static_cast<uint8_t>(crc & 0xFF));
  payload.push_back(static_cast<uint8_t>(crc >> 8));
  Bytes out{0x7E};
  for (uint8_t b : payload) {
    if (b == 0x7E || b == 0x7D) {
      out.push_back(0x7D);
      out.push_back(static_cast<uint8_t>(b ^ 0x20));
    } else {
      out.push_back(b);
    }
  }
  out.push_back(0x7E);
  return out;
}

// A pseudo-terminal pair; the program opens the slave side by name.
struct Pty {
  int master = -1, slave = -1;
  char name[128] = "";
  Pty() { EXPECT_EQ(0, openpty(&master, &slave, name, nullptr, nullptr)); }
  ~Pty() {
    CloseMaster();
    if (slave >= 0) close(slave);
  }
  void CloseMaster() {
    if (master >= 0) close(master);
    master = -1;
  }
};

class FakeDisplay {
 public:
  // Serves fd (not owned). With listening set, fd is a listening socket
  // whose first connection is served.
  explicit FakeDisplay(int fd, bool listening = false) : fd_(fd), listening_(listening) {
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeDisplay() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (accepted_ >= 0) close(accepted_);
    accepted_ = -1;
  }

  // Payloads of the requests received (command number and data, no CRC).
  std::vector<Bytes> Requests() {
    std::lock_guard<std::mutex> l(m_);
    return requests_;
  }
  int Count(uint8_t command) {
    int n = 0;
    for (const Bytes &r : Requests())
      if (!r.empty() && r[0] == command) ++n;
    return n;
  }
  std::vector<Bytes> Lines() {
    std::vector<Bytes> out;
    for (const Bytes &r : Requests())
      if (!r.empty() && r[0] == 6) out.push_back(r);
    return out;
  }
  // Waits until the program has polled n more times from now.
  bool WaitPolls(int n) {
    const int from = Count(13);
    return WaitUntil([&] { return Count(13) >= from + n; });
  }

  std::atomic<int> cells{40}, rows{9}, version{2};
  std::atomic<bool> silent{false}, busy{false};
  std::atomic<unsigned> buttons{0};
  std::string firmware = "1.1.0";  // set before the program opens the line

 private:
  void Run() {
    int fd = fd_;
    Bytes frame;
    bool inside = false, escaped = false;
    while (!stop_) {
      if (listening_ && accepted_ < 0) {
        struct pollfd p = {fd_, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) accepted_ = accept(fd_, nullptr, nullptr);
        fd = accepted_;
        continue;
      }
      struct pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) {
        // No slave side open yet, or the program closed it: wait on.
        if (p.revents & (POLLHUP | POLLERR)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      uint8_t buf[256];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      for (ssize_t i = 0; i < n; ++i) {
        uint8_t b = buf[i];
        if (b == 0x7E) {
          if (inside && !frame.empty()) {
            Handle(fd, frame);
            frame.clear();
            inside = false;
          } else {
            inside = true;
          }
          continue;
        }
        if (b == 0x7D) {
          escaped = true;
          continue;
        }
        frame.push_back(escaped ? static_cast<uint8_t>(b ^ 0x20) : b);
        escaped = false;
      }
    }
  }
  void Handle(int fd, Bytes frame) {
    if (frame.size() < 3) return;
    const uint16_t crc = static_cast<uint16_t>(frame[frame.size() - 2] | (frame[frame.size() - 1] << 8));
    frame.resize(frame.size() - 2);
    EXPECT_EQ(crc, Crc(frame)) << "a request with a wrong CRC";
    {
      std::lock_guard<std::mutex> l(m_);
      requests_.push_back(frame);
    }
    if (silent) return;
    Bytes answer{frame[0]};
    auto number = [&](unsigned v) {
      answer.push_back(static_cast<uint8_t>(v & 0xFF));
      answer.push_back(static_cast<uint8_t>(v >> 8));
    };
    switch (frame[0]) {
      case 0: number(static_cast<unsigned>(cells)); break;
      case 1: number(static_cast<unsigned>(rows)); break;
      case 3: number(static_cast<unsigned>(version)); break;
      case 10: number(buttons); break;
      case 11: answer.insert(answer.end(), firmware.begin(), firmware.end()); break;
      case 13: number(busy ? 1 : 0); break;
      default: break;
    }
    Bytes wire = Frame(answer);
    ssize_t w = write(fd, wire.data(), wire.size());
    (void)w;
  }

  int fd_;
  bool listening_;
  int accepted_ = -1;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::vector<Bytes> requests_;
  std::thread thread_;
};

// The display's USB identity as its sysfs files give it, and another one's.
inline const char *const kCanuteVendor = "16c0";
inline const char *const kCanuteProduct = "05e1";

// A serial port name on USB under root, laid out as sysfs has it: the tty
// class entry root/sys/name whose device is a link to the USB interface
// root/usb/<name>/1-1/1-1:1.0 (with depth 2, a port folder under it, as a
// USB-serial adapter has), the ids on the USB device 1-1.
inline void AddUsbPort(const std::string &root, const std::string &name, const char *vendor,
                       const char *product, int depth = 1) {
  const std::string usb = root + "/usb/" + name + "/1-1";
  std::string device = usb + "/1-1:1.0";
  if (depth == 2) device += "/" + name;
  const std::string mk = "mkdir -p '" + device + "' '" + root + "/sys/" + name + "'";
  ASSERT_EQ(0, std::system(mk.c_str()));
  auto put = [](const std::string &file, const char *text) {
    FILE *f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
  };
  put(usb + "/idVendor", vendor);
  put(usb + "/idProduct", product);
  ASSERT_EQ(0, symlink(device.c_str(), (root + "/sys/" + name + "/device").c_str()));
}

// A listening Unix-domain socket at path.
inline int Listen(const std::string &path) {
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un a;
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  if (s < 0 || bind(s, reinterpret_cast<struct sockaddr *>(&a), sizeof a) != 0 || listen(s, 1) != 0) {
    ADD_FAILURE() << "cannot listen at " << path;
    if (s >= 0) close(s);
    return -1;
  }
  return s;
}

}  // namespace canutetest
