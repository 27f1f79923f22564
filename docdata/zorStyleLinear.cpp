// Linear styles, by their names.
#include "docdata/zorStyleLinear.h"

#include <cstring>

bool zorStyleIsLinear(const char *name) {
  if (!name) return false;
  size_t n = std::strlen(name);
  return n > 0 && name[n - 1] == '.';
}
