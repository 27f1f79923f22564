// The document layer's own wiring: the window update, the title and status
// texts, the accessible objects and the prompts, put into the hooks through
// which document records and keystrokes reach them.
#pragma once

// The update, the status bar, the title, the view mode and the scroll bars.
void zorInstallDisplayServices();
// The accessible objects of document creation, the update and the keys.
void zorInstallAccessibilityServices();
// The code, style and character prompts, and the style on the status line.
void zorInstallStyleHooks();

// All three, as the program's start installs them.
void zorWireDocuments();
