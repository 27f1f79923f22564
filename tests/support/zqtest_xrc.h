// The objects of a dialog resource file, read with libxml2 without a
// display, for the tests that hold a resource against its handler.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <map>
#include <string>

namespace zqtest {

inline std::string XmlAttr(xmlNode *n, const char *name) {
  xmlChar *v = xmlGetProp(n, reinterpret_cast<const xmlChar *>(name));
  std::string s = v ? reinterpret_cast<char *>(v) : "";
  xmlFree(v);
  return s;
}

// Object classes by name, depth first, below node.
inline void CollectXrcObjects(xmlNode *node, std::map<std::string, std::string> &out) {
  for (xmlNode *c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), "object") != 0) continue;
    if (!XmlAttr(c, "name").empty()) out[XmlAttr(c, "name")] = XmlAttr(c, "class");
    CollectXrcObjects(c, out);
  }
}

// The classes of every named object of the file; false when it cannot be read.
inline bool ReadXrcObjects(const std::string &path, std::map<std::string, std::string> *out) {
  xmlDoc *doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) return false;
  CollectXrcObjects(xmlDocGetRootElement(doc), *out);
  xmlFreeDoc(doc);
  return true;
}

}  // namespace zqtest
