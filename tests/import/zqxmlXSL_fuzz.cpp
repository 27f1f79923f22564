// Fuzz target of the stylesheet step's readers of package parts: any file
// opens as a package and a fixed stylesheet runs over its document, asking
// for its relationships and its footnotes.
#include "import/zqxmlXSL.h"

#include "import/zqxmlPackage.h"
#include "tests/support/zqfuzz.h"

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char kSheet[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    " xmlns:z='urn:zindle:xsl-extensions' exclude-result-prefixes='z'>"
    "<xsl:template match='/'><r>"
    "<xsl:for-each select='//@*'><x><xsl:value-of select='z:wordrel(string(.))/@Target'/></x>"
    "</xsl:for-each>"
    "<n><xsl:value-of select=\"count(document('word/footnotes.xml')//*)\"/></n>"
    "<xsl:copy-of select=\"z:wordrel('rId1')\"/></r></xsl:template></xsl:stylesheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string folder = zqfuzz::ExitFolder("/tmp/zqxslfuzz-");
  static xsltStylesheetPtr sheet = [] {
    std::string path = folder + "fuzz.xsl";
    if (FILE *f = fopen(path.c_str(), "wb")) {
      fputs(kSheet, f);
      fclose(f);
    }
    return zqxmlTransformerXSLStep::ParseStylesheetFile(wxString::FromUTF8(path.c_str()));
  }();
  if (!sheet) return 0;
  std::string path = folder + "input.docx";
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  zqxmlPackage package(wxString::FromUTF8(path.c_str()), wxFile::read);
  zqxmlPackageLoader loader(package);
  xmlDoc *source = loader.Load("word/document.xml");
  if (!source) return 0;
  if (xmlDoc *result =
          zqxmlTransformerXSLStep::ApplyStylesheet(sheet, &package, source, nullptr, nullptr))
    xmlFreeDoc(result);
  xmlFreeDoc(source);
  return 0;
}
