// Generates binary Word documents for the conversion's tests, benchmarks
// and fuzz corpus: stories of paragraphs and runs with their modifiers, the
// style sheet, sections, notes, running heads, comments, text boxes, lists,
// fonts and drawing data, laid out as Word 97 (16-bit text and a table
// stream) or Word 6/95 (8-bit text, tables in the main stream).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/converters/zqwrd_builder.h"

namespace zqtest {

using zqwrdtest::Put16;
using zqwrdtest::Put32;
using zqwrdtest::U16;
using zqwrdtest::U32;

// ---- Modifiers (Word 97 numbers) ----

inline std::string Sprm8(uint16_t sprm, int value) {
  return U16(sprm) + std::string(1, static_cast<char>(value));
}
inline std::string Sprm16(uint16_t sprm, int value) { return U16(sprm) + U16(static_cast<uint32_t>(value)); }
inline std::string Sprm32(uint16_t sprm, uint32_t value) { return U16(sprm) + U32(value); }
inline std::string Bold() { return Sprm8(0x0835, 1); }
inline std::string Italic() { return Sprm8(0x0836, 1); }
inline std::string Underline() { return Sprm8(0x2A3E, 1); }
inline std::string Caps() { return Sprm8(0x083B, 1); }
inline std::string Deleted() { return Sprm8(0x0800, 1); }
inline std::string Special() { return Sprm8(0x0855, 1); }
inline std::string Object() { return Sprm8(0x0856, 1); }
inline std::string Ole() { return Sprm8(0x080A, 1); }
inline std::string Iss(int iss) { return Sprm8(0x2A48, iss); }
inline std::string Lid(int lid) { return Sprm16(0x486D, lid); }
inline std::string Font(int font) { return Sprm16(0x4A4F, font); }
inline std::string CharStyle(int istd) { return Sprm16(0x4A30, istd); }
inline std::string Picture(uint32_t at) { return Sprm32(0x6A03, at); }
inline std::string Centred() { return Sprm8(0x2403, 1); }
inline std::string InTable() { return Sprm8(0x2416, 1); }
inline std::string RowEnd() { return Sprm8(0x2417, 1); }
inline std::string ListLevel(int ilvl) { return Sprm8(0x260A, ilvl); }
inline std::string ListOverride(int ilfo) { return Sprm16(0x460B, ilfo); }
inline std::string BreakKind(int bkc) { return Sprm8(0x3009, bkc); }
inline std::string PageFormat(int nfc) { return Sprm8(0x300E, nfc); }

struct WordRun {
  std::u16string text;
  std::string chpx;  // character modifiers
};

struct WordPara {
  int istd = 0;
  std::string papx;  // paragraph modifiers
  std::vector<WordRun> runs;
};

inline std::u16string U(const std::string &s) {
  std::u16string out;
  for (unsigned char c : s) out += static_cast<char16_t>(c);
  return out;
}

// A paragraph of one plain run ended by a paragraph mark.
inline WordPara P(const std::string &text, int istd = 0, const std::string &papx = "") {
  return WordPara{istd, papx, {{U(text + "\r"), ""}}};
}

struct WordStyle {
  int sti;
  int sgc;           // 1 paragraph, 2 character
  std::string name;
  std::string papx, chpx;
  int base = 0xFFF;
};

struct WordSection {
  int32_t cp;        // where it starts
  std::string sepx;  // its modifiers (Word 97 numbers)
};

class WordGen {
 public:
  bool word97 = true;
  bool compressed = false;  // Word 97 text in 8-bit pieces
  uint16_t chs = 0;
  std::vector<WordPara> main, footnotes, headers, comments, endnotes, boxes;
  std::map<int, WordStyle> styles;  // by istd
  std::vector<WordSection> sections;
  // Notes: the reference CP in the main text and the note's start in its
  // story (the last entry's end is the story's end).
  std::vector<int32_t> footnote_refs, footnote_starts, endnote_refs, endnote_starts;
  std::vector<int32_t> comment_refs, comment_starts;
  std::vector<int32_t> header_starts;  // story starts in the header story, with its end
  std::vector<int32_t> box_starts;     // text-box story starts, with its end
  std::vector<std::pair<int32_t, uint32_t>> anchors;  // drawn objects: CP and shape id
  std::map<int, std::string> tables;   // further tables by key (lists, drawing data, DOP)
  std::string data_stream;             // the "Data" stream, when not empty
  std::vector<std::string> fonts;      // font names by index

  WordGen() {
    styles[0] = {0, 1, "Normal", "", ""};
    styles[10] = {65, 2, "Default Paragraph Font", "", ""};
  }

  static int32_t Length(const std::vector<WordPara> &story) {
    int32_t n = 0;
    for (const WordPara &p : story)
      for (const WordRun &r : p.runs) n += static_cast<int32_t>(r.text.size());
    return n;
  }

  std::string Build() const { return Builder().Build(); }

  zqwrdtest::DocBuilder Builder() const {
    zqwrdtest::DocBuilder b;
    b.nfib = word97 ? 193 : 101;
    b.ident = word97 ? 0xA5EC : 0xA5DC;
    b.chs = chs;
    const std::vector<const std::vector<WordPara> *> stories = {&main, &footnotes, &headers,
                                                                 &comments, &endnotes, &boxes};
    const bool wide = word97 && !compressed;
    const uint32_t width = wide ? 2 : 1;
    std::u16string all;
    std::vector<std::pair<uint32_t, std::string>> runs;                 // start FC, modifiers
    std::vector<std::pair<uint32_t, std::pair<int, std::string>>> paras;  // start FC, style, modifiers
    for (const auto *story : stories)
      for (const WordPara &p : *story) {
        paras.push_back({zqwrdtest::kFcMin + width * static_cast<uint32_t>(all.size()), {p.istd, p.papx}});
        for (const WordRun &r : p.runs) {
          runs.push_back({zqwrdtest::kFcMin + width * static_cast<uint32_t>(all.size()), r.chpx});
          all += r.text;
        }
      }
    const uint32_t end_fc = zqwrdtest::kFcMin + width * static_cast<uint32_t>(all.size());
    for (char16_t c : all) {
      if (wide) b.text += U16(c);
      else b.text += static_cast<char>(c);
    }
    if (wide) b.pieces = {{static_cast<int32_t>(all.size()), zqwrdtest::kFcMin}};
    b.ccp_text = Length(main);
    if (word97) {
      b.longs[4] = static_cast<uint32_t>(Length(footnotes));
      b.longs[5] = static_cast<uint32_t>(Length(headers));
      b.longs[7] = static_cast<uint32_t>(Length(comments));
      b.longs[8] = static_cast<uint32_t>(Length(endnotes));
      b.longs[9] = static_cast<uint32_t>(Length(boxes));
    }
    // Character pages: as many runs on a page as fit.
    for (size_t i = 0; i < runs.size();) {
      std::vector<uint32_t> fcs;
      std::vector<std::string> grpprls;
      size_t used = 2;
      while (i < runs.size()) {
        size_t need = 5 + (runs[i].second.empty() ? 0 : runs[i].second.size() + 3);
        if (4 * (fcs.size() + 2) + grpprls.size() + used + need > 500 && !fcs.empty()) break;
        fcs.push_back(runs[i].first);
        grpprls.push_back(runs[i].second);
        used += need;
        i++;
      }
      uint32_t last = i < runs.size() ? runs[i].first : end_fc;
      b.char_page_ranges.push_back({fcs.front(), last});
      fcs.push_back(last);
      b.char_pages.push_back(zqwrdtest::CharPage(fcs, grpprls));
    }
    const size_t element = word97 ? 13 : 7;
    for (size_t i = 0; i < paras.size();) {
      std::vector<uint32_t> fcs;
      std::vector<std::pair<int, std::string>> papx;
      size_t used = 2;
      while (i < paras.size()) {
        size_t need = 4 + element + paras[i].second.second.size() + 6;
        if (used + need + 4 > 500 && !fcs.empty()) break;
        fcs.push_back(paras[i].first);
        papx.push_back(paras[i].second);
        used += need;
        i++;
      }
      uint32_t last = i < paras.size() ? paras[i].first : end_fc;
      b.para_page_ranges.push_back({fcs.front(), last});
      fcs.push_back(last);
      b.para_pages.push_back(zqwrdtest::ParaPage(fcs, papx, word97));
    }
    // Style sheet: every istd up to the largest, empty where none is given.
    std::vector<std::string> stds;
    int last_istd = styles.empty() ? 0 : styles.rbegin()->first;
    for (int istd = 0; istd <= last_istd; istd++) {
      auto it = styles.find(istd);
      stds.push_back(it == styles.end() ? std::string() : Std(it->second));
    }
    b.tables[ZQWRD_KEY_STSH] = Stsh(stds);
    // Sections, their modifiers after the pages of the main stream.
    if (!sections.empty()) {
      std::vector<uint32_t> cps;
      std::vector<std::string> seds;
      for (const WordSection &s : sections) {
        cps.push_back(static_cast<uint32_t>(s.cp));
        std::string sepx = word97 ? s.sepx : s.sepx;
        uint32_t at = b.MainTailFc() + static_cast<uint32_t>(b.main_tail.size());
        b.main_tail += U16(static_cast<uint32_t>(sepx.size())) + sepx;
        if (b.main_tail.size() % 2) b.main_tail += '\0';
        seds.push_back(U16(0) + U32(at) + U16(0) + U32(0));
      }
      cps.push_back(static_cast<uint32_t>(Length(main)));
      b.tables[ZQWRD_KEY_SED] = zqwrdtest::Plex(cps, seds);
    }
    auto refs = [&](int key, const std::vector<int32_t> &at, size_t size, int32_t end) {
      if (at.empty()) return;
      std::vector<uint32_t> cps(at.begin(), at.end());
      cps.push_back(static_cast<uint32_t>(end));
      std::vector<std::string> elements(at.size(), std::string(size, '\0'));
      if (size >= 2)
        for (auto &e : elements) e[0] = 1;
      b.tables[key] = zqwrdtest::Plex(cps, elements);
    };
    auto starts = [&](int key, const std::vector<int32_t> &at) {
      if (at.empty()) return;
      b.tables[key] = zqwrdtest::Plex(std::vector<uint32_t>(at.begin(), at.end()), {});
    };
    const int32_t text_end = Length(main) + 1;
    refs(ZQWRD_KEY_FTN_REF, footnote_refs, 2, text_end);
    starts(ZQWRD_KEY_FTN_TXT, footnote_starts);
    refs(ZQWRD_KEY_EDN_REF, endnote_refs, 2, text_end);
    starts(ZQWRD_KEY_EDN_TXT, endnote_starts);
    refs(ZQWRD_KEY_ATN_REF, comment_refs, 30, text_end);
    starts(ZQWRD_KEY_ATN_TXT, comment_starts);
    starts(ZQWRD_KEY_HDD, header_starts);
    if (!box_starts.empty()) {
      std::vector<uint32_t> cps(box_starts.begin(), box_starts.end());
      b.tables[ZQWRD_KEY_TXBX] =
          zqwrdtest::Plex(cps, std::vector<std::string>(box_starts.size() - 1, std::string(22, '\0')));
    }
    if (!anchors.empty()) {
      std::vector<uint32_t> cps;
      std::vector<std::string> fspa;
      for (const auto &a : anchors) {
        cps.push_back(static_cast<uint32_t>(a.first));
        fspa.push_back(U32(a.second) + std::string(22, '\0'));
      }
      cps.push_back(static_cast<uint32_t>(text_end));
      b.tables[ZQWRD_KEY_FSPA] = zqwrdtest::Plex(cps, fspa);
    }
    if (!fonts.empty()) b.tables[ZQWRD_KEY_FFN] = FontTable();
    for (const auto &t : tables) b.tables[t.first] = t.second;
    if (!data_stream.empty()) b.extra_streams.push_back({"Data", data_stream});
    return b;
  }

  std::string Std(const WordStyle &s) const {
    std::string d = U16(static_cast<uint32_t>(s.sti)) +
                    U16(static_cast<uint32_t>(s.sgc | (s.base << 4))) + U16(0) + U16(0) + U16(0);
    if (word97) {
      d += U16(static_cast<uint32_t>(s.name.size()));
      for (char c : s.name) d += std::string(1, c) + '\0';
      d += U16(0);
    } else {
      d += std::string(1, static_cast<char>(s.name.size())) + s.name + std::string(1, '\0');
    }
    if (d.size() % 2) d += '\0';
    if (s.sgc == 1) {
      d += U16(static_cast<uint32_t>(s.papx.size() + 2)) + U16(0) + s.papx;
      if (d.size() % 2) d += '\0';
    }
    d += U16(static_cast<uint32_t>(s.chpx.size())) + s.chpx;
    if (d.size() % 2) d += '\0';
    return d;
  }

  static std::string Stsh(const std::vector<std::string> &stds) {
    std::string shi = U16(static_cast<uint32_t>(stds.size())) + U16(10) + std::string(14, '\0');
    std::string s = U16(static_cast<uint32_t>(shi.size())) + shi;
    for (const std::string &d : stds) s += U16(static_cast<uint32_t>(d.size())) + d;
    return s;
  }

  std::string FontTable() const {
    std::string entries;
    for (const std::string &name : fonts) {
      std::string e;
      if (word97) {
        e = std::string(39, '\0');
        for (char c : name) e += std::string(1, c) + '\0';
        e += std::string(2, '\0');
      } else {
        e = std::string(5, '\0') + name + std::string(1, '\0');
      }
      entries += std::string(1, static_cast<char>(e.size())) + e;
    }
    if (word97) return U16(static_cast<uint32_t>(fonts.size())) + U16(0) + entries;
    return U16(static_cast<uint32_t>(entries.size() + 2)) + entries;
  }
};

// ---- List tables ----

struct WordLevel {
  int32_t start = 1;
  int nfc = 0;
  int flags = 0;
  int follow = 0;
  std::u16string text;  // 0..8 for the numbers of levels
};

// A level description as stored in the file.
inline std::string Lvl(const WordLevel &l) {
  std::string s = U32(static_cast<uint32_t>(l.start));
  s += static_cast<char>(l.nfc);
  s += static_cast<char>(l.flags);
  s += std::string(9, '\0');
  s += static_cast<char>(l.follow);
  s += U32(0) + U32(360);
  s += std::string(4, '\0');  // no modifiers
  s += U16(static_cast<uint32_t>(l.text.size()));
  for (char16_t c : l.text) s += U16(c);
  return s;
}

struct WordList {
  int32_t lsid;
  bool simple = false;
  std::vector<WordLevel> levels;  // nine, or one for a simple list
};

inline std::string LstTable(const std::vector<WordList> &lists) {
  std::string s = U16(static_cast<uint32_t>(lists.size()));
  for (const WordList &l : lists) {
    s += U32(static_cast<uint32_t>(l.lsid)) + U32(0);
    for (int i = 0; i < 9; i++) s += U16(0xFFF);
    s += static_cast<char>(l.simple ? 1 : 0);
    s += '\0';
  }
  for (const WordList &l : lists)
    for (size_t i = 0; i < (l.simple ? 1u : 9u); i++) s += Lvl(i < l.levels.size() ? l.levels[i] : WordLevel{});
  return s;
}

struct WordOverride {
  int32_t lsid;
  std::vector<std::pair<int, int32_t>> start_at;  // level, start number
};

inline std::string LfoTable(const std::vector<WordOverride> &overrides) {
  std::string s = U32(static_cast<uint32_t>(overrides.size()));
  for (const WordOverride &o : overrides)
    s += U32(static_cast<uint32_t>(o.lsid)) + U32(0) + U32(0) +
         std::string(1, static_cast<char>(o.start_at.size())) + std::string(3, '\0');
  for (const WordOverride &o : overrides) {
    s += U32(0);
    for (const auto &l : o.start_at)
      s += U32(static_cast<uint32_t>(l.second)) + std::string(1, static_cast<char>(l.first | 0x10)) +
           std::string(3, '\0');
  }
  return s;
}

// ---- Drawing records ----

inline std::string ArtRecord(uint16_t ver_inst, uint16_t type, const std::string &data) {
  return U16(ver_inst) + U16(type) + U32(static_cast<uint32_t>(data.size())) + data;
}

// A shape container: a text box (type 202) with its text id, or a group's own shape.
inline std::string ArtShape(uint32_t spid, int32_t txid, bool group_shape = false) {
  std::string c;
  if (group_shape) c += ArtRecord(0x0001, 0xF009, std::string(16, '\0'));
  c += ArtRecord(group_shape ? 0x0002 : 0x0CA2, 0xF00A, U32(spid) + U32(0));
  if (!group_shape) c += ArtRecord(0x0013, 0xF00B, U16(0x0080) + U32(static_cast<uint32_t>(txid)));
  return ArtRecord(0x000F, 0xF004, c);
}

// Picture data in the "Data" stream: its header, then a shape container
// whose property table holds the complex properties given (id, UTF-16 text).
inline std::string PictureData(const std::vector<std::pair<uint16_t, std::u16string>> &complex) {
  std::string table, data;
  for (const auto &p : complex) {
    std::string bytes;
    for (char16_t c : p.second) bytes += U16(c);
    bytes += U16(0);
    table += U16(static_cast<uint32_t>(p.first | 0x8000)) + U32(static_cast<uint32_t>(bytes.size()));
    data += bytes;
  }
  std::string opt = ArtRecord(static_cast<uint16_t>(0x0003 | (complex.size() << 4)), 0xF00B, table + data);
  std::string sp = ArtRecord(0x0002, 0xF00A, U32(1025) + U32(0));
  std::string container = ArtRecord(0x000F, 0xF004, sp + opt);
  const uint32_t header = 68;
  std::string pic = U32(static_cast<uint32_t>(header + container.size())) + U16(header);
  pic.resize(header, '\0');
  return pic + container;
}

}  // namespace zqtest
