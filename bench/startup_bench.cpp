// The whole program as a user starts it: the process from its start to the
// first document window shown on the display, and a one-line text file and
// a 500-page Word package through the command line to braille-ready files.
// Each run gets a configuration folder of its own, made by one earlier run,
// so that every timed run reads the same settings. Every run also reports
// its mean processor time (cpu_ms), which the machine's load moves far less
// than the wall time. Needs an X server in DISPLAY.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/zindle_startup_bench_XXXXXX";
    if (mkdtemp(name)) path = name;
  }
  ~Folder() {
    if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
  }
};

pid_t Start(const std::vector<std::string> &args, const std::string &home) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  std::freopen("/dev/null", "w", stderr);
  std::freopen("/dev/null", "w", stdout);
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// The child's exit status; its processor time (user and system, seconds)
// added to *cpu: on a shared machine the wall time follows the load, the
// processor time the run's own work.
int Wait(pid_t pid, double *cpu = nullptr) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  if (cpu)
    *cpu += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mean processor time of a run, in milliseconds, beside the wall time.
void ReportProcessorTime(benchmark::State &state, double cpu) {
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

// Whether a viewable window below top is named with prefix.
bool Shown(Display *display, Window top, const char *prefix) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, top, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; i++) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char *name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      found = std::strncmp(name, prefix, std::strlen(prefix)) == 0;
      XFree(name);
    }
    if (!found) found = Shown(display, children[i], prefix);
  }
  if (children) XFree(children);
  return found;
}

int IgnoreErrors(Display *, XErrorEvent *) { return 0; }   // windows come and go while we look

const std::string kProgram = ZQ_BENCH_ZINDLE;

void BM_StartToFirstDocumentWindow(benchmark::State &state) {
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no X server in DISPLAY");
    return;
  }
  XSetErrorHandler(IgnoreErrors);
  Folder folder;
  const std::string home = folder.path + "/home";
  std::system(("mkdir -p '" + home + "'").c_str());
  // The first start of a new configuration offers to set an embosser up,
  // before any document; the later ones go straight to the document.
  {
    pid_t pid = Start({kProgram}, home);
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30) &&
           !Shown(display, DefaultRootWindow(display), "Global Embosser Setup") &&
           !Shown(display, DefaultRootWindow(display), "Untitled"))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));   // its settings reach the disk
    kill(pid, SIGTERM);
    Wait(pid);
  }
  // The processor time up to the window (the run is ended there), beside
  // the wall time that the shared machine's load moves.
  double cpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = Start({kProgram}, home);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      shown = Shown(display, DefaultRootWindow(display), "Untitled");
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto stop = std::chrono::steady_clock::now();
    kill(pid, SIGKILL);
    Wait(pid, &cpu);
    if (!shown) {
      state.SkipWithError("no document window within 30 s");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  ReportProcessorTime(state, cpu);
  XCloseDisplay(display);
}
BENCHMARK(BM_StartToFirstDocumentWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_OneLineTextFileToBrailleReady(benchmark::State &state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X server in DISPLAY");
    return;
  }
  Folder folder;
  const std::string home = folder.path + "/home";
  std::system(("mkdir -p '" + home + "'").c_str());
  std::ofstream(folder.path + "/line.txt") << "The quick brown fox.\n";
  const std::vector<std::string> run = {kProgram, "--stderr", "--prompt:stop", "--brf=" + folder.path + "/out.brf",
                                        folder.path + "/line.txt"};
  Wait(Start(run, home));
  double cpu = 0;
  for (auto _ : state) {
    if (Wait(Start(run, home), &cpu) != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  ReportProcessorTime(state, cpu);
}
BENCHMARK(BM_OneLineTextFileToBrailleReady)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The same road for a 500-page Word package made by the import tests'
// fixture script: start-up, the import's steps, translation, formatting and
// the file written.
void BM_WordPackageToBrailleReady(benchmark::State &state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X server in DISPLAY");
    return;
  }
  Folder folder;
  const std::string home = folder.path + "/home";
  std::system(("mkdir -p '" + home + "'").c_str());
  const std::string make = "/usr/bin/python3 '" ZQ_BENCH_SOURCE "tests/import/make_import_fixtures.py' '" +
                           folder.path + "' --pages 500 >/dev/null";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("the fixture script could not make the document");
    return;
  }
  const std::vector<std::string> run = {kProgram, "--stderr", "--prompt:stop", "--brf=" + folder.path + "/out.brf",
                                        folder.path + "/large.docx"};
  Wait(Start(run, home));
  double cpu = 0;
  for (auto _ : state) {
    if (Wait(Start(run, home), &cpu) != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  ReportProcessorTime(state, cpu);
}
BENCHMARK(BM_WordPackageToBrailleReady)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
