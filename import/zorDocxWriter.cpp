// The Word-package writer: the HTML export's page walked element by element
// into WordprocessingML, and the parts zipped into a package.
#include "import/zorDocxWriter.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <cstring>
#include <vector>

namespace {

// Text as XML character data or an attribute value.
std::string Escaped(const char *text) {
  std::string out;
  for (const char *p = text; p && *p; p++) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

bool Is(const xmlNode *n, const char *name) {
  return n->type == XML_ELEMENT_NODE && xmlStrcasecmp(n->name, BAD_CAST name) == 0;
}

// The typeface a run of text is in.
struct Face {
  bool bold = false, italic = false, underline = false;
  int link = 0;   // the relationship number of the link it is in; 0 none
};

class Writer {
 public:
  std::string body;                    // the document's block elements
  std::vector<std::string> links;      // the link targets, relationship rId(n + 10)

  void Blocks(xmlNode *first) {
    for (xmlNode *n = first; n; n = n->next) Block(n);
    FlushLoose();
  }

 private:
  std::string loose_;   // runs met between block elements, one paragraph

  void FlushLoose() {
    if (loose_.empty()) return;
    body += "<w:p>" + loose_ + "</w:p>";
    loose_.clear();
  }

  void Block(xmlNode *n) {
    if (n->type == XML_TEXT_NODE) {
      // White space between blocks is no paragraph.
      if (!Blank(reinterpret_cast<const char *>(n->content))) loose_ += Runs(n, Face{});
      return;
    }
    if (n->type != XML_ELEMENT_NODE) return;
    static const char *const kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
    for (int level = 0; level < 6; level++) {
      if (Is(n, kHeadings[level])) {
        Paragraph(n, "<w:pStyle w:val=\"Heading" + std::to_string(level + 1) + "\"/>");
        return;
      }
    }
    if (Is(n, "p") || Is(n, "div") || Is(n, "pre") || Is(n, "blockquote")) {
      // A block that holds blocks (a division) is its blocks.
      for (xmlNode *c = n->children; c; c = c->next)
        if (Is(c, "p") || Is(c, "table") || Is(c, "ul") || Is(c, "ol") || Is(c, "div")) {
          FlushLoose();
          Blocks(n->children);
          return;
        }
      Paragraph(n, "");
    } else if (Is(n, "ul") || Is(n, "ol")) {
      FlushLoose();
      for (xmlNode *c = n->children; c; c = c->next)
        if (Is(c, "li")) Paragraph(c, "<w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>");
    } else if (Is(n, "table")) {
      FlushLoose();
      Table(n);
    } else if (Is(n, "br")) {
      loose_ += "<w:r><w:br/></w:r>";
    } else if (Is(n, "head") || Is(n, "script") || Is(n, "style") || Is(n, "title")) {
      // no text of the document
    } else if (Is(n, "html") || Is(n, "body") || Is(n, "tbody") || Is(n, "thead")) {
      Blocks(n->children);
    } else {
      loose_ += Runs(n, Face{});
    }
  }

  // Whether text is only white space (no-break spaces too).
  static bool Blank(const char *text) {
    for (const char *p = text; p && *p; p++) {
      if (p[0] == '\xC2' && p[1] == '\xA0') p++;
      else if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r') return false;
    }
    return true;
  }

  // One paragraph of the element's runs; a plain paragraph of white space
  // only (the page's spacing between blocks) is none.
  void Paragraph(xmlNode *n, const std::string &properties, const Face &face = Face{}) {
    FlushLoose();
    std::string runs;
    for (xmlNode *c = n->children; c; c = c->next) runs += Runs(c, face);
    if (properties.empty() && runs.find("<w:br/>") == std::string::npos) {
      xmlChar *text = xmlNodeGetContent(n);
      const bool blank = Blank(reinterpret_cast<const char *>(text));
      xmlFree(text);
      if (blank) return;
    }
    body += "<w:p>";
    if (!properties.empty()) body += "<w:pPr>" + properties + "</w:pPr>";
    body += runs + "</w:p>";
  }

  void Table(xmlNode *table) {
    std::vector<xmlNode *> rows;
    CollectRows(table->children, &rows);
    size_t columns = 0;
    for (xmlNode *row : rows) {
      size_t cells = 0;
      for (xmlNode *c = row->children; c; c = c->next) cells += Is(c, "td") || Is(c, "th");
      columns = std::max(columns, cells);
    }
    if (rows.empty() || columns == 0) return;
    body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>";
    for (size_t i = 0; i < columns; i++) body += "<w:gridCol w:w=\"" + std::to_string(9000 / columns) + "\"/>";
    body += "</w:tblGrid>";
    for (xmlNode *row : rows) {
      bool heading = false;
      for (xmlNode *c = row->children; c; c = c->next) heading = heading || Is(c, "th");
      body += "<w:tr>";
      if (heading) body += "<w:trPr><w:tblHeader/></w:trPr>";
      size_t cells = 0;
      for (xmlNode *c = row->children; c; c = c->next) {
        if (!Is(c, "td") && !Is(c, "th")) continue;
        cells++;
        Face face;
        face.bold = Is(c, "th");
        std::string runs;
        for (xmlNode *k = c->children; k; k = k->next) runs += Runs(k, face);
        body += "<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr><w:p>" + runs + "</w:p></w:tc>";
      }
      // A row of fewer cells is filled: every row of a table holds a cell per column.
      for (; cells < columns; cells++) body += "<w:tc><w:p/></w:tc>";
      body += "</w:tr>";
    }
    body += "</w:tbl>";
  }

  static void CollectRows(xmlNode *first, std::vector<xmlNode *> *rows) {
    for (xmlNode *n = first; n; n = n->next) {
      if (Is(n, "tr")) rows->push_back(n);
      else if (Is(n, "thead") || Is(n, "tbody") || Is(n, "tfoot")) CollectRows(n->children, rows);
    }
  }

  // The runs of an inline node in the face it inherits.
  std::string Runs(xmlNode *n, Face face) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      const char *text = reinterpret_cast<const char *>(n->content);
      if (!text || !*text) return "";
      // Line ends of the page's source are spaces in the text.
      std::string flat(text);
      for (char &c : flat)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
      std::string run = "<w:r>";
      std::string props;
      if (face.link) props += "<w:rStyle w:val=\"Hyperlink\"/>";
      if (face.bold) props += "<w:b/>";
      if (face.italic) props += "<w:i/>";
      if (face.underline) props += "<w:u w:val=\"single\"/>";
      if (!props.empty()) run += "<w:rPr>" + props + "</w:rPr>";
      return run + "<w:t xml:space=\"preserve\">" + Escaped(flat.c_str()) + "</w:t></w:r>";
    }
    if (n->type != XML_ELEMENT_NODE) return "";
    if (Is(n, "br")) return "<w:r><w:br/></w:r>";
    if (Is(n, "b") || Is(n, "strong")) face.bold = true;
    if (Is(n, "i") || Is(n, "em")) face.italic = true;
    if (Is(n, "u") || Is(n, "ins")) face.underline = true;
    if (Is(n, "script") || Is(n, "style")) return "";
    std::string inner;
    bool hyperlink = false;
    if (Is(n, "a") && !face.link) {
      xmlChar *href = xmlGetProp(n, BAD_CAST "href");
      if (href && *href && href[0] != '#') {
        links.push_back(reinterpret_cast<const char *>(href));
        face.link = static_cast<int>(links.size());
        hyperlink = true;
      }
      xmlFree(href);
    }
    for (xmlNode *c = n->children; c; c = c->next) inner += Runs(c, face);
    if (hyperlink) return "<w:hyperlink r:id=\"rId" + std::to_string(face.link + 10) + "\">" + inner + "</w:hyperlink>";
    return inner;
  }
};

const char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/numbering.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
    "</Types>";

const char kPackageRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// A paragraph style of the given name, based on Normal, with its run and
// paragraph properties.
std::string HeadingStyle(int level) {
  static const int kSizes[] = {32, 28, 26, 24, 22, 22};
  std::string n = std::to_string(level);
  return "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " + n +
         "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/>"
         "<w:spacing w:before=\"240\" w:after=\"60\"/><w:outlineLvl w:val=\"" + std::to_string(level - 1) +
         "\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"" + std::to_string(kSizes[level - 1]) + "\"/></w:rPr></w:style>";
}

std::string Styles() {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/>"
      "<w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:style>";
  for (int level = 1; level <= 6; level++) s += HeadingStyle(level);
  s += "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
       "<w:basedOn w:val=\"Normal\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:style>"
       "<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name w:val=\"Hyperlink\"/>"
       "<w:rPr><w:color w:val=\"0563C1\"/><w:u w:val=\"single\"/></w:rPr></w:style>"
       "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/><w:tblPr><w:tblBorders>"
       "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
       "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
       "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
       "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
       "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
       "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
       "</w:tblBorders></w:tblPr></w:style></w:styles>";
  return s;
}

// The list items carry their own numbers or bullets in their text: the
// list's numbering shows none of its own.
const char kNumbering[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"singleLevel\"/>"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"none\"/><w:lvlText w:val=\"\"/>"
    "<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";

std::string DocumentRels(const std::vector<std::string> &links) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" Target=\"numbering.xml\"/>";
  for (size_t i = 0; i < links.size(); i++)
    s += "<Relationship Id=\"rId" + std::to_string(i + 11) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" Target=\"" +
         Escaped(links[i].c_str()) + "\" TargetMode=\"External\"/>";
  return s + "</Relationships>";
}

bool Put(wxZipOutputStream &zip, const char *name, const std::string &text) {
  return zip.PutNextEntry(name) && zip.Write(text.data(), text.size()).IsOk() && zip.CloseEntry();
}

}  // namespace

bool zorDocxFromHtml(const std::string &html, std::string *package) {
  package->clear();
  if (html.size() > static_cast<size_t>(INT32_MAX)) return false;
  htmlDocPtr page = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", "utf-8",
                                   HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (!page) return false;
  Writer writer;
  writer.Blocks(xmlDocGetRootElement(page));
  xmlFreeDoc(page);
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
      writer.body +
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
      "w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>"
      "</w:body></w:document>";
  wxMemoryOutputStream memory;
  bool ok;
  {
    wxZipOutputStream zip(memory);
    ok = Put(zip, "[Content_Types].xml", kContentTypes) && Put(zip, "_rels/.rels", kPackageRels) &&
         Put(zip, "word/document.xml", document) && Put(zip, "word/styles.xml", Styles()) &&
         Put(zip, "word/numbering.xml", kNumbering) &&
         Put(zip, "word/_rels/document.xml.rels", DocumentRels(writer.links));
    ok = zip.Close() && ok;
  }
  if (!ok) return false;
  const size_t size = memory.GetSize();
  package->resize(size);
  if (size) memory.CopyTo(&(*package)[0], size);
  return true;
}
