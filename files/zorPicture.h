// Pictures written into the coded text: dot graphics ("gd~" codes whose
// data are ASCII-braille cells of 2 x 3 dots) read from dot-graphics files,
// letter graphics ("lg~" codes shown in the picture font), the Layout >
// Picture commands and their menu state, and the drawing of every kind of
// picture in the formatted view and on the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class wxWindow;
class zorWindSpecs;
struct FILE_SPEC;
struct RCT;

// The items of Layout > Picture besides the resolutions (zorEmbeddedImage.h).
enum {
  ZOR_PICTURE_ADD = 2501,
  ZOR_PICTURE_LEFT = 2503,
  ZOR_PICTURE_CENTER = 2504,
  ZOR_PICTURE_RIGHT = 2505,
};

// The letter-graphics prompt takes at most this many characters.
enum { ZOR_LETTER_GRAPHIC_MOST = 255 };

// The picture codes of a dot-graphics file's bytes, each "gd~" type ":c"
// width "x" height "~" data without the code's start and end bytes, in
// file order. Pictures without a dot, or too large for any device, are
// passed over.
std::vector<std::string> zorDotPictureCodes(const std::string &bytes);

// Asks for a picture file and inserts its pictures at the caret,
// replacing the selection when the user agrees: 1 when one was inserted.
// The caller asks the change gate.
int zorExtPictureAdd(zorWindSpecs *doc);
// Inserts the pictures of the file at the caret (a tactile editor's ".bpx"
// file as an embedded image): 1 when at least one went in, 0 when the file
// cannot be read or holds none.
int zorExtPictureAddFromFS(zorWindSpecs *doc, const FILE_SPEC *fileSpec);
// Change the picture at the caret from an alignment or resolution item: 1
// when something changed, 0 when the caret is on no picture.
int zorExtPictureSetAlignment(zorWindSpecs *doc, int menuId);
int zorExtPictureSetResolution(zorWindSpecs *doc, int menuId);
// The enabled state and check marks of the alignment and resolution items
// for the picture at the caret: 1, or 0 when there is none (the caller
// then disables and unchecks them).
int zorUpdateMenusForEmbeddedImage(zorWindSpecs *doc);
// Draws the embedded image, dot graphic or letter graphic whose code text
// begins at offset; y is the top of the picture's first line and lineHeight
// the target's line height in pixels.
void zorExtPictureDraw(zorWindSpecs *doc, wxWindow *window, const RCT *clip, int x, int y, int lineHeight,
                       int64_t offset);
// Asks for a text and inserts it at the caret as a letter graphic: 1, or
// 0 for an empty answer.
int zorExtLetterGraphAdd(zorWindSpecs *doc);

// Layout > Picture for the caret: off, and unchecked but for the two size
// items, when the caret is on no picture; the picture layer's state when
// it is. Runs at every update of a document window.
void zorSetPictureMenus(zorWindSpecs *document);

// Whether the file is the tactile-graphics editor's own: its extension is
// "bpx", letter case aside.
bool zorIsTactileView(const FILE_SPEC *fileSpec);
