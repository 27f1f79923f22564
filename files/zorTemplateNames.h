// The template name maps of the default "Templates" folder: "newnames.xml"
// (old template names to the names that replaced them) and "locales.xml"
// (the template of each locale); the check that "DefaultTemplate" names an
// installed template, and which templates the template lists show.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <unordered_map>

class wxInputStream;
class wxXmlNode;

// The common base of both maps: reading the map file, and the element
// readers of its entries.
class zorTemplateXmlHashMapMixIn {
 public:
  virtual ~zorTemplateXmlHashMapMixIn() = default;
  // Adds the entry of one child of the root; false when it is rejected.
  virtual bool AddMapping(const wxXmlNode &node) = 0;

  // fileName in the default "Templates" folder, read silently: false for no
  // folder, no file, no root, or a rejected entry (the others are added).
  bool LoadXml(const wxString &fileName);
  // The same over an XML text in UTF-8 (what LoadXml reads the file with).
  bool LoadXmlStream(wxInputStream &stream);

  // Whether name + ".zqt" is a file of the default "Templates" folder.
  static bool ValidateTemplateName(const wxString &name);

  // The text of the first child element named childName ("" for none);
  // errors (when given) counts an empty text or a number that does not
  // parse.
  static wxString GetStringValue(const wxXmlNode &node, wxString childName, unsigned long *errors);
  // Base 16, with or without "0x" in any case; the low 16 bits. 0 after an error.
  static unsigned long GetHexValue(const wxXmlNode &node, wxString childName, unsigned long *errors);
  static unsigned long GetHexValue(const wxString &text, unsigned long *errors);
  // Base 10. 0 after an error.
  static long GetDecimalValue(const wxXmlNode &node, wxString childName, unsigned long *errors);
};

struct zorTemplateReplacement {
  wxString from;
  wxString with;
};

// "newnames.xml": each child of the root has "from" and "with"; names are
// compared with case, and the first mapping of a name wins.
class zorTemplateReplacements : public zorTemplateXmlHashMapMixIn {
 public:
  // The program's map, read on first use.
  static zorTemplateReplacements &Get();
  void Init();
  bool AddMapping(const wxXmlNode &node) override;
  // The new name, or "" when oldName has none.
  wxString FindReplacement(const wxString &oldName) const;
  bool IsLoaded() const { return m_loaded; }
  size_t size() const { return m_map.size(); }

 private:
  std::unordered_map<std::wstring, zorTemplateReplacement> m_map;
  bool m_loaded = false;
};

struct zorTemplateLocale {
  uint16_t id = 0;
  wxString language;
  wxString name;
  wxString script;
  int codepage = 0;
  wxString tag;
  wxString templateName;   // the locale's template
};

// "locales.xml": each child of the root is a locale keyed by its "id"; a
// locale without a readable id is skipped, and the first of an id wins.
class zorTemplateLocales : public zorTemplateXmlHashMapMixIn {
 public:
  static zorTemplateLocales &Get();
  void Init();
  bool AddMapping(const wxXmlNode &node) override;
  // The template a new installation starts with.
  wxString FindDefault() const { return m_default; }
  // The locale of id, or null.
  const zorTemplateLocale *FindLocale(uint16_t id) const;
  bool IsLoaded() const { return m_loaded; }
  size_t size() const { return m_map.size(); }

 private:
  std::unordered_map<uint16_t, zorTemplateLocale> m_map;
  wxString m_default = L"English (UEB) - basic";
  bool m_loaded = false;
};

// The most replacements followed from one name: a map whose names lead in a
// circle must not hold up start-up.
enum { ZOR_TEMPLATE_REPLACEMENT_STEPS = 9 };
// The characters "DefaultTemplate" holds.
enum { ZOR_DEFAULT_TEMPLATE_CHARS = 150 };

// "DefaultTemplate" made to name an installed template: followed through
// the program's replacements while the name is not installed, then the
// locales' default when no name is left. Start-up calls it after reading
// the settings.
void zorCrossCheckDefaultTemplate();
// The same over the given maps.
void zorCrossCheckDefaultTemplateWith(const zorTemplateReplacements &replacements, const zorTemplateLocales &locales);

// Nonzero unless name is on "HiddenTemplates" (compared without case).
int zorIsTemplateShown(const wchar_t *name);

// Replaces from by to (each occurrence with all, else the first) in the
// NUL-terminated buffer of size characters, cutting the result to fit. The
// narrow form works through the C library's multibyte conversion; a buffer
// that does not convert is left as it is.
void zorBufferReplace(char *buffer, unsigned long size, const wxString &from, const wxString &to, bool all);
void zorBufferReplace(wchar_t *buffer, unsigned long size, const wxString &from, const wxString &to, bool all);
