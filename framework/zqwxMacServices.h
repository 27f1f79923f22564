// Small platform services of the framework: the braille screen fonts,
// named sounds and the icons of message boxes.
#pragma once

#include <wx/artprov.h>
#include <wx/icon.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>

class wxSound;

// Makes the font file fontFileName of the resources folder's "AppFonts"
// usable by this process (nothing is copied into any font folder). Call it
// before any text is drawn. False when the file is missing or the toolkit
// refuses it.
bool zqwxMacInstallFont(const wxString &fontFileName);

// A named sound: the resources folder's "sounds/<name>.wav". An unknown
// name, or a machine without sound, plays nothing and fails nothing; Play
// says whether the sound started.
class zqwxSound : public wxObject {
 public:
  explicit zqwxSound(const wxString &name);
  ~zqwxSound() override;
  bool Play();
  bool IsOk() const { return sound != nullptr; }

 private:
  std::unique_ptr<wxSound> sound;   // null when there is no such sound
};

class zqwxArtProvider : public wxArtProvider {
 public:
  // The icon of a message box with the toolkit style flags, the first of
  // these that is set deciding: warning, error (the toolkit's caution
  // image), question, information; all but error give the application's
  // icon. Without any of them the toolkit's own choice for the flags.
  static wxIcon GetMessageBoxIcon(int flags);
  // The application's icon, "zindle.xpm" of the resources folder; not Ok
  // when it cannot be read.
  static wxIcon GetApplicationIcon();
};
