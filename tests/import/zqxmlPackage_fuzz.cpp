// Fuzz target of package access: any file opens as a zip package or a plain
// file, its parts read and parse, and the package style names load. Inputs
// that are no archive become the parts of one (tests/support/zqfuzz_zip.h).
#include "import/zqxmlPackage.h"

#include "tests/support/zqfuzz.h"
#include "tests/support/zqfuzz_zip.h"

#include <libxml/tree.h>
#include <wx/stream.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string path = std::string(zqfuzz::ExitFolder("/tmp/zqpkgfuzz-")) + "input.zip";
  if (!zqfuzz::WritePackage(path, data, size,
                            {"word/document.xml", "word/styles.xml", "content.xml", "styles.xml"}))
    return 0;
  zqxmlPackage package(wxString::FromUTF8(path.c_str()), wxFile::read);
  char buffer[64];
  package.ExtractString("content.xml", buffer, sizeof buffer);
  package.GetPackageStyleMap().Load(package);
  zqxmlPackageLoader loader(package);
  for (const char *part : {"word/document.xml", "content.xml", "", "/word/styles.xml"})
    if (xmlDoc *doc = loader.Load(part)) xmlFreeDoc(doc);
  if (wxInputStream *in = package.DocStream("word/document.xml")) {
    char block[512];
    while (in->Read(block, sizeof block).LastRead() > 0) {
    }
  }
  return 0;
}
