// Section descriptors of the native file, the version a document needs, and
// the objects archive read back into a collection.
#include "files/zorNativeFile.h"

#include <wx/mstream.h>
#include <wx/strconv.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/zqios.h"
#include "core/zqtxt.h"
#include "docdata/zorWindSpecs.h"
#include "editor/pgi.h"
#include "editor/pgiobj.h"
#include "framework/zqwxZipInputStream.h"

void zorOpSecWriteHeader(char *at, int tag, long offset, unsigned long size) {
  auto *b = reinterpret_cast<unsigned char *>(at);
  b = spiu(b, 2, static_cast<uint64_t>(tag) & 0xFFFF);
  b = spiu(b, 4, static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  spiu(b, 4, static_cast<uint64_t>(size) & 0xFFFFFFFFu);
}

int zorOpSecWriteData(FILE *file, const void *data, unsigned long size) {
  if (size == 0) return 0;
  return file && data && std::fwrite(data, 1, size, file) == size ? 0 : -1;
}

int zorOpSecReadHeader(ZOR_DOC_OPSEC *out, const char *at, int tag, long size, int readFlags) {
  auto *b = reinterpret_cast<const unsigned char *>(at);
  out->tag = static_cast<uint16_t>(fpiu(b, 2));
  out->offset = static_cast<uint32_t>(fpiu(b + 2, 4));
  out->size = static_cast<uint32_t>(fpiu(b + 6, 4));
  if ((readFlags & ZOR_OPSEC_CHECK_TAG) && out->tag != tag) return 0;
  if ((readFlags & ZOR_OPSEC_CHECK_SIZE) && static_cast<long>(out->size) != size) return 0;
  if ((readFlags & ZOR_OPSEC_CHECK_MIN_SIZE) && static_cast<long>(out->size) < size) return 0;
  return 1;
}

bool zorOpSecInsideFile(const ZOR_DOC_OPSEC *section, FILE *file) {
  if (!section || !file) return false;
  long saved = std::ftell(file);
  if (saved < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  long end = std::ftell(file);
  std::fseek(file, saved, SEEK_SET);
  if (end < 0) return false;
  // 64-bit sums: a damaged offset near 4 GB must not wrap round.
  return static_cast<uint64_t>(section->offset) + section->size <= static_cast<uint64_t>(end);
}

int zorOpSecReadData(const ZOR_DOC_OPSEC *section, FILE *file, void **data) {
  if (!section || !file || !data) return 0;
  if (section->size == 0) return 1;
  // A damaged descriptor must not make us allocate or read past the file.
  if (!zorOpSecInsideFile(section, file)) return 0;
  long saved = std::ftell(file);
  if (saved < 0) return 0;
  bool allocated = false;
  if (!*data) {
    *data = std::malloc(section->size);
    if (!*data) return 0;
    allocated = true;
  }
  bool ok = std::fseek(file, static_cast<long>(section->offset), SEEK_SET) == 0 &&
            std::fread(*data, 1, section->size, file) == section->size;
  std::fseek(file, saved, SEEK_SET);
  if (!ok && allocated) {
    std::free(*data);
    *data = nullptr;
  }
  return ok ? 1 : 0;
}

int zorOpSecRead(FILE *file, const char *at, int tag, long size, int readFlags, ZOR_DOC_OPSEC *out,
                 void **data) {
  ZOR_DOC_OPSEC local;
  if (!out) out = &local;
  if (!zorOpSecReadHeader(out, at, tag, size, readFlags)) return 0;
  if (out->size == 0) return 1;
  return zorOpSecReadData(out, file, data);
}

pgiEmbeddedObjectCollection *zorDocumentObjects(zorWindSpecsBase *doc) {
  auto *d = dynamic_cast<zorWindSpecs *>(doc);
  if (!d || !d->m_Editor || !d->m_Editor->formatter) return nullptr;
  return d->m_Editor->formatter->object_collection;
}

int zorGetPreferredFileVersion(zorWindSpecs *doc) {
  pgiEmbeddedObjectCollection *objects = zorDocumentObjects(doc);
  return objects && objects->Count() > 0 ? ZOR_NATIVE_VERSION_OBJECTS : ZOR_NATIVE_VERSION_PLAIN;
}

pgiEmbeddedObjectCollection *zorEmbeddedObjectReadCollection(zorWindSpecsBase *doc, FILE *file,
                                                             const ZOR_DOC_OPSEC *section) {
  if (!section || section->size == 0) return nullptr;
  void *bytes = nullptr;
  if (!zorOpSecReadData(section, file, &bytes)) return nullptr;
  std::unique_ptr<void, decltype(&std::free)> owned(bytes, &std::free);
  wxMemoryInputStream memory(bytes, section->size);
  wxMBConvUTF8 utf8;
  zqwxZipInputStream zip(memory, utf8);
  auto *collection = new pgiEmbeddedObjectCollection;
  if (!collection->Load(zip)) {
    delete collection;
    return nullptr;
  }
  return collection;
}
