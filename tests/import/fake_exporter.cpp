// A stand-in exporter plug-in for the tests: it answers the interface
// queries with what it was built to say and appends one line per call to
// the file named by ZQFAKE_EXPORTER_LOG. Built in variants by the
// definitions FAKE_VERSION, FAKE_TYPE and FAKE_NO_CLOSE.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#ifndef FAKE_VERSION
#define FAKE_VERSION 2
#endif
#ifndef FAKE_TYPE
#define FAKE_TYPE "zorExporter"
#endif

namespace {

void Note(const std::string &line) {
  const char *path = std::getenv("ZQFAKE_EXPORTER_LOG");
  if (!path) return;
  FILE *f = std::fopen(path, "a");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

std::string Hex(const char *text, uint32_t length) {
  std::string out;
  char b[4];
  for (uint32_t i = 0; i < length; i++) {
    std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(text[i]));
    out += b;
  }
  return out;
}

int handleValue = 7;  // what the handle points at between open and close

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t GetExtensionInterfaceType(char *buffer, int32_t size) {
  Note("type " + std::to_string(size));
  std::snprintf(buffer, size_t(size), "%s", FAKE_TYPE);
  return 0;
}

__attribute__((visibility("default"))) int32_t GetExtensionInterfaceVersion(uint32_t *version) {
  Note("version");
  *version = FAKE_VERSION;
  return 0;
}

__attribute__((visibility("default"))) int32_t ExporterOpenFile(void **handle, const wchar_t *path, uint32_t flags) {
  char narrow[1024];
  std::snprintf(narrow, sizeof narrow, "%ls", path);
  Note("open " + std::string(narrow) + " " + std::to_string(flags));
  if (std::strstr(narrow, "refuse")) return 1;
  *handle = &handleValue;
  return 0;
}

__attribute__((visibility("default"))) int32_t ExporterWriteStyle(void *handle, const char *name, const char *start,
                                                                  const char *end) {
  Note(std::string("style ") + (handle == &handleValue ? "" : "BADHANDLE ") + name + " " + Hex(start, uint32_t(std::strlen(start))) +
       " " + Hex(end, uint32_t(std::strlen(end))));
  return 0;
}

__attribute__((visibility("default"))) int32_t ExporterWriteText(void *handle, const char *text, uint32_t length) {
  Note(std::string("text ") + (handle == &handleValue ? "" : "BADHANDLE ") + std::to_string(length) + " " +
       Hex(text, length));
  return 0;
}

#ifndef FAKE_NO_CLOSE
__attribute__((visibility("default"))) int32_t ExporterCloseFile(void **handle) {
  Note(std::string("close") + (*handle == &handleValue ? "" : " BADHANDLE"));
  *handle = nullptr;
  return 0;
}
#endif
}
