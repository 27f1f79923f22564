// The shipped job dialog resources, read with libxml2 without a display:
// every control registered for dialogs 1038, 1039 and 1040 is in the file of
// its dialog under its name and of the kind its handler takes.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/zorres.h"

namespace {

struct DocFree {
  void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};

std::string Attr(xmlNode *n, const char *name) {
  xmlChar *v = xmlGetProp(n, reinterpret_cast<const xmlChar *>(name));
  std::string s = v ? reinterpret_cast<char *>(v) : "";
  xmlFree(v);
  return s;
}

void Collect(xmlNode *node, std::map<std::string, std::string> &out) {
  for (xmlNode *c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), "object") != 0) continue;
    if (!Attr(c, "name").empty()) out[Attr(c, "name")] = Attr(c, "class");
    Collect(c, out);
  }
}

std::string Narrow(const wchar_t *w) {
  std::string s;
  for (; w && *w; ++w) s += static_cast<char>(*w);
  return s;
}

TEST(JobDialogResources, EveryRegisteredControlUnderItsNameAndKind) {
  struct Dialog {
    int number;
    const char *file, *name;
  } dialogs[] = {{1038, "dlg_emboss_transend_se.xrc", "DLG_EMBOSS_TRANSEND_SE"},
                 {1039, "dlg_emboss.xrc", "DLG_EMBOSS"},
                 {1040, "dlg_print.xrc", "DLG_PRINT"}};
  // The kinds the handlers read and set.
  const std::map<int, std::string> kinds = {{7, "wxTextCtrl"},    {9, "wxRadioButton"}, {10, "wxRadioButton"},
                                            {11, "wxRadioButton"}, {12, "wxRadioButton"}};
  for (const Dialog &d : dialogs) {
    std::string path = std::string(std::getenv("ZINDLE_SOURCE_DIR")) + "data/" + d.file;
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
    ASSERT_TRUE(doc) << d.file;
    std::map<std::string, std::string> objects;
    Collect(xmlDocGetRootElement(doc.get()), objects);
    EXPECT_EQ(objects[d.name], "wxDialog") << d.file;
    EXPECT_EQ(objects["wxID_OK"], "wxButton") << d.file;
    EXPECT_EQ(objects["wxID_CANCEL"], "wxButton") << d.file;
    int controls = 0;
    for (size_t i = 0; i < zorResDialogTableSize; ++i) {
      const zorResDialogEntry &e = zorResDialogTable[i];
      if (e.dialog != d.number || e.control < 0) continue;
      ++controls;
      std::string name = Narrow(e.name);
      ASSERT_TRUE(objects.count(name)) << d.file << ": " << e.control << " " << name;
      auto kind = kinds.find(e.control);
      if (kind != kinds.end()) {
        EXPECT_EQ(objects[name], kind->second) << name;
      }
    }
    EXPECT_GT(controls, 10) << d.name;
  }
}

}  // namespace
