// The services of other areas that opening documents reaches through the
// document layer's hooks, installed once at start-up.
#pragma once

// Installs the readers of native documents, detection by content, the
// recipe importers, the import fix-ups, the hyperlink pass and the editor's
// option text into zor_open_hooks; the recipe exports and the exporter
// plug-ins into Save As's hooks.
void zorInstallOpenServices();
