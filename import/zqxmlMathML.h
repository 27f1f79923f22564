// The MathML walk: the structure of each math element becomes a flat
// sequence in which empty code elements of the marked-XML namespace mark
// where fractions, roots, scripts, underscripts and overscripts start and
// end.
#pragma once

#include <cstddef>
#include <string>

struct _xmlDoc;
struct _xmlNode;
struct _xmlNs;
class zqxmlDocImpl;
class wxString;

struct zqxmlMathWalkState {
  _xmlDoc *document = nullptr;  // not owned
  _xmlNs *codeNs = nullptr;     // declared on the root on first use
  int rootDepth = 0;            // msqrt and mroot being rewritten
  int fractionDepth = 0;        // mfrac being rewritten
};

// Equation objects of a package that carry their equation as MathML in
// their data (as some equation editors store it beside their own form): each
// such object's element ("zor:mathtype", "zor:equation") is replaced by that
// MathML, which the walk then marks. Objects without it stay for the
// equation converter. False when there is no tree or no package.
bool zqxmlMathReadEquationObjects(_xmlDoc *tree, const wxString &packagePath);
// The MathML text inside an equation object's data: from the first start tag
// of an element named math (with or without a prefix) to the last end tag of
// one; "" when there is none.
std::string zqxmlMathMLInEquationData(const std::string &data);
// The equation in an equation object's data as coded text: its MathML
// (found as zqxmlMathMLInEquationData finds it) marked by the walk, with
// the codes between the bytes 0x1C and 0x1F and the text in UTF-8; white
// space between the elements and invisible operators go. False, coded
// untouched, when the data holds no MathML that parses.
bool zqxmlMathMLEquationCodes(const void *data, size_t length, std::string *coded);
// A page that is no XML document (HTML) with each math element in it marked
// as the walk marks a tree, its annotations left out. An element that is no
// well-formed MathML stays as it was.
std::string zqxmlMathMLMarkPage(const char *text, size_t length);
// False when the document has no tree.
bool zqxmlMathMLWalk(zqxmlDocImpl &doc);
bool zqxmlMathMLWalkDoc(_xmlDoc *tree);
void zqxmlMathMLWalk(zqxmlMathWalkState &state, _xmlNode *node);
void zqxmlMathMLWalkMath(zqxmlMathWalkState &state, _xmlNode *from, _xmlNode *to);
// Rewrites an mtable as matrix table codes; returns the element after it.
_xmlNode *zqxmlMathTable(zqxmlMathWalkState &state, _xmlNode *table);
// The marked-XML namespace for code elements, declared on the root element
// with the prefix "zorml" when first asked for. A root that already binds
// "zorml" to that namespace is reused; one that binds it to another gets
// the first free prefix of "zorml1", "zorml2", ...
_xmlNs *zqxmlMathZorCodeNS(zqxmlMathWalkState &state);
_xmlNode *zqxmlMathCreateCode(zqxmlMathWalkState &state, const char *name);
_xmlNode *zqxmlMathWriteCodeBefore(zqxmlMathWalkState &state, _xmlNode *node, const char *name);
_xmlNode *zqxmlMathWriteCodeAfter(zqxmlMathWalkState &state, _xmlNode *node, const char *name);
// The name, then for a level above 1 the character 47 + level ("fs1" at
// level 2; levels above 10 are named as 10); at most 19 characters.
_xmlNode *zqxmlMathCreateCodeWithNestLevel(zqxmlMathWalkState &state, const char *name,
                                           int level);
_xmlNode *zqxmlMathWriteCodeWithNestLevelBefore(zqxmlMathWalkState &state, _xmlNode *node,
                                                const char *name, int level);
_xmlNode *zqxmlMathWriteCodeWithNestLevelAfter(zqxmlMathWalkState &state, _xmlNode *node,
                                               const char *name, int level);
