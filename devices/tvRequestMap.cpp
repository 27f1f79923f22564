// The process's table of outstanding requests to the TactileView editor,
// and the dispatch of the editor's responses to them.
#include "devices/tvRequest.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

tvRequestMap &tvRequestMap::Get() {
  static tvRequestMap *map = new tvRequestMap;  // lives for the whole process
  return *map;
}

void tvRequestMap::Add(tvRequest *request) {
  if (request) (*this)[request->GetFullId()] = request;
}

long tvRequestMap::Post(void *, tvRequest *request, int, std::string *bytes) {
  if (!request) return 0;
  std::string utf8 = request->Format().utf8_string();
  if (bytes) *bytes = utf8;
  return 0;
}

bool tvRequestMap::HandleEvent(const char *bytes, size_t length) {
  if (!bytes || length == 0 || length > static_cast<size_t>(INT_MAX)) return false;
  // Responses come from another program: no entities are substituted, no
  // DTD is loaded and nothing is fetched from the network.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(bytes, static_cast<int>(length), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root || std::strcmp(reinterpret_cast<const char *>(root->name), "response") != 0) return false;
  // The namespace must be the default one the root declares.
  if (!root->ns || root->ns->prefix || !root->ns->href ||
      std::strcmp(reinterpret_cast<const char *>(root->ns->href), tvApiNamespace) != 0)
    return false;
  std::unique_ptr<xmlChar, void (*)(xmlChar *)> id(xmlGetNoNsProp(root, BAD_CAST "id"),
                                                   [](xmlChar *p) { xmlFree(p); });
  if (!id) return false;
  iterator found = find(wxString::FromUTF8(reinterpret_cast<const char *>(id.get())));
  if (found == end()) return false;
  std::unique_ptr<tvRequest> request(found->second);
  erase(found);
  return request->HandleResponse(root, bytes, length);
}
