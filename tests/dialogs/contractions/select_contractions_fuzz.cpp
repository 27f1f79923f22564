// Fuzz target of the contraction-set and favorite readers: the same bytes
// read as both, then the results walked, sorted and written back.
#include "dialogs/select_contractions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *bytes = reinterpret_cast<const char *>(data);
  zorContractionSetData sets;
  // Twice, so that the second reading meets what the first left.
  zorReadContractionSet(bytes, size, sets);
  zorReadContractionSet(bytes, size, sets);
  sets.master.GetSortedList();
  for (auto &course : sets.courses)
    if (course.second)
      for (auto &level : *course.second) level->GetSortedList();
  zorFavorite favorite;
  zorReadFavorite(bytes, size, favorite);
  zorGetNameFromFavorite(bytes, size);
  zorFavoriteFileText(favorite);
  return 0;
}
