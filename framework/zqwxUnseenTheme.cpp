// The toolkit's look for a run that shows no window.
#include "framework/zqwxUnseenTheme.h"

#include <cstdlib>

extern "C" void zqwx_unseen_theme_register_resource(void);

void zqwxUseUnseenTheme() {
  const char *own = std::getenv("GTK_THEME");
  if (own && *own) return;
  // GTK looks a theme's name up among the registered resources first.
  zqwx_unseen_theme_register_resource();
  setenv("GTK_THEME", "ZindleUnseen", 1);
}
