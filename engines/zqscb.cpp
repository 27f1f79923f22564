// The scrub engine: script tables and the rewriting loop.
#include "engines/zqscb.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/zqerr.h"
#include "core/zqios.h"
#include "core/zqios_text.h"

// One rule; its find string (without the first byte) and its replacement
// follow the record in the same allocation.
struct zqscb__s_rule {
  zqscb__s_rule *next;   // next rule of the bucket, in bucket order
  int find_len;          // bytes of the whole find string (1 for start and end rules)
  int rep_len;           // bytes of the replacement
  int state;             // state in which it applies; 0 = any
  int new_state;         // state after it; 0 = unchanged
  unsigned char edge;    // 0 ordinary, 1 start of text, 2 end of text
  unsigned char push;    // '(' save, ')' restore, else nothing
  const unsigned char *rest() const { return reinterpret_cast<const unsigned char *>(this + 1); }
  const unsigned char *replacement() const { return rest() + (find_len - 1); }
};

namespace {

enum { kStartBucket = 256, kEndBucket = 257 };

int fail(zqscb__s_engine *e, int code) {
  zqerr_report_activate(e->report, "scrub", code);
  return code;
}

// True when a must be tried before b: rules for a given state before those
// for any state, greater states first, then longer find strings. Ties go to
// the rule read later, so that a later table can override an earlier one.
bool before(const zqscb__s_rule *a, const zqscb__s_rule *b) {
  if ((a->state != 0) != (b->state != 0)) return a->state != 0;
  if (a->state != b->state) return a->state > b->state;
  return a->find_len >= b->find_len;
}

void insert(zqscb__s_engine *e, int bucket, zqscb__s_rule *rule) {
  zqscb__s_rule **link = &e->buckets[bucket];
  while (*link && !before(rule, *link)) link = &(*link)->next;
  rule->next = *link;
  *link = rule;
}

// A rule line taken apart.
struct Line {
  unsigned char find[ZQSCB_TEXT_MAX];
  int find_len;
  unsigned char rep[ZQSCB_TEXT_MAX + 1];  // +1: an include name is terminated
  int rep_len;
  int edge;
};

int read_table(zqscb__s_engine *e, zqios__s_stream *table, int def_state, int def_new,
               int depth);

int include(zqscb__s_engine *e, const char *name, int state, int new_state, int depth) {
  if (state >= 1 && state <= ZQSCB_DEFERRED && strlen(name) < ZQSCB_NAME_MAX &&
      !e->deferred[state - 1].name[0]) {
    zqscb__s_deferred *d = &e->deferred[state - 1];
    strcpy(d->name, name);
    d->state = state;
    d->new_state = new_state;
    return 0;
  }
  if (depth >= ZQSCB_DEPTH) return fail(e, ZQSCB_E_DEPTH);
  zqios__s_stream *s = zqios_search_open(name, nullptr, 0, 0, ZQIOS_BY_PREFIX);
  if (!s) return fail(e, ZQSCB_E_NOTFOUND);
  int rc = read_table(e, s, state, new_state, depth + 1);
  zqios_close(s);
  return rc;
}

// Parses one table line of n bytes; a rule goes into its bucket.
int parse_line(zqscb__s_engine *e, Line *L, const unsigned char *p, int n, int def_state,
               int def_new, int depth) {
  if (n == 0 || (n == 1 && p[0] == ' ')) return 0;
  L->find_len = L->rep_len = 0;
  L->edge = 0;
  int field = 1;                    // field being read
  bool any = false;                 // the line holds a field or a '~'
  int number = 0, sign = 1;         // value of field 3 or 4 so far
  int state = def_state, new_state = def_new;
  int push = 0;                     // field 5 so far
  bool map_find = false, map_rep = false;
  int i = 0;
  while (i < n) {
    int c = p[i++];
    if (c == '~') {
      any = true;
      if (field == 3) state = sign * number;
      if (field == 4) new_state = sign * number;
      if (++field > 5 + 1) return fail(e, ZQSCB_E_FIELDS);
      number = 0, sign = 1;
      continue;
    }
    if (field > 5) {
      if (c == ' ') continue;
      if (c == '|' && (i == n || p[i] == ' ')) break;
      return fail(e, ZQSCB_E_FIELDS);
    }
    if (c == '|') {
      if (i == n || p[i] == ' ') break;  // end of line or comment
      if (field <= 2) {
        int value;
        if (p[i] >= '0' && p[i] <= '9') {
          if (i + 3 > n || !(p[i + 1] >= '0' && p[i + 1] <= '9') ||
              !(p[i + 2] >= '0' && p[i + 2] <= '9'))
            return fail(e, ZQSCB_E_DIGITS);
          value = (p[i] - '0') * 100 + (p[i + 1] - '0') * 10 + (p[i + 2] - '0');
          i += 3;
          if (value > 258) return fail(e, ZQSCB_E_ESCAPE);
        } else {
          value = p[i++];
        }
        if (value == 256 || value == 257) {
          if (field != 1 || L->find_len != 0 || L->edge) return fail(e, ZQSCB_E_POSITION);
          L->edge = value == 256 ? 1 : 2;
          any = true;
          continue;
        }
        if (value == 258) {
          value = '\n';
          (field == 1 ? map_find : map_rep) = true;
        }
        c = value;
      } else if (field < 5) {
        return fail(e, ZQSCB_E_STATECHAR);
      }
    }
    any = true;
    if (field == 1) {
      if (L->find_len >= ZQSCB_TEXT_MAX) return fail(e, ZQSCB_E_FINDLONG);
      L->find[L->find_len++] = static_cast<unsigned char>(c);
    } else if (field == 2) {
      if (L->rep_len >= ZQSCB_TEXT_MAX) return fail(e, ZQSCB_E_REPLONG);
      L->rep[L->rep_len++] = static_cast<unsigned char>(c);
    } else if (field <= 4) {
      if (c == ' ') continue;
      if (c == '-') {
        sign = -sign;
      } else if (c >= '0' && c <= '9') {
        if (number > 214748362) return fail(e, ZQSCB_E_NUMBER);
        number = number * 10 + (c - '0');
      } else {
        return fail(e, ZQSCB_E_STATECHAR);
      }
    } else if (c != ' ') {
      push = c;
    }
  }
  // A field the line leaves open must not hold anything: its value would be
  // lost without a word, and the rule would apply in the wrong state.
  if (((field == 3 || field == 4) && number != 0) || (field == 5 && push != 0))
    return fail(e, ZQSCB_E_OPEN);
  if (!any) return 0;  // a comment line

  if (L->find_len == 0 && !L->edge) {
    if (L->rep_len == 0) return fail(e, ZQSCB_E_NONAME);
    L->rep[L->rep_len] = 0;
    return include(e, reinterpret_cast<const char *>(L->rep), state, new_state, depth);
  }
  if (map_find) e->map_reading = 1;
  if (map_rep) e->map_writing = 1;
  int find_len = L->edge ? 1 : L->find_len;
  int rest = L->edge ? 0 : L->find_len - 1;
  auto *rule = static_cast<zqscb__s_rule *>(malloc(sizeof(zqscb__s_rule) + rest + L->rep_len));
  if (!rule) return fail(e, ZQSCB_E_NOMEM);
  rule->next = nullptr;
  rule->find_len = find_len;
  rule->rep_len = L->rep_len;
  rule->state = state;
  rule->new_state = new_state;
  rule->edge = static_cast<unsigned char>(L->edge);
  rule->push = static_cast<unsigned char>(push);
  auto *text = reinterpret_cast<unsigned char *>(rule + 1);
  if (rest) memcpy(text, L->find + 1, rest);
  if (L->rep_len) memcpy(text + rest, L->rep, L->rep_len);
  int bucket = L->edge == 1 ? int(kStartBucket) : L->edge == 2 ? int(kEndBucket) : int(L->find[0]);
  insert(e, bucket, rule);
  return 0;
}

int read_table(zqscb__s_engine *e, zqios__s_stream *table, int def_state, int def_new,
               int depth) {
  // Line buffers are large; keep them off the stack of nested includes.
  auto *buf = static_cast<unsigned char *>(malloc(ZQSCB_LINE_MAX));
  auto *L = static_cast<Line *>(malloc(sizeof(Line)));
  if (!buf || !L) {
    free(buf);
    free(L);
    return fail(e, ZQSCB_E_NOMEM);
  }
  int rc = 0;
  bool first = true, more = true;
  while (rc == 0 && more) {
    int n = 0, c = 0;
    while (n < ZQSCB_LINE_MAX && (c = zqios_stream_gcmt(table)) >= 0 && c != '\n')
      buf[n++] = static_cast<unsigned char>(c);
    if (c < 0) more = false;
    if (c < 0 && n == 0) break;
    const unsigned char *p = buf;
    if (first && n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3, n -= 3;
    first = false;
    rc = parse_line(e, L, p, n, def_state, def_new, depth);
  }
  free(buf);
  free(L);
  return rc;
}

void free_rules(zqscb__s_engine *e) {
  if (!e->buckets) return;
  for (int b = 0; b < ZQSCB_BUCKETS; ++b) {
    for (zqscb__s_rule *r = e->buckets[b], *next; r; r = next) {
      next = r->next;
      free(r);
    }
  }
  free(e->buckets);
  e->buckets = nullptr;
}

// Reads the table waiting for state, if any. The slot is freed only after
// the reading, so a table that defers itself is read at once instead and
// meets the depth limit, instead of being read again at every entry.
void load_deferred(zqscb__s_engine *e, int state) {
  if (state < 1 || state > ZQSCB_DEFERRED || !e->deferred[state - 1].name[0]) return;
  zqscb__s_deferred d = e->deferred[state - 1];
  zqscb_engine_activate_additional_tablename(e, d.name, d.state, d.new_state);
  e->deferred[state - 1].name[0] = 0;
}

// The look-ahead: the input read in blocks, at least ZQSCB_TEXT_MAX bytes
// ahead of the current one while the input lasts. Mapped line ends are read
// a character at a time, since a CR and an LF may pair across two blocks.
struct Input {
  enum { kBlock = 1 << 16, kCapacity = kBlock + ZQSCB_TEXT_MAX };
  unsigned char *bytes;
  size_t pos;    // the current byte
  size_t end;    // one past the last byte held
  bool ended;    // nothing more to read
  zqios__s_stream *stream;
  bool mapped;
  size_t held() const { return end - pos; }
  // Reads until n bytes are held or the input has ended.
  void need(size_t n) {
    if (held() >= n || ended) return;
    if (pos > 0) {
      memmove(bytes, bytes + pos, held());
      end -= pos;
      pos = 0;
    }
    while (!ended && end < n) {
      if (mapped) {
        while (end < size_t(kCapacity)) {
          int c = zqios_stream_gcmt(stream);
          if (c < 0) {
            ended = true;
            break;
          }
          bytes[end++] = static_cast<unsigned char>(c);
        }
      } else {
        size_t got = zqios_stream_read(bytes + end, 1, kCapacity - end, stream);
        if (got == 0) ended = true;
        end += got;
      }
    }
  }
};

// The output, written in blocks.
struct Output {
  enum { kBlock = 1 << 16 };
  unsigned char *bytes;
  size_t n;
  zqios__s_stream *stream;
  void flush() {
    if (n) zqios_stream_write(bytes, 1, n, stream);
    n = 0;
  }
  void put(const unsigned char *p, size_t count) {
    if (n + count > size_t(kBlock)) {
      flush();
      if (count > size_t(kBlock)) {
        zqios_stream_write(p, 1, count, stream);
        return;
      }
    }
    memcpy(bytes + n, p, count);
    n += count;
  }
};

void enter(zqscb__s_engine *e, int new_state) {
  if (new_state != 0 && new_state != e->state) {
    e->state = new_state;
    load_deferred(e, new_state);
  }
}

void apply(zqscb__s_engine *e, const zqscb__s_rule *r, Output *out) {
  if (r->rep_len) out->put(r->replacement(), size_t(r->rep_len));
  if (r->push == ')') {
    if (e->saved > 0) e->state = e->stack[--e->saved];
  } else if (r->push == '(') {
    if (e->saved < ZQSCB_STACK) e->stack[e->saved++] = e->state;
  }
  enter(e, r->new_state);
}

}  // namespace

void zqscb_engine_create(zqscb__s_engine *e, zqerr__s_report *report) {
  assert(e);
  memset(e, 0, sizeof *e);
  e->report = report;
}

int zqscb_engine_activate(zqscb__s_engine *e, zqios__s_stream *table) {
  assert(e && table);
  if (e->active) return fail(e, ZQSCB_E_ACTIVE);
  e->buckets = static_cast<zqscb__s_rule **>(calloc(ZQSCB_BUCKETS, sizeof(zqscb__s_rule *)));
  if (!e->buckets) return fail(e, ZQSCB_E_NOMEM);
  e->map_reading = e->map_writing = 0;
  e->saved = 0;
  memset(e->deferred, 0, sizeof e->deferred);
  e->active = 1;
  int rc = read_table(e, table, 0, 0, 0);
  if (rc != 0) {
    zqscb_engine_deactivate(e);
    return rc;
  }
  e->initial_state = 1;
  e->state = 1;
  return 0;
}

int zqscb_engine_activate_tablename(zqscb__s_engine *e, const char *name) {
  assert(e && name);
  if (e->active) return fail(e, ZQSCB_E_ACTIVE);
  zqios__s_stream *s = zqios_search_open(name, nullptr, 0, 0, ZQIOS_BY_PREFIX);
  if (!s) return fail(e, ZQSCB_E_NOTFOUND);
  int rc = zqscb_engine_activate(e, s);
  zqios_close(s);
  return rc;
}

int zqscb_engine_activate_additional(zqscb__s_engine *e, zqios__s_stream *table, int state,
                                     int new_state) {
  assert(e && table);
  if (!e->active) return fail(e, ZQSCB_E_INACTIVE);
  return read_table(e, table, state, new_state, 0);
}

int zqscb_engine_activate_additional_tablename(zqscb__s_engine *e, const char *name, int state,
                                               int new_state) {
  assert(e && name);
  if (!e->active) return fail(e, ZQSCB_E_INACTIVE);
  zqios__s_stream *s = zqios_search_open(name, nullptr, 0, 0, ZQIOS_BY_PREFIX);
  if (!s) return fail(e, ZQSCB_E_NOTFOUND);
  int rc = read_table(e, s, state, new_state, 0);
  zqios_close(s);
  return rc;
}

int zqscb_engine_defer_table(zqscb__s_engine *e, const char *name, int state, int new_state) {
  assert(e && name);
  if (!e->active) return fail(e, ZQSCB_E_INACTIVE);
  if (state < 1 || state > ZQSCB_DEFERRED || strlen(name) >= ZQSCB_NAME_MAX ||
      e->deferred[state - 1].name[0])
    return ZQSCB_E_DEFER;
  zqscb__s_deferred *d = &e->deferred[state - 1];
  strcpy(d->name, name);
  d->state = state;
  d->new_state = new_state;
  return 0;
}

int zqscb_engine_set_initial_state(zqscb__s_engine *e, int state) {
  assert(e);
  if (!e->active) return fail(e, ZQSCB_E_INACTIVE);
  e->initial_state = state;
  return 0;
}

int zqscb_engine_process(zqscb__s_engine *e, zqios__s_stream *out, zqios__s_stream *in) {
  assert(e && out && in);
  if (!e->active) return fail(e, ZQSCB_E_INACTIVE);
  Input input{};
  input.bytes = static_cast<unsigned char *>(malloc(Input::kCapacity));
  Output output{};
  output.bytes = static_cast<unsigned char *>(malloc(Output::kBlock));
  if (!input.bytes || !output.bytes) {
    free(input.bytes);
    free(output.bytes);
    return fail(e, ZQSCB_E_NOMEM);
  }
  input.stream = in;
  input.mapped = e->map_reading != 0;
  output.stream = out;
  input.need(ZQSCB_TEXT_MAX);

  e->applied = 0;
  e->saved = 0;
  e->state = e->initial_state;
  load_deferred(e, e->state);
  if (const zqscb__s_rule *start = e->buckets[kStartBucket]) apply(e, start, &output);

  zqscb__s_rule *const *buckets = e->buckets;
  while (input.held() > 0) {
    const unsigned char *here = input.bytes + input.pos;
    int c = here[0];
    if (!buckets[c]) {
      // Most bytes begin no rule: the run of them up to the next byte that
      // may is copied whole (or dropped whole in a negative state).
      size_t run = 1, held = input.held();
      while (run < held && !buckets[here[run]]) ++run;
      if (e->state > 0) output.put(here, run);
      input.pos += run;
      input.need(ZQSCB_TEXT_MAX);
      continue;
    }
    const zqscb__s_rule *hit = nullptr;
    for (const zqscb__s_rule *r = buckets[c]; r; r = r->next) {
      if (r->state != 0 && r->state != e->state) continue;
      if (size_t(r->find_len) > input.held()) continue;
      if (r->find_len == 1 || memcmp(here + 1, r->rest(), size_t(r->find_len - 1)) == 0) {
        hit = r;
        break;
      }
    }
    if (hit) {
      input.pos += size_t(hit->find_len);
      input.need(ZQSCB_TEXT_MAX);
      apply(e, hit, &output);
      ++e->applied;
      // A table read on entering the new state may have filled buckets.
      buckets = e->buckets;
    } else {
      if (e->state > 0) output.put(here, 1);
      ++input.pos;
      input.need(ZQSCB_TEXT_MAX);
    }
  }
  for (const zqscb__s_rule *r = e->buckets[kEndBucket]; r; r = r->next) {
    if (r->state == 0 || r->state == e->state) {
      if (r->rep_len) output.put(r->replacement(), size_t(r->rep_len));
      break;
    }
  }
  output.flush();
  free(input.bytes);
  free(output.bytes);
  return 0;
}

int zqscb_engine_deactivate(zqscb__s_engine *e) {
  assert(e);
  if (!e->active) return fail(e, ZQSCB_E_INACTIVE);
  free_rules(e);
  memset(e->deferred, 0, sizeof e->deferred);
  e->active = 0;
  return 0;
}

void zqscb_engine_destroy(zqscb__s_engine *e) {
  assert(e);
  if (e->active) zqscb_engine_deactivate(e);
}
