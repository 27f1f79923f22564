// The framework's text control: keyboard focus always, creation in place of a
// resource's text control, raw text whose codes show as marked runs, and RTF.
#pragma once

#include <wx/string.h>
#include <wx/textctrl.h>

#include "framework/zqwxApp.h"

#include <vector>

// Attributes of one character of the display form, or-ed together.
enum {
  ZQWX_ATTR_BOLD = 0x01,        // bold type
  ZQWX_ATTR_ITALIC = 0x02,      // italic type
  ZQWX_ATTR_UNDERLINE = 0x04,   // underlined
  ZQWX_ATTR_CODE_FONT = 0x08,   // the 14-point font of codes
  ZQWX_ATTR_CODE_START = 0x10,  // marks a code's opening bracket; nothing else sets it
  ZQWX_ATTR_CODE_END = 0x20,    // marks a code's closing bracket; nothing else sets it
  ZQWX_ATTR_FOREIGN = 0x40,     // formatting this program did not give (pasted, set by wx)
};

// Text with the attributes of each of its characters: the display form of
// raw text, and what the control holds.
struct zqwxAttributedString {
  wxString text;                // the characters
  std::vector<unsigned> attrs;  // one ZQWX_ATTR_ set per character of text

  bool operator==(const zqwxAttributedString &o) const {
    return text == o.text && attrs == o.attrs;
  }
};

// Appends text without attributes.
void AppendDisplayString(zqwxAttributedString &target, const wxString &text);

// On GTK only a rich text view keeps character attributes, so the control is
// always one; made without wxTE_MULTILINE it behaves as one line: Enter and
// pasted line breaks insert nothing.
class zqwxTextCtrl : public wxTextCtrl {
 public:
  zqwxTextCtrl();
  zqwxTextCtrl(wxWindow *parent, wxWindowID id, const wxString &value = wxEmptyString,
               const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
               long style = 0, const wxValidator &validator = wxDefaultValidator,
               const wxString &name = wxTextCtrlNameStr);
  // Made beside existing, with its parent, id, value, position, size and name;
  // existing is left as it is (hiding it and taking its sizer place is the
  // caller's work). Pass style as a long: with an int the call reads as
  // the (parent, id) form as well.
  zqwxTextCtrl(wxTextCtrl *existing, long style);

  // Two-step creation, as wx's own; what XRC calls.
  bool Create(wxWindow *parent, wxWindowID id, const wxString &value = wxEmptyString,
              const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
              long style = 0, const wxValidator &validator = wxDefaultValidator,
              const wxString &name = wxTextCtrlNameStr);

  bool AcceptsFocusFromKeyboard() const override { return true; }

  // Raw text: a code is U+001C, its text, U+001F.
  void SetRawText(const wxString &raw);
  wxString GetRawText() const;
  void SetAttributedString(const zqwxAttributedString &display);
  zqwxAttributedString GetAttributedString() const;

  // Each the inverse of the other. A style start "es~name" shows as <name>, a
  // style end "ee~name" as </name>, any other code as [text]; an unterminated
  // code takes the rest of the text and ends the conversion.
  static zqwxAttributedString RawTextToAttributedString(const wxString &raw);
  static wxString AttributedStringToRawText(const zqwxAttributedString &display);

  // Replaces the selection by one code, its delimiters marked, and notifies
  // the change as typing does.
  void InsertAsCode(const wxString &text);
  // Gives every character that is not a delimiter the typing attributes
  // (none), so pasted text carries no foreign formatting; does nothing when
  // called while it runs.
  void FixAttributes();
  // Shows RTF text: its characters, paragraphs, tabs, bold, italic and
  // underline. RTF that cannot be read empties the control. False when the
  // control has no text view (not created).
  bool SetRtf(const wxString &rtf);
  void SubclassNativeWidgets() {}

  bool IsSingleLine() const { return m_singleLine; }

 protected:
  // A one-line field asks for the height of a GTK entry.
  wxSize DoGetBestSize() const override;

 private:
  void Init();
  void OnCharSingleLine(wxKeyEvent &event);

  bool m_fixing = false;      // FixAttributes is running
  bool m_singleLine = false;  // made without wxTE_MULTILINE

  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxTextCtrl);
};

// Reads RTF into its display form: text, \par and \line as line breaks, \tab,
// \'hh (Windows-1252), \uN with \ucN, \b, \i, \ul and \plain; destination
// groups are skipped. False for text that is not RTF or whose groups do not
// balance; *out is then empty.
bool zqwxReadRtf(const char *rtf, size_t len, zqwxAttributedString *out);

class wxXmlResource;
// Lets dialog resources create the framework's text controls, by their own
// class names or as the subclass of a wxTextCtrl, with the rich text view
// they need (wx's own handler would make a one-line entry).
void zqwxTextCtrlAddXmlHandler(wxXmlResource *resource);
