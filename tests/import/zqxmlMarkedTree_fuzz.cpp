// Fuzz target of the steps that rewrite marked XML in place: any bytes,
// parsed as a transform document is, go through run combining and the
// MathML walk; the same bytes, as a page, through the page's MathML marking,
// and as an equation object's data, through the search for its MathML and
// its reading into codes.
#include "import/zqxmlMathML.h"
#include "import/zqxmlNamespaces.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlRunCombiner.h"
#include "import/zqxmlTransformer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static zqxmlPackage package(wxString(), wxFile::read);
  zqxmlMathMLMarkPage(reinterpret_cast<const char *>(data), size);
  zqxmlMathMLInEquationData(std::string(reinterpret_cast<const char *>(data), size));
  std::string coded;
  zqxmlMathMLEquationCodes(data, size, &coded);
  xmlDoc *doc = zqxml_parse_memory(reinterpret_cast<const char *>(data), size, XML_PARSE_RECOVER);
  if (!doc) return 0;
  zqxmlMathMLWalkDoc(doc);
  if (xmlNode *root = xmlDocGetRootElement(doc)) {
    zqxmlTransformParams params(true, true);
    zqxmlRunCombiner combiner(package, params.GetStyleMap(),
                              xmlSearchNsByHref(doc, root, (const xmlChar *)ZQXML_MARKED_NS),
                              params);
    combiner.Apply(root);
    xmlChar *bytes = nullptr;
    int length = 0;
    xmlDocDumpMemory(doc, &bytes, &length);
    xmlFree(bytes);
  }
  xmlFreeDoc(doc);
  return 0;
}
