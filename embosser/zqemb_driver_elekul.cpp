// The Elekul family's slots, and its sheets in the XML and the binary form.
#include "embosser/zqemb_driver_elekul.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "core/zqios.h"
#include "core/zqtxt.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_port.h"

namespace {

const char kTemplateFolder[] = "drivers/print55/";

// Sheet positions of the dot columns: the head's origin lies 35 columns
// before the recto's first and 22 after the verso's.
const int kRectoStart = -35, kVersoStart = 22;
// The gap between the two pages of a folio sheet, in dot columns.
const int kFolioGap = 4;

// Dot columns are 0.4 mm apart, dot rows 2.4 mm; a cell is 16 columns wide
// (6 between its dots) and a line 4 rows high.
const double kColumnMM = 0.4, kRowMM = 2.4;
const int kCellColumns = 16, kDotColumns = 6, kLineRows = 4;

wxString hex_of(const unsigned char bytes[EMB_SHEET_COLUMN_BYTES]) {
  static const char kDigits[] = "0123456789ABCDEF";
  wxString s;
  for (int i = 0; i < EMB_SHEET_COLUMN_BYTES; i++) {
    s += kDigits[bytes[i] >> 4];
    s += kDigits[bytes[i] & 15];
  }
  return s;
}

wxXmlNode *column_node(int position, const wxString &hex) {
  auto *col = new wxXmlNode(wxXML_ELEMENT_NODE, "ColData");
  col->AddAttribute("position", wxString::Format("%d", position));
  col->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), hex));
  return col;
}

// Appends after the given child (or first), without walking the children.
wxXmlNode *append(wxXmlNode *parent, wxXmlNode *after, wxXmlNode *child) {
  if (after) parent->InsertChildAfter(child, after);
  else parent->AddChild(child);
  return child;
}

wxXmlNode *side_of(const wxXmlNode *sheet, const char *side) {
  for (wxXmlNode *n = sheet->GetChildren(); n; n = n->GetNext())
    if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == "P55DotColumns" &&
        n->GetAttribute("side") == side)
      return n;
  return nullptr;
}

const Emb_Form_Paper__struct *form_of(Emb_Job__struct *job) {
  return job ? zqemb_get_right_form(job) : nullptr;
}

// The document's text, appended to one string: a memory stream grows its
// buffer by what each write needs, which copies a long job's text over and
// over.
class TextOutput : public wxOutputStream {
 public:
  std::string text;

 protected:
  size_t OnSysWrite(const void *buffer, size_t size) override {
    text.append(static_cast<const char *>(buffer), size);
    return size;
  }
};

embX55 *output_of(Emb_Job__struct *job) { return static_cast<embX55 *>(job->driverData); }

bool file_exists(const char *path) {
  return path && *path && wxFileName::FileExists(wxString(path, wxConvLibc));
}

}  // namespace

void Emb_Sheet_Columns(const wxImage &image, std::vector<unsigned char> *columns,
                       std::vector<char> *raised) {
  const int width = image.IsOk() ? image.GetWidth() : 0;
  columns->assign(static_cast<size_t>(width) * EMB_SHEET_COLUMN_BYTES, 0);
  raised->assign(static_cast<size_t>(width), 0);
  if (!width) return;
  const int rows = std::min(image.GetHeight(), static_cast<int>(EMB_SHEET_COLUMN_ROWS));
  const unsigned char *rgb = image.GetData();
  // Row by row through the image, as it lies in memory.
  for (int r = 0; r < rows; r++) {
    const unsigned char *p = rgb + static_cast<size_t>(r) * width * 3;
    const unsigned char bit = static_cast<unsigned char>(1u << (r % 8));
    for (int x = 0; x < width; x++, p += 3) {
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;  // white: no dot
      // The picture's own rule: a grey dot is as high as it is dark, any
      // other colour by its darkest of red and green, or by its blue.
      const bool grey = p[0] == p[1] && p[1] == p[2];
      const int height = grey ? 255 - p[0] : std::max({255 - p[0], 255 - p[1], static_cast<int>(p[2])});
      if (height == 0) continue;
      (*columns)[static_cast<size_t>(x) * EMB_SHEET_COLUMN_BYTES + r / 8] |= bit;
      (*raised)[static_cast<size_t>(x)] = 1;
    }
  }
}

// ---- the XML form ----

embX55::embX55(Emb_Job__struct *job) : m_job(job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = form_of(job);
  m_folio = form && form->folio;
  LoadTemplate();
  m_pagesPerSheet = ComputePagesPerSheet();
  m_pageWidth = ComputePageWidth();
  m_pageHeight = ComputePageHeight();
  for (zqwxBumpyPicBase &p : m_pictures) p.SetSize(m_pageWidth, m_pageHeight, false);
  m_closedPages = 0;
}

void embX55::LoadTemplate() {
  const Emb_Form_Paper__struct *form = form_of(m_job);
  if (!form) return;
  std::string name = kTemplateFolder;
  for (const char *c = form->name; *c; c++) name += static_cast<char>(tolower(static_cast<unsigned char>(*c)));
  name += ".x55";
  const Emb_Model_Set *set = m_job->configuration->set;
  std::string path;
  if (set && set->folder[0]) {
    path = std::string(set->folder) + name;
  } else {
    char found[1025] = "";
    if (FILE *f = zqios_search_fopen(name.c_str(), found, sizeof found, "rb", ZQIOS_BY_PREFIX)) {
      fclose(f);
      path = found;
    }
  }
  const wxString file(path.c_str(), wxConvLibc);
  if (path.empty() || !wxFileName::FileExists(file)) {
    wxLogWarning("The sheet template %s is missing: no sheets are embossed.", name.c_str());
    return;
  }
  bool loaded;
  {
    wxLogNull quiet;  // the warning below says it once, in the program's words
    loaded = Load(file);
  }
  if (!loaded || !GetRoot()) {
    wxLogWarning("The sheet template %s cannot be read: no sheets are embossed.", path.c_str());
    return;
  }
  for (wxXmlNode *n = GetRoot()->GetChildren(); n; n = n->GetNext()) {
    if (n->GetType() != wxXML_ELEMENT_NODE) continue;
    if (n->GetName() == "P55Sheets") {
      m_sheets = n;  // the last one counts
    } else if (n->GetName() == "P55Settings") {
      for (wxXmlNode *s = n->GetChildren(); s; s = s->GetNext()) {
        if (s->GetType() != wxXML_ELEMENT_NODE || s->GetName() != "P55Setting") continue;
        const wxString key = s->GetAttribute("name");
        if (!key.empty()) m_settings[key] = s->GetNodeContent();
      }
    }
  }
  ClearSheets();
  m_lastSheet = m_sheets ? m_sheets->GetChildren() : nullptr;
}

int embX55::ComputePagesPerSheet() const {
  if (!form_of(m_job)) return 1;
  if (m_folio) return 4;
  return m_job->interpoint ? 2 : 1;
}

int embX55::ComputePageWidth() const {
  const Emb_Form_Paper__struct *form = form_of(m_job);
  if (!form) return 0;
  double mm = form->paperWidth * 2.54;
  if (form->folio) mm /= 2;
  int width = static_cast<int>(std::lround(mm / kColumnMM));
  // The embosser's two widest heads take these widths whole.
  if (width == 730) width = 704;
  else if (width == 540) width = 528;
  return width;
}

int embX55::ComputePageHeight() const {
  const Emb_Form_Paper__struct *form = form_of(m_job);
  if (!form) return 0;
  return static_cast<int>(std::lround(form->paperLength * 2.54 / kRowMM));
}

void embX55::ClearSheets() {
  if (!m_sheets) return;
  wxXmlNode *first = m_sheets->GetChildren();
  if (!first) return;
  while (wxXmlNode *next = first->GetNext()) {
    m_sheets->RemoveChild(next);
    delete next;
  }
  m_lastSheet = first;
}

wxString embX55::ReadSetting(const wxString &name, const wxString &fallback) const {
  auto it = m_settings.find(name);
  return it == m_settings.end() ? fallback : it->second;
}

std::string embX55::ReadByteBufferSetting(const wxString &name, const std::string &fallback) const {
  auto it = m_settings.find(name);
  if (it == m_settings.end()) return fallback;
  std::string bytes;
  wxStringTokenizer parts(it->second, ",", wxTOKEN_RET_EMPTY_ALL);
  while (parts.HasMoreTokens()) {
    wxString part = parts.GetNextToken();
    part.Trim(true).Trim(false);
    long value = 0;
    if (part.ToLong(&value) && value >= -128 && value <= 255)
      bytes += static_cast<char>(static_cast<unsigned char>(value & 0xFF));
  }
  return bytes;
}

int embX55::hexVal(wxUniChar c) {
  const int v = static_cast<int>(c.GetValue());
  if (v >= '0' && v <= '9') return v - '0';
  if (v >= 'a' && v <= 'f') return v - 'a' + 10;
  if (v >= 'A' && v <= 'F') return v - 'A' + 10;
  return 0;
}

zqwxBumpyPicBase *embX55::GetPageImage(int page) {
  int number = 1;
  if (m_pagesPerSheet == 2) {
    number = (page & 1) ? 1 : 3;
  } else if (m_pagesPerSheet == 4) {
    static const int kByPlace[4] = {4, 3, 1, 2};  // by page mod 4
    number = kByPlace[((page % 4) + 4) % 4];
  }
  return &m_pictures[number - 1];
}

std::string embX55::OutputFileName() const { return Emb_Elekul_OutputName(m_job); }

wxXmlNode *embX55::AddDotColumns(wxXmlNode *side, wxXmlNode *after,
                                 const zqwxBumpyPicBase &picture, int first, bool reversed) {
  wxImage *image = nullptr;
  picture.TakeSnapshot(&image);  // read whole, not dot by dot
  if (!image) return after;
  std::vector<unsigned char> columns;
  std::vector<char> raised;
  Emb_Sheet_Columns(*image, &columns, &raised);
  delete image;
  const int width = static_cast<int>(raised.size());
  for (int i = 0; i < width; i++) {
    const int x = reversed ? width - 1 - i : i;
    if (!raised[static_cast<size_t>(x)]) continue;
    after = append(side, after,
                   column_node(first + i, hex_of(&columns[static_cast<size_t>(x) * EMB_SHEET_COLUMN_BYTES])));
  }
  return after;
}

int embX55::JobOpened() { return 0; }
int embX55::OpenPage() { return 0; }

int embX55::SendLine(const Emb_Form_Paper__struct *form, const char *cells, int length, int,
                     int) {
  if (length <= 0 || !cells || !form) return 0;
  Emb_Job__struct *job = m_job;
  zqwxBumpyPicBase *picture = GetPageImage(job->pagesInCopy);
  m_drawn[picture - m_pictures] = true;
  const bool back = job->interpoint && !(job->pagesInCopy & 1);
  const int column = back ? form->maxCells - job->leftMargin - job->charsPerLine : job->leftMargin;
  const int y = kLineRows * (job->linesOnPage + job->topMargin) + job->driverPosition;
  for (int i = 0; i < length; i++) {
    const wchar_t cell = static_cast<unsigned char>(cells[i]);
    picture->DrawCell(kCellColumns * (column + i), y, cell, kDotColumns, 1);
  }
  return 0;
}

void embX55::BuildSheet() {
  const int W = m_pageWidth;
  const int H = m_folio ? 2 * W : W;
  auto *sheet = new wxXmlNode(wxXML_ELEMENT_NODE, "P55Sheet");
  sheet->AddAttribute("height", wxString::Format("%d", H));
  auto *recto = new wxXmlNode(wxXML_ELEMENT_NODE, "P55DotColumns");
  recto->AddAttribute("side", "recto");
  auto *verso = new wxXmlNode(wxXML_ELEMENT_NODE, "P55DotColumns");
  verso->AddAttribute("side", "verso");
  sheet->AddChild(recto);
  sheet->InsertChildAfter(verso, recto);

  // A picture nothing was drawn in has no columns to look for.
  wxXmlNode *last = nullptr;
  if (m_drawn[1]) last = AddDotColumns(recto, last, m_pictures[1], kRectoStart, true);
  if (m_drawn[0])
    AddDotColumns(recto, last, m_pictures[0], m_folio ? W + kFolioGap + kRectoStart : kRectoStart,
                  true);
  last = m_drawn[3] ? AddDotColumns(verso, nullptr, m_pictures[3], kVersoStart, false) : nullptr;
  if (m_folio) {
    // The fold: every dot of one column raised.
    last = append(verso, last, column_node(FoldLinePos(W), wxString('F', 32)));
  }
  if (m_drawn[2])
    AddDotColumns(verso, last, m_pictures[2], kVersoStart + (m_folio ? W + kFolioGap : 0), false);

  m_lastSheet = append(m_sheets, m_lastSheet, sheet);
  for (int i = 0; i < 4; i++) {
    if (m_drawn[i]) m_pictures[i].Clear();
    m_drawn[i] = false;
  }
}

int embX55::ClosePage() {
  if (!m_sheets) return 0;
  m_closedPages++;
  if (m_closedPages % m_pagesPerSheet == 0) BuildSheet();
  return 0;
}

int embX55::CloseCopy(const Emb_Form_Paper__struct *form) {
  Emb_Job__struct *job = m_job;
  const bool folio = form && form->folio;
  if ((job->interpoint || folio) && (job->pagesInCopy & 1)) job->pagesInCopy++;
  if (folio && (((job->pagesInCopy + 1) / 2) & 1)) job->pagesInCopy += 2;
  // A sheet whose last pages were never sent is embossed with them blank,
  // not dropped with the pages it does hold.
  if (m_sheets && m_closedPages % m_pagesPerSheet != 0) {
    m_closedPages += m_pagesPerSheet - m_closedPages % m_pagesPerSheet;
    BuildSheet();
  }
  return 0;
}

int embX55::FormatOutput(std::string *out) {
  out->clear();
  if (!IsOk()) return 0;  // no template: nothing to send
  TextOutput stream;
  if (!Save(stream, 0)) return 0;
  std::string text = std::move(stream.text);
  // Each replacement builds the text anew: one in place would move the
  // rest of a long text every time.
  auto replace_all = [&text](const std::string &from, const std::string &to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
      out.append(text, start, at - start);
      out += to;
      start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text.swap(out);
  };
  // The embosser's reader wants both tags of an empty side, and the
  // encoding's name in lower case.
  replace_all("<P55DotColumns side=\"recto\"/>", "<P55DotColumns side=\"recto\">\n</P55DotColumns>");
  replace_all("<P55DotColumns side=\"verso\"/>", "<P55DotColumns side=\"verso\">\n</P55DotColumns>");
  replace_all("UTF-8", "utf-8");
  *out = std::move(text);
  return 0;
}

int embX55::JobClosing() {
  FormatOutput(&m_output);
  const int rc = Emb_Job_Write(m_job, m_output.data(), static_cast<int>(m_output.size()), 1);
  return rc ? -1 : 0;
}

bool embX55::ExtensionIndicatesXML(const char *name) {
  if (!name) return false;
  const size_t n = strlen(name);
  if (n < 4) return false;
  const char *ext = name + n - 4;
  return strcic(ext, ".x55") == 0 || strcic(ext, ".xml") == 0 || strcic(ext, ".txt") == 0;
}

// ---- the binary form ----

void embP55::AddByte(std::string &out, unsigned char byte) {
  out += static_cast<char>(byte);
  if (byte == 0x1B) out += static_cast<char>(byte);  // a data 1B is not an escape
}

void embP55::AddEscapeSeq(std::string &out, char letter, int p1) {
  out += '\x1b';
  out += static_cast<char>(letter - 64);
  out += static_cast<char>(p1 & 0xFF);
}

void embP55::AddEscapeSeq(std::string &out, char letter, int p1, int p2) {
  AddEscapeSeq(out, letter, p1);
  out += static_cast<char>(p2 & 0xFF);
}

void embP55::AddBlankColumn(std::string &out) { out.append(EMB_SHEET_COLUMN_BYTES, '\0'); }

void embP55::AddStepInstruction(std::string &out, int x) {
  if (x <= m_step) return;
  const int d = std::min(x - m_step, 0xFFFF);
  AddEscapeSeq(out, 'H', d >> 8, d & 0xFF);
  m_step = x;
}

void embP55::AddRectoData(std::string &out, const wxString &hex) {
  wxString digits = hex.Left(32);
  while (digits.length() < 32) digits += '0';
  unsigned char dots[EMB_SHEET_COLUMN_BYTES];
  for (int i = 0; i < EMB_SHEET_COLUMN_BYTES; i++)
    dots[i] = static_cast<unsigned char>(hexVal(digits[2 * i]) << 4 | hexVal(digits[2 * i + 1]));
  // The head takes each group of 16 dots as two bytes: the even dots in the
  // low bits of a byte from the far end, the odd ones in the high bits of a
  // byte from the near end.
  unsigned char bytes[EMB_SHEET_COLUMN_BYTES] = {};
  for (int i = 0; i < EMB_SHEET_COLUMN_ROWS; i++) {
    if (!(dots[i / 8] & (1u << (i % 8)))) continue;
    const int g = i / 16, j = i % 16, k = j / 2;
    if (j % 2 == 0) bytes[15 - g] |= static_cast<unsigned char>(1u << k);
    else bytes[g] |= static_cast<unsigned char>(0x80u >> k);
  }
  for (unsigned char b : bytes) AddByte(out, b);
}

void embP55::AddColumnData(std::string &out, const wxXmlNode *recto, const wxXmlNode *verso) {
  struct Column {
    long position;
    wxString hex;
  };
  auto columns = [](const wxXmlNode *side) {
    std::vector<Column> list;
    for (const wxXmlNode *n = side ? side->GetChildren() : nullptr; n; n = n->GetNext()) {
      if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "ColData") continue;
      long position = 0;
      if (!n->GetAttribute("position").ToLong(&position)) continue;
      list.push_back({std::max(std::min(position, static_cast<long>(INT_MAX / 2)),
                               static_cast<long>(INT_MIN / 2)),
                      n->GetNodeContent()});
    }
    return list;
  };
  const std::vector<Column> r = columns(recto), v = columns(verso);
  size_t i = 0, j = 0;
  while (i < r.size() || j < v.size()) {
    long x;
    if (i < r.size() && j < v.size() && r[i].position == v[j].position) {
      AddRectoData(out, r[i].hex);
      AddVersoData(out, v[j].hex);
      x = r[i].position;
      i++, j++;
    } else if (j >= v.size() || (i < r.size() && r[i].position < v[j].position)) {
      AddRectoData(out, r[i].hex);
      AddBlankColumn(out);
      x = r[i++].position;
    } else {
      AddBlankColumn(out);
      AddVersoData(out, v[j].hex);
      x = v[j++].position;
    }
    AddStepInstruction(out, static_cast<int>(x));
  }
}

int embP55::FormatOutput(std::string *out) {
  std::string &o = *out;
  o.clear();
  // The embosser's fixed start: set-up, then the head's run-in columns.
  AddEscapeSeq(o, 'I', 1);
  AddEscapeSeq(o, 'F', 0, 0);
  AddEscapeSeq(o, 'H', 0, 0x0A);
  AddBlankColumn(o);
  AddBlankColumn(o);
  AddEscapeSeq(o, 'H', 0, 0x02);
  for (int n = 1; n <= 19; n++) {
    AddBlankColumn(o);
    AddBlankColumn(o);
    AddEscapeSeq(o, 'H', 0, (n & 1) ? 0x06 : 0x0A);
  }
  AddEscapeSeq(o, 'R', 2, 0x70);
  for (const wxXmlNode *sheet = m_sheets ? m_sheets->GetChildren() : nullptr; sheet;
       sheet = sheet->GetNext()) {
    if (sheet->GetType() != wxXML_ELEMENT_NODE) continue;
    m_step = 0;
    AddColumnData(o, side_of(sheet, "recto"), side_of(sheet, "verso"));
    AddEscapeSeq(o, 'R', 2, 0x70);
  }
  AddEscapeSeq(o, 'H', 2, 0x71);
  AddEscapeSeq(o, 'I', 0);
  return 0;
}

// ---- the family's slots ----

std::string Emb_Elekul_OutputName(Emb_Job__struct *job) {
  if (Emb_Job_PassPortType(job) == 2) {
    char name[EMB_CONFIG_PATH_SIZE] = "";
    Emb_Job_PassPortName(job, name, sizeof name);
    if (name[0]) return name;
  }
  const wxString path(Emb_Job_ReadDialogPath(job));
  const wxCharBuffer bytes = path.mb_str(wxConvLibc);
  return bytes.data() ? bytes.data() : "";
}

embX55 *Emb_Elekul_NewOutput(Emb_Job__struct *job, const char *outputName, const char *print55) {
  if (embX55::ExtensionIndicatesXML(outputName)) return new (std::nothrow) embX55(job);
  if (file_exists(print55)) return new (std::nothrow) embP55External(job);
  return new (std::nothrow) embP55(job);
}

void Emb_Config_GetPrint55ExeDefault(Emb_Model_Set *, char *out, size_t size) {
  if (out && size) out[0] = '\0';
}

namespace {
std::string print55_path(Emb_Configuration__struct *c) {
  char path[EMB_CONFIG_PATH_SIZE] = "";
  int needed = 0;
  Emb_Configuration_GetString(c, EMB_ITEM_Print55Path, path, sizeof path, &needed);
  return path;
}
}  // namespace

extern "C" int Emb_Elekul_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  job->driverPosition = Emb_Config_GetVShiftEffective(job->configuration);
  delete output_of(job);
  embX55 *out = Emb_Elekul_NewOutput(job, Emb_Elekul_OutputName(job).c_str(),
                                     print55_path(job->configuration).c_str());
  job->driverData = out;
  if (!out) return -1;
  return out->JobOpened();
}

extern "C" int Emb_Elekul_OnJobClosing(Emb_Job__struct *job) {
  embX55 *out = output_of(job);
  if (!out) return -1;
  const int rc = out->JobClosing();
  delete out;
  job->driverData = nullptr;
  return rc;
}

extern "C" int Emb_Elekul_OnJobClosed(Emb_Job__struct *job) {
  delete output_of(job);
  job->driverData = nullptr;
  return 0;
}

extern "C" int Emb_Elekul_OpenCopy(Emb_Job__struct *job) {
  job->linesOnPage = 0;
  job->pagesInCopy = 0;
  return 0;
}

extern "C" int Emb_Elekul_OpenPage(Emb_Job__struct *job, int) {
  if (!form_of(job)) return 0;
  if (embX55 *out = output_of(job)) {
    job->pagesInCopy++;
    job->linesOnPage = 0;
    job->pendingLineEnd = 0;
    out->OpenPage();
  }
  return 0;
}

extern "C" int Emb_Elekul_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                   int lineKind, int justification) {
  const Emb_Form_Paper__struct *form = form_of(job);
  embX55 *out = output_of(job);
  if (!form || !out) return -1;
  out->SendLine(form, cells, length, lineKind, justification);
  job->linesOnPage++;
  return 0;
}

extern "C" int Emb_Elekul_ClosePage(Emb_Job__struct *job) {
  embX55 *out = output_of(job);
  const int rc = form_of(job) && out ? out->ClosePage() : -1;
  job->linesOnPage = 0;
  return rc;
}

extern "C" int Emb_Elekul_CloseCopy(Emb_Job__struct *job) {
  const Emb_Form_Paper__struct *form = form_of(job);
  if (!form) return 0;
  if (embX55 *out = output_of(job)) out->CloseCopy(form);
  job->copyIndex++;
  return 0;
}

extern "C" int Emb_Elekul_OrderPage(Emb_Job__struct *job, int position, int *page) {
  assert(job && page);
  const Emb_Form_Paper__struct *form = form_of(job);
  const int count = job->pageCount;
  const bool outside = !embX55::ExtensionIndicatesXML(Emb_Elekul_OutputName(job).c_str()) &&
                       file_exists(print55_path(job->configuration).c_str());
  if (form && form->folio && !outside) {
    // Sheets folded into a booklet, the innermost sheet first.
    const int sheets = (count + 3) / 4;
    if (position < 1 || position > 4 * sheets) {
      *page = -1;
      return 0;
    }
    const int p = position - 1, r = p % 4, q = p / 4;
    static const int kOffset[4] = {-1, 0, 1, 2};
    const int n = r < 2 ? 2 * (sheets - q) + kOffset[r] : 2 * (sheets + q) + kOffset[r];
    *page = n > count ? 0 : n;
    return 0;
  }
  if (job->configuration->X55Ordering) {
    if (position < 1) {
      *page = -1;
      return 0;
    }
    if (job->interpoint && (count & 1)) {
      if (position == 1) {
        *page = 0;  // the blank back of the last sheet comes first
        return 0;
      }
      return Emb_Generic_OrderPage(job, count + 1 - position + 1, page);
    }
    const int n = count + 1 - position;
    if (n < 1) {
      *page = -1;
      return 0;
    }
    return Emb_Generic_OrderPage(job, n, page);
  }
  return Emb_Generic_OrderPage(job, position, page);
}
