// The table search path.
#include "docdata/zorTableSearchPath.h"

#include "base/zorFolders.h"
#include "core/zqcini.h"
#include "framework/zqwxXVTFile.h"

#include <cstdlib>
#include <cstring>

namespace {

// The list is kept in a buffer of this size, as the core's list is short.
enum { kListBytes = 1024 };

// Appends text to out[kListBytes] as far as it fits with the terminator.
void Append(char *out, const char *text) {
  size_t used = strlen(out);
  size_t room = kListBytes - 1 - used;
  size_t n = strnlen(text, room);
  memcpy(out + used, text, n);
  out[used + n] = '\0';
}

}  // namespace

std::string zorTableSearchList(const char *root) {
  char list[kListBytes] = "";
  if (!root) return list;
  Append(list, root);
  size_t n = strlen(list);
  if (n == 0 || list[n - 1] == '/') return list;
  Append(list, "/");
  std::string folder = list;
  Append(list, ";");
  Append(list, folder.c_str());
  Append(list, "UniMap/");
  return list;
}

void zorInitializeTableSearchPath() {
  DIRECTORY resources;
  zorGetDefaultDir(&resources, nullptr, 0);
  char root[kListBytes];
  zorConvertPathToChar(root, resources.path, sizeof root);
  std::string list;
  // The folders of QUORSPEC stay in front: they let a user (and the tests)
  // put tables of their own before the program's. The core read them at
  // start-up; they are read again here, so that calling this twice does not
  // repeat them.
  if (const char *extra = getenv("QUORSPEC"); extra && *extra) {
    zqxins();
    for (const char *p = zqcprl; *p; p += strlen(p) + 1) list += std::string(p) + ";";
  }
  list += zorTableSearchList(root);
  zqcsp(list.c_str());
}
