// The fuzz targets of package readers: the input as the parts of a valid zip
// archive, so that mutated bytes reach the XML readers instead of stopping
// at the archive's checksums and directory.
#pragma once

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zqfuzz {

// Writes the package for one input to path. An input that starts with "PK"
// is an archive of its own and is written as it is (the archive reader is
// fuzzed too); any other input is cut at its NUL bytes into the contents of
// names, in order, each stored in a zip archive of its own making. False when
// the file cannot be written.
inline bool WritePackage(const std::string &path, const uint8_t *data, size_t size,
                         const std::vector<const char *> &names) {
  wxFFileOutputStream file(wxString::FromUTF8(path.c_str()), "wb");
  if (!file.IsOk()) return false;
  if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
    file.Write(data, size);
    return file.IsOk();
  }
  wxZipOutputStream zip(file);
  size_t at = 0;
  for (size_t n = 0; n < names.size() && at <= size; n++) {
    size_t end = at;
    while (end < size && data[end] != 0) end++;
    zip.PutNextEntry(names[n]);
    if (end > at) zip.Write(data + at, end - at);
    at = end + 1;
  }
  return zip.Close() && file.IsOk();
}

}  // namespace zqfuzz
