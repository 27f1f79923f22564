// The toolkit's look for a run that shows no window.
#pragma once

// Before the toolkit starts: its windows take an empty style sheet instead
// of the desktop theme, whose reading is a good part of a short run. A theme
// the user named in GTK_THEME stands.
void zqwxUseUnseenTheme();
