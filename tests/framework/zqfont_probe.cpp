// A program of its own for the font tests: installs the two braille screen
// fonts and draws with them, then exits 0, or 1 with the reason.
#include "framework/zqwxMacServices.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/init.h>

#include <cstdio>

class ProbeApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
wxIMPLEMENT_APP_NO_MAIN(ProbeApp);

int main(int argc, char **argv) {
  wxApp::SetInstance(new ProbeApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "wx could not start\n");
    return 1;
  }
  int rc = 0;
  for (const char *file : {"Braille.ttf", "Pipcl.ttf"})
    if (!zqwxMacInstallFont(file)) {
      std::fprintf(stderr, "%s did not install\n", file);
      rc = 1;
    }
  wxBitmap bitmap(200, 60);
  wxMemoryDC dc(bitmap);
  for (const char *face : {"Braille", "Pipcell"}) {
    if (!wxFontEnumerator::IsValidFacename(face)) {
      std::fprintf(stderr, "%s is not a face\n", face);
      rc = 1;
    }
    dc.SetFont(wxFont(wxFontInfo(24).FaceName(face)));
    dc.DrawText("A B C", 0, 0);
  }
  dc.SelectObject(wxNullBitmap);
  wxEntryCleanup();
  return rc;
}
