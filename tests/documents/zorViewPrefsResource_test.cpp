// The shipped view preferences resource, read with libxml2: every control
// registered for dialog 1034 is in it under its name, of the kind its
// handler takes, and the handler's numbers are the registered ones.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "documents/zorDocHandlers.h"

namespace {

std::string Source(const std::string &rel) { return std::string(std::getenv("ZINDLE_SOURCE_DIR")) + rel; }

struct DocFree {
  void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};

std::string Attr(xmlNode *n, const char *name) {
  xmlChar *v = xmlGetProp(n, reinterpret_cast<const xmlChar *>(name));
  std::string s = v ? reinterpret_cast<char *>(v) : "";
  xmlFree(v);
  return s;
}

// Object classes by name, depth first.
void Collect(xmlNode *node, std::map<std::string, std::string> &out) {
  for (xmlNode *c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), "object") != 0) continue;
    if (!Attr(c, "name").empty()) out[Attr(c, "name")] = Attr(c, "class");
    Collect(c, out);
  }
}

TEST(ViewPrefsResource, EveryRegisteredControlUnderItsNameAndKind) {
  std::unique_ptr<xmlDoc, DocFree> doc(xmlReadFile(Source("data/dlg_view_prefs.xrc").c_str(), nullptr, XML_PARSE_NONET));
  ASSERT_TRUE(doc);
  std::map<std::string, std::string> objects;
  Collect(xmlDocGetRootElement(doc.get()), objects);
  EXPECT_EQ(objects["DLG_VIEW_PREFS"], "wxDialog");

  std::map<int, std::string> registered;
  std::ifstream in(Source("app/zorres.lst"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    char kind = 0;
    int dialog = 0, control = 0;
    std::string name;
    if (s >> kind >> dialog >> control >> name && kind == 'C' && dialog == DLG_VIEW_PREFS) registered[control] = name;
  }
  ASSERT_EQ(registered.size(), 13u);
  for (const auto &r : registered) EXPECT_TRUE(objects.count(r.second)) << r.first << " " << r.second;

  const std::map<int, std::string> kinds = {
      {DLG_VIEW_PREFS_BELL_POS, "wxTextCtrl"},
      {DLG_DISPLAY_SPELL, "wxCheckBox"},
      {DLG_VIEW_PREFS_SHOW_LINE_NUMBERS, "wxCheckBox"},
      {DLG_VIEW_PREFS_CARET_LOC_ON_CREATE, "wxCheckBox"},
      {DLG_VIEW_PREFS_CARET_LOC_ON_VIEW_SWITCH, "wxCheckBox"},
      {DLG_VIEW_PREFS_CARET_LOC_ON_SHIFT, "wxCheckBox"},
      {DLG_VIEW_PREFS_SIX_KEYS, "wxTextCtrl"},
      {5100, "wxButton"},
      {5101, "wxButton"},
  };
  for (const auto &k : kinds) {
    ASSERT_TRUE(registered.count(k.first)) << k.first;
    EXPECT_EQ(objects[registered[k.first]], k.second) << registered[k.first];
  }
}

TEST(ViewPrefsResource, TheMessageOfRefusedKeysIsInTheCatalogue) {
  std::ifstream in(Source("data/en/docwin.po"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("msgid \"ERRSTR_SIX_KEY_SET_BAD\"\nmsgstr \"These keys"), std::string::npos);
}

}  // namespace
