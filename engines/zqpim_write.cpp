// The print-image importer's output: every box of the page tree is written
// as lines of text inside the dollar codes of its kind, with emphasis,
// removed rules, extended characters and quotation marks marked in the text.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/zqchi.h"
#include "core/zqios.h"
#include "core/zqios_text.h"
#include "engines/zqbte.h"
#include "engines/zqpim_int.h"

namespace {

// ---- Code texts ----

enum {
  kHde = 0, kSpaceL = 1, kTle = 2, kSemicolon = 3, kBlankRight = 4, kBlankLeft = 5, kHds = 6,
  kHdsN = 7, kHdsNN = 8, kIndSpace = 9, kIndL = 10, kInd = 11, kOutlineEnd = 12, kInd1 = 13,
  kKpe = 14, kKps = 15, kCp = 16, kTableEnd = 17, kPartStart = 18, kListEnd = 19,
  kComputerAfter = 20, kTableStart = 21, kDisplay = 22, kOutline = 23, kComputer = 24,
  kBlankLine = 25, kLine = 26, kLeaf = 27, kPar = 28, kDisplayEndLine = 29, kDisplayEnd = 30,
  kDisplayAfter = 31, kOutlineAfter = 32, kListLast = 33, kListFirst = 34, kListOther = 35,
  kComputerEnd = 36, kTab = 37, kTabDecimal = 38, kTabRight = 39, kTls = 40, kStartPar = 41,
  kEndPar = 42, kStartOutline = 43, kEndOutline = 44, kStartPoem = 45, kEndPoem = 46,
  kHeadingLevel = 47,
};

struct Slot {
  const char *text[3];  // languages 0 (English), 1 (French), 2 (Spanish)
  const char *style;    // in styles mode; null: as the language
};

const Slot kSlots[ZQPIM_SLOTS] = {
    {{" $hde", " $ttt", " $cbp"}, " $ee~h1."},
    {{" $l", " $l", " $l"}, nullptr},
    {{" $tle", " $htt", " $tlp"}, nullptr},
    {{"$;", "$;", "$;"}, nullptr},
    {{"$d-- $;", "$d-- $;", "$d-- $;"}, nullptr},
    {{"$d-- -", "$d-- -", "$d-- -"}, nullptr},
    {{"$hds ", "$ttc ", "$cbc "}, "$es~h1. "},
    {{"$hds%d ", "$ttc%d ", "$cbc%d "}, "$es~h1. "},
    {{"$hds%d:%d ", "$ttc%d:%d ", "$cbc%d:%d "}, "$es~h1. "},
    {{"$ind%d ", "$aln%d ", "$ind%d "}, nullptr},
    {{"$ind%d $l ", "$aln%d $l ", "$ind%d $l "}, nullptr},
    {{"$ind%d", "$aln%d", "$ind%d"}, nullptr},
    {{"$ind1 $ptye $l $sl1", "$aln1 $pst $l $sl1", "$ind1 $psap $l $pl1"}, "$ee~poem."},
    {{"$ind1", "$aln1", "$ind1"}, nullptr},
    {{"$kpe", "$rnt", "$rnp"}, nullptr},
    {{"$kps", "$rnc", "$rnc"}, nullptr},
    {{"$l $cp%d", "$l $cp%d", "$l $cp%d"}, nullptr},
    {{"$l $kpe $l $sl1", "$l $rnt $l $sl1", "$l $rnp $l $pl1"}, nullptr},
    {{"$l $kps $sl1", "$l $rnc $sl1", "$l $rnc $pl1"}, nullptr},
    {{"$l $ptye", "$l $pst", "$l $psap"}, "$ee~poem."},
    {{"$l $ptys1 $cb $no-par $as-is $wb-cb $marking", "$l $psc1 $iq $no-par $conserve $mf-no $marque",
      "$l $psac1 $g1 $no-par $literal $vp-no $marcar"},
     "$es~compdisplay."},
    {{"$l $sl1 $kps", "$l $sl1 $rnc", "$l $pl1 $rnc"}, nullptr},
    {{"$l $sl1 $ptys", "$l $sl1 $psc", "$l $pl1 $psac"}, "$es~poem."},
    {{"$l $sl1 $ptys%d", "$l $sl1 $psc%d", "$l $pl1 $psac%d"}, "$es~poem."},
    {{"$l $sl1 $ptys1 $cb $no-par $as-is $wb-cb $marking",
      "$l $sl1 $psc1 $iq $no-par $conserve $mf-no $marque",
      "$l $pl1 $psac1 $g1 $no-par $literal $vp-no $marcar"},
     "$es~compdisplay."},
    {{"$l $sl1", "$l $sl1", "$l $pl1"}, nullptr},
    {{"$l", "$l", "$l"}, nullptr},
    {{"$leaf- ", "$pof- ", "$leaf- "}, nullptr},
    {{"$p", "$p", "$p"}, nullptr},
    {{"$ptye $l $sl1", "$pst $l $sl1", "$psap $l $pl1"}, "$ee~poem."},
    {{"$ptye", "$pst", "$psap"}, "$ee~poem."},
    {{"$ptys", "$psc", "$psac"}, "$es~poem."},
    {{"$ptys%d", "$psc%d", "$psac%d"}, "$es~poem."},
    {{"$q-- .", "$q-- .", "$q-- ."}, nullptr},
    {{"$q-- $:", "$q-- $:", "$q-- $:"}, nullptr},
    {{"$q-- ;", "$q-- ;", "$q-- ;"}, nullptr},
    {{"$spacing $wb $compress $par $tx $ptye $l $sl1", "$espace $mf $compress $par $tx $pst $l $sl1",
      "$espaciar $vp $comprim $par $g2 $psap $l $pl1"},
     "$ee~compdisplay."},
    {{"$tab%d ", "$tab%d ", "$tab%d "}, nullptr},
    {{"$tab%dd $:", "$tab%dd $:", "$tab%dd $:"}, nullptr},
    {{"$tab%dr $:", "$tab%dr $:", "$tab%dr $:"}, nullptr},
    {{"$tls ", "$htc ", "$tlc "}, nullptr},
    {{"$es~para.", "$es~para.", "$es~para."}, nullptr},
    {{"$ee~para.", "$ee~para.", "$ee~para."}, nullptr},
    {{"$es~outline.", "$es~outline.", "$es~outline."}, nullptr},
    {{"$ee~outline.", "$ee~outline.", "$ee~outline."}, nullptr},
    {{"$es~poem.", "$es~poem.", "$es~poem."}, nullptr},
    {{"$ee~poem.", "$ee~poem.", "$ee~poem."}, nullptr},
    {{"$hl%d ", "$hl%d ", "$hl%d "}, nullptr},
};

// A code text with its numbers filled in. Only "%d" occurs in the slots,
// and a text with fewer of them than numbers given ignores the rest.
std::string code(PimState *s, int slot, int a = 0, int b = 0) {
  const char *t = s->slot[slot];
  std::string out;
  int n = 0;
  for (const char *p = t; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      out += std::to_string(n++ == 0 ? a : b);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void put(PimState *s, const std::string &text) { zqios_stream_puts(text.c_str(), s->output); }

// ---- Writing a line ----

bool holds(PimState *s, int line, int col) {
  return !pim_blank(pim_text(s, line, col)) && !(pim_fmt(s, line, col) & PIM_F_BLANK);
}

// The prefix, the cells first..last of a line (none for line -1), the
// suffix and a line end. Without a suffix, a line-end hyphen is doubled
// (kept as a hyphen) unless it is one of a hyphenated page's word breaks.
void pmoll(PimState *s, const std::string &prefix, int line, int first, int last, bool trim_left,
           bool keep, const std::string &suffix) {
  put(s, prefix);
  if (line >= 0) {
    while (last >= first && !holds(s, line, last)) --last;
    if (trim_left)
      while (first <= last && !holds(s, line, first)) ++first;
    for (int k = first; k <= last; ++k) {
      int f = pim_fmt(s, line, k);
      if (f & PIM_F_EMPH2) put(s, "__");
      else if (f & PIM_F_EMPH) put(s, "_");
      if (f & PIM_F_EMPH_END) put(s, "&@");
      if (f & PIM_F_EXT) put(s, "%");
      int c = pim_text(s, line, k);
      if ((f & PIM_F_BLANK) || c == 0) c = ' ';
      else if (f & PIM_F_QUOTE) c = '`';
      zqios_stream_pcmt_utf8(c, s->output);
      if (c == '$') {
        int next = k < last ? pim_text(s, line, k + 1) : 0;
        bool digit = next >= '0' && next <= '9';
        if (!(k < last && (digit || next == '.' || next == ','))) put(s, "$");
      }
    }
    if (last >= first && pim_text(s, line, last) == '-' && suffix.empty()) {
      bool soft = !keep && last > first && s->current->hyphenated &&
                  (pim_class(s, pim_text(s, line, last - 1)) & PIM_LETTER);
      if (!soft) put(s, "-");
    }
  }
  put(s, suffix);
  zqios_stream_pcmt('\n', s->output);
}

void code_line(PimState *s, const std::string &text) { pmoll(s, text, -1, 0, 0, false, false, ""); }

// ---- Marks ----

// Emphasis: "_" before an emphasised run, "&@" where it ends inside a word;
// a run of four or more emphasised words gets "__" before its first word and
// "_" before its last instead of marks on every word.
void pfuni(PimState *s, const PimBox &x) {
  int count = 0, first_l = -1, first_k = -1, second_l = -1, second_k = -1, prev_l = -1, prev_k = -1;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    bool prev_emph = false, prev_letter = false;
    for (int k = x.chlf; k <= x.chrt; ++k) {
      int cls = pim_class(s, pim_text(s, l, k));
      bool letter = (cls & PIM_LETTER) != 0;
      bool emph = letter && (pim_attr(s, l, k) & PIM_A_EMPH);
      if (emph && !prev_emph) pim_fmt(s, l, k) |= PIM_F_EMPH;
      if (letter && !emph) {
        if (prev_emph) pim_fmt(s, l, k) |= PIM_F_EMPH_END;
        count = 0;
      }
      if (emph && !prev_letter) {  // an emphasised word starts
        ++count;
        if (count == 1) first_l = l, first_k = k;
        if (count == 2) second_l = l, second_k = k;
        if (count >= 4) {
          if (count == 4) {
            pim_fmt(s, first_l, first_k) |= PIM_F_EMPH2;
            pim_fmt(s, second_l, second_k) &= ~PIM_F_EMPH;
          }
          pim_fmt(s, prev_l, prev_k) &= ~PIM_F_EMPH;
        }
        prev_l = l, prev_k = k;
      }
      prev_emph = emph;
      prev_letter = letter;
    }
  }
}

// Rules at the box's edges become blanks, extended characters get "%", and
// apostrophes used as single quotation marks become grave accents.
void pforn(PimState *s, const PimBox &x) {
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    int k = x.chlf;
    while (k <= x.chrt && (pim_attr(s, l, k) & PIM_A_VRULE)) pim_fmt(s, l, k++) |= PIM_F_BLANK;
    if (k < x.chrt && x.chrt > x.chlf)
      for (int j = x.chrt; j >= k && (pim_attr(s, l, j) & PIM_A_VRULE); --j)
        pim_fmt(s, l, j) |= PIM_F_BLANK;
  }
  if (s->style[11] == 0)
    for (int l = x.lntp; l <= x.lnbt; ++l)
      for (int k = x.chlf; k <= x.chrt; ++k)
        if (pim_attr(s, l, k) & PIM_A_EXT) pim_fmt(s, l, k) |= PIM_F_EXT;
  enum { kAfterBlank, kInWord, kOther };
  int open_l = -1, open_k = -1;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    int st = kAfterBlank;
    for (int k = x.chlf; k <= x.chrt; ++k) {
      int c = pim_text(s, l, k);
      int cls = pim_class(s, c);
      if (c == '\'') {
        if (st == kAfterBlank) {
          open_l = l, open_k = k;
        } else if (st == kInWord && open_l >= 0) {
          int next = k < x.chrt ? pim_text(s, l, k + 1) : 0;
          bool ends = k == x.chrt || next > 0x7E ||
                      !(pim_class(s, next) & (PIM_LETTER | PIM_DIGIT));
          if (ends) {
            pim_fmt(s, open_l, open_k) |= PIM_F_QUOTE;
            pim_fmt(s, l, k) |= PIM_F_QUOTE;
            open_l = open_k = -1;
          }
        }
        st = kOther;
        continue;
      }
      if (pim_blank(c)) st = kAfterBlank;
      else if (cls & (PIM_LETTER | PIM_DIGIT)) st = kInWord;
      else if ((cls & PIM_FOLLOWS) && st == kInWord) st = kInWord;
      else if ((cls & PIM_PRECEDES) && st == kAfterBlank) st = kAfterBlank;
      else st = kOther;
    }
  }
}

// ---- Braille width ----

// The widest line of the box in braille cells, as the translator writes it.
int pcwbrl(PimState *s, const PimBox &x) {
  int widest = 0;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    std::string in;
    for (int k = x.chlf; k <= x.chrt; ++k) {
      int c = pim_text(s, l, k);
      in += static_cast<char>(c ? c & 0xFF : ' ');
    }
    while (!in.empty() && in.back() == ' ') in.pop_back();
    if (in.empty()) continue;
    if (!s->braille || !s->braille->active) {
      if (static_cast<int>(in.size()) > widest) widest = static_cast<int>(in.size());
      continue;
    }
    char out[401];
    zqios__s_stream is, os;
    zqios_stream_create(&is, nullptr);
    zqios_stream_create(&os, nullptr);
    zqios_stream_activate_buf(&is, ZQIOS_READ_BINARY, &in[0], in.size());
    zqios_stream_activate_buf(&os, ZQIOS_WRITE_BINARY, out, sizeof out - 1);
    int rc = zqbte_engine_process(s->braille, &is, &os, nullptr);
    size_t n = static_cast<size_t>(os.written);
    zqios_stream_destroy(&is);
    zqios_stream_destroy(&os);
    if (rc != 0 || n == 0) continue;
    if (n > 1) --n;  // the line end the translator closes with
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
      ++count;
      if ((_vemsi[static_cast<unsigned char>(out[i])].flags & ZQCHI_LEAD) && i + 1 < n) ++i;
    }
    if (count > widest) widest = count;
  }
  return widest;
}

// ---- The kinds ----

int lines_of(const PimBox &x) { return x.lnbt - x.lntp + 1; }

void leaf(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  for (int l = x.lntp; l <= x.lnbt; ++l) pmoll(s, "", l, x.chlf, x.chrt, true, false, "");
  s->previous_element = 0;
}

void children(PimState *s, const PimBox &x) {
  for (int c = x.ptch; c >= 0; c = s->box[c].ptyo) pim_write_box(s, c);
}

void column(PimState *s, const PimBox &x) {
  if (x.ptch < 0) return leaf(s, x);
  bool kept = false;
  for (int c = x.ptch; c >= 0; c = s->box[c].ptyo) {
    int next = s->box[c].ptyo;
    if (next >= 0 && s->box[next].btyp == PIM_CLOSE) {
      code_line(s, code(s, kKps));
      kept = true;
    }
    pim_write_box(s, c);
  }
  if (kept) code_line(s, code(s, kKpe));
}

void page_number(PimState *s, const PimBox &x) {
  pforn(s, x);
  if (s->style[6] != 1) return;
  pmoll(s, code(s, kLeaf), x.lntp, x.chlf, x.chrt, true, true, "");
  s->previous_element = 2;
}

void running_head(PimState *s, const PimBox &x) {
  if (s->style[9] != 1) return;
  pforn(s, x);
  pmoll(s, code(s, kTls), x.lntp, x.chlf, x.chrt, true, true, code(s, kTle));
  s->head_written = true;
}

void computer(PimState *s, const PimBox &x) {
  code_line(s, code(s, s->previous_element == 1 ? kComputerAfter : kComputer));
  for (int l = x.lntp; l <= x.lnbt; ++l) pmoll(s, "", l, x.chlf, x.chrt, false, true, "");
  code_line(s, code(s, kComputerEnd));
  s->previous_element = 1;
}

void centred(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  int n = lines_of(x);
  if (pcwbrl(s, x) > s->cells_per_line) n *= 2;
  bool two = false;
  if (s->style[7] == 1 && s->previous_element == 0) {
    if (s->head_written)
      code_line(s, code(s, kBlankLine));
    else
      ++n, two = true;
  }
  if (s->style[8] == 1) ++n;
  std::string prefix = two ? code(s, kHdsNN, n, 1) : n == 1 ? code(s, kHds) : code(s, kHdsN, n);
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    pmoll(s, l == x.lntp ? prefix : "", l, x.chlf, x.chrt, true, true,
          code(s, l == x.lnbt ? kHde : kSpaceL));
  }
  if (s->style[8] == 1) {
    code_line(s, code(s, kBlankLine));
    s->previous_element = 1;
  } else {
    s->previous_element = 0;
  }
}

void flush_left(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  int w = s->cells_per_line - s->style[5];
  int divisor = w <= 0 ? 2 : w + 1;
  int a = lines_of(x) * (x.chrt - x.chlf + 1) / divisor;
  if (s->style[4] != 1 || s->previous_element == 1) {
    code_line(s, code(s, kCp, a + 1));
  } else {
    code_line(s, code(s, kCp, a + 2));
    code_line(s, code(s, kBlankLine));
  }
  code_line(s, code(s, kInd, s->style[5]));
  for (int l = x.lntp; l <= x.lnbt; ++l) pmoll(s, "", l, x.chlf, x.chrt, true, false, "");
  code_line(s, code(s, kInd1));
  s->previous_element = 0;
}

void salutation(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  code_line(s, code(s, s->previous_element == 1 ? kDisplayAfter : kDisplay));
  for (int l = x.lntp; l <= x.lnbt; ++l)
    pmoll(s, "", l, x.chlf, x.chrt, true, true, code(s, kSpaceL));
  code_line(s, code(s, kDisplayEnd));
  s->previous_element = 0;
}

// A box standing at the right of its parent is moved over by an indent that
// puts its widest line at the right margin of the braille page.
bool right_indent(PimState *s, const PimBox &x) {
  if (x.ptpa < 0) return false;
  const PimBox &p = s->box[x.ptpa];
  if (!(p.chrt - x.chrt <= s->factor[24] && x.chlf - p.chlf >= s->factor[25])) return false;
  int d = s->cells_per_line - pcwbrl(s, x) + 1;
  if (d > s->cells_per_line) d = s->cells_per_line;
  if (d < 2) return false;
  code_line(s, code(s, kIndSpace, d));
  return true;
}

void close(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  bool indented = right_indent(s, x);
  code_line(s, code(s, s->previous_element == 1 ? kDisplayAfter : kDisplay));
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    bool any = false;
    for (int k = x.chlf; k <= x.chrt && !any; ++k) any = !pim_blank(pim_text(s, l, k));
    if (any) pmoll(s, "", l, x.chlf, x.chrt, true, true, code(s, kSpaceL));
  }
  code_line(s, code(s, kDisplayEndLine));
  if (indented) code_line(s, code(s, kInd1));
  s->previous_element = 1;
}

void block(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  bool indented = !s->styles && right_indent(s, x);
  code_line(s, s->styles ? code(s, kStartPoem)
                         : code(s, s->previous_element == 1 ? kDisplayAfter : kDisplay));
  for (int l = x.lntp; l <= x.lnbt; ++l)
    pmoll(s, "", l, x.chlf, x.chrt, true, true, code(s, kSpaceL));
  code_line(s, code(s, s->styles ? kEndPoem : kDisplayEndLine));
  if (indented) code_line(s, code(s, kInd1));
  s->previous_element = 1;
}

int first_word_from(PimState *s, int line, int from, int right) {
  int n = 0;
  while (from + n <= right && !pim_blank(pim_text(s, line, from + n))) ++n;
  return n;
}

void outline(PimState *s, const PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  int n = lines_of(x);
  std::vector<int> start(n), item(n);
  std::vector<int> levels;
  const PimBox &wide = x.ptpa >= 0 ? s->box[x.ptpa] : x;
  for (int i = 0; i < n; ++i) {
    int l = x.lntp + i;
    start[i] = x.chlf + pim_leading_blanks(s, l, x.chlf, x.chrt);
    bool is_item = i == 0 || start[i] < start[i - 1] ||
                   pim_enumerator(s, l, start[i], x.chrt, true);
    if (!is_item) {
      int room = pim_trailing_blanks(s, l - 1, wide.chlf, wide.chrt);
      is_item = first_word_from(s, l, start[i], x.chrt) < room;
    }
    item[i] = is_item;
    if (is_item) {
      bool known = false;
      for (int c : levels) known = known || c == start[i];
      if (!known) levels.push_back(start[i]);
    }
  }
  std::sort(levels.begin(), levels.end());
  int cap = s->cells_per_line - 4;
  auto level_of = [&](int col) {
    int k = 0;
    while (levels[k] != col) ++k;
    int level = 2 * k + 1;
    return level > cap ? (cap > 1 ? cap : 1) : level;
  };
  if (s->styles) {
    code_line(s, code(s, kStartOutline));
  } else {
    int e = s->style[12] ? s->style[12] : 4;
    code_line(s, code(s, s->previous_element == 1 ? kOutlineAfter : kOutline, e));
  }
  for (int i = 0; i < n; ++i) {
    int l = x.lntp + i;
    bool keep = !(i + 1 < n && !item[i + 1]);
    std::string prefix;
    if (item[i]) {
      int level = level_of(start[i]);
      prefix = s->styles ? code(s, kHeadingLevel, (level - 1) / 2) : code(s, kIndL, level);
    }
    pmoll(s, prefix, l, x.chlf, x.chrt, true, keep, "");
  }
  code_line(s, code(s, s->styles ? kEndOutline : kOutlineEnd));
  s->previous_element = 1;
}

void plain(PimState *s, PimBox &x) {
  pfuni(s, x);
  pforn(s, x);
  int m = -1;
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    int b = pim_leading_blanks(s, l, x.chlf, x.chrt);
    if (b <= x.chrt - x.chlf && (m < 0 || b < m)) m = b;
  }
  if (m < 0) m = 0;
  if (s->styles) s->style[3] = 1;
  // A paragraph that goes on from the last column or page has no opening
  // here; its closing code was written there, so none is written for it
  // again (a closing code without its opening would end a style never begun).
  bool open_par = false;
  auto open = [&] {
    if (s->styles) code_line(s, code(s, kStartPar)), open_par = true;
    else if (s->style[3] == 1) code_line(s, code(s, kPar));
    else code_line(s, "");
  };
  auto close_par = [&] {
    if (s->styles && open_par) code_line(s, code(s, kEndPar));
    open_par = false;
  };
  if (!x.bapa) open();
  for (int l = x.lntp; l <= x.lnbt; ++l) {
    // The first line's indent belongs to the paragraph just opened; a
    // second opening would make an empty paragraph.
    bool starts = pim_leading_blanks(s, l, x.chlf, x.chrt) >= m + 2;
    if (starts && (l > x.lntp || x.bapa)) {
      if (s->style[3] == 1) {
        close_par();
        open();
      } else {
        code_line(s, "");
      }
    }
    pmoll(s, "", l, x.chlf, x.chrt, true, false, "");
  }
  close_par();
  s->previous_element = 0;
}

// ---- Tables ----

enum { kLeft = 0, kRight = 1, kDecimal = 2 };

bool holds_text(PimState *s, int line, int col) { return !pim_blank(pim_text(s, line, col)); }

void measure_columns(PimState *s, const PimBox &t, int k) {
  int i = 0;
  for (int c = t.ptch; c >= 0 && i < k; c = s->box[c].ptyo, ++i) {
    const PimBox &x = s->box[c];
    s->col_box[i] = c;
    s->col_width[i] = pcwbrl(s, x);
    s->col_align[i] = kLeft;
    s->col_decimal[i] = 0;
    int lines = lines_of(x);
    bool right = true;
    for (int l = x.lntp; l <= x.lnbt && right; ++l) right = holds_text(s, l, x.chrt);
    if (right) {
      s->col_align[i] = kRight;
      continue;
    }
    if (lines < s->factor[11]) continue;
    for (int p = x.chrt; p >= x.chlf; --p) {
      int points = 0;
      bool fits = true;
      for (int l = x.lntp; l <= x.lnbt && fits; ++l) {
        int c2 = pim_text(s, l, p);
        if (pim_blank(c2)) continue;
        if (c2 != '.') {
          fits = false;
          continue;
        }
        bool digit = (p > x.chlf && (pim_class(s, pim_text(s, l, p - 1)) & PIM_DIGIT)) ||
                     (p < x.chrt && (pim_class(s, pim_text(s, l, p + 1)) & PIM_DIGIT));
        if (!digit) fits = false;
        else ++points;
      }
      if (fits && points > 0 && 10000LL * points / lines >= s->factor[13]) {
        s->col_align[i] = kDecimal;
        s->col_decimal[i] = p - x.chlf;
        break;
      }
    }
  }
}

// The table columns cols, one tab stop each, between the opening line and
// the table's end.
void columnar(PimState *s, const PimBox &t, const std::vector<int> &cols, int opening) {
  int sum = 0, k = static_cast<int>(cols.size());
  for (int c : cols) sum += s->col_width[c];
  int gap = s->style[2];
  if (k > 1) {
    int room = (s->cells_per_line - sum) / (k - 1);
    if (room < gap) gap = room;
  }
  std::vector<int> tab(k);
  int pos = 1;
  for (int i = 0; i < k; ++i) {
    int c = cols[i];
    tab[i] = s->col_align[c] == kRight     ? pos + s->col_width[c] - 1
             : s->col_align[c] == kDecimal ? s->col_decimal[c] + pos + 1
                                           : pos;
    pos += s->col_width[c] + gap;
  }
  code_line(s, code(s, opening));
  for (int l = t.lntp; l <= t.lnbt; ++l) {
    for (int i = 0; i < k; ++i) {
      int c = cols[i];
      const PimBox &x = s->box[s->col_box[c]];
      int align = s->col_align[c];
      std::string prefix =
          code(s, align == kLeft ? kTab : align == kRight ? kTabRight : kTabDecimal, tab[i]);
      bool blank = true;
      for (int j = x.chlf; j <= x.chrt && blank; ++j) blank = !holds(s, l, j);
      if (blank)
        code_line(s, prefix + code(s, align == kLeft ? kBlankLeft : kBlankRight));
      else
        pmoll(s, prefix, l, x.chlf, x.chrt, true, true, align == kLeft ? "" : code(s, kSemicolon));
    }
    code_line(s, code(s, kLine));
  }
  code_line(s, code(s, kTableEnd));
}

void table(PimState *s, const PimBox &t) {
  pforn(s, t);
  int k = 0;
  for (int c = t.ptch; c >= 0; c = s->box[c].ptyo) ++k;
  if (k == 0) return leaf(s, t);
  measure_columns(s, t, k);
  int sum = 0, widest_other = 0;
  for (int i = 0; i < k; ++i) {
    sum += s->col_width[i];
    if (i > 0 && s->col_width[i] > widest_other) widest_other = s->col_width[i];
  }
  int g = s->style[1];
  std::vector<int> all(k);
  for (int i = 0; i < k; ++i) all[i] = i;
  if (s->style[13] >= 0 && s->cells_per_line >= sum + (k - 1) * g) {
    columnar(s, t, all, kTableStart);
    s->previous_element = 1;
    return;
  }
  if (s->style[13] > 0 && s->col_width[0] + widest_other + g <= s->cells_per_line) {
    // Too wide for the page: parts that fit, each led by the first column.
    int i = 1;
    while (i < k) {
      std::vector<int> part{0};
      int used = s->col_width[0];
      while (i < k && (part.size() == 1 || used + g + s->col_width[i] <= s->cells_per_line)) {
        used += g + s->col_width[i];
        part.push_back(i++);
      }
      columnar(s, t, part, kPartStart);
    }
    s->previous_element = 1;
    return;
  }
  code_line(s, code(s, kDisplay));
  for (int l = t.lntp; l <= t.lnbt; ++l) {
    for (int i = 0; i < k; ++i) {
      const PimBox &x = s->box[s->col_box[i]];
      bool blank = true;
      for (int j = x.chlf; j <= x.chrt && blank; ++j) blank = !holds(s, l, j);
      bool first = i == 0, last = i == k - 1;
      if (blank)
        code_line(s, code(s, first ? kListFirst : last ? kListLast : kListOther));
      else
        pmoll(s, "", l, x.chlf, x.chrt, true, true, first ? ":" : last ? "." : ";");
    }
    code_line(s, code(s, kLine));
  }
  code_line(s, code(s, kListEnd));
  if (lines_of(t) >= 3) {
    code_line(s, code(s, kBlankLine));
    s->previous_element = 1;
  } else {
    s->previous_element = 0;
  }
}

}  // namespace

void pim_set_language(PimState *s, int language) {
  if (language < 0 || language > 2) language = 0;
  for (int i = 0; i < ZQPIM_SLOTS; ++i) {
    const Slot &slot = kSlots[i];
    if (i >= kStartPar && !s->styles) {
      s->slot[i][0] = 0;
      continue;
    }
    const char *t = s->styles && slot.style ? slot.style : slot.text[language];
    snprintf(s->slot[i], sizeof s->slot[i], "%s", t);
  }
}

void pim_write_box(PimState *s, int b) {
  PimBox &x = s->box[b];
  switch (x.btyp) {
    case PIM_COLUMN: return column(s, x);
    case PIM_NUMBER: return page_number(s, x);
    case PIM_HEAD:
    case PIM_FOOT: return running_head(s, x);
    case PIM_COMPUTER: return computer(s, x);
    case PIM_CENTRED: return centred(s, x);
    case PIM_FLUSH_LEFT: return flush_left(s, x);
    case PIM_SALUTATION: return salutation(s, x);
    case PIM_CLOSE: return close(s, x);
    case PIM_TEXT_BLOCK: return x.bapa ? outline(s, x) : block(s, x);
    case PIM_PLAIN: return plain(s, x);
    case PIM_TABLE: return table(s, x);
    default:
      if (x.ptch >= 0) return children(s, x);
      return leaf(s, x);
  }
}
