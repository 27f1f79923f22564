// Fuzz target of the steps-file reader: any file loads into steps (or
// reports its lines), and the steps run over a small document.
#include "import/zqxmlTransformer.h"

#include "tests/support/zqfuzz.h"

#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxLogNull quiet;  // "Failed to load table" for every bad line
  std::string dir = zqfuzz::ExitFolder("/tmp/zqstepsfuzz-");
  std::string path = dir + "steps.txt";
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  zqxmlTransformer t(wxString::FromUTF8(path.c_str()));
  zqxmlTransformParamsProvider provider;
  bool reload = false;
  t.Load(provider, &reload);
  // Run only steps that cannot write files the input names.
  for (zqxmlTransformerStep *s = t.GetSteps(); s; s = s->GetNext())
    if (s->GetProgressContribution() == 0) return 0;  // a debug dump
  wxCharBuffer out, in("<r>text</r>");
  t.Apply(out, in, provider);
  return 0;
}
