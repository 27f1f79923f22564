// Run combining and the character-class map.
#include "import/zqxmlRunCombiner.h"

#include "import/zqxmlNamespaces.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlStyleMap.h"
#include "import/zqxmlTransformer.h"

#include <libxml/tree.h>

#include <cstring>
#include <string>

namespace {

// Joins neighbouring text elements of a marked document into one and writes their changes of
// attribute as "zor" processing instructions between the pieces. Apply reads the native styles of
// the head, walks the body with the inherited attribute bits, then moves the body's children up
// into the root. For each list of runs the nodes are collected in accFirst..accLast, and UpdateDOM
// puts them into the first run. The class map supplies one properties object per class name and
// caches it, so styles must be parsed before a class is first looked up. Namespace declarations of
// elements about to be freed wait in kept until the moved nodes are reconciled.
const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

// The libxml2 value is a copy that must go back through xmlFree. A missing and an empty attribute
// both give an empty string; present tells them apart.
wxString Prop(xmlNode *node, const char *name, bool *present = nullptr) {
  xmlChar *value = node ? xmlGetNoNsProp(node, X(name)) : nullptr;
  if (present) *present = value != nullptr;
  if (!value) return wxString();
  wxString text = wxString::FromUTF8((const char *)value);
  xmlFree(value);
  return text;
}

// A null trigger becomes an empty string, which FontMatches never matches.
wxString Trigger(const char *text) { return text ? wxString(text, wxConvLibc) : wxString(); }

// Case matters: "bS" gives bold and superscript, "bs" bold and subscript. Unknown letters are
// ignored.
uint32_t LetterBits(const wxString &letters) {
  uint32_t bits = 0;
  for (wxUniChar c : letters) {
    switch (c.GetValue()) {
      case 'b': bits |= ZQXML_ATTR_BOLD; break;
      case 'i': bits |= ZQXML_ATTR_ITALIC; break;
      case 'u': bits |= ZQXML_ATTR_UNDERLINE; break;
      case 'S': bits |= ZQXML_ATTR_SUPER; break;
      case 's': bits |= ZQXML_ATTR_SUB; break;
      case '1': bits |= ZQXML_ATTR_TYPEFORM1; break;
      case '2': bits |= ZQXML_ATTR_TYPEFORM2; break;
      case '3': bits |= ZQXML_ATTR_TYPEFORM3; break;
      case '4': bits |= ZQXML_ATTR_TYPEFORM4; break;
      case '5': bits |= ZQXML_ATTR_TYPEFORM5; break;
      case 'c': bits |= ZQXML_ATTR_CURSIVE; break;
      default: break;
    }
  }
  return bits;
}

// The codes for one attribute bit. Opening in reverse order nests the codes that change at one
// boundary: bold with underline opens as "fts~b", "fts~u" and closes as "fte~u", "fte~b".
struct Code {
  uint32_t bit;
  const char *open, *close;
};

// In the order codes close; they open in the reverse order.
const Code kCodes[] = {
    {ZQXML_ATTR_UNDERLINE, "fts~u", "fte~u"}, {ZQXML_ATTR_ITALIC, "fts~i", "fte~i"},
    {ZQXML_ATTR_BOLD, "fts~b", "fte~b"},      {ZQXML_ATTR_SUPER, "ps", "pe"},
    {ZQXML_ATTR_SUB, "bs", "be"},             {ZQXML_ATTR_CURSIVE, "fts~s", "fte~s"},
    {ZQXML_ATTR_TYPEFORM1, "fts~1", "fte~1"}, {ZQXML_ATTR_TYPEFORM2, "fts~2", "fte~2"},
    {ZQXML_ATTR_TYPEFORM3, "fts~3", "fte~3"}, {ZQXML_ATTR_TYPEFORM4, "fts~4", "fte~4"},
    {ZQXML_ATTR_TYPEFORM5, "fts~5", "fte~5"},
};

}  // namespace

// ---- zqxmlCharClassMap ----

zqxmlCharClassMap::zqxmlCharClassMap(zqxmlPackage &package, const zqxmlStyleMap &styleMap)
    : package(package), styleMap(styleMap) {
  // The triggers and the mask are copied once here; a later change in the package does not reach
  // this map.
  brailleTrigger = Trigger(package.GetBrailleFontTrigger());
  brailleFrTrigger = Trigger(package.GetBrailleFrFontTrigger());
  computerTrigger = Trigger(package.GetComputerFontTrigger());
  cursiveTrigger = Trigger(package.GetCursiveFontTrigger());
  typeformTrigger[0] = Trigger(package.GetTypeform1FontTrigger());
  typeformTrigger[1] = Trigger(package.GetTypeform2FontTrigger());
  typeformTrigger[2] = Trigger(package.GetTypeform3FontTrigger());
  typeformTrigger[3] = Trigger(package.GetTypeform4FontTrigger());
  typeformTrigger[4] = Trigger(package.GetTypeform5FontTrigger());
  mask = uint32_t(package.GetFontBasedAttribModifierMask());
}

// A trigger such as "=Courier" must equal the whole font name, while "Courier" may occur anywhere
// in it; both ignore case. A lone "=" is searched for as ordinary text.
bool zqxmlCharClassMap::FontMatches(const wxString &font, const wxString &trigger) {
  if (trigger.empty()) return false;
  if (trigger[0] == '=' && trigger.length() > 1) return font.CmpNoCase(trigger.Mid(1)) == 0;
  return font.Lower().Find(trigger.Lower()) != wxNOT_FOUND;
}

// Gives the same object for each use of a name, which lets MatchMappedStyleAndLanguage compare
// classes by pointer.
const zqxmlClassProperties *zqxmlCharClassMap::Map(const wxString &styleName) {
  auto found = index.find(styleName);
  if (found != index.end()) return found->second.get();
  return NewMap(styleName);
}

// The style map has precedence: a class it maps gets only a name here, and the native style's
// modifiers and language are read only when there is no mapping. The result is cached either way,
// so a style parsed afterwards would not change it.
const zqxmlClassProperties *zqxmlCharClassMap::NewMap(const wxString &styleName) {
  std::unique_ptr<zqxmlClassProperties> props(new zqxmlClassProperties);
  props->mask = mask;
  char canonical[400];
  strncpy(canonical, styleName.utf8_str(), sizeof canonical - 1);
  // strncpy leaves the buffer without a terminator when the name fills it, so a longer name is cut
  // at 399 bytes.
  canonical[sizeof canonical - 1] = 0;
  package.GetPackageStyleMap().CanonicalizeStyleName(canonical, sizeof canonical);
  if (const char *charClass = styleMap.MapChar(canonical)) {
    // The conversion from the C locale gives an empty string when it fails; the bytes are then
    // read as UTF-8.
    props->name = wxString(charClass, wxConvLibc);
    if (props->name.empty()) props->name = wxString::FromUTF8(charClass);
  } else {
    auto native = nativeStyles.find(styleName);
    if (native != nativeStyles.end()) {
      zqxmlTextProperties::GetAttribModifiers(*this, native->second, props->set, props->reset);
      zqxmlTextProperties::UpdateLanguageMapping(native->second, props->language);
    }
  }
  // The pointer is taken before the move, since props is empty afterwards; the index owns the
  // object.
  const zqxmlClassProperties *result = props.get();
  index[styleName] = std::move(props);
  return result;
}

// Keeps only a pointer to the style node, so the head must stay in memory while new classes are
// still being mapped. A repeated id replaces the earlier style.
void zqxmlCharClassMap::ParseStyle(_xmlNode *style) {
  bool present = false;
  wxString id = Prop(style, "id", &present);
  if (present) nativeStyles[id] = style;
}

// ---- zqxmlTextProperties ----

void zqxmlTextProperties::GetAttribModifiers(zqxmlCharClassMap &map, _xmlNode *node,
                                             uint32_t &set, uint32_t &reset) {
  // Both results are cleared first, so a null node changes nothing.
  set = reset = 0;
  if (!node) return;
  set = LetterBits(Prop(node, "attribset"));
  reset = LetterBits(Prop(node, "attribreset"));
  bool hasFont = false;
  wxString font = Prop(node, "font", &hasFont);
  if (!hasFont) return;
  // Naming a font first resets the attributes in the mask, so those inherited from another font
  // end here; the triggers below then set what the new font calls for. Without a font attribute
  // the mask is not applied.
  reset |= map.mask;
  // The French trigger is tried first, so a font that matches both sets only the French bit.
  if (zqxmlCharClassMap::FontMatches(font, map.brailleFrTrigger)) set |= ZQXML_ATTR_BRAILLE_FR;
  else if (zqxmlCharClassMap::FontMatches(font, map.brailleTrigger)) set |= ZQXML_ATTR_BRAILLE;
  if (zqxmlCharClassMap::FontMatches(font, map.computerTrigger)) set |= ZQXML_ATTR_COMPUTER;
  if (zqxmlCharClassMap::FontMatches(font, map.cursiveTrigger)) set |= ZQXML_ATTR_CURSIVE;
  // The shift needs the five typeform bits to be adjacent and in ascending order.
  for (int i = 0; i < 5; ++i)
    if (zqxmlCharClassMap::FontMatches(font, map.typeformTrigger[i]))
      set |= ZQXML_ATTR_TYPEFORM1 << i;
}

// An lng attribute that is present but empty clears the language; a missing one leaves it alone.
void zqxmlTextProperties::UpdateLanguageMapping(_xmlNode *node, wxString &language) {
  bool present = false;
  wxString lng = Prop(node, "lng", &present);
  if (present) language = lng;
}

// Builds the bits in layers: inherited, then the class, then the run's own attributes. Set wins
// over reset within a layer. With bold inherited, attribset "i" and attribreset "b" leave italic
// only.
zqxmlTextProperties::zqxmlTextProperties(zqxmlCharClassMap &map, _xmlNode *node,
                                         uint32_t inheritedBits)
    : bits(inheritedBits) {
  if (!node) return;
  empty = false;
  bool hasClass = false;
  className = Prop(node, "class", &hasClass);
  if (hasClass) {
    properties = map.Map(className);
    bits = (bits & ~properties->reset) | properties->set;
    if (!properties->language.empty()) language = properties->language;
  }
  uint32_t set, reset;
  GetAttribModifiers(map, node, set, reset);
  bits = (bits & ~reset) | set;
  UpdateLanguageMapping(node, language);
}

// An empty side matches everything, which lets the first run and the closing empty run of a list
// pass through Merge.
bool zqxmlTextProperties::MatchMappedStyleAndLanguage(const zqxmlTextProperties &other) const {
  if (empty || other.empty) return true;
  return properties == other.properties && language == other.language;
}

// ---- zqxmlRun ----

zqxmlRun::zqxmlRun(zqxmlCharClassMap &map, _xmlNode *node, uint32_t inheritedBits, _xmlNs *textNs)
    : node(node), props(map, node, inheritedBits), content(FindContent(node)), textNs(textNs) {}

// Finds the first text node in document order, at any depth; one holding only spaces counts too.
_xmlNode *zqxmlRun::FindContent(_xmlNode *node) {
  if (!node) return nullptr;
  if (node->type == XML_TEXT_NODE) return node;
  for (xmlNode *child = node->children; child; child = child->next)
    if (xmlNode *found = FindContent(child)) return found;
  return nullptr;
}

// Tabs have no text node, yet a run of them must go through the attribute changes in Merge. A text
// element without children also gives true, as the loop finds nothing against it.
bool zqxmlRun::IsTextWithOnlyTabs() const {
  if (!node || node->type != XML_ELEMENT_NODE || node->ns != textNs ||
      !xmlStrEqual(node->name, X("text")))
    return false;
  for (xmlNode *child = node->children; child; child = child->next)
    if (child->type != XML_ELEMENT_NODE || !child->ns ||
        !xmlStrEqual(child->ns->href, X(ZQXML_CODES_NS)) || !xmlStrEqual(child->name, X("tab")))
      return false;
  return true;
}

// ---- zqxmlRunCombiner ----

zqxmlRunCombiner::zqxmlRunCombiner(zqxmlPackage &package, const zqxmlStyleMap &styleMap,
                                   _xmlNs *ns, const zqxmlTransformParams &params)
    : ns(ns), computerInline(params.computerBrailleInlineCodes),
      brailleInline(params.brailleInlineCodes), map(package, styleMap), accFirst(nullptr),
      accLast(nullptr), doc(nullptr), kept(nullptr) {}

// Collected nodes that never reached the tree have no parent to free them, so they are freed here.
zqxmlRunCombiner::~zqxmlRunCombiner() {
  InitContent();
  xmlFreeNsList(kept);
}

// Compares the namespace by pointer, so an element bound to another declaration of the same
// address does not match.
bool zqxmlRunCombiner::InNs(_xmlNode *node, const char *name) const {
  return node && node->type == XML_ELEMENT_NODE && node->ns == ns &&
         xmlStrEqual(node->name, X(name));
}

void zqxmlRunCombiner::InitContent() {
  xmlFreeNodeList(accFirst);
  accFirst = accLast = nullptr;
}

// Links by hand to keep neighbouring text nodes separate. Unlinking clears node->next, so callers
// walking a child list must read the next child first.
void zqxmlRunCombiner::Append(_xmlNode *node) {
  xmlUnlinkNode(node);
  node->prev = accLast;
  node->next = nullptr;
  if (accLast) accLast->next = node;
  else accFirst = node;
  accLast = node;
}

// Puts one or two codes into a single instruction: "compress" and "ee~brlinline" become
// "$compress`$ee~brlinline`". The new node belongs to doc, which CombineRunsInList sets
// beforehand.
void zqxmlRunCombiner::AppendCodes(const char *first, const char *second) {
  std::string text = std::string("$") + first + "`";
  if (second) text += std::string("$") + second + "`";
  Append(xmlNewDocPI(doc, X("zor"), X(text.c_str())));
}

// Children moved out of an element may still point to namespaces it declares. Taking the
// declarations off before the element is freed keeps those pointers valid.
void zqxmlRunCombiner::KeepDeclarations(_xmlNode *node) {
  if (!node || node->type != XML_ELEMENT_NODE || !node->nsDef) return;
  xmlNs *last = node->nsDef;
  while (last->next) last = last->next;
  last->next = kept;
  kept = node->nsDef;
  node->nsDef = nullptr;
}

// Call this only once the moved nodes hang below scope: reconciling points them to declarations
// valid there, and only then can the kept ones be freed.
void zqxmlRunCombiner::ReleaseDeclarations(_xmlNode *scope) {
  if (!kept) return;
  xmlReconciliateNs(scope->doc, scope);
  xmlFreeNsList(kept);
  kept = nullptr;
}

_xmlNode *zqxmlRunCombiner::UnlinkAndFree(_xmlNode *node, bool free) {
  if (!node) return nullptr;
  // Read before unlinking, which clears it.
  xmlNode *next = node->next;
  if (free) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
  return next;
}

void zqxmlRunCombiner::ParseHead(_xmlNode *node) {
  for (xmlNode *child = node ? node->children : nullptr; child; child = child->next) {
    if (InNs(child, "style")) map.ParseStyle(child);
    ParseHead(child);
  }
}

// The head has to come before the body among the root's children, because classes met in the body
// are cached at once. Without a body the result is false and the root keeps its name and children.
// With several bodies, the last one supplies the content.
bool zqxmlRunCombiner::Apply(_xmlNode *root) {
  if (!root || !root->children) return false;
  xmlNode *body = nullptr;
  for (xmlNode *child = root->children; child; child = child->next) {
    if (InNs(child, "head")) ParseHead(child);
    else if (InNs(child, "body")) {
      CombineRunsInTree(child, 0);
      body = child;
    }
  }
  if (!body) return false;
  xmlNodeSetName(root, body->name);
  xmlNode *kids = body->children;
  // The children are detached from the body first, so that freeing the old list, body included,
  // leaves them alive.
  for (xmlNode *k = kids; k; k = k->next) k->parent = nullptr;
  body->children = body->last = nullptr;
  xmlNode *old = root->children;
  root->children = root->last = nullptr;
  for (xmlNode *o = old; o; o = o->next) o->parent = nullptr;
  KeepDeclarations(body);
  xmlFreeNodeList(old);
  for (xmlNode *k = kids, *next; k; k = next) {
    next = k->next;
    k->prev = k->next = nullptr;
    k->parent = nullptr;
    // Linked by hand: xmlAddChild would merge neighbouring text nodes.
    k->parent = root;
    k->prev = root->last;
    if (root->last) root->last->next = k;
    else root->children = k;
    root->last = k;
  }
  ReleaseDeclarations(root);
  return true;
}

uint32_t zqxmlRunCombiner::CombineRunsInTree(_xmlNode *node, uint32_t inheritedBits) {
  if (InNs(node, "text")) return CombineRunsInList(node, inheritedBits);
  if (InNs(node, "p")) return CombineRunsInParagraph(node, inheritedBits);
  return CombineRunsInChildren(node, inheritedBits);
}

// Only the class of a paragraph adds to the inherited bits; its other attributes are not read
// here.
uint32_t zqxmlRunCombiner::CombineRunsInParagraph(_xmlNode *node, uint32_t inheritedBits) {
  bool hasClass = false;
  wxString className = Prop(node, "class", &hasClass);
  if (hasClass) inheritedBits |= map.Map(className)->GetFont();
  return CombineRunsInChildren(node, inheritedBits);
}

uint32_t zqxmlRunCombiner::CombineRunsInChildren(_xmlNode *node, uint32_t inheritedBits) {
  uint32_t seen = 0;
  // The next child is read after the call: combining removes the runs that
  // follow the first.
  for (xmlNode *child = node ? node->children : nullptr; child; child = child->next)
    seen |= CombineRunsInTree(child, inheritedBits);
  return seen;
}

// Combines first with the text elements directly after it; any other node between them, even white
// space, ends the list. A run that Merge refuses stays in the tree, and CombineRunsInChildren
// starts a new list with it.
uint32_t zqxmlRunCombiner::CombineRunsInList(_xmlNode *first, uint32_t inheritedBits) {
  InitContent();
  doc = first->doc;
  zqxmlRun previous;
  zqxmlRun current(map, first, inheritedBits, ns);
  uint32_t seen = current.props.bits;
  Merge(previous, current);
  for (xmlNode *sibling = first->next; sibling && InNs(sibling, "text");) {
    zqxmlRun run(map, sibling, inheritedBits, ns);
    seen |= run.props.bits;
    if (!Merge(previous, run)) break;
    KeepDeclarations(sibling);
    sibling = UnlinkAndFree(sibling, true);
  }
  // A run without a node matches any other, so this call closes the codes still open at the end of
  // the list.
  zqxmlRun end;
  Merge(previous, end);
  const zqxmlClassProperties *props = current.props.properties;
  // A class the style map has named is kept for later use; otherwise the class is dropped, its
  // attributes now being codes.
  UpdateDOM(first, !(props && !props->name.empty()));
  ReleaseDeclarations(first);
  return seen;
}

// Appends the codes for the difference between the two runs, then the children of current. From
// bold and italic to bold and underline it adds "$fte~i`" and "$fts~u`", and bold stays open. It
// returns false before anything is appended when class or language differ.
bool zqxmlRunCombiner::Merge(zqxmlRun &previous, zqxmlRun &current) {
  if (current.node && !current.content && !current.IsTextWithOnlyTabs()) {
    // Runs without text (pictures, fields) join whatever their attributes.
    for (xmlNode *child = current.node->children, *next; child; child = next) {
      next = child->next;
      Append(child);
    }
    // previous is left as it was, so a picture between two bold runs does not interrupt the bold.
    return true;
  }
  if (!previous.props.empty && !current.props.empty &&
      !previous.props.MatchMappedStyleAndLanguage(current.props))
    return false;
  uint32_t was = previous.props.bits, now = current.props.bits;
  for (const Code &c : kCodes)
    if ((was & c.bit) && !(now & c.bit)) AppendCodes(c.close);
  if (brailleInline) {
    if ((was & ZQXML_ATTR_BRAILLE_FR) && !(now & ZQXML_ATTR_BRAILLE_FR))
      AppendCodes("compress", "ee~brlinline-fr");
    else if ((was & ZQXML_ATTR_BRAILLE) && !(now & ZQXML_ATTR_BRAILLE))
      AppendCodes("compress", "ee~brlinline");
  }
  // Computer codes close after the braille codes and open before them, so they enclose them.
  if (computerInline && (was & ZQXML_ATTR_COMPUTER) && !(now & ZQXML_ATTR_COMPUTER))
    AppendCodes("ee~compinline");
  if (computerInline && (now & ZQXML_ATTR_COMPUTER) && !(was & ZQXML_ATTR_COMPUTER))
    AppendCodes("es~compinline");
  if (brailleInline) {
    if ((now & ZQXML_ATTR_BRAILLE_FR) && !(was & ZQXML_ATTR_BRAILLE_FR))
      AppendCodes("es~brlinline-fr", "as-is");
    else if ((now & ZQXML_ATTR_BRAILLE) && !(was & ZQXML_ATTR_BRAILLE))
      AppendCodes("es~brlinline", "as-is");
  }
  for (int i = int(sizeof kCodes / sizeof kCodes[0]) - 1; i >= 0; --i)
    if ((now & kCodes[i].bit) && !(was & kCodes[i].bit)) AppendCodes(kCodes[i].open);
  if (current.node)
    for (xmlNode *child = current.node->children, *next; child; child = next) {
      next = child->next;
      Append(child);
    }
  previous.props = current.props;
  return true;
}

// Replaces the content of text by the collected nodes. Of the attributes only lng, font and,
// unless dropped, class remain, and only those without a namespace.
void zqxmlRunCombiner::UpdateDOM(_xmlNode *text, bool dropClass) {
  xmlNode *kids = text->children;
  text->children = text->last = nullptr;
  for (xmlNode *k = kids; k; k = k->next) k->parent = nullptr;
  xmlFreeNodeList(kids);
  for (xmlAttr *attr = text->properties, *next; attr; attr = next) {
    next = attr->next;
    bool keep = !attr->ns && (xmlStrEqual(attr->name, X("lng")) ||
                              xmlStrEqual(attr->name, X("font")) ||
                              (!dropClass && xmlStrEqual(attr->name, X("class"))));
    if (!keep) xmlRemoveProp(attr);
  }
  // When the content starts with a text node, a space at either end, as in " and", sets xml:space
  // to "preserve" so that it is not taken for layout.
  if (accFirst && accFirst->type == XML_TEXT_NODE) {
    const xmlChar *first = accFirst->content;
    bool lead = first && first[0] == ' ';
    bool trail = false;
    if (accLast && accLast->type == XML_TEXT_NODE && accLast->content) {
      int n = xmlStrlen(accLast->content);
      trail = n > 0 && accLast->content[n - 1] == ' ';
    }
    if (lead || trail) xmlNodeSetSpacePreserve(text, 1);
  }
  for (xmlNode *k = accFirst, *next; k; k = next) {
    next = k->next;
    k->parent = text;
    k->prev = text->last;
    k->next = nullptr;
    if (text->last) text->last->next = k;
    else text->children = k;
    text->last = k;
  }
  // The tree owns the nodes now; leaving the pointers set would make InitContent free them a
  // second time.
  accFirst = accLast = nullptr;
}
