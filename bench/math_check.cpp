// math_check: runs published UEB mathematics examples through the real
// command line (a TeX file each, `zindle --brf`) and prints the share whose
// braille comes out as given, by category and over all, then the examples
// that differ. Run by hand; it is a measure, not a test.
//
//   bench_math_check [-q] [-z ZINDLE] [FILE.tsv]
//
// A line of the file (after its heading line) is: id, category, mode, the
// expression as TeX, the braille in lower-case braille ASCII, the source.
// Mode "display" puts the expression alone as a displayed formula in a
// document; "para" makes the TeX a paragraph of its own. The braille-ready
// file's lines are joined with single spaces, the page number of the first
// line and the indentation left off, and compared in lower case.
//
// Needs an X server: the one in DISPLAY, else a private Xvfb started for the
// runs. A fresh configuration folder is used, so the user's own stays
// untouched.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Example {
  std::string id, category, mode, tex, want;
};

std::vector<std::string> Split(const std::string &line, char sep) {
  std::vector<std::string> r;
  size_t from = 0;
  for (size_t at; (at = line.find(sep, from)) != std::string::npos; from = at + 1) r.push_back(line.substr(from, at - from));
  r.push_back(line.substr(from));
  return r;
}

bool Write(const std::string &path, const std::string &text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

std::string Read(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs argv and waits; the exit status, or -1.
int Run(const std::vector<std::string> &args, const std::string &errors) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The text of a braille-ready file as one line: the lines joined with single
// spaces, without the first line's page number, the indentation and the
// form feeds.
std::string Flatten(const std::string &brf) {
  std::vector<std::string> lines;
  for (std::string l : Split(brf, '\n')) {
    for (char &c : l)
      if (c == '\f' || c == '\r') c = ' ';
    while (!l.empty() && l.back() == ' ') l.pop_back();
    if (lines.empty()) {
      // A page number stands at the right, after three spaces or more.
      size_t gap = l.rfind("   ");
      if (gap != std::string::npos && l.size() > gap + 3 && l[l.find_first_not_of(' ', gap)] == '#' &&
          l.find(' ', l.find_first_not_of(' ', gap)) == std::string::npos) {
        l.resize(gap);
        while (!l.empty() && l.back() == ' ') l.pop_back();
      }
    }
    size_t from = l.find_first_not_of(' ');
    if (from == std::string::npos) continue;
    lines.push_back(l.substr(from));
  }
  std::string r;
  for (const std::string &l : lines) r += (r.empty() ? "" : " ") + l;
  for (char &c : r) c = char(tolower((unsigned char)c));
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  bool quiet = false;
  std::string zindle = ZQ_BENCH_ZINDLE, file = "/work/shared/math/examples.tsv";
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-q")) quiet = true;
    else if (!strcmp(argv[i], "-z") && i + 1 < argc) zindle = argv[++i];
    else file = argv[i];
  }
  std::ifstream in(file);
  if (!in) {
    fprintf(stderr, "%s: cannot open\n", file.c_str());
    return 2;
  }
  std::vector<Example> examples;
  std::string line;
  bool heading = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (heading) {
      heading = false;
      if (line.compare(0, 3, "id\t") == 0) continue;
    }
    std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 5) continue;
    examples.push_back({f[0], f[1], f[2], f[3], f[4]});
  }
  char folder[] = "/tmp/math_check.XXXXXX";
  if (!mkdtemp(folder)) {
    perror("mkdtemp");
    return 1;
  }
  const std::string work = folder;
  std::string home = work + "/home";
  mkdir(home.c_str(), 0700);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  pid_t xvfb = -1;
  if (!getenv("DISPLAY") || !*getenv("DISPLAY")) {
    std::string number = std::to_string(90 + getpid() % 400);
    const char *args[] = {"/usr/bin/Xvfb", nullptr, "-nolisten", "tcp", "-screen", "0", "1280x1024x24", nullptr};
    std::string display = ":" + number;
    args[1] = display.c_str();
    if (posix_spawn(&xvfb, args[0], nullptr, nullptr, const_cast<char **>(args), environ) != 0) {
      fprintf(stderr, "no DISPLAY and no Xvfb to start\n");
      return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    sleep(1);
  }

  struct Count {
    int cases = 0, exact = 0;
  };
  std::map<std::string, Count> byCategory;
  Count all;
  for (const Example &e : examples) {
    std::string body = e.mode == "display" ? "\\[ " + e.tex + " \\]" : e.tex;
    std::string tex = work + "/" + e.id + ".tex", brf = work + "/" + e.id + ".brf", err = work + "/err.txt";
    Write(tex, "\\documentclass{article}\n\\begin{document}\n" + body + "\n\\end{document}\n");
    int rc = Run({zindle, "--stderr", "--prompt:stop", "--brf=" + brf, tex}, err);
    std::string got = rc == 0 ? Flatten(Read(brf)) : "<the run failed: " + Read(err) + ">";
    bool ok = got == e.want;
    Count &c = byCategory[e.category];
    ++c.cases, ++all.cases;
    c.exact += ok, all.exact += ok;
    if (!quiet && !ok)
      printf("%s\t%s\t%s\n\twant\t%s\n\tgot\t%s\n", e.id.c_str(), e.mode.c_str(), e.tex.c_str(), e.want.c_str(),
             got.c_str());
  }
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  for (const auto &[name, c] : byCategory)
    printf("%-18s %3d of %3d exact (%.0f%%)\n", name.c_str(), c.exact, c.cases, 100.0 * c.exact / c.cases);
  if (all.cases) printf("%-18s %3d of %3d exact (%.1f%%)\n", "all", all.exact, all.cases, 100.0 * all.exact / all.cases);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}
