// Pictures embedded in a document: the one kind of embedded object the
// program defines, with its storage in the objects archive of the native
// file, its sizes, its drawing in the formatted view and on the printer, the
// resolution command, and the holder of an embosser configuration that the
// tactile-graphics exchange renders with.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/object.h>
#include <wx/string.h>

#include "editor/pgiobj.h"

class wxWindow;
class zorWindSpecs;
struct Emb_Configuration__struct;
struct RCT;

// Documents never hold pictures larger than this a side: the PNG header is
// checked before decoding, so a damaged document cannot ask for gigabytes.
enum { ZOR_IMAGE_MAX_SIDE = 16384 };

// The resolution items of Layout > Picture, shared with the picture commands.
enum {
  ZOR_PICTURE_2_5_MM = 2507,  // also the first of the five resolution items
  ZOR_PICTURE_2_0_MM = 2508,
  ZOR_PICTURE_1_6_MM = 2509,
  ZOR_PICTURE_1_3_MM = 2510,
  ZOR_PICTURE_1_0_MM = 2511,
};

class zorEmbeddedImage : public pgiEmbeddedObject {
  wxDECLARE_DYNAMIC_CLASS(zorEmbeddedImage);

 public:
  // An empty name, no native data, no picture; picture resolution 100 and
  // tactile resolution 12, neither read from a file.
  zorEmbeddedImage();
  // Takes ownership of native and image (either may be null).
  zorEmbeddedImage(const wxString &name, wxMemoryBuffer *native, wxImage *image);
  ~zorEmbeddedImage() override;

  // "pi~" and the name.
  wxString Code() const { return Code(name); }
  static wxString Code(const wxString &name) { return "pi~" + name; }

  // Deletes the old picture, takes image and forgets the cached bitmap.
  void SetImage(wxImage *image);
  // The picture scaled for resolution (pixels per inch across and down),
  // rebuilt only when the resolution differs from the cached one.
  const wxBitmap &GetBitmap(wxSize resolution);

  // Hands the picture to the tactile-graphics editor; without one, the note
  // "No graphics editor!" and false.
  bool Edit(pgiEmbeddedObjectCollection *collection, s__zqemb_braille_dim *dim) override;
  // False, leaving the object unusable for the collection, when the picture
  // entry is missing or does not decode, the native entry arrives short, or
  // the labels are damaged.
  bool Load(wxXmlNode *element, const wxString &name, zqwxZipInputStream &zip) override;
  // False at the first zip or PNG write that fails.
  bool Save(wxXmlNode *element, wxZipOutputStream &zip) override;
  void InchSize(double *width, double *height) const override;
  // The picture's size widened to cover the labels.
  void MillimeterSize(double *width, double *height) const override;
  // A size in picture pixels at the picture resolution.
  void MillimeterSize(const wxSize &pixels, double *width, double *height) const;
  void InchSize(const wxSize &pixels, double *width, double *height) const;
  // "W x H", a line feed, then the size in inches and millimetres.
  wxString SizeDescription(const wxSize &pixels) const;
  // The content's bounding rectangle, inclusive: pixels of non-zero alpha
  // (none without an alpha channel), or pixels whose colour differs from
  // colour. Each side whose flag is set moves in to the content; the others
  // stay at the picture's edge. Empty when nothing is left.
  static wxRect TrimRect(const wxImage &image, bool left, bool top, bool right, bool bottom);
  static wxRect TrimRect(const wxImage &image, const wxColour &colour, bool left, bool top,
                         bool right, bool bottom);
  // Rendering through the tactile-graphics editor; false without one.
  int RenderForEmbosser(wxMemoryBuffer &out, const wxString &configurationName,
                        s__zqemb_braille_dim *dim, int *flag) override;

  // The TactileView editor's side of Edit and RenderForEmbosser, with its
  // exchange in devices/. Starts the editor and edits nothing: 0.
  int EditWithTactileView(pgiEmbeddedObjectCollection *collection, s__zqemb_braille_dim *dim);
  // For the Tiger, Enabling and Index drivers sets *flag and makes and drops
  // a conversion request; always false, out untouched.
  bool RenderForEmbosserWithTactileView(wxMemoryBuffer &out, const wxString &configurationName,
                                        s__zqemb_braille_dim *dim, int *flag);
  // The language the first table pair of doc declares; wxLANGUAGE_DEFAULT
  // without a document.
  static wxLanguage GetDocumentLanguage(zorWindSpecs *doc);
  // The language the tables of these base names declare; wxLANGUAGE_UNKNOWN
  // when they cannot be activated or declare none.
  static wxLanguage GetDocumentLanguage(const char *rules, const char *input);

  // The picture resolution lives in the base's label coordinate base (label
  // positions are picture pixels), the tactile one in its 64-bit value.
  int Dpi() const { return label_base; }
  int TactileDpi() const { return static_cast<int>(value); }
  void SetTactileDpi(int dpi) {
    value = dpi;
    flag_b = 1;
  }
  bool DpiWasRead() const { return flag_a != 0; }
  bool TactileDpiWasRead() const { return flag_b != 0; }

  wxImage *picture = nullptr;            // owned; null for none
  wxSize cached_resolution{0, 0};        // of cached_bitmap; 0 x 0 for none
  wxBitmap cached_bitmap;                // the picture at cached_resolution
  int32_t stored_width = 0;              // set by the tactile editor's labels file; never saved
  int32_t stored_height = 0;
};

// The picture shown for an image without one: "PlsWait.png" of
// the resources folder, read once; a black 50 x 30 picture when that cannot
// be read.
const wxImage &zorEmbeddedImagePlaceholder();
// What the placeholder is built from a file: the file's picture, else black
// 50 x 30.
wxImage zorEmbeddedImageMakePlaceholder(const wxString &path);

// The lines of a label text: the four characters "\r\n" and a line feed
// both break; a backslash before a line feed keeps it in the line.
std::vector<wxString> zorLabelLines(wxString text);

// Registers the PNG handler once per run.
void zorImageInit();

// The embedded image that the code text at offset names ("pi~", "cu~" or
// "im~" and a name; a code start at offset is passed over), or null.
zorEmbeddedImage *zorEmbeddedImageOfCode(zorWindSpecs *doc, int64_t offset);
// The same for the code whose start byte is at the caret.
zorEmbeddedImage *zorEmbeddedImageAtCaret(zorWindSpecs *doc);

// Draws the image of the code at offset into window at (x, y); lineHeight
// in pixels stands for 10 millimetres. False without an image.
bool zorEmbeddedImageDraw(zorWindSpecs *doc, wxWindow *window, const RCT *clip, int x, int y,
                          int lineHeight, int64_t offset);
// Sets the tactile resolution of the image at the caret from a resolution
// item: 1, or 0 without an image or for another item.
int zorEmbeddedImageSetResolution(zorWindSpecs *doc, int menuId);

// An embosser configuration loaded by name, for the rendering to learn the
// driver; holds none when it cannot be made or loaded.
class zorEmbeddedImageEmbosser : public wxObject {
 public:
  explicit zorEmbeddedImageEmbosser(const wxString &configurationName);
  ~zorEmbeddedImageEmbosser() override;
  zorEmbeddedImageEmbosser(const zorEmbeddedImageEmbosser &) = delete;
  zorEmbeddedImageEmbosser &operator=(const zorEmbeddedImageEmbosser &) = delete;

  Emb_Configuration__struct *configuration = nullptr;  // owned; null for none
};

// The tactile-graphics editor, reached through calls that its exchange
// sets when it is present; each left null means no editor.
struct zorTactileViewCalls {
  // Edits image; true when it changed.
  bool (*edit)(zorEmbeddedImage *image, pgiEmbeddedObjectCollection *collection,
               s__zqemb_braille_dim *dim) = nullptr;
  // Renders image for the configuration into out.
  int (*render)(zorEmbeddedImage *image, wxMemoryBuffer &out, const wxString &configurationName,
                s__zqemb_braille_dim *dim, int *flag) = nullptr;
  // Inserts the editor's file at path into doc as an embedded image: 1, or
  // 0 when it could not.
  int (*add)(zorWindSpecs *doc, const wchar_t *path) = nullptr;
};
extern zorTactileViewCalls gTactileView;
