// Page styles ("mfc.txt") and the major format contexts they describe: named
// stretches of coded text (a table of contents, an exercise) that switch the
// page type of the pages they cover and set up their own indentation.
//
// The styles are read once per process, on the main thread, into one
// dictionary that lives until the process ends.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <wx/hashmap.h>
#include <wx/string.h>

struct pgigh;
struct zqios__s_stream;
class pgiMfcDocStyle;

// Names to objects, in the order the file first gave each name. File order,
// not hash order, decides which document style formats (the first one), so
// the result never depends on how a map lays out its buckets.
template <class T>
class pgiMfcDictionary {
 public:
  // The object of that (lower-case) name, or null.
  T *Find(const wxString &name) const {
    for (const auto &e : items_)
      if (e.first == name) return e.second.get();
    return nullptr;
  }
  // Stores item under name; an earlier object of the name is replaced in its place.
  void Put(const wxString &name, std::unique_ptr<T> item) {
    for (auto &e : items_)
      if (e.first == name) {
        e.second = std::move(item);
        return;
      }
    items_.emplace_back(name, std::move(item));
  }
  size_t size() const { return items_.size(); }
  T *First() const { return items_.empty() ? nullptr : items_.front().second.get(); }
  const std::vector<std::pair<wxString, std::unique_ptr<T>>> &items() const { return items_; }

 private:
  std::vector<std::pair<wxString, std::unique_ptr<T>>> items_;
};

// A numbering: page-number prefixes and style.
class pgiMfcNumbering {
 public:
  int style = 0;             // 0 Arabic, 1 Roman, -1 another word
  wxString braille_prefix;   // lower-cased
  wxString print_prefix;     // as written
  bool ResolveObjectReferences(pgiMfcDocStyle *) { return true; }  // holds none
};

// A page type: its numbering, how a new page is forced, labels per language.
class pgiMfcPageType {
 public:
  int force_new = 0;                // 0 None, 1 Next, 2 Odd, 3 Even, -1 another word
  wxString numbering_name;          // lower-cased
  pgiMfcNumbering *numbering = nullptr;  // resolved from numbering_name, or null
  wxStringToStringHashMap labels;   // language identifier as written -> label
  bool ResolveObjectReferences(pgiMfcDocStyle *style);
};

// A context: a named section of a document.
class pgiMfcContext {
 public:
  int type = 0;                     // 0 OpenContainer (also when absent), -1 another word
  wxString page_type_name;          // lower-cased; empty when absent
  pgiMfcPageType *page_type = nullptr;  // resolved from page_type_name, or null
  bool ResolveObjectReferences(pgiMfcDocStyle *style);
};

typedef pgiMfcDictionary<pgiMfcContext> pgiMfcContextDictionary;
typedef pgiMfcDictionary<pgiMfcPageType> pgiMfcPageTypeDictionary;
typedef pgiMfcDictionary<pgiMfcNumbering> pgiMfcNumberingDictionary;

// A document style: its contexts, page types and numberings.
class pgiMfcDocStyle {
 public:
  pgiMfcContextDictionary contexts;
  pgiMfcPageTypeDictionary page_types;
  pgiMfcNumberingDictionary numberings;

  // Contexts find their page types, then page types their numberings; true
  // when every name was found (a missing one stays null, silently).
  bool ResolveObjectReferences();
  // The context of that name (any case), or null.
  pgiMfcContext *FindContext(const wxString &name) const;
  // The document style that formats: the first in the file; null when there
  // is none. The handle is not consulted.
  static pgiMfcDocStyle *Find(pgigh *handle);
};

typedef pgiMfcDictionary<pgiMfcDocStyle> pgiMfcDocStyleDictionary;

// The process-wide dictionary: null until the first formatter handle.
extern pgiMfcDocStyleDictionary *pDocStyleDictionary;

// Reads "mfc.txt" from the search path the first time it is called in the
// process (found or not, never again). Errors go to the wx log.
void pgi_major_format_context_init(pgigh *handle);
// Drops the handle's page-style reference; the dictionary stays.
void pgi_major_format_context_finish(pgigh *handle);

// Reads a whole page-styles file from a stream positioned at its start (a
// UTF-8 byte-order mark is skipped) into dictionary; true when it reached
// the end without error. References are resolved only then. file_name is
// the name the messages show.
bool pgi_mfc_read(zqios__s_stream *stream, pgiMfcDocStyleDictionary *dictionary,
                  const char *file_name = "mfc.txt");

// ---- During formatting ----

// Handles a context-start code (type 177) whose own position is (offset,
// subposition); the current item is the code. 0 go on; 1 and 2 from the
// hierarchy set-up; 2 also when the page must end before the code; 4 when
// the page must be formatted again from its start.
int pgi_major_format_context_start(int64_t offset, int64_t subposition);
// Handles a context-end code (type 178): the hierarchy set-up's result.
int pgi_major_format_context_end();
// 1 while a major format context is open on the page being formatted.
int pgi_major_format_context_active();
