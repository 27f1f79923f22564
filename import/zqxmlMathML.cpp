// The MathML walk.
#include "import/zqxmlMathML.h"

#include "import/zqxmlDoc.h"
#include "import/zqxmlNamespaces.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kMathNs[] = "http://www.w3.org/1998/Math/MathML";

const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

bool IsMath(xmlNode *node) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         xmlStrEqual(node->ns->href, X(kMathNs));
}

bool Named(xmlNode *node, const char *name) { return xmlStrEqual(node->name, X(name)); }

xmlNode *FirstElement(xmlNode *node) {
  for (; node; node = node->next)
    if (node->type == XML_ELEMENT_NODE) return node;
  return nullptr;
}

xmlNode *NextElement(xmlNode *node) { return node ? FirstElement(node->next) : nullptr; }

bool Dropped(const xmlNs *ns, const xmlNs *declared) {
  for (; declared; declared = declared->next)
    if (ns == declared) return true;
  return false;
}

// A declaration in scope at scope equal to ns, made there when there is none.
xmlNs *InScope(xmlNode *scope, const xmlNs *ns) {
  xmlNs *found = xmlSearchNs(scope->doc, scope, ns->prefix);
  if (found && xmlStrEqual(found->href, ns->href)) return found;
  found = ns->prefix ? nullptr : xmlSearchNsByHref(scope->doc, scope, ns->href);
  return found ? found : xmlNewNs(scope, ns->href, ns->prefix);
}

// Points node and everything below it that uses one of the declarations in
// declared at an equal one in scope at scope.
void Rebind(xmlNode *node, const xmlNs *declared, xmlNode *scope) {
  if (node->type != XML_ELEMENT_NODE) return;
  if (node->ns && Dropped(node->ns, declared)) node->ns = InScope(scope, node->ns);
  for (xmlAttr *a = node->properties; a; a = a->next)
    if (a->ns && Dropped(a->ns, declared)) a->ns = InScope(scope, a->ns);
  for (xmlNode *child = node->children; child; child = child->next) Rebind(child, declared, scope);
}

// Moves every child of node, in order, in front of it, then frees node.
// The children may use namespaces node declares: those declarations are kept
// until the children point at ones in the parent's scope.
void Dissolve(xmlNode *node) {
  xmlNode *parent = node->parent;
  xmlNs *declared = nullptr;
  if (parent && parent->type == XML_ELEMENT_NODE) {
    declared = node->nsDef;
    node->nsDef = nullptr;
  }
  for (xmlNode *child = node->children, *next; child; child = next) {
    next = child->next;
    xmlUnlinkNode(child);
    // Inserted by hand: xmlAddPrevSibling would merge neighbouring text.
    child->parent = node->parent;
    child->next = node;
    child->prev = node->prev;
    if (node->prev) node->prev->next = child;
    else if (node->parent) node->parent->children = child;
    node->prev = child;
  }
  xmlUnlinkNode(node);
  xmlFreeNode(node);
  if (declared) {
    // Only what used the dropped declarations is bound again: a general
    // reconciliation would rebind the code elements to the first declaration
    // of their namespace, which may not have the prefix they are read by.
    for (xmlNode *child = parent->children; child; child = child->next) Rebind(child, declared, parent);
    xmlFreeNsList(declared);
  }
}

// 1 for a fraction without fractions inside it, one more for each level of
// fractions its numerator and denominator hold; of a script only its base
// counts.
int FractionsWithin(xmlNode *node) {
  int deepest = 0;
  for (xmlNode *child = FirstElement(node->children); child; child = NextElement(child)) {
    if (!IsMath(child)) continue;
    bool script = Named(child, "msub") || Named(child, "msup") || Named(child, "msubsup") ||
                  Named(child, "munder") || Named(child, "mover") || Named(child, "munderover");
    xmlNode *base = script ? FirstElement(child->children) : child;
    if (base) deepest = std::max(deepest, FractionsWithin(base));
  }
  return Named(node, "mfrac") ? deepest + 1 : deepest;
}

}  // namespace

bool zqxmlMathMLWalk(zqxmlDocImpl &doc) {
  xmlDoc *tree = doc;
  return zqxmlMathMLWalkDoc(tree);
}

bool zqxmlMathMLWalkDoc(_xmlDoc *tree) {
  xmlNode *root = tree ? xmlDocGetRootElement(tree) : nullptr;
  if (!root) return false;
  zqxmlMathWalkState state;
  state.document = tree;
  zqxmlMathMLWalk(state, root);
  return true;
}

void zqxmlMathMLWalk(zqxmlMathWalkState &state, _xmlNode *node) {
  for (node = FirstElement(node); node; node = NextElement(node)) {
    if (IsMath(node) && Named(node, "math"))
      zqxmlMathMLWalkMath(state, FirstElement(node->children), nullptr);
    else zqxmlMathMLWalk(state, FirstElement(node->children));
  }
}

void zqxmlMathMLWalkMath(zqxmlMathWalkState &state, _xmlNode *from, _xmlNode *to) {
  for (xmlNode *node = FirstElement(from), *next; node && node != to; node = next) {
    next = NextElement(node);
    if (!IsMath(node)) continue;
    if (Named(node, "mfrac")) {
      // Named by the fractions inside it, as braille counts them: the
      // innermost is plain, one holding a fraction is complex.
      ++state.fractionDepth;
      int level = FractionsWithin(node);
      xmlNode *numerator = FirstElement(node->children);
      xmlNode *denominator = NextElement(numerator);
      if (numerator) zqxmlMathWriteCodeWithNestLevelBefore(state, numerator, "fs", level);
      if (denominator) {
        zqxmlMathWriteCodeWithNestLevelBefore(state, denominator, "fs", level);
        zqxmlMathWriteCodeWithNestLevelAfter(state, denominator, "fe", level);
      }
      zqxmlMathMLWalkMath(state, numerator, nullptr);
      Dissolve(node);
      --state.fractionDepth;
    } else if (Named(node, "msqrt")) {
      int level = ++state.rootDepth;
      zqxmlMathWriteCodeWithNestLevelBefore(state, node, "sqrts", level);
      zqxmlMathWriteCodeWithNestLevelAfter(state, node, "sqrte", level);
      zqxmlMathMLWalkMath(state, node->children, nullptr);
      --state.rootDepth;
    } else if (Named(node, "mroot")) {
      int level = ++state.rootDepth;
      xmlNode *base = FirstElement(node->children);
      xmlNode *index = NextElement(base);
      if (base && index) {
        xmlUnlinkNode(base);
        xmlAddNextSibling(index, base);  // the index comes first
      }
      zqxmlMathWriteCodeWithNestLevelBefore(state, node, "ixrts", level);
      // The end of the index, as every other producer writes it.
      if (base && index) zqxmlMathWriteCodeWithNestLevelAfter(state, index, "ixrtd", level);
      zqxmlMathWriteCodeWithNestLevelAfter(state, node, "ixrte", level);
      zqxmlMathMLWalkMath(state, index ? index : base, nullptr);
      Dissolve(node);
      --state.rootDepth;
    } else if (Named(node, "msub") || Named(node, "msup") || Named(node, "munder") ||
               Named(node, "mover")) {
      // Every opening code goes before the script, as for msup: before the
      // base it would leave no mark of where the script starts.
      const char *open = "bs", *close = "be";
      bool beforeScript = true;
      if (Named(node, "msup")) open = "ps", close = "pe";
      else if (Named(node, "munder")) open = "us", close = "ue";
      else if (Named(node, "mover")) open = "os", close = "oe";
      xmlNode *base = FirstElement(node->children);
      xmlNode *script = NextElement(base);
      // The opening code goes in first: walking the base may dissolve it.
      if (beforeScript) {
        if (script) zqxmlMathWriteCodeBefore(state, script, open);
      } else if (base) {
        zqxmlMathWriteCodeBefore(state, base, open);
      }
      if (base) zqxmlMathMLWalkMath(state, base, script);
      if (script) {
        zqxmlMathWriteCodeAfter(state, script, close);
        zqxmlMathMLWalkMath(state, script, nullptr);
      }
      Dissolve(node);
    } else if (Named(node, "msubsup") || Named(node, "munderover")) {
      // Both scripts, each marked as msub and msup (munder and mover) mark
      // theirs: the lower one first.
      bool limits = Named(node, "munderover");
      xmlNode *base = FirstElement(node->children);
      xmlNode *lower = NextElement(base);
      xmlNode *upper = NextElement(lower);
      if (lower) {
        zqxmlMathWriteCodeBefore(state, lower, limits ? "us" : "bs");
        zqxmlMathWriteCodeAfter(state, lower, limits ? "ue" : "be");
      }
      if (upper) {
        zqxmlMathWriteCodeBefore(state, upper, limits ? "os" : "ps");
        zqxmlMathWriteCodeAfter(state, upper, limits ? "oe" : "pe");
      }
      zqxmlMathMLWalkMath(state, base, nullptr);
      Dissolve(node);
    } else {
      zqxmlMathMLWalkMath(state, node->children, nullptr);
    }
  }
}

_xmlNs *zqxmlMathZorCodeNS(zqxmlMathWalkState &state) {
  if (state.codeNs) return state.codeNs;
  xmlNode *root = state.document ? xmlDocGetRootElement(state.document) : nullptr;
  if (!root) return nullptr;
  for (int n = 0; n < 1000 && !state.codeNs; ++n) {
    std::string prefix = ZQXML_MARKED_PREFIX;
    if (n) prefix += std::to_string(n);
    xmlNs *existing = nullptr;
    for (xmlNs *ns = root->nsDef; ns; ns = ns->next)
      if (ns->prefix && prefix == (const char *)ns->prefix) existing = ns;
    if (existing) {
      if (existing->href && xmlStrEqual(existing->href, X(ZQXML_MARKED_NS))) state.codeNs = existing;
      continue;  // bound to another namespace: try the next prefix
    }
    state.codeNs = xmlNewNs(root, X(ZQXML_MARKED_NS), X(prefix.c_str()));
  }
  return state.codeNs;
}

_xmlNode *zqxmlMathCreateCode(zqxmlMathWalkState &state, const char *name) {
  xmlNode *code = xmlNewDocNode(state.document, zqxmlMathZorCodeNS(state), X(name), nullptr);
  return code;
}

_xmlNode *zqxmlMathWriteCodeBefore(zqxmlMathWalkState &state, _xmlNode *node, const char *name) {
  xmlNode *code = zqxmlMathCreateCode(state, name);
  return code ? xmlAddPrevSibling(node, code) : nullptr;
}

_xmlNode *zqxmlMathWriteCodeAfter(zqxmlMathWalkState &state, _xmlNode *node, const char *name) {
  xmlNode *code = zqxmlMathCreateCode(state, name);
  return code ? xmlAddNextSibling(node, code) : nullptr;
}

_xmlNode *zqxmlMathCreateCodeWithNestLevel(zqxmlMathWalkState &state, const char *name,
                                           int level) {
  char text[20];
  snprintf(text, sizeof text, "%s", name);
  // Past ten levels the characters after '9' include '<' and others that
  // cannot stand in a name: the deepest names repeat.
  if (level > 10) level = 10;
  if (level > 1) {
    size_t n = strlen(text);
    if (n + 1 < sizeof text) {
      text[n] = char(47 + level);
      text[n + 1] = 0;
    }
  }
  return zqxmlMathCreateCode(state, text);
}

_xmlNode *zqxmlMathWriteCodeWithNestLevelBefore(zqxmlMathWalkState &state, _xmlNode *node,
                                                const char *name, int level) {
  xmlNode *code = zqxmlMathCreateCodeWithNestLevel(state, name, level);
  return code ? xmlAddPrevSibling(node, code) : nullptr;
}

_xmlNode *zqxmlMathWriteCodeWithNestLevelAfter(zqxmlMathWalkState &state, _xmlNode *node,
                                               const char *name, int level) {
  xmlNode *code = zqxmlMathCreateCodeWithNestLevel(state, name, level);
  return code ? xmlAddNextSibling(node, code) : nullptr;
}
