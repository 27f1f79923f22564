// The formatter's document reader: whole codes read through the handle's
// read_char, before or at an offset, and the linear style a code names.
#pragma once

#include <cstdint>

#include <wx/string.h>

struct pgigh;

class pgiDocReader {
 public:
  explicit pgiDocReader(pgigh *handle) : handle_(handle) {}

  // The text of the code whose 0x1C is at offset and whose 0x1F is at
  // offset + length - 1; empty for length 0.
  wxString CodeAt(int64_t offset, int64_t length) const;
  // The code that ends just before offset; empty when none.
  wxString CodeBefore(int64_t offset) const;
  // Its length from its 0x1C up to offset; 0 when none.
  int64_t CodeLengthBefore(int64_t offset) const;
  // The code that starts at offset; empty (length 0) when none.
  wxString CodeAt(int64_t offset) const;
  int64_t CodeLengthAt(int64_t offset) const;
  // True for a style start ("es~") or end ("ee~") whose text ends with ".";
  // remembers whether it was a start.
  bool IsLinearStyle(const wxString &code);
  // The style name ("h1.") of the linear style code before or at offset.
  wxString StyleNameBefore(int64_t offset);
  wxString StyleNameAt(int64_t offset);

  bool is_style_start = false;  // the last IsLinearStyle test met a style start

 private:
  int Read(int64_t offset, int64_t *next) const;
  pgigh *handle_;  // not owned
};
