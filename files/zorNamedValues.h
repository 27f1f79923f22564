// Named values: "key: value" lines bound to variables, with integer values
// that may be written as one word of a token list. A text template's header
// is one set of them, bound to a document.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

class zorWindSpecsBase;

// The words of a comma-separated list (a backslash keeps a comma).
class zorNamedValueTokenArray {
 public:
  explicit zorNamedValueTokenArray(const wxString &list);
  // The word at index; the first one when index is out of range.
  wxString GetValueAsText(int index) const;
  // The index of the word equal to text, or -1.
  int FindValue(const wxString &text) const;
  size_t Count() const { return m_Tokens.size(); }

 private:
  std::vector<wxString> m_Tokens;
};

class zorNamedValue : public wxRefCounter {
 public:
  enum Kind { END_SIGNAL = 0, INTEGER = 1, STRING = 2 };

  zorNamedValue(const char *key, int *value, const char *tokens);
  zorNamedValue(const char *key, wxString *value);
  explicit zorNamedValue(const char *key);  // the end signal

  // A string as it is; an integer as its token (the first for an index out
  // of range) or in decimal; the end signal empty.
  wxString GetValueAsText() const;
  // 0 value set; 1 the end signal; 2 no token equals text.
  int Parse(const wxString &text);

  const char *m_Key;
  void *m_Value;                      // int or wxString; not owned
  Kind m_Kind;
  zorNamedValueTokenArray *m_Tokens;  // integers written as words; owned, may be null

 protected:
  ~zorNamedValue() override;
};

class zorNamedValues {
 public:
  zorNamedValues() = default;
  virtual ~zorNamedValues();
  zorNamedValues(const zorNamedValues &) = delete;
  zorNamedValues &operator=(const zorNamedValues &) = delete;

  // Called when the end signal is parsed, and before the values are written.
  virtual void AfterRead() {}
  virtual void BeforeWrite() {}

  void Add(const char *key, int &value, const char *tokens = nullptr);
  void Add(const char *key, wxString &value, const char *tokens = nullptr);
  void AddEndSignal(const char *key);
  // One "key: value" line, both trimmed: 0 value set, 1 the end signal
  // (AfterRead has run), 2 unknown key or token.
  int Parse(const wxString &line);
  // BeforeWrite, then "key: value" per value in order: true when all was
  // written.
  bool Write(FILE *file);

 protected:
  std::vector<zorNamedValue *> m_Values;                    // insertion order; one reference each
  std::unordered_map<std::string, zorNamedValue *> m_Keys;  // rebuilt when values were added
  size_t m_KeysBuiltFor = 0;                                // values in m_Keys
};

// The 24 header values of a text template, bound to one document.
class zorTemplateHeaderNamedValues : public zorNamedValues {
 public:
  explicit zorTemplateHeaderNamedValues(zorWindSpecsBase *doc);
  void AfterRead() override;
  void BeforeWrite() override;

 private:
  zorWindSpecsBase *m_Doc;
  wxString m_TranslationTables;
  int m_BrailleEven = 0, m_BrailleOdd = 0, m_PrintEven = 0, m_PrintOdd = 0;
  int m_Hyphenation = 0;
  wxString m_ContentsStyle;
  int m_GuideDot = 0;  // token index
};
