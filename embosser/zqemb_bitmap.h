// The tactile raster picture: a grid of embossable dots, each with a height
// from 0 (none) to 255 (a full dot), held as an RGB image with one pixel per
// dot, and readable and writable as six-dot braille cells laid over it.
// Drivers compose graphics pages in it; it loads from XML, braille text files
// and images, renders for Index embossers, and is drawn and edited on screen.
#pragma once

#include <wx/colour.h>
#include <wx/file.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

#include "framework/zqwxApp.h"
#include "framework/zqwxDocObject.h"
#include "framework/zqwxEmbeddedObject.h"

class wxBitmap;
class wxDC;
class wxImage;
class wxInputStream;
class wxMemoryBuffer;
class wxMemoryDC;
class wxOutputStream;
class wxXmlDocument;
class wxXmlNode;
class zqwxBrailleEncoder;

// The largest grid a file may ask for, in dots each way: far above any
// embosser page (about 180 by 280 dots), far below what would exhaust memory
// (a picture of this size takes 12 MiB). A file beyond it does not load.
enum { ZQWX_BUMPYPIC_MAX_DOTS = 2048 };

// A braille text file of a picture: line ends in four forms and option blocks
// ("{...}") are handled here, so that the reader sees cells and line ends.
class zqwxBumpyPicFile : public wxFile {
 public:
  explicit zqwxBumpyPicFile(const wxString &path) : wxFile(path) {}
  // The next character: '\n' for each line end (CR, LF, CR LF or LF CR),
  // option blocks skipped, 26 at the end of the file; with skip_blanks,
  // blanks are skipped too.
  int ReadByte(bool skip_blanks);
  // The next byte with only option blocks skipped; -1 at the end.
  int ReadByteSkippingPictureBrailleOptions();
  int GetPictureBrailleOptionCount() const { return m_options; }
  // Back to the start with the flags and the count cleared; false when the
  // seek fails.
  bool Reset();

 private:
  int RawByte();
  bool m_lastLF = false;    // the previous byte was a line feed
  bool m_lastCR = false;    // the previous byte was a carriage return
  int m_options = 0;        // option blocks closed so far
  int m_pushed = -1;        // a byte read ahead, or -1
};

class zqwxBumpyPicBase : public wxObject {
 public:
  zqwxBumpyPicBase();
  explicit zqwxBumpyPicBase(const wxBitmap &bitmap);
  ~zqwxBumpyPicBase() override;
  zqwxBumpyPicBase(const zqwxBumpyPicBase &) = delete;
  zqwxBumpyPicBase &operator=(const zqwxBumpyPicBase &) = delete;

  // Called for every dot that changed (dc may be null); edit tells an edit
  // from an undo or redo.
  virtual void OnChange(wxDC *dc, const wxColour &new_colour, const wxColour &old_colour,
                        const wxPoint &dot, bool edit);
  virtual void Draw(wxDC &dc, const wxPoint &origin, const wxSize &size);

  // ---- size and content ----
  // False when a new image cannot be made (the old one stays); a width or
  // height below 1 empties the picture (true only for 0 by 0).
  bool SetSize(int width, int height, bool to_cells);
  void Clear();
  bool IsBlank() const;
  int GetDotWidth() const;
  int GetDotHeight() const;
  int GetCellWidth() const { return (GetDotWidth() + 1) / 2; }
  int GetCellHeight() const { return (GetDotHeight() + 2) / 3; }
  unsigned char GetDot(int x, int y) const;
  void SetDot(int x, int y, unsigned char height);
  wxColour GetColour(int x, int y) const;
  void GetDotHeightsUsed(bool used[256]) const;
  wchar_t GetCell(int row, int column) const;
  void SetCell(int row, int column, wchar_t character, bool grow);
  void DrawCell(int x, int y, wchar_t character, int column_step, int row_step);
  void DrawLine(int x1, int y1, int x2, int y2, unsigned char height);
  void DrawCircle(int cx, int cy, int radius, unsigned char height);
  void SetMirrorDot(int cx, int cy, int a, int b, unsigned char height, unsigned char octants);
  wxRect TrimRect(bool left, bool top, bool right, bool bottom) const;
  bool Trim(bool left, bool top, bool right, bool bottom);

  // ---- loading ----
  bool LoadFromBitmap(const wxBitmap &bitmap, bool trim);
  bool LoadFromImage(const wxImage &image, bool trim);
  bool LoadFromXmlFile(const wxString &path, bool trim);
  bool LoadFromXmlDocument(wxXmlDocument &document, bool trim);
  bool LoadFromXmlStream(wxInputStream &stream, bool trim);
  bool ParseXmlNode(const wxXmlNode *node);
  // A new "TactileRasterImage" element owned by the caller.
  wxXmlNode *GetXmlNode() const;
  void SaveObject(wxOutputStream &) {}
  bool LoadFromFile(const wxString &path, bool trim);
  bool LoadFileData(zqwxBumpyPicFile &file);

  // ---- drawing-context access ----
  void TakeSnapshot(wxImage **out) const;
  void ClearSnapshot();
  wxImage *GetSnapshotCopy() const;
  // A memory drawing context over the picture (or its snapshot), held by
  // the picture until ReleaseDC; null when the picture is empty.
  wxMemoryDC *GetDC(bool from_snapshot);
  void ReleaseDC(wxImage **out);
  void UpdateFromImage(const wxImage &image, bool notify, wxDC *dc);
  void UndoDot(const wxPoint &dot, const wxColour &colour);

  // ---- rendering for Index embossers ----
  wxMemoryBuffer RenderIndexV4Image() const;
  wxMemoryBuffer RenderIndexV5Image(int pitch) const;

 protected:
  void InitPrivateData();
  zqwxBrailleEncoder *m_encoder = nullptr;  // owned; default tables
  wxImage *m_image = nullptr;               // owned; null for an empty picture
  wxImage *m_snapshot = nullptr;            // owned; null when none
  wxBitmap *m_dcBitmap = nullptr;           // lent out through GetDC
  wxMemoryDC *m_dc = nullptr;               // lent out through GetDC

 private:
  bool Grow(int width, int height);
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxBumpyPicBase);
};

class zqwxBumpyPic;

// The outline colours of dots drawn on screen.
struct zqwxBumpyPicColourSet {
  wxColour outline;           // normal drawing: light grey
  wxColour outline_inverted;  // inverted drawing: grey 96
  zqwxBumpyPicColourSet();
};

// One dot's edit, to be undone and redone.
class zqwxBumpyPicUndoPiece {
 public:
  zqwxBumpyPicUndoPiece(zqwxBumpyPic *picture, const wxPoint &dot, const wxColour &undo_colour,
                        const wxColour &redo_colour)
      : m_picture(picture), m_dot(dot), m_undo(undo_colour), m_redo(redo_colour) {}
  virtual ~zqwxBumpyPicUndoPiece() = default;
  virtual void Undo();
  virtual void Redo();

 private:
  zqwxBumpyPic *m_picture;
  wxPoint m_dot;
  wxColour m_undo, m_redo;
};

typedef void (*zqwxBumpyPicChangeFn)(void *data, wxDC *dc, zqwxBumpyPic *picture,
                                     const wxColour &new_colour, const wxColour &old_colour,
                                     const wxPoint &dot, bool edit);

class zqwxBumpyPic : public zqwxBumpyPicBase, public zqwxEmbeddedObject, public zqwxDocObject {
 public:
  zqwxBumpyPic() = default;
  explicit zqwxBumpyPic(const wxBitmap &bitmap) : zqwxBumpyPicBase(bitmap) {}

  void OnChange(wxDC *dc, const wxColour &new_colour, const wxColour &old_colour,
                const wxPoint &dot, bool edit) override;
  // The whole picture in size: square dots as large as fit, no gaps.
  void Draw(wxDC &dc, const wxPoint &origin, const wxSize &size) override;
  bool LoadFromXmlStream(wxInputStream &stream, bool trim) override {
    return zqwxBumpyPicBase::LoadFromXmlStream(stream, trim);
  }
  int GetWidth() const override { return GetDotWidth(); }
  int GetHeight() const override { return GetDotHeight(); }
  zqwxBumpyPic *GetInnerObject() { return this; }

  void SetChangeCallback(zqwxBumpyPicChangeFn fn, void *data) {
    m_change = fn;
    m_changeData = data;
  }
  bool DrawEditable(wxDC &dc, wxPoint origin, const zqwxBumpyPicColourSet &colours, wxSize dot,
                    wxSize gap, bool outlines, bool inverted, const wxRect &unused,
                    const wxRect &update);
  void DrawSelection(wxDC &dc, const wxRect &selection, wxPoint origin, wxSize dot, wxSize gap);
  zqwxBumpyPicUndoPiece *CreateUndoPiece(const wxPoint &dot, const wxColour &undo_colour,
                                         const wxColour &redo_colour);

  // Screen geometry: a gap follows every second dot column and third row.
  static int PicToScreenX(int x, const wxSize &dot, const wxSize &gap);
  static int PicToScreenY(int y, const wxSize &dot, const wxSize &gap);
  // The dot under a pixel offset, and the offset inside that dot; a pixel
  // in a gap maps to the next cell's first dot.
  static int ScreenToPicX(int px, const wxSize &dot, const wxSize &gap, int *inside = nullptr);
  static int ScreenToPicY(int py, const wxSize &dot, const wxSize &gap, int *inside = nullptr);
  // The dot radius; clears outlines when a dot is too small for them, and
  // raises a dot side of 0 or less to 1.
  static int ComputeDrawingParameters(wxSize &dot, const wxSize &gap, bool &outlines);

 private:
  zqwxBumpyPicChangeFn m_change = nullptr;
  void *m_changeData = nullptr;
  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxBumpyPic);
};
