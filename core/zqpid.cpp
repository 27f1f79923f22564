// Per-process temporary files.
//
// The files live in a folder that only this user can enter, and each one is
// created with O_EXCL: in a shared /tmp a predictable name that is merely
// tested for existence can be taken by someone else's file or symbolic link
// between the test and the open.
#include "core/zqpid.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// "<base>/zindle-<uid>/" into folder[PID_FOLDER_MAX]; false when it does not fit.
static bool FolderName(const char *base, char *folder) {
  size_t len = std::strlen(base);
  while (len > 1 && base[len - 1] == '/') len--;
  int n = std::snprintf(folder, PID_FOLDER_MAX, "%.*s/zindle-%ld/", static_cast<int>(len), base,
                        static_cast<long>(geteuid()));
  return n > 0 && n < PID_FOLDER_MAX;
}

int pidini(pidh *namer, const char *prefix) {
  if (!namer || !prefix || std::strlen(prefix) != 3) return PID_BADPREFIX;
  const char *base = std::getenv("TMPDIR");
  char folder[PID_FOLDER_MAX];
  // A TMPDIR that is not an absolute path, or too long for names, is passed over.
  if (!base || base[0] != '/' || !FolderName(base, folder)) FolderName("/tmp", folder);
  for (int i = 0; i < 3; i++)
    namer->prefix[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[i])));
  namer->prefix[3] = '\0';
  std::memcpy(namer->folder, folder, sizeof folder);
  return PID_OK;
}

char *pidgfn(const pidh *namer, char *buffer, size_t size, int number) {
  if (!namer || !buffer || size == 0) return nullptr;
  int n = std::snprintf(buffer, size, "%s%s%05d.%ld", namer->folder, namer->prefix, number,
                        static_cast<long>(getpid()));
  if (n < 0 || static_cast<size_t>(n) >= size) {
    buffer[0] = '\0';
    return nullptr;
  }
  return buffer;
}

wchar_t *pidgfn_w(const pidh *namer, wchar_t *buffer, int number, size_t size) {
  if (!buffer || size == 0) return nullptr;
  char name[PID_NAME_MAX];
  if (!pidgfn(namer, name, sizeof name, number)) {
    buffer[0] = L'\0';
    return nullptr;
  }
  size_t i = 0;
  for (; name[i] && i + 1 < size; i++) buffer[i] = static_cast<unsigned char>(name[i]);
  buffer[i] = L'\0';
  return buffer;
}

bool pidfolder(const pidh *namer) {
  char path[PID_FOLDER_MAX];
  std::snprintf(path, sizeof path, "%s", namer->folder);
  size_t len = std::strlen(path);
  if (len > 1 && path[len - 1] == '/') path[len - 1] = '\0';
  if (mkdir(path, 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (lstat(path, &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

int pidgnn(const pidh *namer, int start) {
  if (!namer || !namer->prefix[0]) return -1;
  char name[PID_NAME_MAX];
  for (int n = start < 0 ? 0 : start; n < PID_NUMBERS; n++) {
    if (!pidgfn(namer, name, sizeof name, n)) return -1;
    struct stat st;
    if (lstat(name, &st) != 0 && errno == ENOENT) return n;
  }
  return -1;
}

FILE *pidctf(const pidh *namer, int *number) {
  if (!namer || !namer->prefix[0] || !pidfolder(namer)) return nullptr;
  char name[PID_NAME_MAX];
  for (int n = 0; n < PID_NUMBERS; n++) {
    if (!pidgfn(namer, name, sizeof name, n)) return nullptr;
    int fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    FILE *file = fdopen(fd, "w+b");
    if (!file) {
      close(fd);
      unlink(name);
      return nullptr;
    }
    if (number) *number = n;
    return file;
  }
  return nullptr;
}

int pidrtf(const pidh *namer, FILE *file, int number) {
  if (file && std::fclose(file) != 0) return 0;
  char name[PID_NAME_MAX];
  if (!pidgfn(namer, name, sizeof name, number)) return 0;
  return unlink(name) == 0 ? 1 : 0;
}

int pidfin() { return 1; }
