// Reading and writing XML property lists for the property-list store.
//
// The files this reads may come from anywhere (a user's preferences folder,
// a stream), so libxml2 runs without entity substitution, DTD loading or
// network access: a DOCTYPE that names an outside DTD or declares entities
// changes nothing in what is read.
#include "framework/zqwxMacNSDictionaryConfig.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

struct XmlDocFree {
  void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
struct XmlBufferFree {
  void operator()(xmlBuffer *b) const { xmlBufferFree(b); }
};

bool Named(const xmlNode *n, const char *name) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(n->name), name) == 0;
}

const xmlNode *NextElement(const xmlNode *n) {
  while (n && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

// The text of an element: its text and CDATA children, with each entity
// reference kept as the reference itself.
std::string TextOf(const xmlNode *e) {
  std::string text;
  for (const xmlNode *c = e->children; c; c = c->next) {
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      text += reinterpret_cast<const char *>(c->content);
    else if (c->type == XML_ENTITY_REF_NODE)
      text += std::string("&") + reinterpret_cast<const char *>(c->name) + ";";
  }
  return text;
}

// Entity references under n become the text of the reference, so that a
// value kept as XML and written into a file without the declaring DTD
// stays well-formed and never expands.
void NeutraliseEntities(xmlNode *n) {
  for (xmlNode *c = n->children; c;) {
    xmlNode *next = c->next;
    if (c->type == XML_ENTITY_REF_NODE) {
      std::string ref = std::string("&") + reinterpret_cast<const char *>(c->name) + ";";
      xmlNode *text = xmlNewDocText(c->doc, reinterpret_cast<const xmlChar *>(ref.c_str()));
      xmlReplaceNode(c, text);
      xmlFreeNode(c);
    } else if (c->type == XML_ELEMENT_NODE) {
      NeutraliseEntities(c);
    }
    c = next;
  }
  if (n->type == XML_ELEMENT_NODE)
    for (xmlAttr *a = n->properties; a; a = a->next) NeutraliseEntities(reinterpret_cast<xmlNode *>(a));
}

// An <integer>: decimal or "0x" hexadecimal, optionally signed, with
// surrounding white space. False when it does not fit a long.
bool ParseInteger(const std::string &text, long *value) {
  const char *s = text.c_str();
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') s++;
  if (!*s) return false;
  errno = 0;
  char *end = nullptr;
  long v = std::strtol(s, &end, 0);
  if (errno == ERANGE || end == s) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') end++;
  if (*end) return false;
  *value = v;
  return true;
}

bool IsValueElement(const xmlNode *n) {
  static const char *const kNames[] = {"string", "integer", "real", "true", "false",
                                       "date",   "data",    "array", "dict"};
  for (const char *name : kNames)
    if (Named(n, name)) return true;
  return false;
}

std::string DumpNode(xmlDoc *doc, xmlNode *n) {
  std::unique_ptr<xmlBuffer, XmlBufferFree> buf(xmlBufferCreate());
  if (!buf) return std::string();
  NeutraliseEntities(n);
  xmlNodeDump(buf.get(), doc, n, 0, 0);
  return std::string(reinterpret_cast<const char *>(xmlBufferContent(buf.get())),
                     static_cast<size_t>(xmlBufferLength(buf.get())));
}

bool Fail(wxString *why, const wxString &reason) {
  if (why) *why = reason;
  return false;
}

// Text as XML character data. False for a character that XML 1.0 cannot
// carry at all (controls other than tab, newline and carriage return); a
// carriage return is written as a reference, since a reader would turn a
// plain one into a newline.
bool AppendEscaped(std::string *out, const std::string &text) {
  for (unsigned char c : text) {
    switch (c) {
      case '&': *out += "&amp;"; break;
      case '<': *out += "&lt;"; break;
      case '>': *out += "&gt;"; break;
      case '\r': *out += "&#13;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n') return false;
        *out += static_cast<char>(c);
    }
  }
  return true;
}

}  // namespace

// The form read and written:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <!DOCTYPE plist ...>                      optional, never loaded
//   <plist version="1.0">                     optional around the dictionary
//   <dict>
//     <key>name</key> <string>text</string>   a text value
//     <key>name</key> <integer>5</integer>    an integer value (a long)
//     <key>name</key> <real>…</real>          any other value (real, true,
//                                             false, date, data, array, dict),
//                                             kept as written
//   </dict>
//   </plist>
//
// A key appears once; when a file names it twice the last value counts.
bool zqwxPlistParse(const char *data, size_t size, zqwxPlistDictionary *dict, wxString *why) {
  dict->clear();
  if (!data || size == 0) return Fail(why, "empty");
  if (size > static_cast<size_t>(INT_MAX)) return Fail(why, "too large");
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlReadMemory(data, static_cast<int>(size), nullptr, nullptr, options));
  if (!doc) {
    const xmlError *err = xmlGetLastError();
    wxString reason = "not well-formed XML";
    if (err && err->message) reason += wxString::Format(" (line %d: %s)", err->line, wxString::FromUTF8(err->message).Trim());
    return Fail(why, reason);
  }
  xmlNode *top = xmlDocGetRootElement(doc.get());
  if (top && Named(top, "plist")) top = const_cast<xmlNode *>(NextElement(top->children));
  if (!top || !Named(top, "dict")) return Fail(why, "not a property list of a dictionary");

  for (xmlNode *n = const_cast<xmlNode *>(NextElement(top->children)); n;
       n = const_cast<xmlNode *>(NextElement(n->next))) {
    if (!Named(n, "key")) {
      dict->clear();
      return Fail(why, wxString::Format("line %ld: <%s> where a <key> belongs", static_cast<long>(xmlGetLineNo(n)),
                                        wxString::FromUTF8(reinterpret_cast<const char *>(n->name))));
    }
    std::string key = TextOf(n);
    xmlNode *v = const_cast<xmlNode *>(NextElement(n->next));
    if (!v || !IsValueElement(v)) {
      dict->clear();
      return Fail(why, wxString::Format("line %ld: the key \"%s\" has no value", static_cast<long>(xmlGetLineNo(n)),
                                        wxString::FromUTF8(key)));
    }
    zqwxPlistValue value;
    long number = 0;
    if (Named(v, "string")) {
      value.kind = zqwxPlistValue::kText;
      value.text = wxString::FromUTF8(TextOf(v));
    } else if (Named(v, "integer") && ParseInteger(TextOf(v), &number)) {
      value.kind = zqwxPlistValue::kLong;
      value.number = number;
    } else {
      value.kind = zqwxPlistValue::kOther;   // an integer too large for a long comes here too
      value.xml = DumpNode(doc.get(), v);
    }
    (*dict)[key] = value;
    n = v;
  }
  return true;
}

bool zqwxPlistFormat(const zqwxPlistDictionary &dict, std::string *out) {
  out->assign(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n");
  for (const auto &entry : dict) {
    *out += "\t<key>";
    if (!AppendEscaped(out, entry.first)) return false;
    *out += "</key>\n\t";
    const zqwxPlistValue &v = entry.second;
    switch (v.kind) {
      case zqwxPlistValue::kText: {
        *out += "<string>";
        wxScopedCharBuffer utf8 = v.text.utf8_str();
        if (!AppendEscaped(out, std::string(utf8.data(), utf8.length()))) return false;
        *out += "</string>";
        break;
      }
      case zqwxPlistValue::kLong:
        *out += "<integer>" + std::to_string(v.number) + "</integer>";
        break;
      case zqwxPlistValue::kOther:
        *out += v.xml;
        break;
    }
    *out += "\n";
  }
  *out += "</dict>\n</plist>\n";
  return true;
}

bool zqwxPlistReadFile(const wxString &path, zqwxPlistDictionary *dict, wxString *why) {
  dict->clear();
  wxFFile file;
  {
    wxLogNull quiet;   // the reason goes to the caller
    if (!file.Open(path, "rb")) return Fail(why, "cannot be opened");
  }
  std::string bytes;
  char chunk[16384];
  for (;;) {
    size_t n = file.Read(chunk, sizeof chunk);
    bytes.append(chunk, n);
    if (n < sizeof chunk) break;
  }
  if (file.Error()) return Fail(why, "cannot be read");
  return zqwxPlistParse(bytes.data(), bytes.size(), dict, why);
}
