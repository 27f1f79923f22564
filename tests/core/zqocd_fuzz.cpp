// Fuzz target of the compound-document reader: open the input as a file,
// list the root, and read every stream directly and through the stream kind,
// then open every storage under the root, and those under them, and read
// their streams.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_ole.h"
#include "core/zqocd.h"

namespace {

void ReadStorages(ZQOCD__s_storage *parent, zqerr__s_report *report, int levels) {
  char name[64];
  for (int i = 0; zqocd_storage_get_indexed_storage_name(parent, i, name, sizeof name) == 0; i++) {
    ZQOCD__s_storage sub;
    zqocd_storage_create(&sub, report);
    if (zqocd_storage_activate_substorage(parent, &sub, name, ZQOCD_READ) != 0) continue;
    zqocd_storage_count(&sub, nullptr, nullptr);
    char child[64];
    for (int k = 0; zqocd_storage_get_indexed_stream_name(&sub, k, child, sizeof child) == 0; k++) {
      ZQOCD__s_stream stream;
      zqocd_stream_create(&stream, report);
      if (zqocd_stream_activate(&stream, &sub, child, ZQOCD_READ) != 0) continue;
      unsigned char buf[700];
      uint32_t got = 0;
      while (zqocd_stream_read(&stream, buf, sizeof buf, &got) == 0) {
      }
      zqocd_stream_deactivate(&stream);
    }
    if (levels > 1) ReadStorages(&sub, report, levels - 1);
    zqocd_storage_deactivate(&sub);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<unsigned char> copy(data, data + size);
  copy.push_back(0);  // fmemopen wants a buffer of at least one byte
  FILE *file = fmemopen(copy.data(), size ? size : 1, "rb");
  if (!file) return 0;
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_storage storage;
  zqocd_storage_create(&storage, &report);
  if (zqocd_storage_activate_fp(&storage, file, ZQOCD_READ) == 0) {
    zqocd_storage_count(&storage, nullptr, nullptr);
    char name[64];
    for (int i = 0; zqocd_storage_get_indexed_stream_name(&storage, i, name, sizeof name) == 0;
         i++) {
      ZQOCD__s_stream stream;
      zqocd_stream_create(&stream, &report);
      if (zqocd_stream_activate(&stream, &storage, name, ZQOCD_READ) != 0) continue;
      unsigned char buf[700];
      uint32_t got = 0;
      while (zqocd_stream_read(&stream, buf, sizeof buf, &got) == 0) {
      }
      zqocd_stream_seek_set(&stream, stream.size / 2);
      zqocd_stream_read(&stream, buf, 100, &got);
      zqios__s_stream io;
      zqios_stream_create(&io, &report);
      if (zqios_stream_activate_ole_stream(&io, &stream, ZQIOS_READ_BINARY) == 0) {
        zqios_stream_seek_set(&io, 1);
        while (zqios_stream_read(buf, 1, sizeof buf, &io) == sizeof buf) {
        }
      }
      zqios_stream_destroy(&io);
      zqocd_stream_deactivate(&stream);
    }
    // Each storage under the root, and the storages under those (where
    // equation objects live), listed and read as storages of their own.
    ReadStorages(&storage, &report, 2);
    zqocd_storage_deactivate(&storage);
  }
  zqocd_storage_destroy(&storage);
  fclose(file);
  return 0;
}
