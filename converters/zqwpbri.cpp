// The WordPerfect conversion into coded text: the entry, its options, the
// paragraph loop with the notes after a paragraph, the code writers and the
// failure path.
#include "converters/zqwpf.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "converters/zqwpbri_int.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqios_ole.h"
#include "core/zqocd.h"

wpbri_state wpbri_sv;
wpbri_options wpbri_opt;
wpf_context wpf;

void wpbri_fail(int code) { throw wpbri_abort{code}; }

// ---- Output ----

void wpb_byte(int byte) {
  ebwic(wpbri_sv.out, byte & 0xFF);
  ebwmcr(wpbri_sv.out);
}

void insert_prelims(const char *, int) {
  wpbri_state &s = wpbri_sv;
  if (!s.page_at_next || !wpbri_opt.mark_print_pages) return;
  if (s.columns_on && ++s.column <= s.columns) return;
  // Cleared first: the marker itself is output.
  s.page_at_next = 0;
  s.column = 1;
  ++s.page;
  inpgno(s.page, s.roman);
}

void insert_code(const char *format, ...) {
  char text[40];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  insert_prelims(text, 0);
  wpb_byte(0x1C);
  for (const char *p = text; *p; ++p) wpb_byte(static_cast<unsigned char>(*p));
  wpb_byte(0x1F);
}

void insert_counted(const char *text, int length) {
  for (int i = 0; i < length; ++i) wpb_byte(text[i] == ' ' ? '_' : static_cast<unsigned char>(text[i]));
}

void insert_text(const char *text) {
  insert_prelims(text, 0);
  for (const char *p = text; *p; ++p) wpb_byte(static_cast<unsigned char>(*p));
}

// ---- The paragraph loop ----

namespace {

// The resets at each paragraph start.
void ParagraphStart() {
  wpbri_state &s = wpbri_sv;
  s.empty_paragraph = 1;
  s.pending_indent = s.pending_right_indent = 0;
  s.soft_return = s.soft_page = 0;
  s.page_at_next = 0;
  s.leading_tabs = s.tab_balance = 0;
  s.pending_tab = 0;
}

// One paragraph of the text or of a note: 1 when more text follows.
int Paragraph(bool first, bool in_note = false) {
  wpbri_state &s = wpbri_sv;
  ParagraphStart();
  if (first && wpbri_opt.mark_print_pages == 2) {
    s.page_at_next = 1;
    s.page = 0;
  }
  s.centre_start = 0;
  s.back_tab = 0;
  s.soft_hyphen = s.hyphen_written = 0;
  if (wpbri_opt.courier_computer) s.paragraph_fonts = wpb_scan_fonts();
  const int more = wpb_paragraph();
  // A note's last paragraph is ended by the note's own line end.
  if (more || !in_note) s.blank_lines = s.empty_paragraph ? s.blank_lines + 1 : 0;
  if (s.keep_lines > 0) --s.keep_lines;
  return more;
}

// The notes of the paragraph just written, each as an indented entry.
void Notes() {
  wpbri_state &s = wpbri_sv;
  if (s.note_count == 0) return;
  insert_code("ind5");
  s.in_notes = 1;
  uint32_t at = 0;
  const int count = s.note_count;
  for (int n = 0; n < count; ++n) {
    const unsigned char *e = s.notes + at;
    const uint32_t size = static_cast<uint32_t>(e[0] | e[1] << 8 | e[2] << 16 | e[3] << 24);
    const int length = e[4] | e[5] << 8 | e[6] << 16 | e[7] << 24;
    const int number = e[10] | e[11] << 8;
    insert_code("tab7");
    s.pending_spaces = 0;
    if (wpss_push_context(&s.styles, 4)) wpbri_fail(WPBRI_E_STYLES);
    if (wpf.reader_version != 2) {
      char digits[12];
      std::snprintf(digits, sizeof digits, "%d", number);
      for (const char *p = digits; *p; ++p) dochar(static_cast<unsigned char>(*p));
    }
    // The notes buffer does not move while its notes are read: notes met
    // inside a note are not collected.
    if (wptitk(&wpf, e + 16, length)) wpbri_fail(WPBRI_E_NEST);
    // A note's paragraphs count blank and kept lines as the main text does.
    const int depth = wpf.depth;
    while (wpf.depth >= depth)
      if (!Paragraph(false, true)) break;
    dlr_l();
    ++s.note_index;
    at += size;
  }
  s.in_notes = 0;
  insert_code("ind");
}

// Everything the conversion holds; safe to call twice.
void Release(ZQOCD__s_storage *storage, ZQOCD__s_stream *ole, zqios__s_stream *input) {
  wpbri_state &s = wpbri_sv;
  if (s.line_mark >= 0 && s.out) ebwfm(s.out, s.line_mark);
  s.line_mark = -1;
  wpecfn();
  wppkfn(&wpf);
  zqios_stream_destroy(input);
  if (ole->active) zqocd_stream_deactivate(ole);
  zqocd_stream_destroy(ole);
  zqocd_storage_destroy(storage);
  std::free(s.token);
  s.token = nullptr;
  std::free(s.notes);
  s.notes = nullptr;
  if (s.styles_loaded) wpss_free(&s.styles);
  s.styles_loaded = false;
}

}  // namespace

// Room for a note of length text bytes; grows the buffer so that no note of
// a paragraph is lost. Null without memory (the note is dropped).
unsigned char *wpb_note_entry(int length, int flags, int number) {
  wpbri_state &s = wpbri_sv;
  if (s.in_notes || length < 0) return nullptr;
  const uint32_t size = (static_cast<uint32_t>(length) + 16 + 3) & ~3u;
  if (s.notes_used + size > s.notes_size) {
    uint32_t want = s.notes_size ? s.notes_size : 2048;
    while (want < s.notes_used + size) want *= 2;
    auto *grown = static_cast<unsigned char *>(std::realloc(s.notes, want));
    if (!grown) return nullptr;
    s.notes = grown;
    s.notes_size = want;
  }
  unsigned char *e = s.notes + s.notes_used;
  std::memset(e, 0, 16);
  for (int i = 0; i < 4; ++i) e[i] = static_cast<unsigned char>(size >> (8 * i));
  for (int i = 0; i < 4; ++i) e[4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(length) >> (8 * i));
  e[8] = static_cast<unsigned char>(flags);
  e[10] = static_cast<unsigned char>(number);
  e[11] = static_cast<unsigned char>(number >> 8);
  s.notes_used += size;
  ++s.note_count;
  return e + 16;
}

int wpbri(zqerr__s_report *report, const wchar_t *path, ebwh *buffer, const wpbri_options *options,
          const wp_datestr *default_dates, wp_datestr *date_work) {
  wpbri_state &s = wpbri_sv;
  std::memset(&s, 0, sizeof s);
  std::memset(&wpf, 0, sizeof wpf);
  s.line_mark = -1;
  s.report = report;
  s.out = buffer;
  wpbri_opt = *options;
  wpdate_begin(default_dates, date_work);

  ZQOCD__s_storage storage;
  ZQOCD__s_stream ole;
  zqios__s_stream input;
  zqocd_storage_create(&storage, report);
  zqocd_stream_create(&ole, report);
  zqios_stream_create(&input, report);
  s.input = &input;

  bool opened = false;
  if (zqocd_storage_activate_w(&storage, path, ZQOCD_READ) == 0) {
    if (zqocd_stream_activate(&ole, &storage, "PerfectOffice_MAIN", ZQOCD_READ) == 0 &&
        zqios_stream_activate_ole_stream(&input, &ole, ZQIOS_READ_BINARY) == 0)
      opened = true;
    if (!opened) {
      if (ole.active) zqocd_stream_deactivate(&ole);
      zqocd_storage_deactivate(&storage);
    }
  }
  if (!opened) {
    const int rc = zqios_stream_activate_filename_search_w(&input, path, nullptr, 0, ZQIOS_READ_BINARY, ZQIOS_BY_NAME);
    if (rc) {
      Release(&storage, &ole, &input);
      return rc;
    }
  }

  int result = 0;
  try {
    if (zqios_stream_seek_set(&input, 0) != 0) wpbri_fail(WPBRI_E_READ);
    s.page_top = 1;
    s.font = s.previous_font = 4;
    s.left_margin = s.base_margin = 1200;
    s.first_margin = 1;
    s.margin_reset_once = 1;
    s.tab_align = 'L';
    s.columns = 2;
    s.column = 1;
    s.page = 1;
    s.last_char = 32;
    s.token = static_cast<unsigned char *>(std::malloc(WPF_BUFFER));
    if (!s.token) wpbri_fail(WPBRI_E_NOMEM);
    std::strcpy(s.language, "US");
    wpdtin("US");

    if (!wpinit(&wpf, &input)) wpbri_fail(WPBRI_E_HEADER);
    if (wpf.product_type != 1 || (wpf.file_type != 10 && wpf.file_type != 44)) wpbri_fail(WPBRI_E_NOT_WP);
    if (wpf.file_type == 10 && wpf.major_version == 0)
      wpf.reader_version = 1;
    else if (wpf.file_type == 10 && wpf.major_version == 2)
      wpf.reader_version = 2;
    else if (wpf.file_type == 44 && (wpf.major_version == 2 || wpf.major_version == 3))
      wpf.reader_version = 3;
    else
      wpbri_fail(WPBRI_E_VERSION);
    if (wpf.encryption_key != 0) wpbri_fail(WPBRI_E_PASSWORD);

    if (wpss_load(&s.styles, &wpf) != 0) wpbri_fail(WPBRI_E_STYLES);
    s.styles_loaded = true;
    wpss_apply(&s.styles, &wpbri_opt);

    const int pk = wppkin(&wpf, s.styles.styles, s.styles.style_count, s.styles.pool, s.styles.pool_size);
    if (pk == 2) wpbri_fail(WPBRI_E_NOMEM);
    if (pk == -1) wpbri_fail(WPBRI_E_READ);
    // A text area that starts past the file's end is a damaged file, not an
    // empty document.
    if (wpf.document_offset > 0 &&
        (zqios_stream_seek_set(&input, int64_t(wpf.document_offset) - 1) != 0 || zqios_stream_getc(&input) < 0))
      wpbri_fail(WPBRI_E_READ);
    if (zqios_stream_seek_set(&input, wpf.document_offset) != 0) wpbri_fail(WPBRI_E_READ);
    if (wpecin()) wpbri_fail(WPBRI_E_NOMEM);
    s.notes_size = 2048;
    s.notes = static_cast<unsigned char *>(std::malloc(s.notes_size));
    if (!s.notes) s.notes_size = 0;  // notes are dropped

    insert_code(wpbri_opt.grade2 ? "g2" : "g1");
    ebwmcl(buffer);
    s.line_mark = ebwdm(buffer);
    ebwmcr(buffer);

    bool first = true;
    for (;;) {
      s.notes_used = 0;
      s.note_count = 0;
      s.note_index = 0;
      const int more = Paragraph(first);
      first = false;
      Notes();
      if (!more) break;
    }

    if (s.attr18_depth > 0 && s.block_lines > 0) {
      // A block never closed: its line marks go.
      ebwmca(buffer, 0);
      for (;;) {
        const int b = ebwmcn(buffer);
        if (b == 0 || b == 12 || ebwgl(buffer) >= ebwgel(buffer)) break;
        if (b == 6)
          ebwdc(buffer);
        else
          ebwmcr(buffer);
      }
    }
  } catch (const wpbri_abort &abort) {
    result = abort.code;
  }
  Release(&storage, &ole, &input);
  return result;
}
