// The entry of the mathematics translation and its output writers.
#include "converters/zqmavis.h"

#include "converters/zqmavis_int.h"
#include "converters/zqmavis_tables.h"
#include "converters/zqtex_filter.h"
#include "converters/zqtex_node.h"
#include "core/zqchi.h"
#include "core/zqios.h"
#include "core/zqutf.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <cstring>

zqmav__s_state zqmav_state = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, nullptr};

// Every variable is reset, so that nothing of one conversion (a "\not"
// without its "=", an open text insert) reaches the next.
void quor_global_init() {
  Filter *running = zqmav_state.filter;
  zqmav_state = zqmav__s_state{};
  zqmav_state.CurrentParagraphStyle = -1;
  zqmav_state.filter = running;
}

// ---- The byte layer ----

static void PutOut(int byte, ZQMAV_STREAM *s) {
  s->lastLead = s->last >= 0x80 && !s->lastLead;
  s->last = byte & 0xFF;
  zqios_stream_putc(byte & 0xFF, s->out);
}

static void TraceByte(int byte, ZQMAV_STREAM *s) {
  char buf[16];
  snprintf(buf, sizeof buf, "{D+%.4X}", unsigned(byte));
  for (const char *p = buf; *p; p++) PutOut(*p, s);
  s->lineUsed = 1;
}

void zqmav_stream_putc(int byte, ZQMAV_STREAM *s) {
  byte &= 0xFF;
  if (s->flags & ZQMAV_TRACE) {
    if (byte == 10 || byte == 13 || (byte >= 32 && byte <= 126)) {
      s->lineUsed = byte != 10;
      PutOut(byte, s);
    } else if (byte == 0x1C) {
      s->lineUsed = 1;
      PutOut('[', s);
    } else if (byte == 0x1F) {
      s->lineUsed = 1;
      PutOut(']', s);
    } else {
      TraceByte(byte, s);
    }
    return;
  }
  s->lineUsed = byte != 10;
  PutOut(byte, s);
}

void insert_raw_byte(int byte, ZQMAV_STREAM *s) {
  s->lineUsed = 1;
  PutOut(byte, s);
}

void insert_char(int character, ZQMAV_STREAM *s) {
  if (s->flags & ZQMAV_XML) {
    const char *entity = nullptr;
    switch (character) {
      case '"': entity = "&quot;"; break;
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      default: break;
    }
    if (entity) {
      for (const char *p = entity; *p; p++) PutOut(*p, s);
      s->lineUsed = 1;
      return;
    }
  }
  zqmav_stream_putc(character, s);
}

void insert_byte(int byte, ZQMAV_STREAM *s) { zqmav_stream_putc(byte, s); }

void insert_text(const char *text, ZQMAV_STREAM *s) {
  for (const char *p = text; p && *p; p++) insert_char(static_cast<unsigned char>(*p), s);
}

void zqmav_stream_printf(ZQMAV_STREAM *s, const char *format, ...) {
  char buf[100];
  va_list args;
  va_start(args, format);
  vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  insert_text(buf, s);
}

void insert_code_string(const char *code, ZQMAV_STREAM *s) {
  PutOut((s->flags & ZQMAV_TRACE) ? '[' : 0x1C, s);
  s->lineUsed = 1;
  insert_text(code, s);
  if (s->flags & ZQMAV_TRACE) {
    PutOut(']', s);
    s->lineUsed = 1;
  } else {
    zqmav_stream_putc(0x1F, s);
  }
}

void insert_code_char(int character, ZQMAV_STREAM *s) {
  char text[2] = {char(character), '\0'};
  insert_code_string(text, s);
}

int insert_vemsii(unsigned character, ZQMAV_STREAM *s) {
  character &= 0xFFFF;
  if (character == 0) return 0;
  if ((s->flags & ZQMAV_TRACE) && (character < 32 || character > 126)) {
    TraceByte(int(character), s);
    return 1;
  }
  if (character < 128) {
    insert_char(int(character), s);
    return 1;
  }
  if (s->flags & ZQMAV_UTF8) {
    int u = chdiu(int(character));
    unsigned char bytes[6];
    int n = zqutf_encode(uint32_t(u), bytes);
    for (int i = 0; i < n; i++) zqmav_stream_putc(bytes[i], s);
    return 1;
  }
  if (character >> 8) zqmav_stream_putc(int(character >> 8), s);
  zqmav_stream_putc(int(character & 0xFF), s);
  return 1;
}

int insert_indexed_vemsii(const uint32_t *table, int count, int index, ZQMAV_STREAM *s) {
  if (!table || index < 0 || index >= count || table[index] == 0) return 0;
  return insert_vemsii(table[index], s);
}

int insert_multy_vemsii(const uint32_t *table, int count, ZQMAV_STREAM *s) {
  int any = 0;
  for (int i = 0; table && i < count; i++) any |= insert_vemsii(table[i], s);
  return any;
}

int insert_integral(const uint32_t *table, int count, ZQMAV_STREAM *s) {
  return insert_multy_vemsii(table, count, s);
}

int insert_two_vert_char(const uint32_t (*table)[3], int row, ZQMAV_STREAM *s) {
  return insert_multy_vemsii(table[row], 3, s);
}

int insert_three_vert_char(const uint32_t (*table)[5], int row, ZQMAV_STREAM *s) {
  return insert_multy_vemsii(table[row], 5, s);
}

int insert_string(const char *const *table, int count, int index, int fractionLevel,
                  int rootLevel, ZQMAV_STREAM *s) {
  if (!table || index < 0 || index >= count || !table[index]) return 0;
  char code[40];
  snprintf(code, sizeof code, "%s", table[index]);
  size_t n = strlen(code);
  if (table == Fraction || table == SlantFrac) {
    if (index != 1 && fractionLevel == -1)
      code[n++] = '0';
    else if (fractionLevel > 1)
      n += size_t(snprintf(code + n, sizeof code - n, "%d", fractionLevel - 1));
  } else if ((table == index_sqRoot || table == sqRoot) && rootLevel > 1) {
    n += size_t(snprintf(code + n, sizeof code - n, "%d", rootLevel - 1));
  }
  code[n] = '\0';
  insert_code_string(code, s);
  return 1;
}

int insert_function(const char *const *table, int count, const tagTNODE *, int index,
                    ZQMAV_STREAM *s) {
  if (!table || index < 0 || index >= count || !table[index] || !*table[index]) return 0;
  // A function name after a letter (an argument, a variable) is spaced from
  // it: "x sin 60", "sin A cos B".
  if (zqmav_state.in_math && s->last < 0x80 && isalpha(s->last) && !s->lastLead) insert_raw_byte(' ', s);
  insert_code_string("idle~lfs", s);
  for (const char *p = table[index]; *p; p++) insert_char(static_cast<unsigned char>(*p), s);
  return 1;
}

void insert_digits(int kind, long number, ZQMAV_STREAM *s) {
  if (kind != 2 || number < 1) {
    zqmav_stream_printf(s, "%ld", number);
    return;
  }
  // Letters counted in base 26 without a zero digit: 26 z, 27 aa, 52 az, 53 ba.
  char label[16];
  int n = 0;
  for (unsigned long m = static_cast<unsigned long>(number); m > 0 && n < 15; m = (m - 1) / 26)
    label[n++] = char('a' + (m - 1) % 26);
  while (n > 0) insert_char(label[--n], s);
}

void insert_array_flag(const tagTNODE *node) {
  if (!node) return;
  if (node->next)
    zqmav_state.Flaggreat = 1;
  else
    zqmav_state.Flagless = 1;
}

// ---- Paragraph styles ----

static const char *const kStyleStart[7] = {
    nullptr, "es~h1.", "es~h2.", "es~h3.", "es~para.", "es~para.continue.", "es~list."};
static const char *const kStyleEnd[7] = {
    "l", "ee~h1.", "ee~h2.", "ee~h3.", "ee~para.", "ee~para.continue.", "ee~list."};

void quor_translator_start_paragraph_style(ZQMAV_STREAM *s, int style) {
  int current = zqmav_state.CurrentParagraphStyle;
  if (zqmav_state.paragraph_resolved == 1 && current >= 0 && current <= 6)
    insert_code_string(kStyleEnd[current], s);
  zqmav_state.paragraph_resolved = 1;
  zqmav_state.CurrentParagraphStyle = style;
  if (style >= 1 && style <= 6) insert_code_string(kStyleStart[style], s);
}

void quor_translator_resolve_paragraph_style(ZQMAV_STREAM *s) {
  zqmav_state.paragraph_resolved = 0;
  int current = zqmav_state.CurrentParagraphStyle;
  if (current >= 0 && current <= 6) insert_code_string(kStyleEnd[current], s);
}

// ---- The entry ----

int zqmavis_convert(zqios__s_stream *out, zqios__s_stream *in, FILE *log, int options) {
  quor_global_init();
  char *buffer = static_cast<char *>(calloc(1, 2000));
  if (!buffer) return ZQMAV_NOMEM;
  char found[256];
  FILE *grammarFile = fopes("notebook.gmr", "rb", found);
  if (!grammarFile) {
    free(buffer);
    return ZQMAV_NOGRAMMAR;
  }
  Filter *filter = new Filter(grammarFile);
  zqmav_state.filter = filter;
  fclose(grammarFile);
  filter->Reset(nullptr, log, nullptr);
  ZQMAV_STREAM stream = {out, options, 0};
  insert_code_string("tcs", &stream);
  quor_translator_start_paragraph_style(&stream, ZQMAV_PARA_BODY);
  // The whole source, its mathematics in the forms the grammar reads.
  std::string source;
  char chunk[4096];
  for (size_t n; (n = zqios_stream_read(chunk, 1, sizeof chunk, in)) > 0;) source.append(chunk, n);
  source = zqmav_math_forms(source);
  zqios__s_stream rewritten;
  zqios_stream_create(&rewritten, nullptr);
  zqios_stream_activate_buf(&rewritten, ZQIOS_READ_BINARY, source.empty() ? nullptr : &source[0], source.size());
  int result = filter->TranslateFile(&rewritten, &stream, buffer, "n");
  zqios_stream_destroy(&rewritten);
  quor_translator_start_paragraph_style(&stream, ZQMAV_PARA_PLAIN);
  insert_code_string("tce", &stream);
  if ((options & ZQMAV_TRACE) && (options & (ZQMAV_TRACE_STRUCTURE | ZQMAV_TRACE_CHARACTERS)) &&
      stream.lineUsed == 1) {
    insert_char('\r', &stream);
    insert_char('\n', &stream);
  }
  free(buffer);
  filter->Reset(nullptr, nullptr, nullptr);
  delete filter;
  zqmav_state.filter = nullptr;
  return result == 3 ? ZQMAV_STOPPED : result == 2 ? ZQMAV_LOGGED : ZQMAV_OK;
}
