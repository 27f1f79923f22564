// Exporter plug-ins: a library of the installation's "exporters" folder
// that declares itself an extension of the type "zorExporter", interface
// version 2, and takes a document's styles and then its coded text, one
// character at a time, as UTF-8.
#pragma once

#include "framework/zqwxPackageLibrary.h"

#include <cstdint>

class zorWindSpecs;

// The plug-in's functions (C linkage, exported by name). Texts end in NUL;
// wide strings have 32-bit units.
extern "C" {
typedef int32_t (*ExporterOpenFile_fn)(void **handle, const wchar_t *path, uint32_t flags);
typedef int32_t (*ExporterWriteStyle_fn)(void *handle, const char *name, const char *startCodes,
                                         const char *endCodes);
typedef int32_t (*ExporterWriteText_fn)(void *handle, const char *text, uint32_t length);
typedef int32_t (*ExporterCloseFile_fn)(void **handle);
}

// The type and the one interface version the program speaks.
#define ZOR_EXPORTER_TYPE "zorExporter"
enum { ZOR_EXPORTER_VERSION = 2 };

class zorExternalExporter : public zqwxPackageExtension {
 public:
  zorExternalExporter() : zqwxPackageExtension("exporters") {}
  // The four functions, in this order; false at the first one missing.
  bool LoadPointers() override;

  void *handle = nullptr;  // the plug-in's, from open to close
  ExporterOpenFile_fn OpenFile = nullptr;
  ExporterWriteStyle_fn WriteStyle = nullptr;
  ExporterWriteText_fn WriteText = nullptr;
  ExporterCloseFile_fn CloseFile = nullptr;
};

// Runs the plug-in name over the document into destination (empty: the
// plug-in's own choice), flags passed on to its open: 0, or -1 when it is
// not there, is refused by the checks or does not open the destination.
// Nothing is shown here; the caller reports.
int zorRunExternalExporter(zorWindSpecs *doc, const char *name, uint32_t flags, const wchar_t *destination);
