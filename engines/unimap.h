// The Unicode mapping engine: rewrites UTF-8 coded text so that each
// Unicode character (or sequence) that a table of the "UniMap" folder knows
// becomes that table's text. Tables are the default maps, maps for one
// reading of Han ideographs, and maps that apply while a named font is in
// force. Runs in braille or computer-braille fonts are marked with inline
// style codes on the way.
//
// A table is UTF-8 text, one entry a line ("| " starts a comment):
//
//   U+hhhh: text            one code point (4 or 5 hexadecimal digits)
//   U+hhhh,U+hhhh: text     a sequence of code points
//   FONT: name              the file's mappings apply in that font only
//   HAN: Mandarin           ... or Cantonese, Yue, Japanese, Korean
//
// In a text "[" and "]" stand for the code delimiters 0x1C and 0x1F, and
// "{U+hhhh}" for the UTF-8 form of that code point.
#pragma once

#include <wx/string.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct zqios__s_stream;

// The reading of Han ideographs of a mapping pass.
enum UNIMAP_HAN {
  UNIMAP_HAN_MANDARIN = 0,
  UNIMAP_HAN_CANTONESE = 1,
  UNIMAP_HAN_JAPANESE = 2,
  UNIMAP_HAN_KOREAN = 3,
  UNIMAP_HAN_OTHER = 4,  // asked for by the import job; no table names it
  UNIMAP_HAN_NONE = 5,
};

enum {
  UNIMAP_LAST = 0x1FFFF,    // no code point above this carries a mapping
  UNIMAP_PAGES = 512,       // pages of 256 code points up to UNIMAP_LAST
  UNIMAP_RING = 128,        // look-ahead of a pass (a power of two: cheap to wrap)
  UNIMAP_AHEAD = 50,        // code points held before each one is taken
};

class unimapEngine {
 public:
  virtual ~unimapEngine() = default;
  // Maps the whole input into output; cannot fail (a missing table maps
  // nothing).
  virtual void Process(zqios__s_stream *output, zqios__s_stream *input, UNIMAP_HAN han,
                       bool computerBraille, bool brailleFonts) const = 0;
  // The default text for one code point (UTF-8), or null.
  virtual const char *Lookup(unsigned long unicode) const = 0;
  // True when the folder was read, held tables, and every one of them loaded.
  virtual bool IsOk() const = 0;
  // The process-wide engine, its tables loaded on the first call (main
  // thread only).
  static unimapEngine *Get();
};

class unimapInputState;

// A sequence of code points ending at this node, and its continuations.
struct unimapCompoundBase {
  std::unordered_map<unsigned long, std::unique_ptr<unimapCompoundBase>> next;
  const char *text = nullptr;  // into a table buffer; null: no sequence ends here
  // The least and greatest code point of next: nearly every letter begins a
  // sequence (a letter and its combining marks), and the code point after it
  // is seldom a mark, so the range answers before the map is asked.
  unsigned long lowest = ~0ul, highest = 0;
};

struct unimapCodePage {
  const char *single[256] = {};                          // text per code point, or null
  std::unique_ptr<unimapCompoundBase> compound[256];     // sequences starting with it
};

// One table's mappings over 0..UNIMAP_LAST.
class unimapSet {
 public:
  void SetSingle(unsigned long cp, const char *text);
  void SetCompound(const std::vector<unsigned long> &key, const char *text);
  // Longest match first: a sequence from the look-ahead, else the single
  // entry; null when none. Code points of a shorter match are given back.
  const char *Lookup(unsigned long cp, unimapInputState *input) const;
  // The code page of cp, or null when the set maps nothing there.
  const unimapCodePage *PageOf(unsigned long cp) const {
    return cp <= UNIMAP_LAST ? pages_[cp >> 8].get() : nullptr;
  }

 private:
  unimapCodePage *Page(unsigned long cp);
  std::unique_ptr<unimapCodePage> pages_[UNIMAP_PAGES];
};

// A table file's whole text; mapping texts point into it.
struct unimapTableBuffer {
  wxString name;           // the file's full path
  std::vector<char> text;  // the file's bytes and a NUL
};

class unimapEngineImpl : public unimapEngine {
 public:
  // folder: the table folder with its '/'; empty means the resources
  // folder's "UniMap" subfolder, found when the tables are loaded.
  explicit unimapEngineImpl(const wxString &folder = wxString());
  void Process(zqios__s_stream *output, zqios__s_stream *input, UNIMAP_HAN han,
               bool computerBraille, bool brailleFonts) const override;
  const char *Lookup(unsigned long unicode) const override;
  bool IsOk() const override;
  // Reads the folder once.
  void LoadFiles();
  unsigned Files() const { return files_; }
  unsigned Failed() const { return failed_; }

 private:
  struct ParseState;
  bool LoadFile(const wxString &path);
  void Parse(unimapTableBuffer *buffer);
  void ParseLine(char *line, ParseState *state, const wxString &table, unsigned number);
  unimapSet *DefaultSet();
  // The reading's set, its tables parsed on the first call that needs them.
  const unimapSet *HanSet(UNIMAP_HAN han) const;
  struct HanCache;
  const char *PassLookup(unsigned long cp, unimapInputState *input, const unimapSet *font,
                         HanCache *han) const;

  wxString folder_;
  bool loaded_ = false;
  unsigned files_ = 0;
  unsigned failed_ = 0;
  std::unique_ptr<unimapSet> default_;
  std::unique_ptr<unimapSet> han_[5];
  // Tables of one Han reading, read but not yet parsed: tens of thousands of
  // lines that most documents, holding no ideograph, never need.
  std::vector<unimapTableBuffer *> pendingHan_[5];
  mutable std::mutex hanMutex_;
  std::vector<std::unique_ptr<unimapSet>> fonts_;
  std::map<wxString, unimapSet *> fontMap_;  // upper-cased font name to its set
  std::map<wxString, std::unique_ptr<unimapTableBuffer>> buffers_;
};

// Whether a code (its text between 0x1C and 0x1F) ends a paragraph.
bool unimapCodeCausesLineBreak(const std::string &code);

extern unimapEngineImpl gUnimapEngine;
