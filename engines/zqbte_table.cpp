// Loader of ".btb" rule tables. It works on the whole file in memory so that
// every count and index can be checked against what the file really holds:
// a short or damaged table is refused instead of being read as garbage.
#include "engines/zqbte_table.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

// The file, little-endian, no padding (V = version, W = state words):
//
// OFFSET SIZE       CONTENT
//      0 40         table name
//     40 68         ignored
//    108 i16        magic 6727
//    110 i16        version V, 10..19
//    112 i16        W, only from V 18 on (otherwise W is 1)
//        i16 x4     G groups, T transitions, K conditions, S state changes
//        G records  u8 group byte; class bits (i16 V10, i32 V11-12, i64 later);
//                   i16 fallback state change; u8 fallback output; i16 first entry
//        i16 Q      character slots (0..256), then Q x i16 group of each character
//        (V >= 12)  i16 P, i16 R, i16 U; (U+1) x i16 first alternative of each
//                   pattern; R x i16 alternative offsets; P bytes of program
//        i16 E      entries; B (i16 before V13, else i32); E offsets (same
//                   size); E x i16 links; E x i16 flags; B bytes of program
//        T records  i16 condition, i16 state change
//        K records  value mask, value expected
//        S records  value mask, value change
//        u8         default character
//        i16 x7     translation mode, output kind, default line mode, three
//                   ignored, unknown-character mode
// A value is i16 (V10), i32 (V11-12), i64 (V13-17) or W x i64 (V18-19).

namespace {

struct Reader {
  const unsigned char *p;
  const unsigned char *end;
  bool bad;
};

int64_t take(Reader *r, int n) {
  if (r->bad || r->end - r->p < n) {
    r->bad = true;
    return 0;
  }
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint64_t(r->p[i]) << (8 * i);
  r->p += n;
  if (n < 8 && (v >> (8 * n - 1)) & 1) v |= ~uint64_t(0) << (8 * n);  // sign-extend
  return int64_t(v);
}

const unsigned char *take_bytes(Reader *r, int64_t n) {
  if (r->bad || n < 0 || r->end - r->p < n) {
    r->bad = true;
    return nullptr;
  }
  const unsigned char *at = r->p;
  r->p += n;
  return at;
}

// Zero-filled array of n+extra elements; never a null result for n = 0.
template <typename T>
bool alloc(T **out, int64_t n) {
  *out = static_cast<T *>(calloc(size_t(n) + 1, sizeof(T)));
  return *out != nullptr;
}

int class_bits_size(int v) { return v == 10 ? 2 : v <= 12 ? 4 : 8; }

// Reads one value (W words) into words[2]; words beyond W are 0.
void take_value(Reader *r, int version, int w, uint64_t *words) {
  words[0] = words[1] = 0;
  if (version >= 18) {
    for (int i = 0; i < w; ++i) {
      uint64_t v = uint64_t(take(r, 8));
      if (i < ZQBTE_MAX_WORDS) words[i] = v;
    }
  } else {
    words[0] = uint64_t(take(r, version == 10 ? 2 : version <= 12 ? 4 : 8));
  }
}

// Checks the steps of one pattern alternative: each ends with 0xFC inside the
// program, and every call names an existing pattern.
bool alternative_ok(const zqbte__s_table *t, int off) {
  const int p = t->pattern_bytes;
  const int idx = t->version >= 18 ? 2 : 1;
  while (off < p) {
    int b = t->pattern_program[off];
    if (b == ZQBTE_P_END) return true;
    if (b == ZQBTE_P_CHAR) {
      off += 2;
    } else if (b == ZQBTE_P_CALL) {
      if (off + idx >= p) return false;
      int q = t->pattern_program[off + 1];
      if (idx == 2) q |= t->pattern_program[off + 2] << 8;
      if (q >= t->patterns) return false;
      off += 1 + idx;
    } else {
      off += 1;
    }
  }
  return false;
}

}  // namespace

int zqbte_value_size(int version, int words) {
  if (version == 10) return 2;
  if (version <= 12) return 4;
  if (version <= 17) return 8;
  return 8 * words;
}

void zqbte_table_release(zqbte__s_table *t) {
  assert(t);
  free(t->group_byte);
  free(t->group_classes);
  free(t->group_fallback_change);
  free(t->group_fallback);
  free(t->group_first);
  free(t->trans_condition);
  free(t->trans_change);
  free(t->cond_mask);
  free(t->cond_expected);
  free(t->change_mask);
  free(t->change_value);
  free(t->pattern_start);
  free(t->alt_offset);
  free(t->pattern_program);
  free(t->entry_offset);
  free(t->entry_link);
  free(t->entry_flags);
  free(t->entry_program);
  memset(t, 0, sizeof *t);
}

int zqbte_table_entry(const zqbte__s_table *t, int e, zqbte__s_entry *out) {
  if (e < 1 || e > t->entries) return -1;
  const unsigned char *p = t->entry_program + t->entry_offset[e] - 1;
  const unsigned char *end = t->entry_program + t->entry_bytes;
  int flags = t->entry_flags[e];
  zqbte__s_entry x;
  x.literal_len = flags & ZQBTE_F_LITERAL;
  x.output_len = (flags & ZQBTE_F_OUTPUT) >> 8;
  x.context_kind = flags & ZQBTE_F_CONTEXT;
  x.context_pattern = -1;
  x.context_class[0] = x.context_class[1] = -1;
  if (end - p < x.literal_len) return -1;
  x.literal = p;
  p += x.literal_len;
  auto need = [&](int n) { return end - p >= n; };
  switch (x.context_kind) {
    case ZQBTE_CTX_NONE:
      break;
    case ZQBTE_CTX_PATTERN:
      if (!need(2)) return -1;
      x.context_pattern = p[0] | (p[1] << 8);
      p += 2;
      break;
    case ZQBTE_CTX_CLASS1:
    case ZQBTE_CTX_CLASS2:
      if (!need(1)) return -1;
      if (p[0] == ZQBTE_P_CALL) {
        if (!need(2)) return -1;
        x.context_pattern = p[1];
        p += 2;
      } else if (x.context_kind == ZQBTE_CTX_CLASS1) {
        x.context_class[0] = p[0];
        p += 1;
      } else {
        if (!need(2)) return -1;
        x.context_class[0] = p[0];
        x.context_class[1] = p[1];
        p += 2;
      }
      break;
  }
  if (flags & ZQBTE_F_TRANS1) {
    x.transition = 1;
  } else if (t->version < 15) {
    if (!need(1)) return -1;
    x.transition = p[0];
    p += 1;
  } else {
    if (!need(2)) return -1;
    x.transition = p[0] | (p[1] << 8);
    p += 2;
  }
  if (flags & ZQBTE_F_CONSUME2) {
    x.consume = 2;
  } else {
    if (!need(1)) return -1;
    x.consume = p[0];
    p += 1;
  }
  if (!need(x.output_len)) return -1;
  x.output = p;
  *out = x;
  return 0;
}

int zqbte_table_load(zqbte__s_table *t, const unsigned char *bytes, size_t size) {
  assert(t && (bytes || size == 0));
  zqbte_table_release(t);
  Reader r{bytes, bytes + size, false};
  Reader *rd = &r;

  const unsigned char *name = take_bytes(rd, ZQBTE_HEAD_LEN);
  int magic = int(take(rd, 2));
  if (rd->bad) return ZQBTE_E_DAMAGED;
  if (magic != ZQBTE_MAGIC) return ZQBTE_E_MAGIC;
  int v = int(take(rd, 2));
  if (v < ZQBTE_VERSION_MIN || v > ZQBTE_VERSION_MAX) return rd->bad ? ZQBTE_E_DAMAGED : ZQBTE_E_VERSION;
  int w = v >= 18 ? int(take(rd, 2)) : 1;
  // More words than the translator keeps would silently drop conditions.
  if (w < 1 || w > ZQBTE_MAX_WORDS) return ZQBTE_E_DAMAGED;
  memcpy(t->name, name, ZQBTE_NAME_LEN);
  t->name[ZQBTE_NAME_LEN] = 0;
  t->version = v;
  t->words = w;

  auto fail = [&](int code) {
    zqbte_table_release(t);
    return code;
  };
  t->groups = int(take(rd, 2));
  t->transitions = int(take(rd, 2));
  t->conditions = int(take(rd, 2));
  t->changes = int(take(rd, 2));
  if (rd->bad || t->groups < 0 || t->transitions < 0 || t->conditions < 0 || t->changes < 0)
    return fail(ZQBTE_E_DAMAGED);

  const int G = t->groups;
  if (!alloc(&t->group_byte, G + 1) || !alloc(&t->group_classes, G + 1) ||
      !alloc(&t->group_fallback_change, G + 1) || !alloc(&t->group_fallback, G + 1) ||
      !alloc(&t->group_first, G + 1))
    return fail(ZQBTE_E_DAMAGED);
  for (int g = 1; g <= G; ++g) {
    t->group_byte[g] = (unsigned char)take(rd, 1);
    t->group_classes[g] = uint64_t(take(rd, class_bits_size(v)));
    t->group_fallback_change[g] = int(take(rd, 2));
    t->group_fallback[g] = (unsigned char)take(rd, 1);
    t->group_first[g] = int(take(rd, 2));
  }

  int q = int(take(rd, 2));
  if (rd->bad) return fail(ZQBTE_E_DAMAGED);
  if (q > ZQBTE_MAX_CLASS_SLOTS) return fail(ZQBTE_E_SLOTS);
  if (q < 0) return fail(ZQBTE_E_DAMAGED);
  for (int c = 0; c < q; ++c) t->char_group[c] = int(take(rd, 2));

  if (v >= 12) {
    t->pattern_bytes = int(take(rd, 2));
    t->alternatives = int(take(rd, 2));
    t->patterns = int(take(rd, 2));
    if (rd->bad || t->pattern_bytes < 0 || t->alternatives < 0 || t->patterns < 0)
      return fail(ZQBTE_E_DAMAGED);
    if (!alloc(&t->pattern_start, t->patterns + 1) || !alloc(&t->alt_offset, t->alternatives) ||
        !alloc(&t->pattern_program, t->pattern_bytes))
      return fail(ZQBTE_E_DAMAGED);
    for (int i = 0; i <= t->patterns; ++i) t->pattern_start[i] = int(take(rd, 2));
    for (int i = 0; i < t->alternatives; ++i) t->alt_offset[i] = int(take(rd, 2));
    const unsigned char *prog = take_bytes(rd, t->pattern_bytes);
    if (rd->bad) return fail(ZQBTE_E_DAMAGED);
    memcpy(t->pattern_program, prog, size_t(t->pattern_bytes));
  } else {
    if (!alloc(&t->pattern_start, 1) || !alloc(&t->alt_offset, 0) ||
        !alloc(&t->pattern_program, 0))
      return fail(ZQBTE_E_DAMAGED);
  }

  t->entries = int(take(rd, 2));
  t->entry_bytes = int(take(rd, v < 13 ? 2 : 4));
  if (rd->bad || t->entries < 0 || t->entry_bytes < 0) return fail(ZQBTE_E_DAMAGED);
  const int E = t->entries;
  if (int64_t(E) * 6 > rd->end - rd->p || t->entry_bytes > rd->end - rd->p)
    return fail(ZQBTE_E_DAMAGED);  // before allocating what the file cannot hold
  if (!alloc(&t->entry_offset, E + 1) || !alloc(&t->entry_link, E + 1) ||
      !alloc(&t->entry_flags, E + 1) || !alloc(&t->entry_program, t->entry_bytes))
    return fail(ZQBTE_E_DAMAGED);
  for (int e = 1; e <= E; ++e) t->entry_offset[e] = int(take(rd, v < 13 ? 2 : 4));
  for (int e = 1; e <= E; ++e) t->entry_link[e] = int(take(rd, 2));
  for (int e = 1; e <= E; ++e) {
    int f = int(take(rd, 2)) & 0xFFFF;
    if (v < 13) f = (f & ~0xC030) | ((f & 0x30) << 10);
    t->entry_flags[e] = f;
  }
  const unsigned char *prog = take_bytes(rd, t->entry_bytes);
  if (rd->bad) return fail(ZQBTE_E_DAMAGED);
  memcpy(t->entry_program, prog, size_t(t->entry_bytes));

  const int T = t->transitions, K = t->conditions, S = t->changes;
  if (!alloc(&t->trans_condition, T + 1) || !alloc(&t->trans_change, T + 1) ||
      !alloc(&t->cond_mask, (K + 1) * 2) || !alloc(&t->cond_expected, (K + 1) * 2) ||
      !alloc(&t->change_mask, (S + 1) * 2) || !alloc(&t->change_value, (S + 1) * 2))
    return fail(ZQBTE_E_DAMAGED);
  for (int i = 1; i <= T; ++i) {
    t->trans_condition[i] = int(take(rd, 2));
    t->trans_change[i] = int(take(rd, 2));
  }
  for (int i = 1; i <= K; ++i) {
    take_value(rd, v, w, &t->cond_mask[i * 2]);
    take_value(rd, v, w, &t->cond_expected[i * 2]);
  }
  for (int i = 1; i <= S; ++i) {
    take_value(rd, v, w, &t->change_mask[i * 2]);
    take_value(rd, v, w, &t->change_value[i * 2]);
  }
  t->default_char = int(take(rd, 1)) & 0xFF;
  t->translation_mode = int(take(rd, 2));
  t->output_kind = int(take(rd, 2));
  t->default_line_mode = int(take(rd, 2));
  for (int i = 0; i < 3; ++i) take(rd, 2);
  t->unknown_mode = int(take(rd, 2));
  if (rd->bad) return fail(ZQBTE_E_DAMAGED);
  if (t->unknown_mode == 0) t->unknown_mode = 1;

  // Cross-checks: every index must land inside its array, so that the
  // translator never has to distrust the table while it runs.
  for (int c = 0; c < 256; ++c)
    if (t->char_group[c] < 0 || t->char_group[c] > G) return fail(ZQBTE_E_DAMAGED);
  for (int g = 1; g <= G; ++g) {
    if (t->group_first[g] > E) return fail(ZQBTE_E_DAMAGED);
    if (t->group_fallback_change[g] < 0 || t->group_fallback_change[g] > S)
      return fail(ZQBTE_E_DAMAGED);
  }
  for (int i = 1; i <= T; ++i)
    if (t->trans_condition[i] < 0 || t->trans_condition[i] > K || t->trans_change[i] < 0 ||
        t->trans_change[i] > S)
      return fail(ZQBTE_E_DAMAGED);
  for (int i = 0; i < t->patterns; ++i)
    if (t->pattern_start[i] < 0 || t->pattern_start[i] > t->pattern_start[i + 1])
      return fail(ZQBTE_E_DAMAGED);
  if (t->patterns > 0 && t->pattern_start[t->patterns] > t->alternatives)
    return fail(ZQBTE_E_DAMAGED);
  for (int i = 0; i < t->alternatives; ++i)
    if (t->alt_offset[i] < 0 || !alternative_ok(t, t->alt_offset[i])) return fail(ZQBTE_E_DAMAGED);
  for (int e = 1; e <= E; ++e) {
    if (t->entry_offset[e] < 1 || t->entry_offset[e] > t->entry_bytes + 1)
      return fail(ZQBTE_E_DAMAGED);
    if (t->entry_link[e] > E) return fail(ZQBTE_E_DAMAGED);
    if (v < 13 && (t->entry_flags[e] & ZQBTE_F_LITERAL) > 15) return fail(ZQBTE_E_DAMAGED);
    zqbte__s_entry x;
    if (zqbte_table_entry(t, e, &x) != 0) return fail(ZQBTE_E_DAMAGED);
    if (x.context_pattern >= t->patterns || x.transition < 0 || x.transition > T)
      return fail(ZQBTE_E_DAMAGED);
  }
  return 0;
}
