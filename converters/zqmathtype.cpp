// The equation-editor bridge's single instance.
#include "converters/zqmathtype.h"

MathTypeShim *MathTypeShim::ms_instance = nullptr;

MathTypeShim::MathTypeShim() = default;

MathTypeShim::~MathTypeShim() {
  if (ms_instance == this) ms_instance = nullptr;
}

void MathTypeShim::Shutdown() {
  MathTypeShim *instance = ms_instance;
  ms_instance = nullptr;
  delete instance;
}
