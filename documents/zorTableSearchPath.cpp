// The table search path.
#include "documents/zorTableSearchPath.h"

#include "core/zqcini.h"
#include "framework/zqwxApp.h"

#include <cstdlib>
#include <string>

void zorInitializeTableSearchPath() {
  wxCharBuffer root = zqwxApp::ResourcePrefix().mb_str(wxConvFile);
  std::string folder = root.data() ? root.data() : "";
  if (folder.size() > 1024) folder.clear();
  std::string list;
  if (!folder.empty()) {
    // The resources folder always comes with its "UniMap" subfolder, also
    // when its name already ends with "/".
    if (folder.back() != '/') folder += '/';
    list = folder + ";" + folder + "UniMap/";
  }
  // Folders named by QUORSPEC stay on the path after the program's own.
  if (const char *extra = getenv("QUORSPEC"))
    if (*extra) list += (list.empty() ? "" : ";") + std::string(extra);
  zqcsp(list.c_str());
}
