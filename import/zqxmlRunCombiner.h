// Run combining: adjacent text runs of marked XML with compatible
// formatting become one text element, their attribute changes written as
// processing instructions that hold codes; and the character-class map
// that turns a run's style into attribute bits and a language.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>

struct _xmlNode;
struct _xmlNs;
class zqxmlPackage;
class zqxmlStyleMap;
class zqxmlTransformParams;

// Attribute bits of a run.
enum : uint32_t {
  ZQXML_ATTR_BRAILLE = 0x1,      // braille font
  ZQXML_ATTR_BRAILLE_FR = 0x2,   // braille font, second variant
  ZQXML_ATTR_COMPUTER = 0x4,     // computer-braille font
  ZQXML_ATTR_BOLD = 0x8,
  ZQXML_ATTR_ITALIC = 0x10,
  ZQXML_ATTR_UNDERLINE = 0x20,
  ZQXML_ATTR_SUPER = 0x40,
  ZQXML_ATTR_SUB = 0x80,
  ZQXML_ATTR_TYPEFORM1 = 0x100,
  ZQXML_ATTR_TYPEFORM2 = 0x200,
  ZQXML_ATTR_TYPEFORM3 = 0x400,
  ZQXML_ATTR_TYPEFORM4 = 0x800,
  ZQXML_ATTR_TYPEFORM5 = 0x1000,
  ZQXML_ATTR_CURSIVE = 0x2000,
};

// What one character style stands for.
struct zqxmlClassProperties {
  wxString name;      // the character class of the style map; "" for the document's own
  wxString language;
  uint32_t set = 0, reset = 0, mask = 0;
  uint32_t GetFont() const { return set & mask; }
};

class zqxmlCharClassMap {
 public:
  zqxmlCharClassMap(zqxmlPackage &package, const zqxmlStyleMap &styleMap);
  // The properties of a style as written in the document; made on first use.
  const zqxmlClassProperties *Map(const wxString &styleName);
  const zqxmlClassProperties *NewMap(const wxString &styleName);
  // Enters a style element of the document's head under its "id".
  void ParseStyle(_xmlNode *style);
  // Whether font (a run's font name) matches trigger: "=name" the whole
  // name, otherwise any part of it; without case. "" matches nothing.
  static bool FontMatches(const wxString &font, const wxString &trigger);

  wxString brailleTrigger, brailleFrTrigger, computerTrigger, cursiveTrigger;
  wxString typeformTrigger[5];
  uint32_t mask;

 private:
  zqxmlPackage &package;
  const zqxmlStyleMap &styleMap;
  std::map<wxString, std::unique_ptr<zqxmlClassProperties>> index;
  std::map<wxString, _xmlNode *> nativeStyles;  // not owned
};

class zqxmlTextProperties {
 public:
  zqxmlTextProperties() {}
  zqxmlTextProperties(zqxmlCharClassMap &map, _xmlNode *node, uint32_t inheritedBits);
  // The bits of a node's "attribset" and "attribreset" letters and its font.
  static void GetAttribModifiers(zqxmlCharClassMap &map, _xmlNode *node, uint32_t &set,
                                 uint32_t &reset);
  static void UpdateLanguageMapping(_xmlNode *node, wxString &language);
  bool MatchMappedStyleAndLanguage(const zqxmlTextProperties &other) const;

  bool empty = true;
  wxString className;
  const zqxmlClassProperties *properties = nullptr;
  wxString language;
  uint32_t bits = 0;
};

class zqxmlRun {
 public:
  zqxmlRun() : node(nullptr), content(nullptr), textNs(nullptr) {}
  zqxmlRun(zqxmlCharClassMap &map, _xmlNode *node, uint32_t inheritedBits, _xmlNs *textNs);
  static _xmlNode *FindContent(_xmlNode *node);
  bool IsTextWithOnlyTabs() const;

  _xmlNode *node;     // not owned
  zqxmlTextProperties props;
  _xmlNode *content;  // first text node under it, or null
  _xmlNs *textNs;     // the marked-XML declaration
};

class zqxmlRunCombiner {
 public:
  // ns: the marked-XML declaration of the root (null: elements without a
  // namespace).
  zqxmlRunCombiner(zqxmlPackage &package, const zqxmlStyleMap &styleMap, _xmlNs *ns,
                   const zqxmlTransformParams &params);
  ~zqxmlRunCombiner();
  zqxmlRunCombiner(const zqxmlRunCombiner &) = delete;
  zqxmlRunCombiner &operator=(const zqxmlRunCombiner &) = delete;

  // False, the tree unchanged but for nothing, when the root has no body.
  bool Apply(_xmlNode *root);
  void ParseHead(_xmlNode *node);
  uint32_t CombineRunsInTree(_xmlNode *node, uint32_t inheritedBits);
  uint32_t CombineRunsInChildren(_xmlNode *node, uint32_t inheritedBits);
  uint32_t CombineRunsInParagraph(_xmlNode *node, uint32_t inheritedBits);
  uint32_t CombineRunsInList(_xmlNode *first, uint32_t inheritedBits);
  bool Merge(zqxmlRun &previous, zqxmlRun &current);
  void UpdateDOM(_xmlNode *text, bool dropClass);
  void InitContent();
  static _xmlNode *UnlinkAndFree(_xmlNode *node, bool free);

 private:
  bool InNs(_xmlNode *node, const char *name) const;
  void Append(_xmlNode *node);  // to the accumulator, never merged with a neighbour
  void AppendCodes(const char *first, const char *second = nullptr);
  // Children moved out of an element that is then freed may use the
  // namespaces it declares: its declarations are kept until the children
  // are in the tree again and point at declarations there.
  void KeepDeclarations(_xmlNode *node);
  void ReleaseDeclarations(_xmlNode *scope);

  _xmlNs *ns;
  bool computerInline, brailleInline;
  zqxmlCharClassMap map;
  _xmlNode *accFirst, *accLast;  // the accumulator: a detached list
  struct _xmlDoc *doc;           // of the group being combined
  _xmlNs *kept;                  // declarations of freed elements, still in use
};
