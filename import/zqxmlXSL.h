// The stylesheet step: an XSL stylesheet run over the document's tree, with
// document() served from the package, the "wordrel" extension function that
// resolves relationship identifiers of a word-processor package,
// "ordinal", which numbers elements without a walk back for each, and
// "run-attributes", the attributes of a run's codes from its properties,
// and "field-state", where a run stands in the complex fields around it.
#pragma once

#include "import/zqxmlTransformer.h"

#include <wx/string.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _xmlDict;
struct _xmlDoc;
struct _xmlNode;
struct _xmlXPathParserContext;
struct _xsltStylesheet;
struct _xsltTransformContext;
class zqxmlPackage;
class zqxmlPackageLoader;

// What a running stylesheet can ask of the transform it belongs to.
class zqxmlContextPrivateData {
 public:
  virtual ~zqxmlContextPrivateData() {}
  // Elements of the source tree with this prefix and local name.
  virtual int CountDocNodes(const wxString &prefix, const wxString &name) = 0;
};

class zqxmlContextPrivateDataImpl : public zqxmlContextPrivateData {
 public:
  zqxmlContextPrivateDataImpl(zqxmlPackage *package, _xmlDoc *source);
  ~zqxmlContextPrivateDataImpl() override;
  int CountDocNodes(const wxString &prefix, const wxString &name) override;
  // A message's text as the package takes it; the same message again (the
  // progress of every paragraph) is not converted again.
  const wxString &MessageText(const char *utf8);

  zqxmlPackage *package;       // not owned; null serves no documents
  zqxmlPackageLoader *loader;  // owned; null without a package
  _xmlDoc *source;             // not owned
  // Blank text the transform strips itself from every document it reads:
  // from the children of every element but those named here (local name,
  // namespace; "" and false for an element without one).
  bool stripBlanks = false;
  struct Kept {
    std::string name, uri;
    bool hasUri;
  };
  std::vector<Kept> keepBlanks;

 private:
  std::string lastMessage;
  wxString lastText;
};

// The extension data of one transform.
class zqxmlXSLExtension {
 public:
  zqxmlXSLExtension() : rels(nullptr), relsLoaded(false) {}
  ~zqxmlXSLExtension();
  // The extension module and "wordrel"; once per process.
  static void Register();
  static void *initFunc(_xsltTransformContext *context, const unsigned char *uri);
  static void shutdownFunc(_xsltTransformContext *context, const unsigned char *uri, void *data);
  // wordrel(id): the relationship element with that Id, or an empty node set.
  static void wordrel(_xmlXPathParserContext *context, int argumentCount);
  _xmlNode *FindRel(_xsltTransformContext *context, const wxString &id);
  void LoadRels(zqxmlPackageLoader &loader);
  // ordinal(nodes): for the first node, an element, the count that
  // count(preceding::name) + 1 gives for its own name, without walking back
  // from every node: its document is numbered for that name once. 0 for an
  // empty set or a node that is no element.
  static void ordinal(_xmlXPathParserContext *context, int argumentCount);
  int Ordinal(_xmlNode *node);
  // The same without a transform's memory: one walk for each call.
  static int OrdinalByWalk(_xmlNode *node);
  // run-attributes(rPr, ignored, extra): the attributes that a run with
  // these properties gives each of its codes, as attribute nodes in their
  // order: class (w:rStyle), attribset (b, i, u that are on, then extra),
  // attribreset (b, i, u that are off), font (w:ascii, else w:hAnsi; braille
  // fonts in lower case) and lng (w:lang). ignored holds the letters of what
  // the import leaves out: "b", "i", "u" from attribset, "l" the language.
  // The stylesheet would evaluate a dozen expressions for every run instead.
  static void runAttributes(_xmlXPathParserContext *context, int argumentCount);
  // field-state(run): where a run stands among the complex fields of its
  // siblings: "code" after a begin mark (the field's code), "page" after a
  // separate mark when the last code before it is a PAGE field (the page
  // number), "" elsewhere. A mark is the run nearest before it with a
  // w:fldChar; the code that of the nearest with a w:instrText.
  static void fieldState(_xmlXPathParserContext *context, int argumentCount);
  static const char *FieldState(const _xmlNode *run);
  // The element holding those attributes, owned by the extension; an
  // empty set outside a transform.
  _xmlNode *RunAttributes(const std::vector<_xmlNode *> &properties, const char *ignored,
                          const char *extra);

 private:
  using Numbers = std::unordered_map<const _xmlNode *, int>;
  _xmlDoc *rels;  // owned; null until needed or when missing
  bool relsLoaded;
  std::map<wxString, _xmlNode *> byId;  // nodes of rels
  // The numbers of the elements of one name in one document, by document,
  // namespace and name.
  std::map<std::string, std::unique_ptr<Numbers>> ordinals;
  // Elements holding run attributes, one for each set of values.
  _xmlDoc *holders = nullptr;  // owned
  std::unordered_map<std::string, _xmlNode *> byValues;
};

class zqxmlTransformerXSLStep : public zqxmlTransformerStep {
 public:
  explicit zqxmlTransformerXSLStep(const wxString &name);
  ~zqxmlTransformerXSLStep() override;
  int GetProgressContribution() override { return 100; }
  int GetProgressTally() override { return 0; }
  wxString LogMessageSupplement() override;
  bool Load(zqxmlTransformer &transformer) override;
  // The result becomes the document; a transform that fails leaves the
  // document empty and the step failed.
  bool Apply(zqxmlPackage &package, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &provider,
             zqxmlTransformParams *params) override;

  static _xsltStylesheet *ParseStylesheetFile(const wxString &path);
  // Whether the table named is an XSL stylesheet (well-formed XML whose root
  // is in the XSLT namespace); a stylesheet must not be read as a table of
  // another kind.
  static bool IsStylesheetFile(const wxString &name);
  // The result tree or null; profile, when given, receives the profile.
  static _xmlDoc *ApplyStylesheet(_xsltStylesheet *stylesheet, zqxmlPackage *package,
                                  _xmlDoc *source, const char **params, _xmlDoc **profile);
  static _xmlDoc *LoadDocCallback(const unsigned char *uri, _xmlDict *dict, int options,
                                  void *context, int loadType);
  static void OnErrorXSL(void *context, const char *format, ...);
  static void OnDebugXSL(void *context, const char *format, ...);
  static void InitLibrary();
  void SetProfileInformation(_xmlDoc *profileDoc);

  _xsltStylesheet *GetStylesheet() const { return stylesheet; }
  bool HasProfile() const { return profile != nullptr; }

 private:
  _xsltStylesheet *stylesheet;  // owned
  _xmlDoc *profile;             // owned; of the last profiled apply
};

extern "C" {
// Runs the stylesheet over one part of the package into outputPath; params
// is name, value, ..., null (or null). 0 on success, -1 on failure.
int zqxml_convert(const wchar_t *packagePath, const char *partName, const char *outputPath,
                  const char *stylesheetPath, const char **params);
int zqxml_convert_a(const char *packagePath, const char *partName, const char *outputPath,
                    const char *stylesheetPath, const char **params);
}
