// The MathML walk.
#include "import/zqxmlMathML.h"

#include "converters/zqmavis.h"
#include "core/zqios.h"
#include "import/zqxmlDoc.h"
#include "import/zqxmlNamespaces.h"
#include "import/zqxmlStg.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <strings.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The text of an element with the white space around it cut off.
std::string Text(xmlNode *node) {
  xmlChar *content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char *>(content) : "";
  xmlFree(content);
  size_t from = text.find_first_not_of(" \t\r\n");
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(" \t\r\n") + 1 - from);
}

// The characters that fence a matrix, as the table codes carry them.
bool IsFence(const std::string &text) {
  static const char *const kFences[] = {"(", ")", "[", "]", "{", "}", "|", "\xE2\x88\xA3", "\xE2\x80\x96",
                                        "\xE2\x88\xA5", "\xE2\x9F\xA8", "\xE2\x9F\xA9",
                                        "\xE2\x8C\x88", "\xE2\x8C\x89", "\xE2\x8C\x8A",
                                        "\xE2\x8C\x8B", "\xE2\x8C\xA9", "\xE2\x8C\xAA"};
  for (const char *f : kFences)
    if (text == f) return true;
  return false;
}

// An mo element that stands for one fence character.
bool IsFenceOperator(xmlNode *node) {
  return node && IsMath(node) && Named(node, "mo") && IsFence(Text(node));
}

// The table codes go in as processing instructions, which post-processing
// writes as they stand: their names ("htbs;m", "<", ">") are no element
// names. A fence character between them goes in as text, converted as all
// text is. Each piece of a run is a code, or text when it starts with "=".
void WriteRunBefore(zqxmlMathWalkState &state, xmlNode *node, const std::vector<std::string> &run) {
  for (const std::string &piece : run) {
    xmlNode *added = piece[0] == '='
                         ? xmlNewDocText(state.document, X(piece.c_str() + 1))
                         : xmlNewDocPI(state.document, X("zor"), X(("$" + piece + "`").c_str()));
    if (!added) continue;
    // Inserted by hand: xmlAddPrevSibling would merge neighbouring text.
    added->parent = node->parent;
    added->doc = node->doc;
    added->next = node;
    added->prev = node->prev;
    if (node->prev) node->prev->next = added;
    else if (node->parent) node->parent->children = added;
    node->prev = added;
  }
}

// The value of an attribute, or fallback when the element has none.
std::string Attribute(xmlNode *node, const char *name, const char *fallback) {
  xmlChar *value = xmlGetProp(node, X(name));
  std::string text = value ? reinterpret_cast<const char *>(value) : fallback;
  xmlFree(value);
  return text;
}

void DropAnnotations(xmlNode *node) {
  for (xmlNode *next; node; node = next) {
    next = node->next;
    if (node->type != XML_ELEMENT_NODE) continue;
    if (IsMath(node) && (Named(node, "annotation") || Named(node, "annotation-xml"))) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
      continue;
    }
    DropAnnotations(node->children);
  }
}

bool IsTexEncoding(const std::string &encoding) {
  static const char *const kTex[] = {"application/x-tex", "text/x-tex", "application/x-latex",
                                     "text/x-latex", "tex", "latex"};
  for (const char *name : kTex)
    if (!strcasecmp(encoding.c_str(), name)) return true;
  return false;
}

// The mathematics translation of a TeX formula as a run for
// WriteRunBefore, without the document, paragraph and technical-text codes
// around it; empty when the translation fails.
std::vector<std::string> TexAsRun(const std::string &tex) {
  std::string source = "$" + tex + "$";
  zqios__s_stream in, out;
  zqios_stream_create(&in, nullptr);
  zqios_stream_create(&out, nullptr);
  std::string text;
  if (zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, &source[0], source.size()) == 0 &&
      zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 256, 256) == 0) {
    int rc = zqmavis_convert(&out, &in, nullptr, ZQMAV_UTF8);
    char *block = nullptr;
    size_t length = 0;
    if ((rc == 0 || rc == -1) && zqios_stream_capture_buf(&out, &block, 0, &length) == 0 && block)
      text.assign(block, length);
    free(block);
  }
  zqios_stream_destroy(&in);
  zqios_stream_destroy(&out);
  std::vector<std::string> run;
  const std::string start = "\x1Cts\x1F", end = "\x1Cte\x1F";
  size_t from = text.find(start), to = text.rfind(end);
  if (from == std::string::npos || to == std::string::npos || to < from) return run;
  for (size_t p = from + start.size(); p < to;) {
    if (text[p] == 0x1C) {
      size_t close = text.find('\x1F', p);
      if (close == std::string::npos || close > to) return {};
      std::string code = text.substr(p + 1, close - p - 1);
      // A code must survive as a processing instruction's text.
      if (code.empty() || code.find_first_of("$`") != std::string::npos || code.find("?>") != std::string::npos)
        return {};
      run.push_back(code);
      p = close + 1;
      continue;
    }
    size_t next = text.find('\x1C', p);
    if (next == std::string::npos || next > to) next = to;
    std::string piece = text.substr(p, next - p);
    // Controls are no XML characters: the hard space becomes a space.
    for (char &c : piece)
      if ((unsigned char)c < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
    run.push_back("=" + piece);
    p = next;
  }
  return run;
}

// A math element whose presentation is empty but whose TeX annotation holds
// the formula (as some editors store it) is read from the annotation: its
// children give way to the translation's codes.
bool ReadTexAnnotation(zqxmlMathWalkState &state, xmlNode *math) {
  xmlNode *semantics = FirstElement(math->children);
  if (!semantics || !IsMath(semantics) || !Named(semantics, "semantics") || NextElement(semantics)) return false;
  xmlNode *annotation = nullptr;
  for (xmlNode *n = FirstElement(semantics->children); n; n = NextElement(n)) {
    if (!IsMath(n)) continue;
    if (!Named(n, "annotation")) {
      if (!Text(n).empty()) return false;   // the presentation has the formula
      continue;
    }
    if (!annotation && IsTexEncoding(Attribute(n, "encoding", ""))) annotation = n;
  }
  if (!annotation) return false;
  std::string tex = Text(annotation);
  if (tex.empty() || tex.size() > 65536) return false;
  std::vector<std::string> run = TexAsRun(tex);
  if (run.empty()) return false;
  WriteRunBefore(state, semantics, run);
  xmlUnlinkNode(semantics);
  xmlFreeNode(semantics);
  return true;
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

// The names of functions that braille writes as function names: the
// mathematics translation's codes go around them.
bool IsFunctionName(const std::string &text) {
  static const char *const kNames[] = {"sin",  "cos",    "tan",    "cot",  "sec",  "csc",    "cosec", "arcsin",
                                       "arccos", "arctan", "sinh", "cosh", "tanh", "coth", "log",   "ln",
                                       "lg",   "exp",    "lim",    "liminf", "limsup", "max", "min", "sup",
                                       "inf",  "det",    "dim",    "ker",  "deg",  "gcd",    "arg",   "hom",
                                       "Pr",   "sgn"};
  for (const char *name : kNames)
    if (text == name) return true;
  return false;
}

// A Latin letter standing as a token of its own (a variable).
bool IsLetterToken(xmlNode *node) {
  if (!node || !IsMath(node) || !Named(node, "mi")) return false;
  std::string t = Text(node);
  return t.size() == 1 && isalpha((unsigned char)t[0]);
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
    if (IsMath(node) && Named(node, "math")) {
      if (ReadTexAnnotation(state, node)) continue;
      // Other encodings of the formula would be read as its text.
      DropAnnotations(node->children);
      zqxmlMathMLWalkMath(state, FirstElement(node->children), nullptr);
    }
    else zqxmlMathMLWalk(state, FirstElement(node->children));
  }
}

void zqxmlMathMLWalkMath(zqxmlMathWalkState &state, _xmlNode *from, _xmlNode *to) {
  for (xmlNode *node = FirstElement(from), *next; node && node != to; node = next) {
    next = NextElement(node);
    if (!IsMath(node)) continue;
    if (Named(node, "mi") && IsFunctionName(Text(node))) {
      // As the TeX translation writes a name: spaced from a letter before
      // it, and from a letter after it ("func"); unspaced from anything
      // else after it ("idle~lfe").
      xmlNode *before = node->prev;
      while (before && before->type != XML_ELEMENT_NODE) before = before->prev;
      if (IsLetterToken(before)) {
        xmlNode *space = xmlNewDocNode(state.document, node->ns, X("mtext"), X(" "));
        if (space) xmlAddPrevSibling(node, space);
      }
      zqxmlMathWriteCodeBefore(state, node, "idle~lfs");
      xmlNode *after = NextElement(node);
      // The argument may be a row of its own.
      xmlNode *first = after && IsMath(after) && Named(after, "mrow") ? FirstElement(after->children) : after;
      zqxmlMathWriteCodeAfter(state, node, IsLetterToken(first) ? "func" : "idle~lfe");
      continue;
    }
    if (Named(node, "mspace")) {
      // A space print shows (a word space, a thin space after a comma) is a
      // space of the mathematics; a hair space or a negative one is not.
      std::string width = Attribute(node, "width", "");
      double em = width.empty() ? 1 : atof(width.c_str());
      if (width.find("em") == std::string::npos && !width.empty()) em = em > 0 ? 1 : 0;
      if (em >= 0.15) {
        xmlNode *space = xmlNewDocNode(state.document, node->ns, X("mtext"), X(" "));
        if (space) xmlAddPrevSibling(node, space);
      }
      continue;
    }
    if (Named(node, "mfrac")) {
      // Named by the fractions inside it, as braille counts them: the
      // innermost is plain, one holding a fraction is complex.
      ++state.fractionDepth;
      int level = FractionsWithin(node);
      xmlNode *numerator = FirstElement(node->children);
      xmlNode *denominator = NextElement(numerator);
      if (numerator) zqxmlMathWriteCodeWithNestLevelBefore(state, numerator, "fs", level);
      if (denominator) {
        zqxmlMathWriteCodeWithNestLevelBefore(state, denominator, "fl", level);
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
    } else if (Named(node, "mtable")) {
      next = zqxmlMathTable(state, node);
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

// A table becomes the codes of a matrix of the table formatter, cell by cell:
// "htbs;m", the cells of a row between ">" codes, "<" before each further row,
// "htbe". The first row carries the fences, each after a "big" code: those of
// the mo elements right around the table, or of an mfenced element that holds
// it alone; the fence operators themselves go. The elements of the table are
// dissolved, their cells walked like any other mathematics.
_xmlNode *zqxmlMathTable(zqxmlMathWalkState &state, _xmlNode *table) {
  std::string left, right;
  xmlNode *before = nullptr, *after = nullptr;
  for (xmlNode *n = table->prev; n && !before; n = n->prev)
    if (n->type == XML_ELEMENT_NODE) before = n;
  after = NextElement(table);
  xmlNode *parent = table->parent;
  // Only the fences of a row that holds the table alone: elsewhere (a script
  // of it, a term beside it) an operator is no fence of it. A fence may be
  // missing on either side (cases) or be an empty operator (an invisible
  // fence); both go.
  const bool row = parent && IsMath(parent) &&
                   (Named(parent, "mrow") || Named(parent, "math") || Named(parent, "mstyle"));
  auto fenceOrNone = [](xmlNode *n) {
    return !n || IsFenceOperator(n) || (IsMath(n) && Named(n, "mo") && Text(n).empty());
  };
  if (!row || (before && FirstElement(parent->children) != before) || (after && NextElement(after)) ||
      !fenceOrNone(before) || !fenceOrNone(after) || (!before && !after)) {
    before = after = nullptr;
  }
  if (!row && parent && IsMath(parent) && Named(parent, "mfenced") && !NextElement(table) &&
      FirstElement(parent->children) == table) {
    left = Attribute(parent, "open", "(");
    right = Attribute(parent, "close", ")");
  } else {
    if (before) left = Text(before);
    if (after) right = Text(after);
  }
  // The bars of determinants and norms as TeX's matrices write them.
  for (std::string *f : {&left, &right}) {
    if (*f == "\xE2\x88\xA3") *f = "|";
    else if (*f == "\xE2\x88\xA5") *f = "\xE2\x80\x96";
  }
  xmlNode *next = after ? NextElement(after) : NextElement(table);
  for (xmlNode *fence : {before, after})
    if (fence) {
      xmlUnlinkNode(fence);
      xmlFreeNode(fence);
    }

  std::vector<std::string> opening = {"htbs;m"};
  if (!left.empty()) opening.insert(opening.end(), {"big", "=" + left});
  opening.push_back(">");
  std::vector<std::string> firstRowEnd = {">"};
  if (!right.empty()) firstRowEnd.insert(firstRowEnd.end(), {"big", "=" + right});

  std::vector<xmlNode *> rows;
  for (xmlNode *row = FirstElement(table->children); row; row = NextElement(row))
    if (IsMath(row) && (Named(row, "mtr") || Named(row, "mlabeledtr"))) rows.push_back(row);
  WriteRunBefore(state, table, opening);
  for (size_t r = 0; r < rows.size(); r++) {
    xmlNode *row = rows[r];
    // A label is no cell of the matrix.
    if (Named(row, "mlabeledtr")) {
      xmlNode *label = FirstElement(row->children);
      if (label) {
        xmlUnlinkNode(label);
        xmlFreeNode(label);
      }
    }
    if (r == 1) WriteRunBefore(state, row, firstRowEnd);
    if (r > 0) WriteRunBefore(state, row, {"<"});
    std::vector<xmlNode *> cells;
    for (xmlNode *cell = FirstElement(row->children); cell; cell = NextElement(cell))
      if (IsMath(cell) && Named(cell, "mtd")) cells.push_back(cell);
    for (size_t c = 0; c < cells.size(); c++) {
      if (c > 0) WriteRunBefore(state, cells[c], {">"});
      zqxmlMathMLWalkMath(state, cells[c]->children, nullptr);
      Dissolve(cells[c]);
    }
    Dissolve(row);
  }
  // The end goes before a marker after the table, which then goes.
  xmlNode *mark = xmlNewDocPI(state.document, X("zor"), nullptr);
  if (mark) {
    xmlAddNextSibling(table, mark);
    std::vector<std::string> closing;
    if (rows.size() <= 1) closing = firstRowEnd;
    closing.push_back("htbe");
    WriteRunBefore(state, mark, closing);
    xmlUnlinkNode(mark);
    xmlFreeNode(mark);
  }
  Dissolve(table);
  return next;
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

std::string zqxmlMathMLInEquationData(const std::string &data) {
  size_t from = std::string::npos;
  for (size_t at = data.find("math"); at != std::string::npos; at = data.find("math", at + 4)) {
    size_t lt = at;
    while (lt > 0 && data[lt - 1] != '<' && data[lt - 1] != '>' && at - lt < 16 &&
           (isalnum((unsigned char)data[lt - 1]) || data[lt - 1] == ':' || data[lt - 1] == '_'))
      lt--;
    if (lt == 0 || data[lt - 1] != '<') continue;
    if (lt != at && data[at - 1] != ':') continue;
    char after = at + 4 < data.size() ? data[at + 4] : 0;
    if (after != '>' && after != ' ' && after != '\t' && after != '\r' && after != '\n') continue;
    from = lt - 1;
    break;
  }
  if (from == std::string::npos) return "";
  for (size_t end = data.rfind("math>"); end != std::string::npos && end > from;
       end = end ? data.rfind("math>", end - 1) : std::string::npos) {
    size_t lt = end;
    while (lt > 0 && end - lt < 16 && (isalnum((unsigned char)data[lt - 1]) || data[lt - 1] == ':' ||
                                       data[lt - 1] == '_'))
      lt--;
    if (lt < 2 || data[lt - 1] != '/' || data[lt - 2] != '<') continue;
    if (lt != end && data[end - 1] != ':') continue;
    return data.substr(from, end + 5 - from);
  }
  return "";
}

namespace {

// Puts elements without a namespace into MathML's: an editor may write its
// MathML without declaring it.
void IntoMathNs(xmlNode *node, xmlNs *ns) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (!node->ns) xmlSetNs(node, ns);
    IntoMathNs(node->children, ns);
  }
}

// The math element of an equation object's MathML, parsed apart and never
// reaching out of the text (no entities or network), or null.
xmlDoc *ParseMathML(const std::string &text) {
  if (text.empty() || text.size() > (16u << 20)) return nullptr;
  xmlDoc *parsed = xmlReadMemory(text.data(), int(text.size()), nullptr, "UTF-8",
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlNode *root = parsed ? xmlDocGetRootElement(parsed) : nullptr;
  if (!root || !Named(root, "math")) {
    if (parsed) xmlFreeDoc(parsed);
    return nullptr;
  }
  if (!root->ns) {
    xmlNs *ns = xmlNewNs(root, X(kMathNs), nullptr);
    IntoMathNs(root, ns);
  }
  if (!IsMath(root)) {
    xmlFreeDoc(parsed);
    return nullptr;
  }
  return parsed;
}

void ReadEquationObjects(xmlDoc *tree, xmlNode *node, const wxString &packagePath, int *number) {
  for (xmlNode *next; node; node = next) {
    next = node->next;
    if (node->type != XML_ELEMENT_NODE) continue;
    const bool equation = node->ns && node->ns->href && xmlStrEqual(node->ns->href, X(ZQXML_CODES_NS)) &&
                          (Named(node, "mathtype") || Named(node, "equation"));
    if (!equation) {
      ReadEquationObjects(tree, node->children, packagePath, number);
      continue;
    }
    // The objects left for the converter keep their place among all of
    // them, for the note that may name one.
    char place[16];
    snprintf(place, sizeof place, "%d", ++*number);
    xmlSetProp(node, X("number"), X(place));
    xmlChar *stream = xmlGetProp(node, X("stream"));
    std::string data;
    bool read = stream && zqxml_read_equation(packagePath, (const char *)stream, true, &data).empty();
    xmlFree(stream);
    xmlDoc *parsed = read ? ParseMathML(zqxmlMathMLInEquationData(data)) : nullptr;
    if (!parsed) continue;
    xmlNode *math = xmlDocCopyNode(xmlDocGetRootElement(parsed), tree, 1);
    xmlFreeDoc(parsed);
    if (!math) continue;
    xmlReplaceNode(node, math);
    xmlFreeNode(node);
    // Technical text, as the converter writes an object it reads itself.
    xmlNode *start = xmlNewDocPI(tree, X("zor"), X("$ts`")), *end = xmlNewDocPI(tree, X("zor"), X("$te`"));
    if (start) xmlAddPrevSibling(math, start);
    if (end) xmlAddNextSibling(math, end);
  }
}

}  // namespace

namespace {

bool IsToken(xmlNode *node) {
  return node && IsMath(node) &&
         (Named(node, "mi") || Named(node, "mn") || Named(node, "mo") || Named(node, "mtext") ||
          Named(node, "ms"));
}

// Text of the equation: controls are no text of the document, and the
// invisible operators (function application, times, separator, plus) are
// not shown in print either.
void AppendText(const std::string &text, std::string *out) {
  for (size_t at = 0; at < text.size(); at++) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x81 &&
        static_cast<unsigned char>(text[at + 2]) >= 0xA1 && static_cast<unsigned char>(text[at + 2]) <= 0xA4) {
      at += 2;
      continue;
    }
    *out += c < 0x20 ? ' ' : char(c);
  }
}

// A marked tree written out as coded text: code elements and the table
// codes' processing instructions as codes, every other element by its
// content.
void WriteCoded(xmlNode *node, std::string *out) {
  for (; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      std::string text = node->content ? reinterpret_cast<const char *>(node->content) : "";
      const bool spacing = node->parent && IsMath(node->parent) && Named(node->parent, "mtext");
      if (!spacing) {
        size_t from = text.find_first_not_of(" \t\r\n");
        if (from == std::string::npos) continue;
        // Spaces inside a token are print's spacing; outside one they are
        // the layout of the file.
        if (IsToken(node->parent)) text = text.substr(from, text.find_last_not_of(" \t\r\n") + 1 - from);
      }
      AppendText(text, out);
    } else if (node->type == XML_PI_NODE) {
      std::string content = node->content ? reinterpret_cast<const char *>(node->content) : "";
      if (xmlStrEqual(node->name, X("zor")) && content.size() > 2 && content.front() == '$' &&
          content.back() == '`')
        *out += "\x1C" + content.substr(1, content.size() - 2) + "\x1F";
    } else if (node->type == XML_ELEMENT_NODE) {
      if (node->ns && node->ns->href && xmlStrEqual(node->ns->href, X(ZQXML_MARKED_NS)))
        *out += "\x1C" + std::string(reinterpret_cast<const char *>(node->name)) + "\x1F";
      else
        WriteCoded(node->children, out);
    }
  }
}

}  // namespace

bool zqxmlMathMLEquationCodes(const void *data, size_t length, std::string *coded) {
  if (!data || !coded) return false;
  xmlDoc *math = ParseMathML(zqxmlMathMLInEquationData(std::string(static_cast<const char *>(data), length)));
  if (!math) return false;
  zqxmlMathMLWalkDoc(math);
  std::string out;
  WriteCoded(xmlDocGetRootElement(math), &out);
  xmlFreeDoc(math);
  *coded = out;
  return true;
}

bool zqxmlMathReadEquationObjects(_xmlDoc *tree, const wxString &packagePath) {
  xmlNode *root = tree ? xmlDocGetRootElement(tree) : nullptr;
  if (!root || packagePath.empty()) return false;
  int number = 0;
  ReadEquationObjects(tree, root, packagePath, &number);
  return true;
}

namespace {

// One math element of a page, marked; "" when it is no well-formed MathML.
std::string MarkMath(const std::string &text) {
  xmlDoc *math = ParseMathML(text);
  if (!math) return "";
  xmlNode *root = xmlDocGetRootElement(math);
  zqxmlMathMLWalkDoc(math);
  // The equation is technical text, as from every other format.
  if (root->children) {
    zqxmlMathWalkState state;
    state.document = math;
    zqxmlMathWriteCodeBefore(state, root->children, "ts");
    zqxmlMathWriteCodeAfter(state, xmlGetLastChild(root), "te");
  }
  xmlBuffer *buffer = xmlBufferCreate();
  std::string out;
  if (buffer && xmlNodeDump(buffer, math, root, 0, 0) >= 0)
    out.assign(reinterpret_cast<const char *>(xmlBufferContent(buffer)), size_t(xmlBufferLength(buffer)));
  if (buffer) xmlBufferFree(buffer);
  xmlFreeDoc(math);
  return out;
}

bool StartsMath(const char *p, const char *end) {
  static const char kOpen[] = "<math";
  if (size_t(end - p) < sizeof kOpen) return false;
  if (strncasecmp(p, kOpen, sizeof kOpen - 1) != 0) return false;
  char after = p[sizeof kOpen - 1];
  return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n' || after == '/';
}

}  // namespace

std::string zqxmlMathMLMarkPage(const char *text, size_t length) {
  std::string out;
  if (!text) return out;
  out.reserve(length);
  const char *p = text, *end = text + length;
  while (p < end) {
    const char *lt = static_cast<const char *>(memchr(p, '<', size_t(end - p)));
    if (!lt) break;
    if (!StartsMath(lt, end)) {
      out.append(p, size_t(lt + 1 - p));
      p = lt + 1;
      continue;
    }
    // The element runs to its first end tag: MathML has no math inside math.
    const char *close = nullptr;
    for (const char *q = lt; (q = static_cast<const char *>(memchr(q, '<', size_t(end - q)))); q++)
      if (size_t(end - q) >= 7 && !strncasecmp(q, "</math>", 7)) {
        close = q + 7;
        break;
      }
    if (!close) break;
    std::string marked = MarkMath(std::string(lt, size_t(close - lt)));
    out.append(p, size_t(lt - p));
    if (marked.empty()) out.append(lt, size_t(close - lt));
    else out += marked;
    p = close;
  }
  out.append(p, size_t(end - p));
  return out;
}
