// Fuzz target of the stylesheet step's readers of package parts: any file
// opens as a package (inputs that are no archive become the parts of one,
// tests/support/zqfuzz_zip.h); a fixed stylesheet runs over its document,
// asking for its relationships, its footnotes, the ordinals of its elements
// and the run attributes and field state of each, and so does the shipped Word package
// stylesheet.
#include "import/zqxmlXSL.h"

#include "import/zqxmlPackage.h"
#include "tests/support/zqfuzz.h"
#include "tests/support/zqfuzz_zip.h"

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
    "<o><xsl:for-each select=\"//* | document('word/footnotes.xml')//*\">"
    "<xsl:value-of select='z:ordinal(.)'/>,</xsl:for-each></o>"
    "<a><xsl:for-each select='//*'><b><xsl:copy-of select=\"z:run-attributes(.|*, 'bl', 'c')\"/>"
    "<xsl:value-of select='z:field-state(.)'/></b>"
    "</xsl:for-each></a>"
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
  // The program's own stylesheet, from the resources the program reads.
  static xsltStylesheetPtr shipped =
      zqxmlTransformerXSLStep::ParseStylesheetFile(wxString::FromUTF8(ZQ_FUZZ_RESOURCES "word2007.xsl"));
  if (!sheet) return 0;
  std::string path = folder + "input.docx";
  if (!zqfuzz::WritePackage(path, data, size,
                            {"word/document.xml", "word/_rels/document.xml.rels", "word/footnotes.xml",
                             "word/styles.xml", "word/numbering.xml"}))
    return 0;
  zqxmlPackage package(wxString::FromUTF8(path.c_str()), wxFile::read);
  zqxmlPackageLoader loader(package);
  xmlDoc *source = loader.Load("word/document.xml");
  if (!source) return 0;
  for (xsltStylesheetPtr s : {sheet, shipped})
    if (s)
      if (xmlDoc *result = zqxmlTransformerXSLStep::ApplyStylesheet(s, &package, source, nullptr, nullptr))
        xmlFreeDoc(result);
  xmlFreeDoc(source);
  return 0;
}
