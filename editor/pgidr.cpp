// The formatter's document reader.
#include "editor/pgidr.h"

#include <memory>
#include <new>
#include <vector>

#include "core/zqchi.h"
#include "editor/pgi.h"
#include "framework/zqwxVemsi.h"

namespace {

// One converter for the life of the process; only bytes 32 to 126 matter to
// the callers, and those convert to themselves.
const zqwxVemsi &converter() {
  static zqwxVemsi *conv = new zqwxVemsi(0, false, nullptr);
  return *conv;
}

}  // namespace

int pgiDocReader::Read(int64_t offset, int64_t *next) const {
  *next = -1;
  if (!handle_ || !handle_->read_char || offset < 0) return -1;
  return handle_->read_char(handle_->read_data, offset, next);
}

wxString pgiDocReader::CodeAt(int64_t offset, int64_t length) const {
  if (length <= 2 || offset < 0) return wxString();
  std::vector<char> bytes;
  try {
    bytes.reserve(static_cast<size_t>(length) * 2 + 1);
    int64_t off = offset, next;
    Read(off, &next);  // the 0x1C
    off = next;
    while (off >= 0 && off < offset + length - 1) {
      int c = Read(off, &next);
      if (c < 0 || next <= off) break;
      char b;
      for (int i = 0; chdids(static_cast<unsigned>(c), i, &b); ++i) bytes.push_back(b);
      bytes.push_back(b);
      off = next;
    }
    bytes.push_back(0);
  } catch (const std::bad_alloc &) {
    return wxString();
  }
  return wxString(bytes.data(), converter());
}

wxString pgiDocReader::CodeBefore(int64_t offset) const {
  int64_t n = CodeLengthBefore(offset);
  return n > 0 ? CodeAt(offset - n, n) : wxString();
}

int64_t pgiDocReader::CodeLengthBefore(int64_t offset) const {
  int64_t next;
  if (offset < 2 || Read(offset - 1, &next) != 0x1F) return 0;
  for (int64_t o = offset - 2; o >= 1; --o)
    if (Read(o, &next) == 0x1C) return offset - o;
  return 0;
}

wxString pgiDocReader::CodeAt(int64_t offset) const {
  int64_t n = CodeLengthAt(offset);
  return n > 0 ? CodeAt(offset, n) : wxString();
}

int64_t pgiDocReader::CodeLengthAt(int64_t offset) const {
  int64_t next;
  if (offset <= 0 || Read(offset, &next) != 0x1C) return 0;
  for (int64_t o = next; o > offset;) {
    int c = Read(o, &next);
    if (c < 0) return 0;
    if (c == 0x1F) return next > o ? next - offset : o + 1 - offset;
    if (c == 0x1C || next <= o) return 0;
    o = next;
  }
  return 0;
}

bool pgiDocReader::IsLinearStyle(const wxString &code) {
  is_style_start = code.StartsWith("es~");
  return (is_style_start || code.StartsWith("ee~")) && code.EndsWith(".");
}

wxString pgiDocReader::StyleNameBefore(int64_t offset) {
  wxString code = CodeBefore(offset);
  if (!IsLinearStyle(code)) return wxString();
  return code.AfterFirst('~');
}

wxString pgiDocReader::StyleNameAt(int64_t offset) {
  wxString code = CodeAt(offset);
  if (!IsLinearStyle(code)) return wxString();
  return code.AfterFirst('~');
}
