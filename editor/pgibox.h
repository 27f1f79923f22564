// Box lines: a page line filled from margin to margin with a fill character,
// into which up to three short texts are set (left, centred, right), such as
// the top and bottom lines of a boxed passage with a caption. Their styles
// come from "linefill.xml", loaded on the first box line.
#pragma once

#include <map>
#include <memory>

#include <wx/string.h>

class wxXmlNode;

// One line-fill style.
class LineFillStyle {
 public:
  wxString name;                     // the style's name; the default style's is empty
  wxString braille_fill = L"\u283F"; // only its first character is used; all six dots by default
  bool within_margins = true;        // the fill stops before the right reserve; nothing clears it
  bool left = true, center = true, right = true;  // the text fields the style has

  // Reads a linefillstyle element: false when its fields are bad.
  bool Load(wxXmlNode *element);
  // Reads a fields element: false for a field without a known position.
  bool LoadFields(wxXmlNode *element);
  // The fill character in the internal code; a Unicode braille pattern
  // becomes the braille encoder's character for its six dots.
  unsigned GetBrailleFillAsVemsi() const;
};

// The styles by name; the default style is stored under the empty name.
class LineFillStyleMap {
 public:
  // The style of that name, or the default style; loads on first use.
  LineFillStyle *GetStyle(const wxString &name);
  // Loads once: "linefill.xml" from the resources folder, then makes sure
  // the default style exists. A failed load is not retried.
  void Init();
  // Reads the linefillstyle children of root; false when any was dropped.
  bool Load(wxXmlNode *root);
  size_t size() const { return styles_.size(); }

 private:
  std::map<wxString, std::unique_ptr<LineFillStyle>> styles_;
  bool loaded_ = false;
};

// The process-wide styles that box lines are drawn with.
LineFillStyleMap &pgi_line_fill_styles();

// Draws the box line held in the scratch line into the page line `line`:
// the texts between the box markers go to the style's fields and the gaps
// are filled. Called by line output when a line in box mode ends.
void pginlu_box_line();
