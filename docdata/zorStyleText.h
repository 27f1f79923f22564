// Reading codes out of a document's coded text without moving the edit
// buffer's position, and edit-buffer marks that free themselves: what the
// style, level and case commands share.
#pragma once

#include <cstdint>
#include <string>

class zorWindSpecs;
struct ebwh;

namespace zorstyletext {

// The byte at p, -1 outside the text.
int ByteAt(zorWindSpecs *doc, int64_t p);
int64_t TextEnd(zorWindSpecs *doc);
// The code whose 28 is at p: its text (without 28 and 31) and its length
// with both delimiters; 0 when p holds no complete code.
int64_t CodeAt(zorWindSpecs *doc, int64_t p, std::string *text);
// The start of the code whose 31 is at p - 1, or -1.
int64_t CodeEndingAt(zorWindSpecs *doc, int64_t p);
// The code's name (before "~") and argument (after it).
std::string CodeName(const std::string &code);
std::string CodeArgument(const std::string &code);
// A style code's name when code starts with the prefix of prefixId (case
// counting, or ignored with anyCase); false otherwise.
bool StyleName(const std::string &code, int prefixId, bool anyCase, std::string *name);
// Puts 28 text 31 at p with its undo record; its length.
int64_t InsertCode(zorWindSpecs *doc, int64_t p, const std::string &text);
// Deletes length bytes at p with their undo record.
void Delete(zorWindSpecs *doc, int64_t p, int64_t length);

// An edit-buffer mark at a position, freed with the object. Without a free
// slot it keeps the position it was given.
class Mark {
 public:
  Mark(zorWindSpecs *doc, int64_t position);
  ~Mark();
  Mark(const Mark &) = delete;
  Mark &operator=(const Mark &) = delete;
  int64_t Position() const;
  int Index() const { return index_; }

 private:
  ebwh *h_;
  int index_;
  int64_t fallback_;
};

}  // namespace zorstyletext
