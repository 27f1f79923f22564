// The style-set compiler. Source lines ('#' starts a comment):
//   set default | set "<document type>"   starts a style set ("end" ends it)
//   flags <n>                             raw flag bits
//   override <option> <value>             grade2 courier pagemarks hardpages compress paragraph indent
//   default-output <value> <block table|none>
//   context <context> <second> <third> <output record|none>
//   style "<6.x style name>" <start> <end> <body>   (output records or none)
//   output <value> <block table|none>
//   text <opening> <first> <every> <last> <closing> <threshold>   (each "text" or -)
//   blocks <19 text record numbers or none>
//
// OFFSET SIZE CONTENT of the file written (numbers little-endian)
//      0   10 FF 51 52 4E, kind 1, flag 0, version 0 (big-endian 16-bit)
//     10    4 offset of the default style set
//     14    2 directory count D
//     16    2 directory pool size P, then P bytes of zero-terminated names
// 18 + P  6*D directory entries: 2 name offset in the pool, 4 style-set offset
// then each style set:
//           22 4 flags, 7 x 2 override values, 2 value and 2 block table of the default output record
//            2 + n  name pool
//            2 + 8n context maps, 2 + 8n style maps, 2 + 4n output records,
//            2 + 12n text records, 2 + 38n block tables
#include "tools/zq_wsc.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace {

void Put16(std::string &o, uint32_t v) {
  o += static_cast<char>(v & 0xFF);
  o += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string &o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

struct Set {
  std::string name;  // empty: the default set
  uint32_t flags = 0;
  int32_t overrides[7] = {};
  int32_t default_value = 0;
  uint32_t default_blocks = 0xFFFF;
  std::string pool;
  std::map<std::string, uint32_t> pooled;
  std::string contexts, styles, outputs, texts, blocks;
  int context_count = 0, style_count = 0, output_count = 0, text_count = 0, block_count = 0;

  uint32_t Pooled(const std::string &text) {
    auto it = pooled.find(text);
    if (it != pooled.end()) return it->second;
    uint32_t at = static_cast<uint32_t>(pool.size());
    pool += text;
    pool += '\0';
    pooled[text] = at;
    return at;
  }
  std::string Bytes() const {
    std::string o;
    Put32(o, flags);
    for (int32_t v : overrides) Put16(o, static_cast<uint32_t>(v) & 0xFFFF);
    Put16(o, static_cast<uint32_t>(default_value) & 0xFFFF);
    Put16(o, default_blocks);
    Put16(o, static_cast<uint32_t>(pool.size()));
    o += pool;
    Put16(o, static_cast<uint32_t>(context_count));
    o += contexts;
    Put16(o, static_cast<uint32_t>(style_count));
    o += styles;
    Put16(o, static_cast<uint32_t>(output_count));
    o += outputs;
    Put16(o, static_cast<uint32_t>(text_count));
    o += texts;
    Put16(o, static_cast<uint32_t>(block_count));
    o += blocks;
    return o;
  }
};

// Splits a line into words; "quoted text" is one word (quotes kept off).
bool Words(const std::string &line, std::vector<std::string> *words, std::vector<bool> *quoted) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      words->push_back(line.substr(i + 1, end - i - 1));
      quoted->push_back(true);
      i = end + 1;
      continue;
    }
    size_t end = line.find_first_of(" \t", i);
    if (end == std::string::npos) end = line.size();
    words->push_back(line.substr(i, end - i));
    quoted->push_back(false);
    i = end;
  }
  return true;
}

bool Number(const std::string &word, long lo, long hi, long *value) {
  if (word == "none") {
    *value = 0xFFFF;
    return true;
  }
  char *end = nullptr;
  long v = std::strtol(word.c_str(), &end, 0);
  if (word.empty() || *end || v < lo || v > hi) return false;
  *value = v;
  return true;
}

}  // namespace

bool zq_wsc_compile(const std::string &source, std::string *out, std::string *error) {
  static const char *const kOptions[7] = {"grade2", "courier", "pagemarks", "hardpages",
                                          "compress", "paragraph", "indent"};
  std::vector<Set> sets;
  Set *current = nullptr;
  std::istringstream in(source);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string &why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> w;
    std::vector<bool> q;
    if (!Words(line, &w, &q)) return fail("a quote is not closed");
    if (w.empty()) continue;
    const std::string &key = w[0];
    long v[20];
    auto numbers = [&](size_t from, size_t n, long lo, long hi) {
      if (w.size() != from + n) return false;
      for (size_t i = 0; i < n; ++i)
        if (!Number(w[from + i], lo, hi, &v[i])) return false;
      return true;
    };
    if (key == "set") {
      if (current) return fail("a set inside a set");
      if (w.size() != 2) return fail("set wants a name or default");
      sets.emplace_back();
      current = &sets.back();
      current->name = (w[1] == "default" && !q[1]) ? "" : w[1];
      if (!q[1] && w[1] != "default") return fail("a set's name is quoted");
      continue;
    }
    if (!current) return fail("outside a set");
    if (key == "end") {
      current = nullptr;
    } else if (key == "flags") {
      if (!numbers(1, 1, 0, 0x7FFFFFFF)) return fail("flags wants a number");
      current->flags = static_cast<uint32_t>(v[0]);
    } else if (key == "override") {
      int option = -1;
      for (int i = 0; i < 7; ++i)
        if (w.size() == 3 && w[1] == kOptions[i]) option = i;
      if (option < 0 || !Number(w[2], -32768, 32767, &v[0])) return fail("override wants an option and a value");
      current->flags |= 1u << (option + 1);
      current->overrides[option] = static_cast<int32_t>(v[0]);
    } else if (key == "default-output") {
      if (!numbers(1, 2, -32768, 0xFFFF)) return fail("default-output wants a value and a block table");
      current->default_value = static_cast<int32_t>(v[0]);
      current->default_blocks = static_cast<uint32_t>(v[1]);
    } else if (key == "context") {
      if (!numbers(1, 4, -32768, 0xFFFF)) return fail("context wants four numbers");
      for (int i = 0; i < 4; ++i) Put16(current->contexts, static_cast<uint32_t>(v[i]) & 0xFFFF);
      ++current->context_count;
    } else if (key == "style") {
      if (w.size() != 5 || !q[1] || !numbers(2, 3, 0, 0xFFFF)) return fail("style wants a quoted name and three records");
      Put16(current->styles, current->Pooled(w[1]));
      for (int i = 0; i < 3; ++i) Put16(current->styles, static_cast<uint32_t>(v[i]));
      ++current->style_count;
    } else if (key == "output") {
      if (!numbers(1, 2, -32768, 0xFFFF)) return fail("output wants a value and a block table");
      Put16(current->outputs, static_cast<uint32_t>(v[0]) & 0xFFFF);
      Put16(current->outputs, static_cast<uint32_t>(v[1]));
      ++current->output_count;
    } else if (key == "text") {
      if (w.size() != 7 || !Number(w[6], -32768, 32767, &v[0])) return fail("text wants five texts and a threshold");
      for (int i = 1; i <= 5; ++i)
        Put16(current->texts, (!q[i] && w[i] == "-") ? 0xFFFF : current->Pooled(w[i]));
      Put16(current->texts, static_cast<uint32_t>(v[0]) & 0xFFFF);
      ++current->text_count;
    } else if (key == "blocks") {
      if (!numbers(1, 19, 0, 0xFFFF)) return fail("blocks wants 19 text records");
      for (int i = 0; i < 19; ++i) Put16(current->blocks, static_cast<uint32_t>(v[i]));
      ++current->block_count;
    } else {
      return fail("unknown keyword " + key);
    }
    if (current && (current->pool.size() > 0xFFFF)) return fail("the name pool is full");
  }
  if (current) return fail("the last set has no end");
  int defaults = 0;
  for (const Set &s : sets) defaults += s.name.empty();
  if (defaults != 1) return fail("exactly one default set is needed");
  std::string dir_pool;
  std::vector<uint32_t> names;
  for (const Set &s : sets)
    if (!s.name.empty()) {
      names.push_back(static_cast<uint32_t>(dir_pool.size()));
      dir_pool += s.name;
      dir_pool += '\0';
    }
  const uint32_t named = static_cast<uint32_t>(names.size());
  uint32_t at = 18 + static_cast<uint32_t>(dir_pool.size()) + 6 * named;
  std::string head, dir, body;
  uint32_t default_offset = 0;
  size_t n = 0;
  for (const Set &s : sets) {
    std::string bytes = s.Bytes();
    if (s.name.empty()) {
      default_offset = at;
    } else {
      Put16(dir, names[n++]);
      Put32(dir, at);
    }
    body += bytes;
    at += static_cast<uint32_t>(bytes.size());
  }
  head = std::string("\xFF\x51\x52\x4E\x00\x01\x00\x00\x00\x00", 10);
  Put32(head, default_offset);
  Put16(head, named);
  Put16(head, static_cast<uint32_t>(dir_pool.size()));
  *out = head + dir_pool + dir + body;
  return true;
}
