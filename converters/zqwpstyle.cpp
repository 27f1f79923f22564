// The WordPerfect style set "wpstyles.wsc": loading, the option overrides
// and the style stack of a conversion.
#include "converters/zqwpf.h"

#include <cstdlib>
#include <cstring>

#include "core/zqgbf.h"
#include "core/zqios.h"

namespace {

struct wpss_dir {
  uint32_t name;    // offset in the directory's name pool
  uint64_t offset;  // file offset of the style set
};

int Byte(FILE *f, int *b) {
  *b = std::fgetc(f);
  return *b < 0;
}

int U16(FILE *f, uint32_t *v) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, f) != 2) return 1;
  *v = static_cast<uint32_t>(b[0] | b[1] << 8);
  return 0;
}

int U32(FILE *f, uint64_t *v) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return 1;
  *v = static_cast<uint64_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint64_t>(b[3]) << 24;
  return 0;
}

int S16(FILE *f, int32_t *v) {
  uint32_t u;
  if (U16(f, &u)) return 1;
  *v = static_cast<int16_t>(u);
  return 0;
}

// Reads a 16-bit count and that many records of kind into a new array.
template <typename T>
int Table(FILE *f, int kind, T **out, int *count) {
  uint32_t n;
  if (U16(f, &n)) return 1;
  *out = static_cast<T *>(std::calloc(n ? n : 1, sizeof(T)));
  if (!*out) return 1;
  *count = static_cast<int>(n);
  for (uint32_t i = 0; i < n; ++i)
    if (simpleread(f, &(*out)[i], kind)) return 1;
  return 0;
}

// A 16-bit size and that many bytes, terminated one past them.
int Pool(FILE *f, char **pool, uint32_t *size) {
  if (U16(f, size)) return 1;
  *pool = static_cast<char *>(std::malloc(*size + 1));
  if (!*pool) return 1;
  if (std::fread(*pool, 1, *size, f) != *size) return 1;
  (*pool)[*size] = '\0';
  return 0;
}

}  // namespace

int simpleread(FILE *f, void *record, int kind) {
  switch (kind) {
    case 0:
    case 3: {
      int b;
      if (Byte(f, &b)) return 1;
      *static_cast<unsigned char *>(record) = static_cast<unsigned char>(b);
      return 0;
    }
    case 1: return S16(f, static_cast<int32_t *>(record));
    case 2: {
      uint64_t u;
      if (U32(f, &u)) return 1;
      *static_cast<int64_t *>(record) = static_cast<int32_t>(u);
      return 0;
    }
    case 4: return U16(f, static_cast<uint32_t *>(record));
    case 5: return U32(f, static_cast<uint64_t *>(record));
    case 7: {
      wpss_dir *d = static_cast<wpss_dir *>(record);
      return U16(f, &d->name) || U32(f, &d->offset);
    }
    case 8: {
      wpss_header *h = static_cast<wpss_header *>(record);
      uint64_t flags;
      if (U32(f, &flags)) return 1;
      h->flags = static_cast<int32_t>(flags);
      for (int32_t &o : h->overrides)
        if (S16(f, &o)) return 1;
      return S16(f, &h->default_value) || U16(f, &h->default_blocks);
    }
    case 9: {
      wpss_context_map *m = static_cast<wpss_context_map *>(record);
      return S16(f, &m->context) || U16(f, &m->second) || U16(f, &m->third) || U16(f, &m->record);
    }
    case 10: {
      wp_stylemap *m = static_cast<wp_stylemap *>(record);
      return S16(f, &m->name) || U16(f, &m->start) || U16(f, &m->end) || U16(f, &m->body);
    }
    case 11: {
      wpss_output *o = static_cast<wpss_output *>(record);
      return S16(f, &o->value) || U16(f, &o->blocks);
    }
    case 12: {
      wpss_text *t = static_cast<wpss_text *>(record);
      for (uint32_t &text : t->texts)
        if (U16(f, &text)) return 1;
      return S16(f, &t->threshold);
    }
    case 13: {
      wpss_blocks *b = static_cast<wpss_blocks *>(record);
      for (uint32_t &text : b->text)
        if (U16(f, &text)) return 1;
      return 0;
    }
  }
  return 1;
}

void wpss_free(wp_styleset *set) {
  std::free(set->pool);
  std::free(set->contexts);
  std::free(set->styles);
  std::free(set->outputs);
  std::free(set->texts);
  std::free(set->blocks);
  std::memset(set, 0, sizeof *set);
}

// OFFSET SIZE CONTENT of "wpstyles.wsc" (numbers little-endian)
//      0   10 generic header: kind 1, flag 0, version 0
//     10    4 offset of the default style set
//     14    2 directory count D
//     16    2 directory pool size P, then P bytes of zero-terminated names
// 18 + P  6*D directory entries: 2 name offset in the pool, 4 style-set offset
// at each style-set offset:
//           22 header: 4 flags, 7 x 2 overrides, 2 value and 2 block table of the default output record
//            2 + n  name pool of names and texts
//            2 + 8n context maps, 2 + 8n style maps, 2 + 4n output records,
//            2 + 12n text records, 2 + 38n block tables
int wpss_load_file(wp_styleset *set, FILE *f, wpf_context *context) {
  std::memset(set, 0, sizeof *set);
  zq_gbf header;
  uint64_t offset;
  uint32_t count, pool_size;
  char *pool = nullptr;
  wpss_dir *dir = nullptr;
  int failed = !zqogbf(f, &header) || header.first != 1 || header.second != 0 || header.third != 0 ||
               U32(f, &offset) || U16(f, &count) || Pool(f, &pool, &pool_size);
  if (!failed) {
    dir = static_cast<wpss_dir *>(std::calloc(count ? count : 1, sizeof *dir));
    failed = !dir;
    for (uint32_t i = 0; !failed && i < count; ++i) failed = simpleread(f, &dir[i], 7);
  }
  if (!failed && context && context->reader_version == 1) {
    wp_summary summary;
    if (wpds(context, &summary) == 0 && summary.bytes[WP_SUMMARY_TYPE]) {
      for (uint32_t i = 0; i < count; ++i) {
        if (dir[i].name >= pool_size) continue;  // the pool is terminated one past its size
        if (std::strcmp(pool + dir[i].name, summary.bytes + WP_SUMMARY_TYPE) == 0) {
          offset = dir[i].offset;
          break;
        }
      }
    }
  }
  std::free(dir);
  std::free(pool);
  failed = failed || std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0 || simpleread(f, &set->header, 8) ||
           Pool(f, &set->pool, &set->pool_size) || Table(f, 9, &set->contexts, &set->context_count) ||
           Table(f, 10, &set->styles, &set->style_count) || Table(f, 11, &set->outputs, &set->output_count) ||
           Table(f, 12, &set->texts, &set->text_count) || Table(f, 13, &set->blocks, &set->block_count);
  if (failed) {
    wpss_free(set);
    return -1;
  }
  set->depth = 0;
  set->stack[0].record = 0xFFFFFFFFu;  // the default output record
  set->stack[0].unmapped = 0;
  return 0;
}

int wpss_load(wp_styleset *set, wpf_context *context) {
  std::memset(set, 0, sizeof *set);
  char found[4096];
  zqios__s_stream *probe = zqios_search_open("wpstyles.wsc", found, sizeof found, ZQIOS_READ_BINARY, 0x120);
  if (!probe) return -1;
  zqios_close(probe);
  FILE *f = std::fopen(found, "rb");
  if (!f) return -1;
  const int rc = wpss_load_file(set, f, context);
  std::fclose(f);
  return rc;
}

void wpss_apply(const wp_styleset *set, wpbri_options *options) {
  int32_t *fields[7] = {&options->grade2,           &options->courier_computer, &options->mark_print_pages,
                        &options->preserve_hard_pages, &options->compress_skipped, &options->paragraph_style,
                        &options->indent_unit};
  for (int bit = 1; bit <= 7; ++bit)
    if (set->header.flags & (1 << bit)) *fields[bit - 1] = set->header.overrides[bit - 1];
}

int wpss_push_record(wp_styleset *set, uint32_t record) {
  if (record == 0xFFFF) {
    ++set->stack[set->depth].unmapped;
    return 0;
  }
  if (set->depth >= WPSS_MAX_PUSHED) return -1;
  ++set->depth;
  set->stack[set->depth].record = record;
  set->stack[set->depth].unmapped = 0;
  return 0;
}

int wpss_push_context(wp_styleset *set, int context) {
  for (int i = 0; i < set->context_count; ++i)
    if (set->contexts[i].context == context) return wpss_push_record(set, set->contexts[i].record);
  ++set->stack[set->depth].unmapped;
  return 0;
}

void wpss_pop(wp_styleset *set) {
  if (set->stack[set->depth].unmapped > 0)
    --set->stack[set->depth].unmapped;
  else if (set->depth > 0)
    --set->depth;
}

uint32_t wpss_current(const wp_styleset *set) { return set->stack[set->depth].record; }
