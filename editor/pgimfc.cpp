// The page styles file "mfc.txt" and its parser.
//
// The file is keyword statements in nested blocks:
//
//   DocStyle "book" {
//     Context "contents" { Type = OpenContainer  PageType = "front" }
//     PageType "front" { ForceNew = Odd  Numbering = "roman"
//                        Labels { en = "Contents" } }
//     Numbering "roman" { Style = Roman  BraillePrefix = "p"  PrintPrefix = "" }
//   }
//
// Keywords and keyword values are matched without case; names are kept in
// lower case. Parsing stops at the first faulty statement; a block whose
// name or opening brace is missing is taken as empty and reading goes on.
#include "editor/pgimfc.h"

#include <cassert>
#include <cstring>

#include <wx/log.h>

#include "core/zqios.h"
#include "core/zqtok.h"
#include "core/zqtxt.h"
#include "editor/pgi.h"

pgiMfcDocStyleDictionary *pDocStyleDictionary = nullptr;

namespace {

enum { TOKEN_SIZE = 512 };  // the longest token is 511 bytes

const char *const kContextTypes[] = {"OpenContainer", nullptr};
const char *const kForceNew[] = {"None", "Next", "Odd", "Even", nullptr};
const char *const kNumberingStyles[] = {"Arabic", "Roman", nullptr};

// Quoted texts are bytes of the file; it is UTF-8 (its optional mark says
// so), and bytes that are not fall back to the locale's own conversion.
wxString from_file_bytes(const char *bytes) {
  wxString s = wxString::FromUTF8(bytes);
  if (s.empty() && bytes[0]) s = wxString(bytes, wxConvLibc);
  return s;
}

class pgiMfcParser {
 public:
  pgiMfcParser(zqios__s_stream *stream, pgiMfcDocStyleDictionary *dictionary, const char *file)
      : stream_(stream), dictionary_(dictionary), file_(file) {
    buffer_[0] = 0;
    unsigned char mark[3] = {0, 0, 0};
    size_t got = zqios_stream_read(mark, 1, 3, stream);
    if (!(got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF))
      zqios_stream_rewind(stream, ZQIOS_READ_BINARY);
    zqtfpParseInitialize();
  }

  bool Parse();

  int NextToken() {
    token_ = zqtfpParseNextToken(stream_, buffer_, sizeof buffer_, &line_);
    return token_;
  }
  bool TokenIsKeyword(const char *keyword, wxString *list) const {
    if (list) {
      AppendToHumanReadableList(keyword, list);
      return false;
    }
    return token_ == ZQTOK_WORD && strcic(buffer_, keyword) == 0;
  }
  static void AppendToHumanReadableList(const char *keyword, wxString *list) {
    if (!list->empty()) *list += ", ";
    *list += keyword;
  }
  bool ParseTokenAssignment(const char *const *table, int *out) {
    return zqtfpParseTokenAssignment(stream_, buffer_, sizeof buffer_, &line_, table, 1, out) ==
           ZQTOK_OK;
  }
  bool ParseStringAssignment(wxString *out, bool lower) {
    char text[TOKEN_SIZE];
    if (zqtfpParseStringAssignment(stream_, buffer_, sizeof buffer_, &line_, 1, text,
                                   sizeof text) != ZQTOK_OK)
      return false;
    *out = from_file_bytes(text);
    if (lower) out->MakeLower();
    return true;
  }
  void LogSyntaxErrorWithExpectedKeywords(const wxString &list) const {
    wxLogError("Syntax error at line %d of %s. Expected one of these keywords, without quotes: %s",
               line_, file_, list);
  }

  int token() const { return token_; }
  const char *text() const { return buffer_; }
  int line() const { return line_; }
  const char *file() const { return file_; }

 private:
  zqios__s_stream *stream_;
  pgiMfcDocStyleDictionary *dictionary_;
  const char *file_;
  char buffer_[TOKEN_SIZE];  // the text of the last token
  int token_ = ZQTOK_EOF;    // the last token's code
  int line_ = 1;
};

// One block: its keyword, an optional quoted name, "{", statements, "}".
class pgiMfcBlockParser {
 public:
  pgiMfcBlockParser(pgiMfcParser *parser, const char *keyword) : p_(parser), keyword_(keyword) {}
  virtual ~pgiMfcBlockParser() = default;

  bool Parse() {
    wxString keywords;
    ParseStatement(&keywords);
    if (!ParseName()) {
      wxLogError("Name expected at line %d", p_->line());
      return true;
    }
    if (p_->NextToken() != '{') return true;
    for (;;) {
      int t = p_->NextToken();
      if (t == ZQTOK_WORD) {
        if (!ParseStatement(nullptr)) {
          p_->LogSyntaxErrorWithExpectedKeywords(keywords);
          return false;
        }
      } else if (t == '}') {
        return true;
      } else if (t == ZQTOK_EOF) {
        wxLogError("Unexpected End of File while procesing %s %s in file %s. "
                   "(Missing } at end of section.)",
                   keyword_, GetQuotedName(), p_->file());
        return false;
      } else {
        p_->LogSyntaxErrorWithExpectedKeywords(keywords);
        return false;
      }
    }
  }
  // With a list: appends the block's keywords and returns false. Without:
  // parses the statement whose keyword is the last token.
  virtual bool ParseStatement(wxString *list) = 0;
  virtual bool ParseName() { return true; }
  virtual wxString GetQuotedName() const { return wxString(); }

 protected:
  pgiMfcParser *p_;
  const char *keyword_;
};

class pgiMfcNamedBlockParser : public pgiMfcBlockParser {
 public:
  using pgiMfcBlockParser::pgiMfcBlockParser;
  bool ParseName() override {
    if (p_->NextToken() != ZQTOK_STRING) return false;
    name_ = from_file_bytes(p_->text()).Lower();
    return true;
  }
  wxString GetQuotedName() const override {
    wxString q = name_;
    q.Replace("\"", "\\\"");
    return "\"" + q + "\"";
  }
  const wxString &name() const { return name_; }

 protected:
  wxString name_;
};

class pgiMfcLabelsParser : public pgiMfcBlockParser {
 public:
  pgiMfcLabelsParser(pgiMfcParser *parser, wxStringToStringHashMap *labels)
      : pgiMfcBlockParser(parser, "Labels"), labels_(labels) {}
  bool ParseStatement(wxString *list) override {
    if (list) {
      pgiMfcParser::AppendToHumanReadableList(
          "en, es, fr, etc. (any valid ISO-style language identifier)", list);
      return false;
    }
    wxString language = from_file_bytes(p_->text()), text;
    if (!p_->ParseStringAssignment(&text, false)) return false;
    (*labels_)[language] = text;
    return true;
  }

 private:
  wxStringToStringHashMap *labels_;
};

class pgiMfcContextParser : public pgiMfcNamedBlockParser {
 public:
  pgiMfcContextParser(pgiMfcParser *parser, pgiMfcContext *context)
      : pgiMfcNamedBlockParser(parser, "Context"), c_(context) {}
  bool ParseStatement(wxString *list) override {
    if (p_->TokenIsKeyword("Type", list)) return p_->ParseTokenAssignment(kContextTypes, &c_->type);
    if (p_->TokenIsKeyword("PageType", list)) return p_->ParseStringAssignment(&c_->page_type_name, true);
    return false;
  }

 private:
  pgiMfcContext *c_;
};

class pgiMfcPageTypeParser : public pgiMfcNamedBlockParser {
 public:
  pgiMfcPageTypeParser(pgiMfcParser *parser, pgiMfcPageType *page_type)
      : pgiMfcNamedBlockParser(parser, "PageType"), t_(page_type) {}
  bool ParseStatement(wxString *list) override {
    if (p_->TokenIsKeyword("ForceNew", list)) return p_->ParseTokenAssignment(kForceNew, &t_->force_new);
    if (p_->TokenIsKeyword("Numbering", list)) return p_->ParseStringAssignment(&t_->numbering_name, true);
    if (p_->TokenIsKeyword("Labels", list)) {
      pgiMfcLabelsParser labels(p_, &t_->labels);
      return labels.Parse();
    }
    return false;
  }

 private:
  pgiMfcPageType *t_;
};

class pgiMfcNumberingParser : public pgiMfcNamedBlockParser {
 public:
  pgiMfcNumberingParser(pgiMfcParser *parser, pgiMfcNumbering *numbering)
      : pgiMfcNamedBlockParser(parser, "Numbering"), n_(numbering) {}
  bool ParseStatement(wxString *list) override {
    if (p_->TokenIsKeyword("PrintPrefix", list)) return p_->ParseStringAssignment(&n_->print_prefix, false);
    if (p_->TokenIsKeyword("BraillePrefix", list)) return p_->ParseStringAssignment(&n_->braille_prefix, true);
    if (p_->TokenIsKeyword("Style", list)) return p_->ParseTokenAssignment(kNumberingStyles, &n_->style);
    return false;
  }

 private:
  pgiMfcNumbering *n_;
};

// Reads one nested block with parser P over a new object and stores the
// object under the block's name when the block succeeded.
template <class T, class P>
bool parse_into(pgiMfcParser *p, pgiMfcDictionary<T> *dictionary) {
  std::unique_ptr<T> object(new T());
  P block(p, object.get());
  if (!block.Parse()) return false;
  dictionary->Put(block.name(), std::move(object));
  return true;
}

class pgiMfcDocStyleParser : public pgiMfcNamedBlockParser {
 public:
  pgiMfcDocStyleParser(pgiMfcParser *parser, pgiMfcDocStyle *style)
      : pgiMfcNamedBlockParser(parser, "DocStyle"), s_(style) {}
  bool ParseStatement(wxString *list) override {
    if (p_->TokenIsKeyword("Context", list))
      return parse_into<pgiMfcContext, pgiMfcContextParser>(p_, &s_->contexts);
    if (p_->TokenIsKeyword("PageType", list))
      return parse_into<pgiMfcPageType, pgiMfcPageTypeParser>(p_, &s_->page_types);
    if (p_->TokenIsKeyword("Numbering", list))
      return parse_into<pgiMfcNumbering, pgiMfcNumberingParser>(p_, &s_->numberings);
    return false;
  }

 private:
  pgiMfcDocStyle *s_;
};

bool pgiMfcParser::Parse() {
  for (;;) {
    int t = NextToken();
    if (t == ZQTOK_EOF) return true;
    if (!TokenIsKeyword("DocStyle", nullptr)) {
      wxLogError("Expected %s and a quoted name at line %d of %s", "DocStyle", line_, file_);
      return false;
    }
    std::unique_ptr<pgiMfcDocStyle> style(new pgiMfcDocStyle());
    pgiMfcDocStyleParser block(this, style.get());
    if (!block.Parse()) return false;
    dictionary_->Put(block.name(), std::move(style));
  }
}

}  // namespace

bool pgiMfcPageType::ResolveObjectReferences(pgiMfcDocStyle *style) {
  numbering = style->numberings.Find(numbering_name);
  return numbering != nullptr;
}

bool pgiMfcContext::ResolveObjectReferences(pgiMfcDocStyle *style) {
  page_type = style->page_types.Find(page_type_name);
  return page_type != nullptr;
}

bool pgiMfcDocStyle::ResolveObjectReferences() {
  bool all = true;
  for (const auto &e : contexts.items()) all = e.second->ResolveObjectReferences(this) && all;
  for (const auto &e : page_types.items()) all = e.second->ResolveObjectReferences(this) && all;
  return all;
}

pgiMfcContext *pgiMfcDocStyle::FindContext(const wxString &name) const {
  return contexts.Find(name.Lower());
}

pgiMfcDocStyle *pgiMfcDocStyle::Find(pgigh *) {
  return pDocStyleDictionary ? pDocStyleDictionary->First() : nullptr;
}

bool pgi_mfc_read(zqios__s_stream *stream, pgiMfcDocStyleDictionary *dictionary,
                  const char *file_name) {
  assert(stream && dictionary && file_name);
  pgiMfcParser parser(stream, dictionary, file_name);
  if (!parser.Parse()) return false;
  for (const auto &e : dictionary->items()) e.second->ResolveObjectReferences();
  return true;
}

void pgi_major_format_context_init(pgigh *) {
  pgi_assert_main_thread();
  if (pDocStyleDictionary) return;  // read once per process, found or not
  pDocStyleDictionary = new pgiMfcDocStyleDictionary();
  zqios__s_stream s;
  zqios_stream_create(&s, nullptr);
  char found[1024];
  if (zqios_stream_activate_filename_search(&s, "mfc.txt", found, sizeof found, ZQIOS_READ_BINARY,
                                            ZQIOS_BY_PREFIX) != 0)
    return;
  pgi_mfc_read(&s, pDocStyleDictionary);
  zqios_stream_destroy(&s);
}

void pgi_major_format_context_finish(pgigh *handle) {
  if (handle) handle->major_contexts = nullptr;
}
