// The custom steps of import recipes.
#include "import/zorImportSteps.h"

#include "app/zorDocUtil.h"
#include "app/zorFolders.h"
#include "app/zorSettings.h"
#include "app/zorAppUtil.h"
#include "app/zorVemsi.h"
#include "converters/zqmavis.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqocd.h"
#include "core/zqslistr.h"
#include "documents/zorDocTables.h"
#include "documents/zorWindSpecs.h"
#include "engines/unimap.h"
#include "engines/zqbte.h"
#include "files/zorCodePage.h"
#include "framework/zqwxParamUI.h"
#include "framework/zqwxXVTMessages.h"
#include "import/zorImporter.h"
#include "import/zorWordImport.h"
#include "import/zqxmlDoc.h"
#include "import/zqxmlMathML.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlPostProcess.h"

#include <libxml/tree.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum { kPrintPagesInternal = 1, kPrintPagesScanned = 2 };
enum { kUnknownIgnore = 0, kUnknownAsterisk = 1, kUnknownHex = 2 };

wxCharBuffer Bytes(const char *data, size_t n) {
  wxCharBuffer b(n);
  if (n) std::memcpy(b.data(), data, n);
  return b;
}

}  // namespace

zorImportJob *zorJobOf(zqxmlTransformParams *params) {
  return params ? wxDynamicCast(params, zorImportJob) : nullptr;
}

wxString zorDecodeUTF8Leniently(const char *bytes, size_t length) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
  std::wstring text;
  text.reserve(length);
  size_t i = 0;
  while (i < length) {
    unsigned c = p[i];
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    unsigned v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    bool ok = n > 0 && i + n <= length;
    for (size_t k = 1; ok && k < n; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else v = v << 6 | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static const unsigned kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (v < kLeast[n] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF)) ok = false;
    if (ok) {
      text += wchar_t(v);
      i += n;
    } else {
      text += wchar_t(c);  // Latin-1
      ++i;
    }
  }
  return wxString(text);
}

wxString zorDecodeBytes(const char *bytes, size_t length, int encodingIndex) {
  if (length == 0) return wxString();
  if (encodingIndex == ZOR_ENC_UTF16LE) {
    std::wstring text;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    for (size_t i = 0; i + 1 < length; i += 2) {
      unsigned u = p[i] | p[i + 1] << 8;
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < length) {
        unsigned low = p[i + 2] | p[i + 3] << 8;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          text += wchar_t(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
      }
      text += wchar_t(u);
    }
    return wxString(text);
  }
  if (encodingIndex < ZOR_ENC_ANSI || encodingIndex > ZOR_ENC_MACROMAN)
    return zorDecodeUTF8Leniently(bytes, length);
  wxCSConv conv(utf8TransformStep::MapEncoding(encodingIndex));
  wxString text(bytes, conv, length);
  // An 8-bit code page has a character for nearly every byte; one that
  // does not still leaves the rest of the text.
  if (text.empty()) text = wxString(bytes, wxConvISO8859_1, length);
  return text;
}

// ---- "rozov" ----

bool rozovTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                               zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  if (!zorJobOf(params)) return false;
  FILE *log = gTexImportLog[0] ? std::fopen(gTexImportLog, "w") : nullptr;
  int rc = zqmavis_convert(out.GetStream(), in.GetStream(), log, 0);
  if (log) std::fclose(log);
  return rc == 0;
}

// ---- "pimbri" ----

pimbriTransformStep::pimbriTransformStep(const wxString &name, int language)
    : zqxmlTransformerStreamStep(name), language(language) {
  zqerr_report_create(&report);
  zqpim_style_create(&style, &report);
  zqpim_factor_create(&factor, &report);
}

pimbriTransformStep::~pimbriTransformStep() {
  zqpim_factor_destroy(&factor);
  zqpim_style_destroy(&style);
}

bool pimbriTransformStep::Load(zqxmlTransformer &) {
  return zqpim_factor_activate_tablename(&factor, "genl.pit") == 0 &&
         zqpim_style_activate_tablename(&style, "book.pot") == 0;
}

bool pimbriTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  if (!zorJobOf(params)) return false;
  zqerr_report_create(&report);
  zqbte__s_engine braille;
  zqbte_engine_create(&braille, &report);
  bool ok = false;
  // The translator only measures braille widths.
  if (zor_engine_activate_tablename(&braille, -1, -1, nullptr, nullptr, nullptr, nullptr, 0, 0,
                                    ZQPIM_BRAILLE_RULES, ZQPIM_BRAILLE_INPUT, 0) == 0) {
    zqpim__s_engine engine;
    zqpim_engine_create(&engine, &report);
    if (zqpim_engine_activate(&engine, &factor, &style, &braille, 100, 200,
                              globalSettings.DesiredLinesPerPage, globalSettings.DesiredCharsPerLine,
                              1, language) == 0)
      ok = zqpim_engine_process(&engine, out.GetStream(), in.GetStream()) == 0;
    zqpim_engine_destroy(&engine);
  }
  zqbte_engine_destroy(&braille);
  return ok;
}

// ---- "zazove" ----

zazoveTransformStep::zazoveTransformStep(const wxString &name) : zqxmlTransformerStreamStep(name) {
  zqerr_report_create(&report);
  zqbrd_engine_create(&engine, &report);
}

zazoveTransformStep::~zazoveTransformStep() { zqbrd_engine_destroy(&engine); }

bool zazoveTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  const zorFormattedBrailleSettings &s = globalSettings.formattedBraille;
  int lines = s.MaxLen, cells = s.MaxWidth, preserve = 0;
  if (s.PreserveFormatting) {
    lines = job->doc ? zorDocLinesPerPage(job->doc) : s.MaxLen;
    cells = job->doc ? zorDocCharsPerLine(job->doc) : s.MaxWidth;
    preserve = s.PreserveFormatting;
  }
  zqerr_report_create(&report);
  int braillePlaces[2] = {s.OddMainPages, s.EvenMainPages};
  int printPlaces[2] = {s.OddReferencePages, s.EvenReferencePages};
  bool ok = false;
  if (zqbrd_engine_activate(&engine, 0, lines, cells, s.Header, 0, 32, 1, 1, braillePlaces,
                            printPlaces, s.Footer, preserve) == 0) {
    if (zqbrd_engine_process(&engine, out.GetStream(), in.GetStream()) == 0) {
      if (zqbrd_engine_page_depth_exceeded(&engine)) xdDisplayWarning(ERRSTR_PAGE_DEPTH_EXCEEDED);
      if (zqbrd_engine_page_width_exceeded(&engine)) xdDisplayWarning(ERRSTR_PAGE_WIDTH_EXCEEDED);
      ok = true;
    }
  }
  if (engine.active) zqbrd_engine_deactivate(&engine);
  return ok;
}

// ---- "transb" ----

transbTransformStep::transbTransformStep(const wxString &name, zor__e_wdt kind)
    : zqxmlTransformerStreamStep(name), kind(kind) {
  zqerr_report_create(&report);
  zqtrb_engine_create(&engine, &report);
}

transbTransformStep::~transbTransformStep() { zqtrb_engine_destroy(&engine); }

bool transbTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  if (!zorJobOf(params)) return false;
  zqerr_report_create(&report);
  const char *table = kind == ZOR_WDT_PRINT ? "engttx.sct" : "engbux.sct";
  bool ok = zqtrb_engine_activate_tablename(&engine, table, in.GetStream(), -1) == 0 &&
            zqtrb_engine_process(&engine, out.GetStream()) == 0;
  if (engine.active) zqtrb_engine_deactivate(&engine);
  return ok;
}

// ---- "utf8" ----

wxString utf8TransformStep::MapEncoding(int index) {
  switch (index) {
    case ZOR_ENC_ANSI: return "windows-1252";
    case ZOR_ENC_DOS437: return "CP437";
    case ZOR_ENC_MACROMAN: return "MACINTOSH";
    case ZOR_ENC_UTF16LE: return "UTF-16LE";
  }
  return "UTF-8";
}

bool utf8TransformStep::Apply(zqxmlPackage &, wxCharBuffer &out, const wxCharBuffer &in,
                              zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  wxString text = zorDecodeBytes(in.data(), in.data() ? in.length() : 0, job->encodingIndex);
  wxScopedCharBuffer utf8 = text.utf8_str();
  out = Bytes(utf8.data(), utf8.length());
  return true;
}

// ---- "xmlproc" and "postxmlproc" ----

bool xmlprocTransformStep::Apply(zqxmlPackage &package, zqxmlStream &out, zqxmlStream &in,
                                 zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  wchar_t texPath[256] = L"";
  zorPathFromTemplate(texPath, 256, globalSettings.word.MTTexPath);
  int printPages = globalSettings.word.PrintPages;
  bool pageNumbers = printPages == kPrintPagesInternal || printPages == kPrintPagesScanned;
  wxString packagePath = package.GetPath();
  return zqxml_post_process(&package, job, job->wordFlag ? 1 : 0, job->GetStyleMap(),
                            out.GetStream(), in.GetStream(), tolerantClosing ? 1 : 0,
                            packagePath.empty() ? nullptr : packagePath.wc_str(),
                            &job->equationFailure, texPath, pageNumbers ? 1 : 0,
                            printPages == kPrintPagesInternal ? 1 : 0) == 0;
}

bool postxmlprocTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                     zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  zqxmlStream table(job->GetStyleMapText());
  return zqxmlTransformer::Scrub(table, out, in);
}

// ---- "unimap" and "hyperlinks" ----

bool unimapTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  unimapEngine *engine = unimapEngine::Get();
  if (!engine || !engine->IsOk()) return false;
  engine->Process(out.GetStream(), in.GetStream(), UNIMAP_HAN(job->GetHanHandling()),
                  globalSettings.word.CBC != 0, globalSettings.word.BrailleFonts != 0);
  return true;
}

bool hyperlinksTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                    zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  int tagging = job->doc ? get_preferred_autotagging(job->doc) : 1;
  return zorProcessHyperlinks(in.GetStream(), out.GetStream(), char(tagging)) == 0;
}

// ---- "wpbri" ----

namespace {

// The reader takes a path: the document goes into a file of this user's
// private folder, made exclusively and readable by the user alone. False
// when it cannot be written whole.
bool CopyToPrivateFile(zqxmlStream &in, const wxString &path) {
  if (path.empty()) return false;
  int fd = ::open(path.fn_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW);
  if (fd < 0) return false;
  fchmod(fd, 0600);
  bool written = true;
  char block[512];
  for (;;) {
    size_t n = zqios_stream_read(block, 1, sizeof block, in.GetStream());
    if (n == 0) break;
    if (::write(fd, block, n) != ssize_t(n)) {
      written = false;
      break;
    }
  }
  if (::close(fd) != 0) written = false;
  return written;
}

}  // namespace

bool wpbriTransformStep::Apply(zqxmlPackage &, ebwh *editBuffer, zqxmlStream &in,
                               zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zqwxTempFileName path("zor");
  if (!CopyToPrivateFile(in, path)) return false;
  long length = 0;
  int rc = zorConvertWPFile(editBuffer, path.wc_str(), &length);
  // The converter's message ends the import: the file's own bytes are no
  // document.
  if (rc != 0)
    if (zorImportJob *job = zorJobOf(params)) job->failure = rc > 0 ? rc : ERRSTR_WPBRI_FAILED;
  return rc == 0;
}

bool wrdbriTransformStep::Apply(zqxmlPackage &, ebwh *editBuffer, zqxmlStream &in,
                                zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  zorImportJob *job = zorJobOf(params);
  if (!job) return false;
  zqwxTempFileName path("zor");
  if (!CopyToPrivateFile(in, path)) return false;
  long length = 0;
  wchar_t message[512] = L"";
  int flag = 0;
  int rc = zorConvertWordFile(job->doc, editBuffer, path.wc_str(), &length,
                              job->styleMapName.wc_str(), message, 512, &flag);
  // The converter's message (an encrypted or damaged document) ends the
  // import: the file's own bytes are no document.
  if (rc != 0) job->failure = rc > 0 ? rc : ERRSTR_WORD_IMPORT_FAILED;
  return rc == 0;
}

// ---- "asciibrl" ----

bool asciibrlTransformStep::Apply(zqxmlPackage &, zqxmlStream &out, zqxmlStream &in,
                                  zqxmlTransformParamsProvider &, zqxmlTransformParams *params) {
  if (!zorJobOf(params)) return false;
  zorCodePage page;
  s_zq_slistr_sl_def names;
  zq_xvtr_slist_init(&names, 8);
  zorAddBrailleCodePagesToSLIST(&names);
  wxCharBuffer wanted = wxString(globalSettings.BrailleEncoding).mb_str(wxConvLibc);
  int position = wanted.data() ? zorGetStringIndex(wanted.data(), &names) : -1;
  if (position >= 0) page.SetIndex(position);
  zq_xvtr_slist_destroy(&names);
  for (int c; (c = zqios_stream_getc(in.GetStream())) >= 0;) {
    int b = c;
    // Controls are the text's own: line and page ends stay what they are.
    if (c > 127 || !(c < 32 || c == 127)) b = int(page.keyToInternal(wchar_t(c)));
    if (zqios_stream_putc(b & 0xFF, out.GetStream()) < 0) return false;
  }
  return true;
}

// ---- "revvemsi" and "revutf8" ----

bool reverseTransformStep::Apply(zqxmlPackage &, wxCharBuffer &out, const wxCharBuffer &in,
                                 zqxmlTransformParamsProvider &, zqxmlTransformParams *) {
  size_t length = in.data() ? in.length() : 0;
  out = wxCharBuffer(length);
  if (length) std::memset(out.data(), 0, length);
  wxString text(in.data() ? in.data() : "", conv, length);
  std::wstring wide(text.wc_str(), text.length());
  std::string result;
  size_t end = wide.size();
  while (end > 0) {
    size_t start = end - 1;
    if (wide[start] == 0x1F) {
      size_t open = wide.rfind(wchar_t(0x1C), start);
      if (open != std::wstring::npos) start = open;
    }
    wxString unit(wide.substr(start, end - start));
    wxCharBuffer bytes = unit.mb_str(conv);
    if (bytes.data()) result.append(bytes.data(), std::strlen(bytes.data()));
    end = start;
  }
  // Never longer than the input: each unit is encoded as it was decoded.
  std::memcpy(out.data(), result.data(), std::min(result.size(), length));
  out.shrink(std::min(result.size(), length));
  return true;
}

// ---- "hwp" ----

bool hanwordTransformStep::Apply(zqxmlPackage &package, wxCharBuffer &out, const wxCharBuffer &,
                                 zqxmlTransformParamsProvider &, zqxmlTransformParams *) {
  std::string hex;
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_storage storage, body;
  zqocd_storage_create(&storage, &report);
  zqocd_storage_create(&body, &report);
  wxString path = package.GetPath();
  if (!path.empty() && zqocd_storage_activate_w(&storage, path.wc_str(), ZQOCD_READ) == 0) {
    if (zqocd_storage_activate_substorage(&storage, &body, "BodyText", ZQOCD_READ) == 0) {
      char name[64];
      int type = 0;
      for (int i = 0; zqocd_storage_get_indexed_item_name(&body, i, name, sizeof name, &type) == 0; ++i) {
        ZQOCD__s_stream stream;
        zqocd_stream_create(&stream, &report);
        if (zqocd_stream_activate(&stream, &body, name, ZQOCD_READ) == 0) {
          unsigned char block[2048];
          uint32_t got = 0;
          for (;;) {
            zqocd_stream_read(&stream, block, sizeof block, &got);
            for (uint32_t k = 0; k < got; ++k) {
              char two[4];
              std::snprintf(two, sizeof two, "%02x ", block[k]);
              hex += two;
            }
            if (got < sizeof block) break;
          }
          zqocd_stream_deactivate(&stream);
        }
        zqocd_stream_destroy(&stream);
      }
      zqocd_storage_deactivate(&body);
    }
    zqocd_storage_deactivate(&storage);
  }
  zqocd_storage_destroy(&body);
  zqocd_storage_destroy(&storage);
  out = Bytes(hex.data(), hex.size());
  return true;
}

// ---- "stylecleanup" ----

bool styleCleanupStep::Apply(zqxmlPackage &, wxCharBuffer &out, const wxCharBuffer &in,
                             zqxmlTransformParamsProvider &, zqxmlTransformParams *) {
  // The step is defined to change nothing a recipe may rely on; an empty
  // output would empty the document.
  out = Bytes(in.data(), in.data() ? in.length() : 0);
  return true;
}

// ---- "mathml" ----

bool mathmlTransformStep::Apply(zqxmlPackage &, zqxmlDocImpl &doc, zqxmlTransformParamsProvider &,
                                zqxmlTransformParams *) {
  zqxmlMathMLWalk(doc);
  return true;
}

// ---- "fixdocxpagebreaks" ----

namespace {

bool Named(xmlNode *n, const char *name) {
  return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0;
}

xmlNode *FirstElement(xmlNode *n) {
  for (xmlNode *c = n ? n->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

xmlNode *NextElement(xmlNode *n) {
  for (xmlNode *c = n->next; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

xmlNode *PreviousElement(xmlNode *n) {
  for (xmlNode *c = n->prev; c; c = c->prev)
    if (c->type == XML_ELEMENT_NODE) return c;
  return nullptr;
}

int ElementCount(xmlNode *n) {
  int count = 0;
  for (xmlNode *c = n->children; c; c = c->next) count += c->type == XML_ELEMENT_NODE;
  return count;
}

bool HoldsText(xmlNode *n) {
  xmlChar *text = xmlNodeGetContent(n);
  bool holds = false;
  for (const xmlChar *c = text; c && *c && !holds; ++c) holds = !(*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r');
  xmlFree(text);
  return holds;
}

std::string ClassOf(xmlNode *n) {
  xmlChar *v = xmlGetProp(n, BAD_CAST "class");
  std::string s = v ? reinterpret_cast<const char *>(v) : "";
  xmlFree(v);
  return s;
}

void FixParagraph(xmlNode *p) {
  xmlNode *first = FirstElement(p);
  if (first && ElementCount(first) == 1 && Named(FirstElement(first), "pagebreak")) {
    // A page break alone in the first run goes before its paragraph; the
    // run goes too unless it still holds text, which must not be lost.
    xmlNode *brk = FirstElement(first);
    xmlUnlinkNode(brk);
    xmlAddPrevSibling(p, brk);
    if (!HoldsText(first)) {
      xmlUnlinkNode(first);
      xmlFreeNode(first);
    }
    return;
  }
  if (ClassOf(p) != "RefPageNumber") return;
  xmlNode *before = PreviousElement(p), *after = NextElement(p);
  if (!Named(before, "p") || !Named(after, "p")) return;
  std::string listClass = ClassOf(before);
  if (listClass.compare(0, 4, "List") != 0 || ClassOf(after) != listClass) return;
  // A page number between two items of one list joins the item before it.
  if (first) {
    xmlUnlinkNode(first);
    xmlAddChild(before, first);
    xmlSetProp(first, BAD_CAST "class", BAD_CAST "RefPageNumberEmbed");
  }
  xmlUnlinkNode(p);
  xmlFreeNode(p);
}

void Walk(xmlNode *n) {
  for (xmlNode *c = n ? n->children : nullptr; c;) {
    xmlNode *next = c->next;
    if (c->type == XML_ELEMENT_NODE) {
      if (Named(c, "p")) FixParagraph(c);
      else Walk(c);
    }
    c = next;
  }
}

}  // namespace

bool fixDocxPageBreaksStep::Apply(zqxmlPackage &, _xmlDoc *tree, zqxmlTransformParamsProvider &,
                                  zqxmlTransformParams *) {
  xmlNode *root = tree ? xmlDocGetRootElement(tree) : nullptr;
  if (!root) return true;
  if (Named(root, "p")) FixParagraph(root);
  else Walk(root);
  return true;
}

// ---- vemsi ----

const zorVemsiUnmappedCharHandler &zorVemsiUnmappedCharHandler::Get() {
  static const zorVemsiUnmappedCharHandler handler;
  return handler;
}

wxString zorVemsiUnmappedCharHandler::HandleChar(wchar_t c) const {
  if (c < 32 || c == 127) return wxString(c);
  switch (globalSettings.importOptions.UnknownCharacters) {
    case kUnknownAsterisk: return "*";
    case kUnknownHex: return wxString::Format("{U+%04X}", unsigned(c));
  }
  return wxString();  // "ignore": the character is dropped
}

vemsiTransformStep::vemsiTransformStep(const wxString &name, bool sourceIsUtf8)
    : zqxmlTransformerCharBufferStep(name), sourceIsUtf8(sourceIsUtf8) {
  wxString rest = name;
  rest.Replace("utf8vemsi", "");
  rest.Replace("cpvemsi", "");
  rest.Replace("(", "");
  rest.Replace(")", "");
  rest.Replace(" ", "");
  rest.MakeUpper();
  rest.Replace("U+", "");
  if (rest.empty()) return;
  // Items split at ",", "\" escaping the next character.
  std::vector<wxString> items(1);
  for (size_t i = 0; i < rest.length(); ++i) {
    wxUniChar c = rest[i];
    if (c == '\\' && i + 1 < rest.length()) items.back() += rest[++i];
    else if (c == ',') items.emplace_back();
    else items.back() += c;
  }
  if (items.size() != 3) return;
  static const wchar_t kQuotes[3] = {0x27, 0x2018, 0x2019};
  for (int k = 0; k < 3; ++k) AddSingleQuoteMapping(kQuotes[k], items[k]);
}

void vemsiTransformStep::AddSingleQuoteMapping(wchar_t character, const wxString &hexText) {
  if (hexText.length() != 4) return;
  unsigned long value = 0;
  for (wxUniChar c : hexText)
    if (!wxIsxdigit(c)) return;
  if (!hexText.ToULong(&value, 16) || value == unsigned(character)) return;
  quoteMap[character] = wchar_t(value);
}

int vemsiTransformStep::AlphaContext(wchar_t before, wchar_t after) {
  auto letter = [](wchar_t u) {
    if (u == 0) return false;
    int c = chudi(int(u));
    return c != ZQCHI_UNMAPPABLE && (chall(unsigned(c)) || chalu(unsigned(c)));
  };
  return (letter(before) ? 2 : 0) + (letter(after) ? 1 : 0);
}

int vemsiTransformStep::LengthOfBOM(const wxString &text) {
  return !text.empty() && text[0] == wxUniChar(0xFEFF) ? 1 : 0;
}

bool vemsiTransformStep::Load(zqxmlTransformer &) {
  if (chiini_succeeded() || chiini(nullptr) == 0) return true;
  wxString folder = wxStandardPaths::Get().GetResourcesDir() + "/";
  return chiini(folder.fn_str()) == 0;
}

wxString vemsiTransformStep::MapQuotes(const wxString &text, bool quoteHandling) const {
  std::wstring in(text.wc_str(), text.length()), out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    wchar_t c = in[i], previous = i ? in[i - 1] : 0, next = i + 1 < in.size() ? in[i + 1] : 0;
    if (quoteHandling && (c == 0x27 || c == 0x2018 || c == 0x2019)) {
      auto mapped = quoteMap.find(c);
      if (mapped != quoteMap.end()) {
        out += mapped->second;
        continue;
      }
      switch (AlphaContext(previous, next)) {
        case 1: out += c == 0x2019 ? wchar_t(0x02BC) : wchar_t(0x2018); break;
        case 2: out += wchar_t(0x2019); break;
        default: out += wchar_t(0x27); break;
      }
      continue;
    }
    // A joiner belongs only after a Malayalam virama.
    if (c == 0x200D && previous != 0x0D4D) continue;
    out += c;
  }
  return wxString(out);
}

bool vemsiTransformStep::Apply(zqxmlPackage &, wxCharBuffer &out, const wxCharBuffer &in,
                               zqxmlTransformParamsProvider &, zqxmlTransformParams *) {
  bool quotes = HasFutureStep("apoquo.sbt", true);
  zqwxVemsi conv(0, quotes, &zorVemsiUnmappedCharHandler::Get());
  size_t length = in.data() ? in.length() : 0;
  wxString text;
  if (sourceIsUtf8) {
    text = zorDecodeUTF8Leniently(in.data(), length);
  } else {
    wxCSConv page(globalSettings.CodePage);
    // An encoding that cannot be set up would make an empty document.
    if (!page.IsOk()) return false;
    text = length ? wxString(in.data(), page, length) : wxString();
    if (length && text.empty()) return false;
  }
  if (LengthOfBOM(text)) text.erase(0, 1);
  if (quotes || text.Find(wxUniChar(0x200D)) != wxNOT_FOUND) text = MapQuotes(text, quotes);
  if (text.empty()) {
    out = wxCharBuffer(size_t(0));
    return true;
  }
  size_t n = conv.FromWChar(nullptr, 0, text.wc_str(), text.length());
  if (n == wxCONV_FAILED) return false;
  wxCharBuffer bytes(n);
  if (conv.FromWChar(bytes.data(), n, text.wc_str(), text.length()) == wxCONV_FAILED) return false;
  out = bytes;
  return true;
}
