// Builds small binary Word files for the reader's tests: a FIB, the text,
// formatted disk pages, and the tables (in "0Table"/"1Table" for Word 97, in
// the main stream for Word 6/95), inside a compound file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "converters/zqwrd.h"
#include "core/zqerr.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_cfb.h"

namespace zqwrdtest {

const uint32_t kFcMin = 1536;

inline void Put16(std::string *s, size_t at, uint32_t v) {
  if (s->size() < at + 2) s->resize(at + 2, '\0');
  (*s)[at] = static_cast<char>(v);
  (*s)[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string *s, size_t at, uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}
inline std::string U16(uint32_t v) { std::string s; Put16(&s, 0, v); return s; }
inline std::string U32(uint32_t v) { std::string s; Put32(&s, 0, v); return s; }
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

// A plex: n+1 positions, then n elements.
inline std::string Plex(const std::vector<uint32_t> &positions, const std::vector<std::string> &elements) {
  std::string s;
  for (uint32_t p : positions) s += U32(p);
  for (const std::string &e : elements) s += e;
  return s;
}

// A character page: runs from fcs[i] to fcs[i+1] with the given modifiers
// (empty: none).
inline std::string CharPage(const std::vector<uint32_t> &fcs, const std::vector<std::string> &grpprls) {
  std::string page(512, '\0');
  size_t n = grpprls.size();
  for (size_t i = 0; i < fcs.size(); i++) Put32(&page, 4 * i, fcs[i]);
  size_t free_end = 511;
  for (size_t i = 0; i < n; i++) {
    if (grpprls[i].empty()) continue;
    size_t at = (free_end - 1 - grpprls[i].size()) & ~size_t{1};
    page[at] = static_cast<char>(grpprls[i].size());
    page.replace(at + 1, grpprls[i].size(), grpprls[i]);
    page[4 * (n + 1) + i] = static_cast<char>(at / 2);
    free_end = at;
  }
  page[511] = static_cast<char>(n);
  return page;
}

// A paragraph page (Word 97: 13-byte elements; Word 6: 7): paragraphs from
// fcs[i] to fcs[i+1] with a style and modifiers.
inline std::string ParaPage(const std::vector<uint32_t> &fcs,
                            const std::vector<std::pair<int, std::string>> &papx, bool word97 = true) {
  std::string page(512, '\0');
  size_t n = papx.size();
  const size_t es = word97 ? 13 : 7;
  for (size_t i = 0; i < fcs.size(); i++) Put32(&page, 4 * i, fcs[i]);
  size_t free_end = 511;
  for (size_t i = 0; i < n; i++) {
    std::string body;
    std::string grpprl = papx[i].second;
    if (grpprl.size() % 2) grpprl += '\0';
    if (word97) {
      body = std::string(1, static_cast<char>((grpprl.size() + 2) / 2)) + U16(papx[i].first) + grpprl;
    } else {
      body = std::string(1, static_cast<char>((grpprl.size() + 2) / 2)) +
             std::string(1, static_cast<char>(papx[i].first)) + std::string(1, '\0') + grpprl;
    }
    size_t at = (free_end - body.size()) & ~size_t{1};
    page.replace(at, body.size(), body);
    page[4 * (n + 1) + es * i] = static_cast<char>(at / 2);
    free_end = at;
  }
  page[511] = static_cast<char>(n);
  return page;
}

struct Piece {
  int32_t cps;      // characters
  uint32_t raw_fc;  // the descriptor's fc word (bit 30: 8-bit text at fc / 2)
};

class DocBuilder {
 public:
  uint16_t ident = 0xA5EC;
  uint16_t nfib = 193;
  uint16_t product = 0;
  uint16_t flags = 0;           // the FIB word at 10
  uint16_t cb_rg_fc_lcb = 93;   // Word 97 only
  std::string text;             // bytes at fcMin
  int64_t fc_mac = -1;          // default: the end of the text
  int32_t ccp_text = -1;        // default: the pieces' characters
  // Pages after the text, each 512 bytes; page n of the file is FirstPage() + index.
  std::vector<std::string> char_pages, para_pages;
  std::vector<std::pair<uint32_t, uint32_t>> char_page_ranges, para_page_ranges;  // FC ranges
  std::vector<Piece> pieces;    // empty: one 8-bit piece over the text
  std::string clx_prefix;       // entries before the piece table (type 1)
  bool clx = true;              // Word 97 always has one; Word 6 may not
  std::map<int, std::string> tables;  // more blobs by key (style sheet, sections, DOP...)
  std::map<int, std::pair<uint32_t, uint32_t>> raw_keys;  // (fc, lcb) written as given
  std::string main_tail;        // bytes after the pages (SEPX), at MainTailFc()
  bool data_stream = false;
  std::vector<std::pair<std::string, std::string>> extra_streams;
  // Embedded objects: storages "ObjectPool"/name, each holding one stream
  // (object name, stream name, data).
  struct Object {
    std::string name, stream, data;
  };
  std::vector<Object> objects;
  std::map<int, uint32_t> longs;  // more words of the 32-bit FIB array (Word 97), by index
  uint16_t chs = 0;               // character set of 8-bit text

  bool word97() const { return nfib > 192; }
  uint32_t FirstPage() const { return static_cast<uint32_t>((kFcMin + text.size() + 511) / 512); }
  uint32_t MainTailFc() const {
    return 512 * (FirstPage() + static_cast<uint32_t>(char_pages.size() + para_pages.size()));
  }

  std::string Clx() const {
    std::vector<Piece> ps = pieces;
    if (ps.empty()) ps.push_back({static_cast<int32_t>(text.size()), (kFcMin * 2) | 0x40000000u});
    std::string t;
    int32_t cp = 0;
    t += U32(0);
    for (const Piece &p : ps) t += U32(static_cast<uint32_t>(cp += p.cps));
    for (const Piece &p : ps) t += U16(0) + U32(p.raw_fc) + U16(0);
    return clx_prefix + std::string(1, '\2') + U32(static_cast<uint32_t>(t.size())) + t;
  }

  int32_t Cps() const {
    if (pieces.empty()) return static_cast<int32_t>(text.size());
    int32_t n = 0;
    for (const Piece &p : pieces) n += p.cps;
    return n;
  }

  std::string Main(std::string *table_out) const {
    std::map<int, std::string> blobs = tables;
    if (clx) blobs[33] = Clx();
    auto bte = [&](const std::vector<std::pair<uint32_t, uint32_t>> &ranges, uint32_t first) {
      std::vector<uint32_t> pos;
      std::vector<std::string> el;
      for (size_t i = 0; i < ranges.size(); i++) {
        if (i == 0) pos.push_back(ranges[i].first);
        pos.push_back(ranges[i].second);
        el.push_back(word97() ? U32(first + static_cast<uint32_t>(i)) : U16(first + static_cast<uint32_t>(i)));
      }
      return Plex(pos, el);
    };
    if (!char_pages.empty()) blobs[12] = bte(char_page_ranges, FirstPage());
    if (!para_pages.empty())
      blobs[13] = bte(para_page_ranges, FirstPage() + static_cast<uint32_t>(char_pages.size()));

    std::string main(kFcMin, '\0');
    main += text;
    main.resize(512 * FirstPage(), '\0');
    for (const std::string &p : char_pages) main += p;
    for (const std::string &p : para_pages) main += p;
    main += main_tail;

    std::string table;
    std::string *where = word97() ? &table : &main;
    std::map<int, std::pair<uint32_t, uint32_t>> keys;
    for (const auto &b : blobs) {
      keys[b.first] = {static_cast<uint32_t>(where->size()), static_cast<uint32_t>(b.second.size())};
      *where += b.second;
    }
    for (const auto &k : raw_keys) keys[k.first] = k.second;

    Put16(&main, 0, ident);
    Put16(&main, 2, nfib);
    Put16(&main, 4, product);
    Put16(&main, 6, 0x409);
    Put16(&main, 10, flags);
    Put32(&main, 24, kFcMin);
    Put32(&main, 28, fc_mac >= 0 ? static_cast<uint32_t>(fc_mac) : kFcMin + static_cast<uint32_t>(text.size()));
    int32_t ccp = ccp_text >= 0 ? ccp_text : Cps();
    Put16(&main, 20, chs);
    if (word97()) {
      Put16(&main, 32, 14);
      Put16(&main, 62, 22);
      for (const auto &l : longs) Put32(&main, 64 + 4 * static_cast<size_t>(l.first), l.second);
      Put32(&main, 64 + 4 * 3, static_cast<uint32_t>(ccp));
      Put16(&main, 152, cb_rg_fc_lcb);
      for (const auto &k : keys)
        if (k.first < cb_rg_fc_lcb) {
          Put32(&main, 154 + 8 * k.first, k.second.first);
          Put32(&main, 154 + 8 * k.first + 4, k.second.second);
        }
    } else {
      Put32(&main, 52, static_cast<uint32_t>(ccp));
      const std::map<int, uint32_t> at = {{1, 96}, {6, 136}, {12, 184}, {13, 192}, {15, 208}, {33, 352}};
      for (const auto &k : keys) {
        auto it = at.find(k.first);
        if (it == at.end()) continue;
        Put32(&main, it->second, k.second.first);
        Put32(&main, it->second + 4, k.second.second);
      }
    }
    if (table_out) *table_out = table;
    return main;
  }

  std::string Build() const {
    std::string table;
    std::string main = Main(&table);
    zqtest::CfbBuilder cfb;
    cfb.Add("WordDocument", 2, main);
    if (word97()) cfb.Add((flags & 0x200) ? "1Table" : "0Table", 2, table);
    if (data_stream) cfb.Add("Data", 2, std::string(64, 'd'));
    for (const auto &s : extra_streams) cfb.Add(s.first, 2, s.second);
    if (!objects.empty()) {
      // The root's entries so far are chained as siblings; the pool joins
      // them, its objects chained below it, each with its stream below.
      int last = cfb.Add("ObjectPool", 1);
      for (int n = 1; n < last; n++) cfb.entry(n).right = static_cast<uint32_t>(n + 1);
      int previous = 0;
      for (const Object &o : objects) {
        int storage = cfb.Add(o.name, 1);
        int stream = cfb.Add(o.stream, 2, o.data);
        cfb.entry(storage).child = static_cast<uint32_t>(stream);
        if (previous) cfb.entry(previous).right = static_cast<uint32_t>(storage);
        else cfb.entry(last).child = static_cast<uint32_t>(storage);
        previous = storage;
      }
      cfb.LinkTree(1);
    }
    return cfb.Build();
  }
};

// A document record over a file written from bytes, closed on every path.
class Doc {
 public:
  explicit Doc(const std::string &bytes) : path_(dir_.file("test.doc")) {
    zqtest::WriteFile(path_, bytes);
    zqerr_report_create(&report);
    zqwrd_document_create(&doc, &report);
  }
  explicit Doc(const char *path, int) : path_(path) {
    zqerr_report_create(&report);
    zqwrd_document_create(&doc, &report);
  }
  ~Doc() {
    if (doc.main.ole.active) zqwrd_stream_deactivate(&doc.main, &doc);
    zqwrd_document_destroy(&doc);
  }
  int Open() {
    int rc = zqwrd_document_activate(&doc, path_.c_str());
    if (rc) return rc;
    return zqwrd_stream_activate(zqwrd_document_main_stream(&doc), &doc, zqwrdOLEStreamName);
  }
  int OpenHeader() {
    int rc = Open();
    return rc ? rc : zqwrd_read_header(&doc);
  }
  // Header, table stream, bin tables and piece table, as a conversion does.
  int OpenAll() {
    int rc = OpenHeader();
    if (!rc) rc = zqwrd_table_stream_activate(&doc);
    if (!rc) rc = zqwrd_data_stream_activate(&doc);
    if (!rc) rc = zqwrd_read_chpx_info(&doc);
    if (!rc) rc = zqwrd_read_papx_info(&doc);
    if (!rc) rc = zqwrd_read_clx_info(&doc);
    return rc;
  }
  // The text from cp to the limit, run starts as '|', paragraph ends as '\n'.
  std::string Walk(int32_t cp, int32_t limit, std::vector<int> *results = nullptr) {
    zqwrd__s_reader cursor;
    if (zqwrd_read_seek_set(&doc, &cursor, cp, limit) != 0) return "<no seek>";
    std::string out;
    for (int guard = 0; guard < 100000; guard++) {
      int r = zqwrd_read(&doc, &cursor);
      if (results) results->push_back(r);
      if (r < 0) break;
      if (r == ZQWRD_READ_RUN) out += '|';
      else if (r == ZQWRD_READ_PARAGRAPH) out += '\n';
      else if (r == ZQWRD_READ_CHAR || r == ZQWRD_READ_BREAK) {
        int c = static_cast<int>(cursor.character & 0xFFFFFFFF);
        out += c < 128 ? static_cast<char>(c) : '?';
      }
    }
    return out;
  }

  zqerr__s_report report;
  zqwrd__s_document doc;

 private:
  zqtest::TempDir dir_;
  std::string path_;
};

}  // namespace zqwrdtest
