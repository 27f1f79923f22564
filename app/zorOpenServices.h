// The readers that opening documents reaches through the document layer's
// hooks, and the installation of the opening services.
#pragma once

class zorNativeReading;
class zorReaderBase;

// The readers of the native open: the document's file and the template
// whose styles may replace the file's, both through the template folders.
zorNativeReading *zorNewNativeReading();
// A template reader through the template folders, text templates accepted,
// and its deletion.
zorReaderBase *zorNewTemplateReader();
void zorFreeTemplateReader(zorReaderBase *reader);

// Installs the readers of native documents, detection by content, the
// recipe importers, the import fix-ups, the hyperlink pass and the editor's
// option text into zor_open_hooks; the recipe exports and the exporter
// plug-ins into Save As's hooks. Part of the program's wiring
// (app/zorWiring.cpp).
void zorInstallOpenServices();
