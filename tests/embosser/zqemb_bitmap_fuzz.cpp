// Fuzz target: the tactile picture's readers over arbitrary bytes, as the
// XML form a document carries and as a braille text file.
#include <wx/mstream.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "embosser/zqemb_bitmap.h"
#include "tests/support/zqfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  {
    zqwxBumpyPicBase picture;
    wxMemoryInputStream in(data, size);
    if (picture.LoadFromXmlStream(in, true)) {
      picture.RenderIndexV4Image();
      picture.RenderIndexV5Image(250);
    }
  }
  const char *dir = zqfuzz::ExitFolder("/tmp/zqemb-bitmap-fuzz-");
  const std::string path = std::string(dir) + "picture.brl";
  if (FILE *f = fopen(path.c_str(), "wb")) {
    fwrite(data, 1, size, f);
    fclose(f);
    zqwxBumpyPicBase picture;
    if (picture.LoadFromFile(path, false)) picture.Trim(true, true, true, true);
  }
  return 0;
}
