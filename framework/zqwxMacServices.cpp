// Fonts, sounds, the badge and message-box icons.
#include "framework/zqwxMacServices.h"

#include "framework/zqwxApp.h"
#include "framework/zqwxMacBundle.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sound.h>
#include <wx/wfstream.h>
#include <wx/xpmdecod.h>

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <fontconfig/fontconfig.h>

bool zqwxMacInstallFont(const wxString &fontFileName) {
  wxString path = zqwxMacBundle(0).GetResourceFullPath("AppFonts", fontFileName);
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  // Into the font configuration Pango's font map already reads, as the
  // process's own fonts. The toolkit's way of adding a font reads the whole
  // system configuration again into a second one, a good part of start-up.
  PangoFontMap *map = pango_cairo_font_map_get_default();
  if (!map || !PANGO_IS_FC_FONT_MAP(map)) return false;
  FcConfig *config = pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(map));
  if (!config) config = FcConfigGetCurrent();
  const wxScopedCharBuffer name = path.fn_str();
  if (!config || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(name.data()))) return false;
  // Pango keeps its list of families until told that the configuration
  // changed: without this it would never show the new font.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  return true;
}

zqwxSound::zqwxSound(const wxString &name) {
  wxString path = zqwxMacBundle(0).GetResourceFullPath("sounds", name + ".wav");
  if (path.empty() || !wxFileName::FileExists(path)) return;
  wxLogNull quiet;
  std::unique_ptr<wxSound> s(new wxSound);
  if (s->Create(path) && s->IsOk()) sound = std::move(s);
}

zqwxSound::~zqwxSound() = default;

bool zqwxSound::Play() {
  if (!sound) return false;
  wxLogNull quiet;   // no sound device: nothing plays
  return sound->Play(wxSOUND_ASYNC);
}

// The badge has no counterpart on Linux desktops.
bool zqwxApp::SetDockBadgeLabel(const wxString &) { return true; }

wxIcon zqwxArtProvider::GetApplicationIcon() {
  wxIcon icon;
  wxString path = zqwxMacBundle(0).GetResourceFullPath("zindle.xpm");
  if (path.empty() || !wxFileName::FileExists(path)) return icon;
  wxLogNull quiet;
  wxFileInputStream in(path);
  if (!in.IsOk()) return icon;
  // Decoded here rather than through an image handler, which a program may
  // not have registered.
  wxXPMDecoder decoder;
  wxImage image = decoder.ReadFile(in);
  if (image.IsOk()) icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

wxIcon zqwxArtProvider::GetMessageBoxIcon(int flags) {
  wxIcon icon;
  if (flags & wxICON_EXCLAMATION) icon = GetApplicationIcon();
  else if (flags & wxICON_HAND) icon = wxArtProvider::GetIcon(wxART_WARNING, wxART_MESSAGE_BOX);
  else if (flags & (wxICON_QUESTION | wxICON_INFORMATION)) icon = GetApplicationIcon();
  if (icon.IsOk()) return icon;
  // The toolkit asserts unless exactly one icon flag is set; its message box
  // shows the question icon for Yes and the information icon otherwise.
  int first = wxICON_INFORMATION;
  if (flags & wxICON_EXCLAMATION) first = wxICON_EXCLAMATION;
  else if (flags & wxICON_HAND) first = wxICON_HAND;
  else if (flags & wxICON_QUESTION) first = wxICON_QUESTION;
  else if (!(flags & wxICON_INFORMATION) && (flags & wxYES)) first = wxICON_QUESTION;
  return wxArtProvider::GetMessageBoxIcon(first);
}
