// Fuzz target: any bytes read as the embedded-objects archive of a native
// file, whose objects are embedded images. A loaded image must hold a
// picture within the largest side, and its sizes must be numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "editor/pgiobj.h"
#include "files/zorEmbeddedImage.h"
#include "framework/zqwxZipInputStream.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxInitializer init;
  static bool ready = (zorImageInit(), wxLog::EnableLogging(false), true);
  (void)ready;
  wxMemoryInputStream in(data, size);
  wxMBConvUTF8 utf8;
  zqwxZipInputStream zip(in, utf8);
  pgiEmbeddedObjectCollection objects;
  objects.Load(zip);
  for (const char *name : {"pic", "a", "door"}) {
    auto *image = dynamic_cast<zorEmbeddedImage *>(objects.Find(name));
    if (!image) continue;
    if (!image->picture || image->picture->GetWidth() > ZOR_IMAGE_MAX_SIDE ||
        image->picture->GetHeight() > ZOR_IMAGE_MAX_SIDE)
      __builtin_trap();
    double w = 0, h = 0;
    image->MillimeterSize(&w, &h);
    if (!std::isfinite(w) || !std::isfinite(h)) __builtin_trap();
    (void)pgiEmbeddedObject::LineCount(image);
  }
  return 0;
}
