// The stylesheet step, its document loader, error texts and profile, the
// "wordrel" and "ordinal" extension functions, and stylesheet runs outside a
// transformer.
#include "import/zqxmlXSL.h"

#include "import/zqxmlDoc.h"
#include "import/zqxmlPackage.h"

#include <libexslt/exslt.h>
#include <libxml/tree.h>
#include <libxml/xpathInternals.h>
#include <libxslt/documents.h>
#include <libxslt/extensions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

bool extensionRegistered = false;
bool exsltRegistered = false;

const xmlChar *ExtNs() { return reinterpret_cast<const xmlChar *>(ZQXML_XSL_EXT_NS); }

xmlDocPtr Loader(const xmlChar *uri, xmlDictPtr dict, int options, void *context,
                 xsltLoadType type) {
  return zqxmlTransformerXSLStep::LoadDocCallback(uri, dict, options, context, int(type));
}

zqxmlContextPrivateDataImpl *PrivateData(void *context) {
  xsltTransformContextPtr ctxt = static_cast<xsltTransformContextPtr>(context);
  return ctxt ? static_cast<zqxmlContextPrivateDataImpl *>(ctxt->_private) : nullptr;
}

// The engine strips blank text itself with two hash lookups of namespace
// names for every element of every document; a stylesheet that strips in
// every element but a few (xsl:strip-space elements="*" and some
// xsl:preserve-space) has its blanks stripped here instead, by the local
// names first. False, and nothing kept, for other rules.
bool ReadStripRules(xsltStylesheetPtr sheet, zqxmlContextPrivateDataImpl &data) {
  if (!sheet || sheet->stripAll != 1 || !sheet->stripSpaces || sheet->imports) return false;
  struct Scan {
    std::vector<zqxmlContextPrivateDataImpl::Kept> kept;
    bool simple = true;
  } scan;
  xmlHashScanFull(sheet->stripSpaces,
                  [](void *payload, void *context, const xmlChar *name, const xmlChar *uri,
                     const xmlChar *) {
                    auto *scan = static_cast<Scan *>(context);
                    const char *value = static_cast<const char *>(payload);
                    if (!name || xmlStrEqual(name, BAD_CAST "*") || !value ||
                        strcmp(value, "preserve") != 0) {
                      scan->simple = false;
                      return;
                    }
                    scan->kept.push_back({(const char *)name, uri ? (const char *)uri : "", uri != nullptr});
                  },
                  &scan);
  if (!scan.simple) return false;
  data.keepBlanks = std::move(scan.kept);
  data.stripBlanks = true;
  return true;
}

bool KeepsBlanks(const xmlNode *element, const zqxmlContextPrivateDataImpl &data) {
  for (const auto &k : data.keepBlanks) {
    if (strcmp(k.name.c_str(), (const char *)element->name) != 0) continue;
    bool hasUri = element->ns && element->ns->href;
    if (hasUri != k.hasUri) continue;
    if (!hasUri || k.uri == (const char *)element->ns->href) return true;
  }
  return false;
}

bool IsBlank(const xmlChar *text) {
  for (; text && *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  return true;
}

// What the engine does for the stripping rules: every element of the tree
// under root, in document order, loses its text children that are blank.
void StripBlanks(xmlNode *root, const zqxmlContextPrivateDataImpl &data) {
  for (xmlNode *node = root; node;) {
    if (node->type == XML_ELEMENT_NODE && node->children && !KeepsBlanks(node, data)) {
      for (xmlNode *child = node->children, *next; child; child = next) {
        next = child->next;
        if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
          xmlUnlinkNode(child);
          xmlFreeNode(child);
        }
      }
    }
    if (node->children && node->type != XML_ENTITY_REF_NODE) {
      node = node->children;
      continue;
    }
    while (node && node != root && !node->next) node = node->parent;
    node = node && node != root ? node->next : nullptr;
  }
}

// The formatted text, at most 400 bytes; false for texts that are ignored.
bool FormatText(char (&text)[400], const char *format, va_list args) {
  if (!format || strcmp(format, "\n") == 0) return false;
  vsnprintf(text, sizeof text, format, args);
  size_t length = strlen(text);
  if (length && text[length - 1] == '\n') text[length - 1] = 0;
  return true;
}

// Writing files, making folders and the network are refused to every
// stylesheet; reading stays, since document() comes to our loader.
xsltSecurityPrefsPtr NewSecurityPrefs() {
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  if (!prefs) return nullptr;
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  return prefs;
}

void CountElements(xmlNode *node, const std::string &prefix, const std::string &name, int &n) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const char *p = node->ns && node->ns->prefix ? (const char *)node->ns->prefix : "";
    if (name == (const char *)node->name && prefix == p) ++n;
    CountElements(node->children, prefix, name, n);
  }
}

bool SameName(const xmlNode *a, const xmlNode *b) {
  if (!xmlStrEqual(a->name, b->name)) return false;
  const xmlChar *ha = a->ns ? a->ns->href : nullptr, *hb = b->ns ? b->ns->href : nullptr;
  return ha == hb || (ha && hb && xmlStrEqual(ha, hb));
}

// Numbers every element named as like is, in document order from first (the
// first node at the top of its tree): one more than the elements of that
// name before it that are not its ancestors, which is what the preceding
// axis holds of them.
void NumberElements(const xmlNode *first, const xmlNode *like,
                    std::unordered_map<const xmlNode *, int> &numbers) {
  int seen = 0, open = 0;
  // Iterative, so that a deeply nested document cannot exhaust the stack;
  // path says of each open element whether it has that name.
  std::vector<bool> path;
  for (const xmlNode *node = first; node;) {
    bool same = node->type == XML_ELEMENT_NODE && SameName(node, like);
    if (same) numbers[node] = ++seen - open;
    if (node->type == XML_ELEMENT_NODE && node->children) {
      path.push_back(same);
      open += same;
      node = node->children;
      continue;
    }
    while (!node->next && !path.empty()) {
      node = node->parent;
      open -= path.back();
      path.pop_back();
    }
    node = node->next;
  }
}

const xmlNode *FirstOfTree(const xmlNode *node) {
  while (node->parent && node->parent->type == XML_ELEMENT_NODE) node = node->parent;
  while (node->prev) node = node->prev;
  return node;
}

}  // namespace

// ---- zqxmlContextPrivateDataImpl ----

zqxmlContextPrivateDataImpl::zqxmlContextPrivateDataImpl(zqxmlPackage *package, _xmlDoc *source)
    : package(package), loader(package ? new zqxmlPackageLoader(*package) : nullptr),
      source(source) {}

zqxmlContextPrivateDataImpl::~zqxmlContextPrivateDataImpl() { delete loader; }

int zqxmlContextPrivateDataImpl::CountDocNodes(const wxString &prefix, const wxString &name) {
  if (!source) return 0;
  int n = 0;
  CountElements(xmlDocGetRootElement(source), std::string(prefix.utf8_str()),
                std::string(name.utf8_str()), n);
  return n;
}

// ---- zqxmlXSLExtension ----

zqxmlXSLExtension::~zqxmlXSLExtension() {
  if (rels) xmlFreeDoc(rels);
}

void zqxmlXSLExtension::Register() {
  if (extensionRegistered) return;
  extensionRegistered = true;
  xsltRegisterExtModule(ExtNs(), &zqxmlXSLExtension::initFunc, &zqxmlXSLExtension::shutdownFunc);
  xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar *>("wordrel"), ExtNs(),
                                &zqxmlXSLExtension::wordrel);
  xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar *>("ordinal"), ExtNs(),
                                &zqxmlXSLExtension::ordinal);
}

void *zqxmlXSLExtension::initFunc(_xsltTransformContext *, const unsigned char *) {
  return new zqxmlXSLExtension;
}

void zqxmlXSLExtension::shutdownFunc(_xsltTransformContext *, const unsigned char *, void *data) {
  delete static_cast<zqxmlXSLExtension *>(data);
}

void zqxmlXSLExtension::wordrel(_xmlXPathParserContext *ctxt, int argumentCount) {
  if (argumentCount != 1) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  xmlChar *id = xmlXPathPopString(ctxt);
  if (ctxt->error) {
    xmlFree(id);
    return;
  }
  wxString key = wxString::FromUTF8(id ? (const char *)id : "");
  xmlFree(id);
  xsltTransformContextPtr tctxt = xsltXPathGetTransformContext(ctxt);
  zqxmlXSLExtension *ext =
      tctxt ? static_cast<zqxmlXSLExtension *>(xsltGetExtData(tctxt, ExtNs())) : nullptr;
  xmlNode *node = ext ? ext->FindRel(tctxt, key) : nullptr;
  valuePush(ctxt, xmlXPathNewNodeSet(node));
}

void zqxmlXSLExtension::ordinal(_xmlXPathParserContext *ctxt, int argumentCount) {
  if (argumentCount != 1) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  if (!ctxt->value || ctxt->value->type != XPATH_NODESET) {
    xmlXPathSetTypeError(ctxt);
    return;
  }
  xmlNodeSetPtr nodes = xmlXPathPopNodeSet(ctxt);
  if (ctxt->error) {
    xmlXPathFreeNodeSet(nodes);
    return;
  }
  xmlNode *first = nullptr;
  if (nodes && nodes->nodeNr > 0) {
    // The set's first node in document order, as XPath takes it.
    xmlXPathNodeSetSort(nodes);
    first = nodes->nodeTab[0];
  }
  xmlXPathFreeNodeSet(nodes);
  xsltTransformContextPtr tctxt = xsltXPathGetTransformContext(ctxt);
  zqxmlXSLExtension *ext =
      tctxt ? static_cast<zqxmlXSLExtension *>(xsltGetExtData(tctxt, ExtNs())) : nullptr;
  int number = ext ? ext->Ordinal(first) : OrdinalByWalk(first);
  valuePush(ctxt, xmlXPathNewFloat(number));
}

int zqxmlXSLExtension::Ordinal(_xmlNode *node) {
  if (!node || node->type != XML_ELEMENT_NODE) return 0;
  char doc[32];
  snprintf(doc, sizeof doc, "%p", static_cast<void *>(node->doc));
  std::string key = std::string(doc) + ' ' + (node->ns && node->ns->href ? (const char *)node->ns->href : "") +
                    ' ' + (const char *)node->name;
  std::unique_ptr<Numbers> &numbers = ordinals[key];
  if (!numbers) {
    numbers.reset(new Numbers);
    NumberElements(FirstOfTree(node), node, *numbers);
  }
  auto found = numbers->find(node);
  return found == numbers->end() ? 0 : found->second;
}

int zqxmlXSLExtension::OrdinalByWalk(_xmlNode *node) {
  if (!node || node->type != XML_ELEMENT_NODE) return 0;
  Numbers numbers;
  NumberElements(FirstOfTree(node), node, numbers);
  auto found = numbers.find(node);
  return found == numbers.end() ? 0 : found->second;
}

_xmlNode *zqxmlXSLExtension::FindRel(_xsltTransformContext *context, const wxString &id) {
  if (!relsLoaded) {
    relsLoaded = true;
    zqxmlContextPrivateDataImpl *data = PrivateData(context);
    if (data && data->loader) LoadRels(*data->loader);
  }
  auto found = byId.find(id);
  return found == byId.end() ? nullptr : found->second;
}

void zqxmlXSLExtension::LoadRels(zqxmlPackageLoader &loader) {
  if (rels) xmlFreeDoc(rels);
  byId.clear();
  rels = loader.Load("word/_rels/document.xml.rels");
  xmlNode *root = rels ? xmlDocGetRootElement(rels) : nullptr;
  for (xmlNode *child = root ? root->children : nullptr; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    xmlChar *value = xmlGetProp(child, reinterpret_cast<const xmlChar *>("Id"));
    if (!value) continue;
    byId.emplace(wxString::FromUTF8((const char *)value), child);  // the first one wins
    xmlFree(value);
  }
}

// ---- zqxmlTransformerXSLStep ----

zqxmlTransformerXSLStep::zqxmlTransformerXSLStep(const wxString &name)
    : zqxmlTransformerStep(name, false), stylesheet(nullptr), profile(nullptr) {
  zqxmlXSLExtension::Register();
}

zqxmlTransformerXSLStep::~zqxmlTransformerXSLStep() {
  if (stylesheet) xsltFreeStylesheet(stylesheet);
  if (profile) xmlFreeDoc(profile);
}

void zqxmlTransformerXSLStep::InitLibrary() {
  if (exsltRegistered) return;
  exsltRegistered = true;
  exsltRegisterAll();
}

_xsltStylesheet *zqxmlTransformerXSLStep::ParseStylesheetFile(const wxString &file) {
  InitLibrary();
  wxString path = file;
  if (!TableFound(path)) return nullptr;
  xsltStylesheetPtr sheet =
      xsltParseStylesheetFile(reinterpret_cast<const xmlChar *>((const char *)path.fn_str()));
  if (sheet && sheet->errors) {
    xsltFreeStylesheet(sheet);
    return nullptr;
  }
  return sheet;
}

bool zqxmlTransformerXSLStep::IsStylesheetFile(const wxString &file) {
  wxString path = file;
  if (!TableFound(path)) return false;
  FILE *f = fopen(path.fn_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char block[4096];
  size_t got;
  while ((got = fread(block, 1, sizeof block, f)) > 0 && bytes.size() < (64u << 20))
    bytes.append(block, got);
  fclose(f);
  xmlDoc *doc = zqxml_parse_memory(bytes.data(), bytes.size(), 0);
  xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
  bool sheet = root && root->ns && root->ns->href &&
               xmlStrEqual(root->ns->href, XSLT_NAMESPACE);
  if (doc) xmlFreeDoc(doc);
  return sheet;
}

bool zqxmlTransformerXSLStep::Load(zqxmlTransformer &transformer) {
  if (stylesheet) xsltFreeStylesheet(stylesheet);
  stylesheet = nullptr;
  wxString path = name;
  if (!TableFound(path)) return false;
  reloadBeforeApply = transformer.ModifyTableForStep(*this, path);
  stylesheet = ParseStylesheetFile(path);
  return stylesheet != nullptr;
}

bool zqxmlTransformerXSLStep::Apply(zqxmlPackage &package, zqxmlDocImpl &doc,
                                    zqxmlTransformParamsProvider &provider,
                                    zqxmlTransformParams *params) {
  if (!stylesheet) return false;
  bool profiling = provider.IsProfilingEnabled();
  xmlDoc *source = doc;
  if (!source) return false;  // nothing to transform; the document stays
  xmlDoc *profileDoc = nullptr;
  xmlDoc *result = ApplyStylesheet(stylesheet, &package, source,
                                   zqxmlTransformParams::GetNativeParams(params),
                                   profiling ? &profileDoc : nullptr);
  // A failed transform leaves an empty document, so that no raw markup
  // reaches the steps after it; the step reports the failure.
  doc = result;
  if (profileDoc) SetProfileInformation(profileDoc);
  return result != nullptr;
}

_xmlDoc *zqxmlTransformerXSLStep::ApplyStylesheet(_xsltStylesheet *sheet, zqxmlPackage *package,
                                                  _xmlDoc *source, const char **params,
                                                  _xmlDoc **profileDoc) {
  if (profileDoc) *profileDoc = nullptr;
  if (!sheet || !source) return nullptr;
  zqxmlXSLExtension::Register();
  xsltTransformContextPtr ctxt = xsltNewTransformContext(sheet, source);
  if (!ctxt) return nullptr;
  xsltSecurityPrefsPtr prefs = NewSecurityPrefs();
  if (!prefs || xsltSetCtxtSecurityPrefs(prefs, ctxt) != 0) {
    if (prefs) xsltFreeSecurityPrefs(prefs);
    xsltFreeTransformContext(ctxt);
    return nullptr;  // never run a stylesheet without them
  }
  if (profileDoc) ctxt->profile = 1;
  // The engine formats a trace line for nearly every node it visits unless
  // told otherwise; nothing reads them.
  static unsigned long noTrace = XSLT_TRACE_NONE;
  ctxt->traceCode = &noTrace;
  zqxmlContextPrivateDataImpl data(package, source);
  ctxt->_private = &data;
  // The engine's own stripping is switched off for this run only: the
  // compiled stylesheet keeps its rules.
  xmlHashTablePtr stripRules = sheet->stripSpaces;
  int stripAll = sheet->stripAll;
  if (ReadStripRules(sheet, data)) {
    StripBlanks(xmlDocGetRootElement(source), data);
    sheet->stripSpaces = nullptr;
    sheet->stripAll = 0;
  }
  xsltSetLoaderFunc(&Loader);
  xsltSetTransformErrorFunc(ctxt, ctxt, &zqxmlTransformerXSLStep::OnErrorXSL);
  xsltSetGenericErrorFunc(ctxt, &zqxmlTransformerXSLStep::OnErrorXSL);
  xsltSetGenericDebugFunc(ctxt, &zqxmlTransformerXSLStep::OnDebugXSL);
  xmlDoc *result = xsltApplyStylesheetUser(sheet, source, params, nullptr, nullptr, ctxt);
  sheet->stripSpaces = stripRules;
  sheet->stripAll = stripAll;
  if (profileDoc) *profileDoc = xsltGetProfileInformation(ctxt);
  xsltSetLoaderFunc(nullptr);
  xsltSetGenericErrorFunc(nullptr, nullptr);
  xsltSetGenericDebugFunc(nullptr, nullptr);
  ctxt->_private = nullptr;
  xsltFreeTransformContext(ctxt);
  xsltFreeSecurityPrefs(prefs);
  return result;
}

_xmlDoc *zqxmlTransformerXSLStep::LoadDocCallback(const unsigned char *uri, _xmlDict *, int,
                                                  void *context, int loadType) {
  if (loadType != XSLT_LOAD_DOCUMENT || !uri || !context) return nullptr;
  xsltTransformContextPtr ctxt = static_cast<xsltTransformContextPtr>(context);
  zqxmlContextPrivateDataImpl *data = PrivateData(ctxt);
  if (!data || !data->loader) return nullptr;
  std::string part = (const char *)uri;
  // Names are relative to the stylesheet: its folder is no part of them.
  xmlNode *root = ctxt->style && ctxt->style->doc ? xmlDocGetRootElement(ctxt->style->doc) : nullptr;
  xmlChar *base = root ? xmlNodeGetBase(ctxt->style->doc, root) : nullptr;
  if (base) {
    std::string folder = (const char *)base;
    xmlFree(base);
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    if (!folder.empty())
      for (size_t at; (at = part.find(folder)) != std::string::npos;) part.erase(at, folder.size());
  }
  xmlDoc *doc = data->loader->Load(part.c_str(), false);
  if (doc && data->stripBlanks) StripBlanks(xmlDocGetRootElement(doc), *data);
  return doc;
}

void zqxmlTransformerXSLStep::OnErrorXSL(void *context, const char *format, ...) {
  char text[400];
  va_list args;
  va_start(args, format);
  bool keep = FormatText(text, format, args);
  va_end(args);
  if (!keep) return;
  zqxmlContextPrivateDataImpl *data = PrivateData(context);
  if (data && data->package) data->package->OnProgressMessage(data, wxString::FromUTF8(text));
}

void zqxmlTransformerXSLStep::OnDebugXSL(void *, const char *format, ...) {
  char text[400];
  va_list args;
  va_start(args, format);
  FormatText(text, format, args);
  va_end(args);
}

void zqxmlTransformerXSLStep::SetProfileInformation(_xmlDoc *profileDoc) {
  if (profile && profile != profileDoc) xmlFreeDoc(profile);
  profile = profileDoc;
}

wxString zqxmlTransformerXSLStep::LogMessageSupplement() {
  if (!profile) return wxString();
  wxString text = wxString::Format("\nProfile Information (XLST_TIMESTAMP_TICS_PER_SEC = %d):\n",
                                   100000);
  xmlChar *bytes = nullptr;
  int length = 0;
  xmlDocDumpFormatMemoryEnc(profile, &bytes, &length, "UTF-8", xmlIndentTreeOutput);
  if (bytes) {
    std::string utf8((const char *)bytes, size_t(length));
    xmlFree(bytes);
    wxString report(utf8.c_str(), wxConvLibc);
    if (report.empty()) report = wxString::FromUTF8(utf8.c_str());
    text += report;
  }
  return text;
}

// ---- Runs outside a transformer ----

int zqxml_convert(const wchar_t *packagePath, const char *partName, const char *outputPath,
                  const char *stylesheetPath, const char **params) {
  if (!packagePath || !outputPath || !stylesheetPath) return -1;
  std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> sheet(
      zqxmlTransformerXSLStep::ParseStylesheetFile(wxString(stylesheetPath, wxConvLibc)),
      xsltFreeStylesheet);
  if (!sheet) return -1;
  zqxmlPackage package(wxString(packagePath), wxFile::read);
  if (!package.IsOk()) return -1;
  zqxmlPackageLoader loader(package);
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> source(loader.Load(partName ? partName : ""),
                                                      xmlFreeDoc);
  if (!source) return -1;
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> result(
      zqxmlTransformerXSLStep::ApplyStylesheet(sheet.get(), &package, source.get(), params,
                                               nullptr),
      xmlFreeDoc);
  if (!result) return -1;
  // A result that could not be written is no success.
  return xsltSaveResultToFilename(outputPath, result.get(), sheet.get(), 0) < 0 ? -1 : 0;
}

int zqxml_convert_a(const char *packagePath, const char *partName, const char *outputPath,
                    const char *stylesheetPath, const char **params) {
  if (!packagePath) return -1;
  wchar_t wide[256];
  size_t n = mbstowcs(wide, packagePath, 255);
  if (n == size_t(-1)) return -1;
  wide[n < 255 ? n : 255] = 0;
  return zqxml_convert(wide, partName, outputPath, stylesheetPath, params);
}
