// An object embedded in a view of formatted text (a tactile picture in a
// document page, for example): it loads itself from an XML stream, draws
// itself at a place and size, and tells its natural size.
#pragma once

class wxDC;
class wxInputStream;
class wxPoint;
class wxSize;

class zqwxEmbeddedObject {
 public:
  virtual ~zqwxEmbeddedObject() = default;
  // False when the stream holds nothing the object can read.
  virtual bool LoadFromXmlStream(wxInputStream &stream, bool trim) = 0;
  virtual void Draw(wxDC &dc, const wxPoint &origin, const wxSize &size) = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
};
