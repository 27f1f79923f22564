// Named values and the header of a text template.
#include "files/zorNamedValues.h"

#include <cstdlib>
#include <cstring>

#include "docdata/zorWindSpecs.h"

namespace {

const char kPositions[] = "None,UpperLeft,UpperRight,LowerLeft,LowerRight";
const char kHyphenation[] = "None,Dash,DashAndHyphen,French,French1103";
const char kBoolean[] = "False,True";
const char kGuideDots[] = "Dot_3,Dot_5,Dot_6,Dots_36";
const char kPageStyles[] = "Braille,Print,Both";
// The guide-dot characters of the four tokens, in the 8-bit braille code.
const int kGuideDotChars[] = {39, 34, 44, 45};

// Splits text at sep; a backslash keeps the next character as it is.
std::vector<wxString> split_escaped(const wxString &text, wxUniChar sep) {
  std::vector<wxString> parts(1);
  for (size_t i = 0; i < text.length(); i++) {
    wxUniChar c = text[i];
    if (c == '\\' && i + 1 < text.length()) {
      parts.back() += text[++i];
    } else if (c == sep) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// Template texts are 8-bit: each byte one character, both ways.
std::string narrow(const wxString &s) {
  std::string out;
  for (wxUniChar c : s) out += static_cast<char>(c.GetValue() & 0xFF);
  return out;
}

}  // namespace

zorNamedValueTokenArray::zorNamedValueTokenArray(const wxString &list) : m_Tokens(split_escaped(list, ',')) {}

wxString zorNamedValueTokenArray::GetValueAsText(int index) const {
  if (m_Tokens.empty()) return wxString();
  if (index < 0 || static_cast<size_t>(index) >= m_Tokens.size()) index = 0;
  return m_Tokens[static_cast<size_t>(index)];
}

int zorNamedValueTokenArray::FindValue(const wxString &text) const {
  for (size_t i = 0; i < m_Tokens.size(); i++)
    if (m_Tokens[i] == text) return static_cast<int>(i);
  return -1;
}

zorNamedValue::zorNamedValue(const char *key, int *value, const char *tokens)
    : m_Key(key), m_Value(value), m_Kind(INTEGER), m_Tokens(tokens ? new zorNamedValueTokenArray(tokens) : nullptr) {}

zorNamedValue::zorNamedValue(const char *key, wxString *value)
    : m_Key(key), m_Value(value), m_Kind(STRING), m_Tokens(nullptr) {}

zorNamedValue::zorNamedValue(const char *key) : m_Key(key), m_Value(nullptr), m_Kind(END_SIGNAL), m_Tokens(nullptr) {}

zorNamedValue::~zorNamedValue() { delete m_Tokens; }

wxString zorNamedValue::GetValueAsText() const {
  switch (m_Kind) {
    case STRING:
      return *static_cast<wxString *>(m_Value);
    case INTEGER: {
      int v = *static_cast<int *>(m_Value);
      return m_Tokens ? m_Tokens->GetValueAsText(v) : wxString::Format("%d", v);
    }
    default:
      return wxString();
  }
}

int zorNamedValue::Parse(const wxString &text) {
  switch (m_Kind) {
    case STRING:
      *static_cast<wxString *>(m_Value) = text;
      return 0;
    case INTEGER:
      if (m_Tokens) {
        int index = m_Tokens->FindValue(text);
        if (index < 0) return 2;
        *static_cast<int *>(m_Value) = index;
      } else {
        *static_cast<int *>(m_Value) = std::atoi(narrow(text).c_str());
      }
      return 0;
    case END_SIGNAL:
      return 1;
  }
  return 0;
}

zorNamedValues::~zorNamedValues() {
  for (zorNamedValue *v : m_Values) v->DecRef();
}

void zorNamedValues::Add(const char *key, int &value, const char *tokens) {
  m_Values.push_back(new zorNamedValue(key, &value, tokens));
}

void zorNamedValues::Add(const char *key, wxString &value, const char *) {
  m_Values.push_back(new zorNamedValue(key, &value));
}

void zorNamedValues::AddEndSignal(const char *key) { m_Values.push_back(new zorNamedValue(key)); }

int zorNamedValues::Parse(const wxString &line) {
  if (m_KeysBuiltFor != m_Values.size()) {
    m_Keys.clear();
    for (zorNamedValue *v : m_Values) m_Keys.emplace(v->m_Key, v);
    m_KeysBuiltFor = m_Values.size();
  }
  int colon = line.Find(':');
  wxString key = colon == wxNOT_FOUND ? line : line.Left(static_cast<size_t>(colon));
  wxString value = colon == wxNOT_FOUND ? wxString() : line.Mid(static_cast<size_t>(colon) + 1);
  key.Trim(true).Trim(false);
  value.Trim(true).Trim(false);
  auto it = m_Keys.find(narrow(key));
  if (it == m_Keys.end()) return 2;
  int result = it->second->Parse(value);
  if (result == 1) AfterRead();
  return result;
}

bool zorNamedValues::Write(FILE *file) {
  BeforeWrite();
  bool ok = true;
  for (zorNamedValue *v : m_Values) {
    std::string text = narrow(v->GetValueAsText());
    ok = std::fprintf(file, "%s: %s\n", v->m_Key, text.c_str()) >= 0 && ok;
  }
  return ok;
}

zorTemplateHeaderNamedValues::zorTemplateHeaderNamedValues(zorWindSpecsBase *doc) : m_Doc(doc) {
  ZOR_TOC_OPTIONS &t = doc->m_TocOptions;
  zorPageNumbering &pn = doc->m_PageNumbering;
  // Held values start as the document's, so that a header without a line
  // leaves that setting as it was.
  BeforeWrite();
  Add("TranslationTables", m_TranslationTables);
  Add("BraillePageNumbersEvenPages", m_BrailleEven, kPositions);
  Add("BraillePageNumbersOddPages", m_BrailleOdd, kPositions);
  Add("PrintPageNumbersEvenPages", m_PrintEven, kPositions);
  Add("PrintPageNumbersOddPages", m_PrintOdd, kPositions);
  Add("FirstPageNumberDisplayed", pn.m_FirstPageNumber);
  Add("Hyphenation", m_Hyphenation, kHyphenation);
  Add("ContentsStyle", m_ContentsStyle);
  Add("ContentsSuspendRefPageNums", t.SuspendRefPageNums, kBoolean);
  Add("ContentsRemoveInternalNewlines", t.RemoveInternalNewlines, kBoolean);
  Add("ContentsCenterTopLevel", t.CenterTopLevel, kBoolean);
  Add("ContentsNumberTopLevel", t.NumberTopLevel, kBoolean);
  Add("ContentsRunoverIfOneLevel", t.OneLevelRunover);
  Add("ContentsRunoverIfMultiLevel", t.MultiLevelRunover);
  Add("ContentsInitialIndentIfOneLevel", t.OneLevelLeft);
  Add("ContentsInitialIndentIfMultiLevel", t.MultiLevelLeft);
  Add("ContentsIncrementalIndent", t.MultiLevelLeftIncrement);
  Add("ContentsIncrementalRightMarginIfOneLevel", t.OneLevelRight);
  Add("ContentsIncrementalRightMarginIfMultiLevel", t.MultiLevelRight);
  Add("ContentsGuideDotBraille", m_GuideDot, kGuideDots);
  Add("ContentsAddMaxIndentToRunover", t.MultiLevelUseMaxRunover, kBoolean);
  Add("ContentsPageNumStyle", t.use, kPageStyles);
  Add("ContentsLowestLevelIncluded", t.levelLimit);
  AddEndSignal("Styles");
}

void zorTemplateHeaderNamedValues::AfterRead() {
  wxString tables = m_TranslationTables;
  tables.Replace("/", "+");
  std::vector<wxString> parts = split_escaped(tables, '+');
  if (parts.size() == 4) {
    std::string p[4];
    for (int i = 0; i < 4; i++) p[i] = narrow(parts[static_cast<size_t>(i)]);
    // Names keep their first 8 characters, the width of the document's fields.
    m_Doc->ReadTollipTables(-1, 9, p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str());
  }
  m_Doc->FindTOCStyleByName(m_ContentsStyle);
  zorPageNumbering &pn = m_Doc->m_PageNumbering;
  pn.m_BrailleEven = m_BrailleEven;
  pn.m_BrailleOdd = m_BrailleOdd;
  pn.m_PrintEven = m_PrintEven;
  pn.m_PrintOdd = m_PrintOdd;
  m_Doc->m_Hyphenation = m_Hyphenation;
  if (m_GuideDot >= 0 && m_GuideDot < 4) m_Doc->m_TocOptions.guideDots = kGuideDotChars[m_GuideDot];
}

void zorTemplateHeaderNamedValues::BeforeWrite() {
  const char(*n)[ZOR_TABLE_NAME_SIZE] = m_Doc->m_TableNames;
  m_TranslationTables = wxString::Format("%s+%s/%s+%s", wxString(n[0], wxConvISO8859_1),
                                         wxString(n[1], wxConvISO8859_1), wxString(n[2], wxConvISO8859_1),
                                         wxString(n[3], wxConvISO8859_1))
                            .Upper();
  m_ContentsStyle = m_Doc->GetTOCStyleName();
  const zorPageNumbering &pn = m_Doc->m_PageNumbering;
  m_BrailleEven = pn.m_BrailleEven;
  m_BrailleOdd = pn.m_BrailleOdd;
  m_PrintEven = pn.m_PrintEven;
  m_PrintOdd = pn.m_PrintOdd;
  m_Hyphenation = m_Doc->m_Hyphenation;
  m_GuideDot = 0;
  for (int i = 0; i < 4; i++)
    if (kGuideDotChars[i] == m_Doc->m_TocOptions.guideDots) m_GuideDot = i;
}
