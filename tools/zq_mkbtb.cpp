// zq_mkbtb: compiles a braille rule source (".brs") into a ".btb" rule table,
// and dumps a compiled table in readable form.
//
//   zq_mkbtb SOURCE.brs OUTPUT.btb [DEPFILE]   compile (DEPFILE: the sources
//                                              read, for the build)
//   zq_mkbtb --dump TABLE.btb                  print groups, patterns, entries
//
// THE RULE-SOURCE LANGUAGE
//
// One source file is one translation direction of one language: print to
// braille or braille to print. Its rules see the characters that the input
// table (".sct") of the same direction delivers: coded text after case
// folding, with the input table's capital indicators, emphasis indicators and
// address markers inserted (see engines/zqnin.cpp for the input table).
//
// How the translator runs a table: at the current character it tries that
// character's rules in priority order. A rule applies when the characters
// after it match the rest of MATCH, the CONTEXT matches after that, and the
// CONDITIONS hold for the state bits. The first rule that applies consumes
// characters, writes its OUTPUT and changes the state bits; when none
// applies, the character's fallback does. State bits are the only left
// context: rules set them ("in a word", "in a number") for the rules that
// come after.
//
// Lines hold one statement each; '#' outside quotes starts a comment; a line
// ending in '\' continues on the next. Errors are reported as
// "file:line: message", and a failed compile leaves the old table in place.
//
// Characters are bytes of coded text: 'a', "abc" (each byte of the string),
// 0x1c or 28 (by number), 'a'-'z' or 0x80-0xa5 (a range). In quotes: \n \t
// \\ \' \" and \xNN. A two-byte character is its two bytes.
//
//   include "file.brs"           reads another source here (relative to this
//                                file's folder): classes and states shared by
//                                the tables of one language
//
// Header statements (each at most once; all optional):
//   name "Text"                  table name, at most 40 bytes
//   version N                    file version 10..19 (default 19); older
//                                versions limit states, classes, literals
//   words N                      state words of versions 18/19 (1 or 2;
//                                default: what the declared states need)
//   translation commands|verbatim   commands: bytes below 0x20 in outputs are
//                                commands (below); verbatim: all output bytes
//                                are written as they are, 0x17 is plain
//   output braille|print|direct  print honours @capnext/@capall/@capoff;
//                                direct writes without word buffering
//   linemode N                   default line mode 0..7 of the output stage
//   unknown default|at|space-at|semicolon|space-at-hex
//                                characters without a group: matched as the
//                                default character, or written as their code
//                                (modes 1..5; "semicolon" writes " ;$u+263a ")
//   default CHAR                 the character whose rules and fallback stand
//                                in for characters without a group (' ')
//
// Classes and states:
//   class NAME ITEMS...          a named character class; ITEMS are
//                                characters, ranges and other class names;
//                                "except ITEMS" removes. Repeating a class
//                                adds to it. Up to 63 classes (16 in version
//                                10, 32 in 11 and 12). Every character named
//                                anywhere gets a group of its own.
//   state NAME...                named state bits, numbered in order (up to
//                                128; 16 in version 10, 32 in 11-12, 64 before
//                                18); all are clear when a translation starts
//
// Patterns (right context longer than two classes; version 12 and later):
//   pattern NAME = ALT | ALT ...
//     An alternative is a sequence of steps, each matching one character: a
//     character or string, a class name, '.' (any character), or a pattern
//     name (which must match at least one character); "(ALT | ALT)" groups.
//     "STEP+" is one or more. Alternatives are tried in order; the first that
//     matches wins (no backtracking). Patterns may call themselves; calls
//     nest at most 69 deep. The context window is 63 characters.
//
// Rules:
//   MATCH [before CONTEXT] [if CONDITIONS] => OUTPUT [ACTIONS]
//
//   MATCH is the text that the rule stands on: a character, a string, or a
//   class name followed by optional characters ("the", digit, letter "'s").
//   The first character selects the rule; a class as first item makes the
//   rule apply to each of its characters.
//   CONTEXT (what must follow MATCH, not consumed) is written like a pattern
//   body: "before letter", "before space | punct", "before digit digit".
//   A character without a group never matches a class, so the end of the
//   text matches nothing: see "End of text" below.
//   CONDITIONS name state bits that must be set, or clear with '!':
//   "if inword !number".
//   OUTPUT is a sequence of characters, strings, numbers and commands; the
//   word "nothing" is the empty output.
//   ACTIONS: "set NAMES", "clear NAMES", "toggle NAMES" (state bits after the
//   rule), "consume N" (characters taken, the first counted; default: the
//   whole MATCH; 0 matches again under the new states), "prio N".
//
//   Priority: higher prio first; then longer MATCH first; then file order.
//   Rules that share a longer MATCH are tried together as one block, at the
//   place of the best of them.
//
//   defaults [if CONDITIONS] [set|clear|toggle NAMES]
//     merged into every following rule (a rule's own mention of a bit wins);
//     "defaults" alone ends them.
//   fallback ITEMS => BYTE [set|clear|toggle NAMES]
//     what a character does when none of its rules applies: write BYTE (a
//     character, a number, a command without arguments, or "nothing") and
//     change states. Without it a character writes itself.
//
// Commands in OUTPUT (run in order, after the rule has consumed):
//   @copy         write the character now current and consume it; with
//                 "consume 0" that is the rule's own first character, so
//                 "letter => @copy consume 0" copies any letter
//   @capnext @capall @capoff   print capitals: next letter, all letters, off
//   @nl           line end
//   @push NAME    push a state bit on its stack; @pop NAME pops it back
//   @hold @endhold    collect the following output as a held group; return
//   @release @release-after @release-before   release held groups now /
//                 after / before the next character
//   @seg @endseg  exchange the parts of a segment around its space (numbers
//                 with units: "#5 kg" becomes "kg#5")
//   @designator   collect a table designator from the input (written through,
//                 up to a space, '`', a code end or the end); @switch
//                 switches tables with it, or with none goes back a level
//   @take K @defer K @swap K   write the character K ahead now; write the
//                 code K ahead now (after injected text); exchange the
//                 characters K and K+1 ahead
//   @literal      next byte verbatim; @endcode consume a code end; @eat
//                 consume without output; @drop remove the next character
//   @style-start @style-end    inject the collected name's style codes
//   @inject-on @inject-off     output on / off while injected text is read
//   @found-code   write the code a pattern found (0x1c in it) now
//   @inject-hold @inject-normal
//
// Conventions of our tables:
//   Codes: 0x1C code text 0x1F pass through: "0x1c => 0x1c set incode",
//     "0x1f => 0x1f clear incode" and a high-priority
//     "any if incode => @copy consume 0 prio 100".
//   Style codes ("es~name", "ee~name") are seen by the rules before them as
//     the start or end codes of the style.
//   Table switches: the code "bqtbi~DESIGNATOR" (a language code, optionally
//     ",table"): 0x1c "bqtbi~" => 0x1c "bqtbi~" @designator @switch; the code
//     "bqtbi~" alone goes back.
//   Capitals and emphasis arrive as the indicator bytes the input table
//     names (fields 24, 25 and the emphasis pairs); the rules turn them into
//     braille indicators.
//   End of text: give the input table end markers (0xFF 0x7F before the end)
//     and let a class that means "word end" hold 0xFF; rules for 0xFF write
//     nothing.
//   A rule that consumes nothing must change a state bit, or its character
//     is dropped: a table cannot hang the translator.
//
// Example (grade 1 numbers):
//   class digit '0'-'9'
//   state number
//   '1' if !number => "#a" set number
//   '1' => 'a'
//   '.' before digit if number => '4'
//   fallback ' ' => ' ' clear number
//
// tests/data/engines/eg1p.brs and eg1b.brs are small complete tables.
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engines/zqbte_table.h"

namespace {

constexpr int kNeverClass = 63;  // no group has it: a test that always fails

struct Error {
  std::string msg;
};

[[noreturn]] void fail(const std::string &file, int line, const std::string &msg) {
  throw Error{file + ":" + std::to_string(line) + ": " + msg};
}

// ---- Tokens ----

enum TokKind { T_WORD, T_CMD, T_CHARS, T_NUM, T_PUNCT };
struct Tok {
  TokKind kind;
  std::string text;  // word, command name, punctuation, or the bytes of a quote
  long num = 0;
};

struct Src {
  std::string file;
  int line = 0;
};

std::vector<Tok> tokenize(const std::string &s, const Src &src) {
  std::vector<Tok> out;
  size_t i = 0, n = s.size();
  auto isword = [](char c) { return isalnum((unsigned char)c) || c == '_' || c == '-'; };
  while (i < n) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    if (c == '\'' || c == '"') {
      char q = c;
      std::string bytes;
      ++i;
      while (true) {
        if (i >= n) fail(src.file, src.line, "unterminated quote");
        char d = s[i++];
        if (d == q) break;
        if (d == '\\') {
          if (i >= n) fail(src.file, src.line, "unterminated quote");
          char e = s[i++];
          switch (e) {
            case 'n': bytes += '\n'; break;
            case 't': bytes += '\t'; break;
            case '\\': bytes += '\\'; break;
            case '\'': bytes += '\''; break;
            case '"': bytes += '"'; break;
            case 'x': {
              if (i + 2 > n || !isxdigit((unsigned char)s[i]) || !isxdigit((unsigned char)s[i + 1]))
                fail(src.file, src.line, "\\x needs two hexadecimal digits");
              bytes += char(strtol(s.substr(i, 2).c_str(), nullptr, 16));
              i += 2;
              break;
            }
            default: fail(src.file, src.line, std::string("unknown escape \\") + e);
          }
        } else {
          bytes += d;
        }
      }
      if (bytes.empty()) fail(src.file, src.line, "empty quote");
      out.push_back({T_CHARS, bytes});
      continue;
    }
    if (isdigit((unsigned char)c)) {
      size_t j = i;
      while (j < n && isalnum((unsigned char)s[j])) ++j;
      std::string w = s.substr(i, j - i);
      char *end = nullptr;
      errno = 0;
      long v = strtol(w.c_str(), &end, 0);
      if (*end || errno) fail(src.file, src.line, "bad number '" + w + "'");
      out.push_back({T_NUM, w, v});
      i = j;
      continue;
    }
    if (c == '@') {
      size_t j = i + 1;
      while (j < n && isword(s[j])) ++j;
      out.push_back({T_CMD, s.substr(i + 1, j - i - 1)});
      i = j;
      continue;
    }
    if (isalpha((unsigned char)c) || c == '_') {
      size_t j = i;
      while (j < n && isword(s[j])) ++j;
      out.push_back({T_WORD, s.substr(i, j - i)});
      i = j;
      continue;
    }
    if (c == '=' && i + 1 < n && s[i + 1] == '>') {
      out.push_back({T_PUNCT, "=>"});
      i += 2;
      continue;
    }
    if (strchr("|()-+!.=", c)) {
      out.push_back({T_PUNCT, std::string(1, c)});
      ++i;
      continue;
    }
    fail(src.file, src.line, std::string("unexpected character '") + c + "'");
  }
  return out;
}

// ---- The parsed table ----

using Bits = std::bitset<256>;

struct Step {        // one step of a pattern alternative
  enum { CHAR, CLASS, ANY, CALL } kind;
  int value;         // character, class bit or pattern index
};
using Alt = std::vector<Step>;

struct Pattern {
  std::string name;
  std::vector<Alt> alts;
  bool defined = false;
  int line = 0;
};

struct StateSet {    // conditions or changes over up to 128 bits
  uint64_t mask[2] = {0, 0};
  uint64_t value[2] = {0, 0};
  void put(int bit, bool m, bool v) {
    uint64_t b = uint64_t(1) << (bit % 64);
    int w = bit / 64;
    if (m) mask[w] |= b; else mask[w] &= ~b;
    if (v) value[w] |= b; else value[w] &= ~b;
  }
  // Bits mentioned (set, clear or toggle), for merging with defaults.
  uint64_t touched[2] = {0, 0};
  void touch(int bit) { touched[bit / 64] |= uint64_t(1) << (bit % 64); }
  bool empty() const { return !(touched[0] | touched[1]); }
  bool operator<(const StateSet &o) const {
    return std::tie(mask[0], mask[1], value[0], value[1]) <
           std::tie(o.mask[0], o.mask[1], o.value[0], o.value[1]);
  }
};

// A merge of a rule's own set with the defaults: bits the rule mentions win.
StateSet merged(const StateSet &own, const StateSet &def) {
  StateSet r = def;
  for (int w = 0; w < 2; ++w) {
    uint64_t t = own.touched[w];
    r.mask[w] = (r.mask[w] & ~t) | (own.mask[w] & t);
    r.value[w] = (r.value[w] & ~t) | (own.value[w] & t);
    r.touched[w] |= t;
  }
  return r;
}

struct Context {
  int kind = ZQBTE_CTX_NONE;
  int cls[2] = {-1, -1};
  int pattern = -1;
};

struct Rule {
  int line;
  int order;
  Bits first;                   // characters the rule stands on
  std::string literal;          // what must follow the first character
  Context context;
  StateSet cond, change;
  std::string output;
  int consume;
  int prio = 0;
};

struct Fallback {
  bool given = false;
  int byte = 0;
  StateSet change;
};

struct Table {
  std::string name;
  int version = 19;
  int words = 0;
  int translation = 0;
  int output_kind = 0;
  int linemode = 0;
  int unknown = 1;
  int default_char = ' ';
  std::map<std::string, int> class_index;
  std::vector<Bits> classes;
  std::map<std::string, int> state_index;
  std::map<std::string, int> pattern_index;
  std::vector<Pattern> patterns;
  std::vector<Rule> rules;
  Fallback fallback[256];
  Bits used;                    // characters that get a group
  StateSet def_cond, def_change;
};

// ---- Parsing ----

struct Parser {
  Table &t;
  Src src;
  std::vector<Tok> toks;
  size_t pos = 0;

  [[noreturn]] void err(const std::string &m) { fail(src.file, src.line, m); }
  bool at_end() const { return pos >= toks.size(); }
  const Tok *peek() const { return at_end() ? nullptr : &toks[pos]; }
  bool is_punct(const char *p) const { return peek() && peek()->kind == T_PUNCT && peek()->text == p; }
  bool is_word(const char *w) const { return peek() && peek()->kind == T_WORD && peek()->text == w; }
  Tok next() {
    if (at_end()) err("unexpected end of line");
    return toks[pos++];
  }
  void expect(const char *p) {
    if (!is_punct(p)) err(std::string("expected '") + p + "'");
    ++pos;
  }
  long number(long lo, long hi) {
    bool negative = is_punct("-");
    if (negative) ++pos;
    Tok k = next();
    if (k.kind != T_NUM) err("expected a number");
    if (negative) k.num = -k.num;
    if (k.num < lo || k.num > hi) err("number out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return k.num;
  }
  std::string word() {
    Tok k = next();
    if (k.kind != T_WORD) err("expected a name");
    return k.text;
  }

  // A single byte from a one-character quote or a number.
  bool single_char(const Tok &k, int *out) {
    if (k.kind == T_NUM) {
      if (k.num < 0 || k.num > 255) err("character number out of range 0..255");
      *out = int(k.num);
      return true;
    }
    if (k.kind == T_CHARS && k.text.size() == 1) {
      *out = (unsigned char)k.text[0];
      return true;
    }
    return false;
  }

  // Characters, ranges and class names until a keyword or punctuation.
  Bits char_set(bool allow_except) {
    Bits b;
    bool removing = false;
    while (!at_end()) {
      const Tok &k = *peek();
      if (k.kind == T_WORD && k.text == "except" && allow_except) {
        ++pos;
        removing = true;
        continue;
      }
      Bits add;
      if (k.kind == T_WORD) {
        auto it = t.class_index.find(k.text);
        if (it == t.class_index.end()) break;
        add = t.classes[it->second];
        ++pos;
      } else if (k.kind == T_CHARS || k.kind == T_NUM) {
        Tok cur = k;
        ++pos;
        int lo;
        if (single_char(cur, &lo)) {
          if (is_punct("-")) {
            ++pos;
            int hi;
            Tok h = next();
            if (!single_char(h, &hi) || hi < lo) err("bad range");
            for (int c = lo; c <= hi; ++c) add.set(c);
          } else {
            add.set(lo);
          }
        } else {
          for (unsigned char c : cur.text) add.set(c);
        }
      } else {
        break;
      }
      if (removing) b &= ~add; else b |= add;
    }
    return b;
  }

  int state_bit(const std::string &name) {
    auto it = t.state_index.find(name);
    if (it == t.state_index.end()) err("unknown state '" + name + "'");
    return it->second;
  }

  int pattern_ref(const std::string &name) {
    auto it = t.pattern_index.find(name);
    if (it != t.pattern_index.end()) return it->second;
    Pattern p;
    p.name = name;
    p.line = src.line;
    t.patterns.push_back(p);
    int i = int(t.patterns.size()) - 1;
    t.pattern_index[name] = i;
    return i;
  }

  // "STEP+" becomes a pattern of its own: STEP SELF | STEP.
  int plus_pattern(const Step &s, const std::string &label) {
    std::string name = "(" + label + ")+";
    auto it = t.pattern_index.find(name);
    if (it != t.pattern_index.end()) return it->second;
    int i = pattern_ref(name);
    t.patterns[i].defined = true;
    t.patterns[i].alts = {{s, {Step::CALL, i}}, {s}};
    return i;
  }

  bool alt_ends() const {
    if (at_end()) return true;
    const Tok &k = *peek();
    if (k.kind == T_PUNCT && (k.text == "|" || k.text == ")" || k.text == "=>")) return true;
    return k.kind == T_WORD && k.text == "if";
  }

  Alt alternative() {
    Alt a;
    while (!alt_ends()) {
      Tok k = next();
      std::vector<Step> steps;
      std::string label = k.text;
      if (k.kind == T_CHARS) {
        for (unsigned char c : k.text) steps.push_back({Step::CHAR, c});
      } else if (k.kind == T_NUM) {
        int c;
        single_char(k, &c);
        steps.push_back({Step::CHAR, c});
      } else if (k.kind == T_PUNCT && k.text == ".") {
        steps.push_back({Step::ANY, 0});
      } else if (k.kind == T_PUNCT && k.text == "(") {
        int i = pattern_ref("(group " + std::to_string(t.patterns.size()) + ")");
        std::vector<Alt> alts = alternatives();
        expect(")");
        t.patterns[i].alts = alts;
        t.patterns[i].defined = true;
        steps.push_back({Step::CALL, i});
        label = t.patterns[i].name;
      } else if (k.kind == T_WORD) {
        auto c = t.class_index.find(k.text);
        if (c != t.class_index.end()) steps.push_back({Step::CLASS, c->second});
        else steps.push_back({Step::CALL, pattern_ref(k.text)});
      } else {
        err("unexpected '" + k.text + "' in a pattern");
      }
      if (is_punct("+")) {
        ++pos;
        if (steps.size() != 1) err("'+' applies to one character, class or pattern");
        steps = {{Step::CALL, plus_pattern(steps[0], label)}};
      }
      a.insert(a.end(), steps.begin(), steps.end());
    }
    if (a.empty()) err("empty alternative");
    return a;
  }

  std::vector<Alt> alternatives() {
    std::vector<Alt> alts{alternative()};
    while (is_punct("|")) {
      ++pos;
      alts.push_back(alternative());
    }
    return alts;
  }

  Context context() {
    std::vector<Alt> alts = alternatives();
    Context c;
    if (alts.size() == 1 && alts[0].size() <= 2) {
      bool classes = true;
      for (const Step &s : alts[0]) classes = classes && s.kind == Step::CLASS;
      if (classes) {
        c.kind = alts[0].size() == 1 ? ZQBTE_CTX_CLASS1 : ZQBTE_CTX_CLASS2;
        for (size_t i = 0; i < alts[0].size(); ++i) c.cls[i] = alts[0][i].value;
        return c;
      }
    }
    int i = pattern_ref("(context " + std::to_string(t.patterns.size()) + ")");
    t.patterns[i].alts = alts;
    t.patterns[i].defined = true;
    c.kind = ZQBTE_CTX_PATTERN;
    c.pattern = i;
    return c;
  }

  // Words that end a list of state names.
  bool keyword_ahead() const {
    if (!peek()) return true;
    if (peek()->kind == T_PUNCT) return !is_punct("!");
    if (peek()->kind != T_WORD) return true;
    static const char *kw[] = {"set", "clear", "toggle", "consume", "prio"};
    for (const char *k : kw)
      if (peek()->text == k) return true;
    return false;
  }

  void conditions(StateSet *s) {
    while (!keyword_ahead()) {
      bool neg = false;
      if (is_punct("!")) {
        ++pos;
        neg = true;
      }
      int b = state_bit(word());
      s->put(b, true, !neg);
      s->touch(b);
    }
    if (s->empty()) err("'if' needs state names");
  }

  // set / clear / toggle NAMES; true when one was read.
  bool change_action(StateSet *s) {
    if (!peek() || peek()->kind != T_WORD) return false;
    std::string w = peek()->text;
    if (w != "set" && w != "clear" && w != "toggle") return false;
    ++pos;
    int n = 0;
    while (!keyword_ahead() && !is_punct("!")) {
      int b = state_bit(word());
      if (w == "set") s->put(b, true, true);
      else if (w == "clear") s->put(b, true, false);
      else s->put(b, false, true);
      s->touch(b);
      ++n;
    }
    if (!n) err("'" + w + "' needs state names");
    return true;
  }

  struct Cmd {
    const char *name;
    int byte;
    int arg;     // -1 none; -2 a state bit; -3 a number; other: fixed byte
  };
  const Cmd *command(const std::string &name) {
    static const Cmd cmds[] = {
        {"copy", 0x01, -1},          {"capnext", 0x02, -1},     {"nl", 0x0A, -1},
        {"push", 0x0C, -2},          {"pop", 0x0D, -2},         {"capall", 0x0E, -1},
        {"capoff", 0x0F, -1},        {"hold", 0x10, 'a'},       {"endhold", 0x10, 'b'},
        {"release", 0x10, 'c'},      {"release-after", 0x10, 'd'}, {"release-before", 0x10, 'e'},
        {"seg", 0x11, -1},           {"endseg", 0x12, -1},      {"designator", 0x14, -1},
        {"switch", 0x15, -1},        {"take", 0x16, -3},        {"defer", 0x16, -3},
        {"swap", 0x16, -3},          {"literal", 0x17, -1},     {"endcode", 0x18, -1},
        {"eat", 0x19, -1},           {"drop", 0x1A, -1},        {"style-start", 0x1B, 0},
        {"style-end", 0x1B, 1},      {"inject-on", 0x1B, 2},    {"inject-off", 0x1B, 3},
        {"found-code", 0x1B, 4},     {"inject-hold", 0x1B, 5},  {"inject-normal", 0x1B, 6},
    };
    for (const Cmd &c : cmds)
      if (name == c.name) return &c;
    err("unknown command @" + name);
  }

  std::string output() {
    std::string out;
    if (is_word("nothing")) {
      ++pos;
      return out;
    }
    bool any = false;
    while (!at_end()) {
      const Tok &k = *peek();
      if (k.kind == T_CHARS) {
        out += k.text;
      } else if (k.kind == T_NUM) {
        int c;
        single_char(k, &c);
        out += char(c);
      } else if (k.kind == T_CMD) {
        const Cmd *c = command(k.text);
        ++pos;
        out += char(c->byte);
        if (c->arg == -2) {
          out += char(state_bit(word()) + 1);
        } else if (c->arg == -3) {
          int op = k.text == "take" ? 0 : k.text == "defer" ? 1 : 2;
          out += char(op);
          out += char(number(0, 62));
        } else if (c->arg >= 0) {
          out += char(c->arg);
        }
        any = true;
        continue;
      } else {
        break;
      }
      ++pos;
      any = true;
    }
    if (!any) err("expected an output (use 'nothing' for none)");
    return out;
  }

  void header_once(std::set<std::string> &seen, const std::string &w) {
    if (!seen.insert(w).second) err("'" + w + "' given twice");
  }

  void statement(std::set<std::string> &seen) {
    const Tok &k0 = *peek();
    if (k0.kind == T_WORD && t.class_index.count(k0.text) == 0) {
      std::string w = k0.text;
      if (w == "name") {
        ++pos;
        header_once(seen, w);
        Tok k = next();
        if (k.kind != T_CHARS || k.text.size() > 40) err("name needs a quoted text of at most 40 bytes");
        t.name = k.text;
      } else if (w == "version") {
        ++pos;
        header_once(seen, w);
        t.version = int(number(10, 19));
      } else if (w == "words") {
        ++pos;
        header_once(seen, w);
        t.words = int(number(1, 2));
      } else if (w == "translation") {
        ++pos;
        header_once(seen, w);
        std::string m = word();
        if (m == "commands") t.translation = 0;
        else if (m == "verbatim") t.translation = 1;
        else err("translation is 'commands' or 'verbatim'");
      } else if (w == "output") {
        ++pos;
        header_once(seen, w);
        std::string m = word();
        if (m == "braille") t.output_kind = 0;
        else if (m == "print") t.output_kind = 2;
        else if (m == "direct") t.output_kind = 3;
        else err("output is 'braille', 'print' or 'direct'");
      } else if (w == "linemode") {
        ++pos;
        header_once(seen, w);
        t.linemode = int(number(0, 7));
      } else if (w == "unknown") {
        ++pos;
        header_once(seen, w);
        static const char *modes[] = {"default", "at", "space-at", "semicolon", "space-at-hex"};
        std::string m = word();
        int i = 0;
        while (i < 5 && m != modes[i]) ++i;
        if (i == 5) err("unknown is one of default, at, space-at, semicolon, space-at-hex");
        t.unknown = i + 1;
      } else if (w == "default") {
        ++pos;
        header_once(seen, w);
        int c;
        if (!single_char(next(), &c)) err("default needs one character");
        t.default_char = c;
      } else if (w == "class") {
        ++pos;
        std::string name = word();
        if (is_punct("=")) ++pos;
        auto it = t.class_index.find(name);
        int i;
        if (it == t.class_index.end()) {
          int limit = t.version == 10 ? 16 : t.version <= 12 ? 32 : 63;
          if (int(t.classes.size()) >= limit) err("too many classes for this version");
          if (t.state_index.count(name) || t.pattern_index.count(name)) err("'" + name + "' is already a name");
          i = int(t.classes.size());
          t.classes.emplace_back();
          t.class_index[name] = i;
        } else {
          i = it->second;
        }
        Bits b = char_set(true);
        if (b.none() && t.classes[i].none()) err("class '" + name + "' is empty");
        t.classes[i] |= b;
        t.used |= b;
      } else if (w == "state") {
        ++pos;
        if (at_end()) err("state needs names");
        while (!at_end()) {
          std::string name = word();
          if (t.state_index.count(name) || t.class_index.count(name)) err("'" + name + "' is already a name");
          int n = int(t.state_index.size());
          if (n >= 128) err("more than 128 states");
          t.state_index[name] = n;
        }
      } else if (w == "pattern") {
        ++pos;
        std::string name = word();
        if (t.class_index.count(name) || t.state_index.count(name)) err("'" + name + "' is already a name");
        int i = pattern_ref(name);
        if (t.patterns[i].defined) err("pattern '" + name + "' defined twice");
        expect("=");
        t.patterns[i].alts = alternatives();
        t.patterns[i].defined = true;
        t.patterns[i].line = src.line;
      } else if (w == "defaults") {
        ++pos;
        t.def_cond = StateSet();
        t.def_change = StateSet();
        if (is_word("if")) {
          ++pos;
          conditions(&t.def_cond);
        }
        while (change_action(&t.def_change)) {
        }
      } else if (w == "fallback") {
        ++pos;
        Bits b = char_set(true);
        if (b.none()) err("fallback needs characters");
        expect("=>");
        Fallback f;
        f.given = true;
        if (is_word("nothing")) {
          ++pos;
          f.byte = 0x0C;  // a command that does nothing
        } else {
          Tok k = next();
          if (k.kind == T_CMD) {
            const Cmd *c = command(k.text);
            if (c->arg != -1) err("a fallback command takes no arguments");
            f.byte = c->byte;
          } else if (!single_char(k, &f.byte)) {
            err("a fallback writes one byte");
          }
        }
        while (change_action(&f.change)) {
        }
        for (int c = 0; c < 256; ++c)
          if (b[c]) t.fallback[c] = f;
        t.used |= b;
      } else {
        err("unknown statement '" + w + "'");
      }
      if (!at_end()) err("unexpected '" + peek()->text + "'");
      return;
    }
    rule();
  }

  void rule() {
    Rule r;
    r.line = src.line;
    r.order = int(t.rules.size());
    Tok k = next();
    if (k.kind == T_WORD) {
      auto it = t.class_index.find(k.text);
      if (it == t.class_index.end()) err("unknown class '" + k.text + "'");
      r.first = t.classes[it->second];
    } else if (k.kind == T_CHARS) {
      r.first.set((unsigned char)k.text[0]);
      r.literal = k.text.substr(1);
    } else if (k.kind == T_NUM) {
      int c;
      single_char(k, &c);
      r.first.set(c);
    } else {
      err("a rule starts with a character, a string or a class");
    }
    while (peek() && (peek()->kind == T_CHARS || peek()->kind == T_NUM)) {
      Tok l = next();
      if (l.kind == T_NUM) {
        int c;
        single_char(l, &c);
        r.literal += char(c);
      } else {
        r.literal += l.text;
      }
    }
    int limit = t.version < 13 ? 15 : 62;
    if (int(r.literal.size()) > limit) err("match longer than the context window");
    if (is_word("before")) {
      ++pos;
      r.context = context();
      if (r.context.kind == ZQBTE_CTX_PATTERN && t.version < 12)
        err("version " + std::to_string(t.version) + " has no patterns");
    }
    StateSet cond;
    if (is_word("if")) {
      ++pos;
      conditions(&cond);
    }
    expect("=>");
    r.output = output();
    if (r.output.size() > ZQBTE_MAX_OUTPUT) err("output longer than 63 bytes");
    StateSet change;
    r.consume = 1 + int(r.literal.size());
    while (!at_end()) {
      if (change_action(&change)) continue;
      std::string w = word();
      if (w == "consume") r.consume = int(number(0, 255));
      else if (w == "prio") r.prio = int(number(-1000000, 1000000));
      else err("unknown action '" + w + "'");
    }
    r.cond = merged(cond, t.def_cond);
    r.change = merged(change, t.def_change);
    t.used |= r.first;
    t.rules.push_back(r);
  }
};

// ---- Layout: tries of entries per group ----

struct Entry {
  std::string literal;
  Context context;
  int transition = 1;
  int consume = 0;
  std::string output;
  int position = 1;        // context position its literal starts at
  bool last = false;       // last item of its node
  bool children = false;   // a branch: its node follows it
  int link = 0;
};

struct Item {                 // one alternative at a trie node
  const Rule *rule = nullptr; // a rule whose literal ends here (or a leaf)
  std::string rest;           // the leaf's remaining literal
  int branch_char = -1;       // a branch: the next literal character
  std::vector<const Rule *> below;
  std::tuple<int, int, int> key;
};

std::tuple<int, int, int> rule_key(const Rule *r) {
  return {-r->prio, -int(r->literal.size()), r->order};
}

struct Emitter {
  explicit Emitter(Table &table) : t(table) {}
  Table &t;
  std::map<std::pair<int, int>, int> trans_index;
  std::vector<std::pair<int, int>> trans{{0, 0}, {0, 0}};  // slot 0 unused; 1 = none
  std::map<StateSet, int> cond_index, change_index;
  std::vector<StateSet> conds{StateSet()}, changes{StateSet()};
  std::vector<Entry> entries{Entry()};  // slot 0 unused

  int intern(std::map<StateSet, int> &idx, std::vector<StateSet> &list, const StateSet &s) {
    if (!(s.mask[0] | s.mask[1] | s.value[0] | s.value[1])) return 0;
    StateSet k;
    for (int w = 0; w < 2; ++w) {
      k.mask[w] = s.mask[w];
      k.value[w] = s.value[w];
    }
    auto it = idx.find(k);
    if (it != idx.end()) return it->second;
    list.push_back(k);
    return idx[k] = int(list.size()) - 1;
  }

  int transition(const Rule *r) {
    int c = intern(cond_index, conds, r->cond);
    int s = intern(change_index, changes, r->change);
    if (c == 0 && s == 0) return 1;
    auto it = trans_index.find({c, s});
    if (it != trans_index.end()) return it->second;
    trans.push_back({c, s});
    return trans_index[{c, s}] = int(trans.size()) - 1;
  }

  Entry rule_entry(const Rule *r, const std::string &rest, int position) {
    Entry e;
    e.literal = rest;
    e.context = r->context;
    e.transition = transition(r);
    e.consume = r->consume;
    e.output = r->output;
    e.position = position;
    return e;
  }

  // Lays out the node at position d for rules whose literal from d is
  // literal.substr(depth). Returns nothing; appends entries in search order.
  void node(const std::vector<const Rule *> &rules, size_t depth, int d) {
    std::vector<Item> items;
    std::map<int, std::vector<const Rule *>> by_char;
    for (const Rule *r : rules) {
      if (r->literal.size() == depth) {
        Item it;
        it.rule = r;
        it.key = rule_key(r);
        items.push_back(it);
      } else {
        by_char[(unsigned char)r->literal[depth]].push_back(r);
      }
    }
    for (auto &[c, list] : by_char) {
      Item it;
      it.key = rule_key(list[0]);
      for (const Rule *r : list) it.key = std::min(it.key, rule_key(r));
      if (list.size() == 1) {
        it.rule = list[0];
        it.rest = list[0]->literal.substr(depth);
      } else {
        it.branch_char = c;
        it.below = list;
      }
      items.push_back(it);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.key < b.key; });
    for (size_t i = 0; i < items.size(); ++i) {
      const Item &it = items[i];
      Entry e;
      if (it.branch_char >= 0) {
        e.literal = std::string(1, char(it.branch_char));
        e.context.kind = ZQBTE_CTX_CLASS1;  // never holds: the branch only leads on
        e.context.cls[0] = kNeverClass;
        e.transition = 1;
        e.consume = 2;
        e.position = d;
        e.children = true;
      } else {
        e = rule_entry(it.rule, it.rest, d);
      }
      e.last = i + 1 == items.size();
      entries.push_back(e);
      if (it.branch_char >= 0) {
        std::vector<const Rule *> below = it.below;
        std::stable_sort(below.begin(), below.end(),
                         [](const Rule *a, const Rule *b) { return rule_key(a) < rule_key(b); });
        node(below, depth + 1, d + 1);
      }
    }
  }

  // Links for the search: next sibling (positive), descend (-(d+1) on a last
  // branch), fall back to the level of the following entry (-D), or end (0).
  void link(int first, int end) {
    for (int e = first; e < end; ++e) {
      Entry &x = entries[e];
      if (!x.last) {
        int k = e + 1;
        while (k < end && entries[k].position > x.position) ++k;
        x.link = k;
      } else if (x.children) {
        x.link = -(x.position + 1);
      } else {
        x.link = e + 1 < end ? -entries[e + 1].position : 0;
      }
    }
  }
};

// ---- Writing ----

struct Out {
  std::string b;
  void u8(int v) { b += char(v & 0xFF); }
  void i16(long v) {
    u8(int(v));
    u8(int(v >> 8));
  }
  void i32(long v) {
    for (int i = 0; i < 4; ++i) u8(int(v >> (8 * i)));
  }
  void i64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(int(v >> (8 * i)));
  }
  void sized(int size, uint64_t v) {
    for (int i = 0; i < size; ++i) u8(int(v >> (8 * i)));
  }
};

int state_limit(int version) {
  return version == 10 ? 16 : version <= 12 ? 32 : version <= 17 ? 64 : 128;
}

std::string compile(Table &t, const std::string &file) {
  int nstates = int(t.state_index.size());
  if (nstates > state_limit(t.version))
    fail(file, 0, "version " + std::to_string(t.version) + " holds at most " +
                      std::to_string(state_limit(t.version)) + " states");
  int words = t.words ? t.words : (nstates > 64 ? 2 : 1);
  if (nstates > 64 * words) fail(file, 0, "more states than 'words' allows");
  for (const Pattern &p : t.patterns)
    if (!p.defined) fail(file, p.line, "unknown class or pattern '" + p.name + "'");
  if (!t.patterns.empty() && t.version < 12) fail(file, 0, "this version has no patterns");

  // Groups: one per character that is used.
  t.used.set(t.default_char);
  int group_of[256] = {0};
  std::vector<int> group_chars;
  for (int c = 0; c < 256; ++c)
    if (t.used[c]) {
      group_chars.push_back(c);
      group_of[c] = int(group_chars.size());
    }

  Emitter em{t};
  std::vector<int> group_first(group_chars.size() + 1, 0);
  std::vector<int> group_fallback_change(group_chars.size() + 1, 0);
  for (size_t g = 1; g <= group_chars.size(); ++g) {
    int c = group_chars[g - 1];
    std::vector<const Rule *> rules;
    for (const Rule &r : t.rules)
      if (r.first[c]) rules.push_back(&r);
    std::stable_sort(rules.begin(), rules.end(),
                     [](const Rule *a, const Rule *b) { return rule_key(a) < rule_key(b); });
    int first = int(em.entries.size());
    if (!rules.empty()) {
      group_first[g] = first;
      em.node(rules, 0, 1);
      em.link(first, int(em.entries.size()));
    }
    Rule fake;
    fake.change = t.fallback[c].change;
    group_fallback_change[g] = em.intern(em.change_index, em.changes, fake.change);
  }

  // Version limits that depend on the layout.
  int ntrans = int(em.trans.size()) - 1;
  if (t.version < 15 && ntrans > 255) fail(file, 0, "more than 255 transitions need version 15");
  if (t.version < 18 && t.patterns.size() > 255) fail(file, 0, "more than 255 patterns need version 18");
  if (em.entries.size() - 1 > 32767 || group_chars.size() > 32767 || ntrans > 32767)
    fail(file, 0, "table too large");

  // The pattern program.
  std::string prog;
  std::vector<int> alt_offsets, pattern_start;
  for (const Pattern &p : t.patterns) {
    pattern_start.push_back(int(alt_offsets.size()));
    for (const Alt &a : p.alts) {
      alt_offsets.push_back(int(prog.size()));
      for (const Step &s : a) {
        switch (s.kind) {
          case Step::CHAR: prog += char(ZQBTE_P_CHAR); prog += char(s.value); break;
          case Step::ANY: prog += char(ZQBTE_P_ANY); break;
          case Step::CLASS: prog += char(s.value); break;
          case Step::CALL:
            prog += char(ZQBTE_P_CALL);
            prog += char(s.value & 0xFF);
            if (t.version >= 18) prog += char(s.value >> 8);
            break;
        }
      }
      prog += char(ZQBTE_P_END);
    }
  }
  pattern_start.push_back(int(alt_offsets.size()));
  if (prog.size() > 32767 || alt_offsets.size() > 32767) fail(file, 0, "patterns too large");

  // The entry program.
  std::string eprog;
  std::vector<int> offsets, flags;
  for (size_t e = 1; e < em.entries.size(); ++e) {
    const Entry &x = em.entries[e];
    offsets.push_back(int(eprog.size()) + 1);
    int f = int(x.literal.size()) | x.context.kind | (int(x.output.size()) << 8);
    eprog += x.literal;
    if (x.context.kind == ZQBTE_CTX_PATTERN) {
      eprog += char(x.context.pattern & 0xFF);
      eprog += char(x.context.pattern >> 8);
    } else if (x.context.kind == ZQBTE_CTX_CLASS1) {
      eprog += char(x.context.cls[0]);
    } else if (x.context.kind == ZQBTE_CTX_CLASS2) {
      eprog += char(x.context.cls[0]);
      eprog += char(x.context.cls[1]);
    }
    if (x.transition == 1) {
      f |= ZQBTE_F_TRANS1;
    } else {
      eprog += char(x.transition & 0xFF);
      if (t.version >= 15) eprog += char(x.transition >> 8);
    }
    if (x.consume == 2) f |= ZQBTE_F_CONSUME2;
    else eprog += char(x.consume);
    eprog += x.output;
    if (t.version < 13) f = (f & ~0xC000) | ((f & 0xC000) >> 10);
    flags.push_back(f);
  }
  if (t.version < 13 && eprog.size() > 32767) fail(file, 0, "entries too large for this version");

  const int vsize = zqbte_value_size(t.version, words);
  auto value = [&](Out &o, const uint64_t *w) {
    if (t.version >= 18) {
      for (int i = 0; i < words; ++i) o.i64(w[i]);
    } else {
      o.sized(vsize, w[0]);
    }
  };

  Out o;
  std::string head = t.name;
  head.resize(ZQBTE_NAME_LEN, '\0');
  o.b += head;
  std::string banner = "generated by tools/zq_mkbtb; do not edit";
  banner.resize(ZQBTE_HEAD_LEN - ZQBTE_NAME_LEN, '\0');
  o.b += banner;
  o.i16(ZQBTE_MAGIC);
  o.i16(t.version);
  if (t.version >= 18) o.i16(words);
  o.i16(long(group_chars.size()));
  o.i16(ntrans);
  o.i16(long(em.conds.size()) - 1);
  o.i16(long(em.changes.size()) - 1);
  const int csize = t.version == 10 ? 2 : t.version <= 12 ? 4 : 8;
  for (size_t g = 1; g <= group_chars.size(); ++g) {
    int c = group_chars[g - 1];
    uint64_t bits = 0;
    for (size_t k = 0; k < t.classes.size(); ++k)
      if (t.classes[k][c]) bits |= uint64_t(1) << k;
    o.u8(c);
    o.sized(csize, bits);
    o.i16(group_fallback_change[g]);
    int fb = c;
    if (t.fallback[c].given) fb = t.fallback[c].byte;
    else if (t.translation == 0 && strchr("\x01\x14\x15\x16\x17\x18\x19\x1a\x1b", c) && c) fb = 0x0C;
    o.u8(fb);
    o.i16(group_first[g]);
  }
  o.i16(256);
  for (int c = 0; c < 256; ++c) o.i16(group_of[c]);
  if (t.version >= 12) {
    o.i16(long(prog.size()));
    o.i16(long(alt_offsets.size()));
    o.i16(long(t.patterns.size()));
    for (int s : pattern_start) o.i16(s);
    for (int a : alt_offsets) o.i16(a);
    o.b += prog;
  }
  o.i16(long(offsets.size()));
  if (t.version < 13) o.i16(long(eprog.size())); else o.i32(long(eprog.size()));
  for (int off : offsets) {
    if (t.version < 13) o.i16(off); else o.i32(off);
  }
  for (size_t e = 1; e < em.entries.size(); ++e) o.i16(em.entries[e].link);
  for (int f : flags) o.i16(f);
  o.b += eprog;
  for (int i = 1; i <= ntrans; ++i) {
    o.i16(em.trans[i].first);
    o.i16(em.trans[i].second);
  }
  for (size_t i = 1; i < em.conds.size(); ++i) {
    value(o, em.conds[i].mask);
    value(o, em.conds[i].value);
  }
  for (size_t i = 1; i < em.changes.size(); ++i) {
    value(o, em.changes[i].mask);
    value(o, em.changes[i].value);
  }
  o.u8(t.default_char);
  o.i16(t.translation);
  o.i16(t.output_kind);
  o.i16(t.linemode);
  o.i16(0);
  o.i16(0);
  o.i16(0);
  o.i16(t.unknown);
  return o.b;
}

struct Line {
  std::string file;
  int line;
  std::string text;
};

constexpr int kMaxIncludeDepth = 8;

// Reads a source into logical lines, following "include" statements: a
// quoted name relative to the including file's folder.
void read_lines(const std::string &file, int depth, std::vector<Line> *lines,
                std::vector<std::string> *files) {
  FILE *f = fopen(file.c_str(), "rb");
  if (!f) throw Error{file + ": cannot open: " + strerror(errno)};
  files->push_back(file);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  const size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);

  size_t start = 0;
  int line = 0, pending_line = 0;
  std::string pending;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string l = text.substr(start, nl - start);
    ++line;
    start = nl + 1;
    if (pending.empty()) pending_line = line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty() && l.back() == '\\') {
      pending += l.substr(0, l.size() - 1) + " ";
      continue;
    }
    l = pending + l;
    pending.clear();
    Src src{file, pending_line};
    std::vector<Tok> toks = tokenize(l, src);
    if (!toks.empty() && toks[0].kind == T_WORD && toks[0].text == "include") {
      if (toks.size() != 2 || toks[1].kind != T_CHARS) fail(file, pending_line, "include needs one quoted file name");
      if (depth >= kMaxIncludeDepth) fail(file, pending_line, "includes nested too deep");
      std::string name = toks[1].text;
      read_lines(name[0] == '/' ? name : folder + name, depth + 1, lines, files);
      continue;
    }
    lines->push_back({file, pending_line, l});
  }
}

Table parse_file(const std::string &file, std::vector<std::string> *files) {
  std::vector<Line> lines;
  read_lines(file, 0, &lines, files);
  Table t;
  std::set<std::string> seen;
  // The version decides limits, so it is read first.
  for (const Line &l : lines) {
    Src src{l.file, l.line};
    std::vector<Tok> toks = tokenize(l.text, src);
    if (toks.size() >= 2 && toks[0].kind == T_WORD && toks[0].text == "version") {
      Parser p{t, src, toks};
      p.statement(seen);
    }
  }
  for (const Line &l : lines) {
    Src src{l.file, l.line};
    std::vector<Tok> toks = tokenize(l.text, src);
    if (toks.empty()) continue;
    if (toks[0].kind == T_WORD && toks[0].text == "version") continue;
    Parser p{t, src, toks};
    p.statement(seen);
  }
  return t;
}

// ---- Dump ----

std::string show_bytes(const unsigned char *p, int n) {
  std::string s = "\"";
  for (int i = 0; i < n; ++i) {
    int c = p[i];
    if (c == '"' || c == '\\') {
      s += '\\';
      s += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      s += char(c);
    } else {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", c);
      s += b;
    }
  }
  return s + "\"";
}

std::string show_value(const uint64_t *w, int words) {
  char b[48];
  if (words == 2) snprintf(b, sizeof b, "%016llx:%016llx", (unsigned long long)w[1], (unsigned long long)w[0]);
  else snprintf(b, sizeof b, "%llx", (unsigned long long)w[0]);
  return b;
}

int dump(const std::string &file) {
  FILE *f = fopen(file.c_str(), "rb");
  if (!f) {
    fprintf(stderr, "%s: cannot open: %s\n", file.c_str(), strerror(errno));
    return 1;
  }
  std::string bytes;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  fclose(f);
  zqbte__s_table t;
  memset(&t, 0, sizeof t);
  int rc = zqbte_table_load(&t, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  if (rc) {
    fprintf(stderr, "%s: not a rule table (loader code %d)\n", file.c_str(), rc);
    return 1;
  }
  printf("name \"%s\"\nversion %d\nwords %d\n", t.name, t.version, t.words);
  printf("translation %d\noutput %d\nlinemode %d\nunknown %d\ndefault 0x%02x\n", t.translation_mode,
         t.output_kind, t.default_line_mode, t.unknown_mode, t.default_char);
  for (int i = 1; i <= t.conditions; ++i)
    printf("condition %d: mask %s expected %s\n", i, show_value(&t.cond_mask[2 * i], t.words).c_str(),
           show_value(&t.cond_expected[2 * i], t.words).c_str());
  for (int i = 1; i <= t.changes; ++i)
    printf("change %d: mask %s value %s\n", i, show_value(&t.change_mask[2 * i], t.words).c_str(),
           show_value(&t.change_value[2 * i], t.words).c_str());
  for (int i = 1; i <= t.transitions; ++i)
    printf("transition %d: condition %d change %d\n", i, t.trans_condition[i], t.trans_change[i]);
  for (int p = 0; p < t.patterns; ++p) {
    printf("pattern %d:", p);
    for (int a = t.pattern_start[p]; a < t.pattern_start[p + 1]; ++a) {
      printf(a == t.pattern_start[p] ? " " : " | ");
      for (int o = t.alt_offset[a]; t.pattern_program[o] != ZQBTE_P_END;) {
        int b = t.pattern_program[o];
        if (b == ZQBTE_P_CHAR) {
          printf("%s ", show_bytes(&t.pattern_program[o + 1], 1).c_str());
          o += 2;
        } else if (b == ZQBTE_P_CALL) {
          int q = t.pattern_program[o + 1];
          if (t.version >= 18) q |= t.pattern_program[o + 2] << 8;
          printf("<%d> ", q);
          o += t.version >= 18 ? 3 : 2;
        } else if (b == ZQBTE_P_ANY) {
          printf(". ");
          ++o;
        } else {
          printf("class%d ", b);
          ++o;
        }
      }
    }
    printf("\n");
  }
  for (int g = 1; g <= t.groups; ++g) {
    printf("group %d %s: classes %llx fallback %s change %d first %d\n", g,
           show_bytes(&t.group_byte[g], 1).c_str(), (unsigned long long)t.group_classes[g],
           show_bytes(&t.group_fallback[g], 1).c_str(), t.group_fallback_change[g], t.group_first[g]);
  }
  for (int k = 1; k <= t.entries; ++k) {
    zqbte__s_entry x;
    zqbte_table_entry(&t, k, &x);
    printf("entry %d link %d: %s", k, t.entry_link[k], show_bytes(x.literal, x.literal_len).c_str());
    if (x.context_pattern >= 0) printf(" before <%d>", x.context_pattern);
    else if (x.context_kind == ZQBTE_CTX_CLASS1) printf(" before class%d", x.context_class[0]);
    else if (x.context_kind == ZQBTE_CTX_CLASS2)
      printf(" before class%d class%d", x.context_class[0], x.context_class[1]);
    printf(" transition %d consume %d => %s\n", x.transition, x.consume,
           show_bytes(x.output, x.output_len).c_str());
  }
  zqbte_table_release(&t);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "--dump") == 0) return dump(argv[2]);
  if (argc != 3 && argc != 4) {
    fprintf(stderr,
            "usage: zq_mkbtb SOURCE.brs OUTPUT.btb [DEPFILE] | zq_mkbtb --dump TABLE.btb\n");
    return 2;
  }
  std::string bytes;
  std::vector<std::string> files;
  try {
    Table t = parse_file(argv[1], &files);
    bytes = compile(t, argv[1]);
  } catch (const Error &e) {
    fprintf(stderr, "%s\n", e.msg.c_str());
    return 1;
  }
  // Write beside the target and rename, so that a failed build never leaves
  // a half-written table in place of a good one.
  std::string tmp = std::string(argv[2]) + ".tmp";
  FILE *f = fopen(tmp.c_str(), "wb");
  if (!f) {
    fprintf(stderr, "%s: cannot write: %s\n", tmp.c_str(), strerror(errno));
    return 1;
  }
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = fclose(f) == 0 && ok;
  if (!ok || rename(tmp.c_str(), argv[2]) != 0) {
    fprintf(stderr, "%s: cannot write: %s\n", argv[2], strerror(errno));
    remove(tmp.c_str());
    return 1;
  }
  // The sources read, for the build to know when to compile again.
  if (argc == 4) {
    FILE *d = fopen(argv[3], "w");
    if (!d) {
      fprintf(stderr, "%s: cannot write: %s\n", argv[3], strerror(errno));
      return 1;
    }
    fprintf(d, "%s:", argv[2]);
    for (const std::string &name : files) fprintf(d, " %s", name.c_str());
    fprintf(d, "\n");
    fclose(d);
  }
  return 0;
}
