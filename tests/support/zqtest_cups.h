// A private CUPS daemon for tests of printing: configuration, spool and
// socket in a temporary folder, queues whose device is a file, stopped and
// removed afterwards. Only root may run one; Ready() is false otherwise.
#pragma once

#include <cups/cups.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace zqtest {

class PrivateCups {
 public:
  // Runs a program with its arguments (no shell) and waits for it: its exit
  // status, or -1 when it could not be started.
  static int Run(const std::vector<std::string> &args, pid_t *background = nullptr) {
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    if (background) {
      *background = pid;
      return 0;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Starts the daemon and points this process's CUPS calls at it.
  bool Start() {
    if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0 || access("/usr/lib/cups/daemon/cups-exec", X_OK) != 0)
      return false;
    char pattern[] = "/tmp/zqcups-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    chmod(dir_.c_str(), 0755);   // the daemon's lp user walks through it
    for (const char *sub : {"/spool", "/cache", "/state", "/log", "/bin", "/bin/backend", "/out"})
      mkdir((dir_ + sub).c_str(), 0755);
    chmod((dir_ + "/out").c_str(), 0777);
    symlink("/usr/lib/cups/daemon", (dir_ + "/bin/daemon").c_str());
    socket_ = dir_ + "/cups.sock";
    Write(dir_ + "/cupsd.conf",
          "Listen " + socket_ + "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
          "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    Write(dir_ + "/cups-files.conf",
          "RequestRoot " + dir_ + "/spool\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ + "/state\nServerRoot " +
              dir_ + "\nServerBin " + dir_ + "/bin\nTempDir " + dir_ + "/spool\nErrorLog " + dir_ +
              "/log/error_log\nAccessLog " + dir_ + "/log/access_log\nPageLog " + dir_ + "/log/page_log\nPrintcap " +
              dir_ + "/printcap\nUser lp\nGroup lp\nSystemGroup root\n");
    // The device: the job's bytes into a file, its title beside them.
    Write(dir_ + "/bin/backend/zqtest",
          "#!/bin/sh\n"
          "[ $# -eq 0 ] && { echo 'direct zqtest \"Unknown\" \"zindle test file\"'; exit 0; }\n"
          "out=${DEVICE_URI#zqtest:}\n"
          "printf '%s' \"$3\" > \"$out.title\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
          0755);
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    if (Run({"/usr/sbin/cupsd", "-f", "-c", dir_ + "/cupsd.conf", "-s", dir_ + "/cups-files.conf"}, &daemon_) != 0)
      return false;
    for (int i = 0; i < 100 && !Connects(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Connects();
  }

  // A raw queue printing into Device(queue).
  bool AddQueue(const std::string &queue) {
    return Run({"/usr/sbin/lpadmin", "-p", queue, "-E", "-v", "zqtest:" + Device(queue), "-m", "raw"}) == 0;
  }
  std::string Device(const std::string &queue) const { return dir_ + "/out/" + queue; }

  // What the queue's device was given, once the daemon has written at
  // least size bytes and the title (it prints after taking the job).
  std::string Printed(const std::string &queue, size_t size) const {
    for (int i = 0; i < 200; i++) {
      std::string got = Read(Device(queue));
      if (got.size() >= size && !Read(Device(queue) + ".title").empty()) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Read(Device(queue));
  }

  void Stop() {
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      int status = 0;
      waitpid(daemon_, &status, 0);
      daemon_ = -1;
    }
    cupsSetServer(nullptr);
    unsetenv("CUPS_SERVER");
    if (!dir_.empty())
      nftw(dir_.c_str(), [](const char *p, const struct stat *, int, FTW *) { return remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
    dir_.clear();
  }

 private:
  static bool Write(const std::string &path, const std::string &text, mode_t mode = 0644) {
    std::ofstream out(path);
    out << text;
    out.close();
    return out && chmod(path.c_str(), mode) == 0;
  }
  bool Connects() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_.c_str());
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
  }

  std::string dir_, socket_;
  pid_t daemon_ = -1;
};

}  // namespace zqtest
