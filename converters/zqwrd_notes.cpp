// zqwrd stories: footnotes and endnotes at their references, the running
// heads and feet of sections, text boxes, codes given in comments, and the
// field instructions that the conversion acts on.
#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <strings.h>

#include "converters/zqwrd_convert.h"
#include "converters/zqwrd_equation.h"
#include "converters/zqwrd_style.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqutf.h"

namespace {

int32_t Character(const zqwrd__s_reader &cursor) {
  return static_cast<int32_t>(cursor.character & 0xFFFFFFFF);
}

// Positions a cursor in a story. Page-map marks belong to the main text
// only, so the story's cursor reports none.
int SeekStory(zqwrd__s_document *doc, zqwrd__s_reader *work, int32_t cp, int32_t limit) {
  int rc = zqwrd_read_seek_set(doc, work, cp, limit);
  work->character = int64_t{doc->page_map_count} << 32;
  return rc;
}

// The sub/superscript of the run starting at fc, normal when none starts there.
int IssAt(zqwrd__s_document *doc, uint32_t fc) {
  zqwrd__s_chp chp;
  zqwrd_chp_initialize(&chp, 1);
  uint8_t direct = 0;
  if (zqwrd_chpx_sprms_find_chp(doc, nullptr, fc, &chp, &direct) != 0) return 0;
  return chp.position & 7;
}

bool Empty(const char *name) {
  return !name[0] || strcasecmp(name, "none") == 0;
}

int64_t PlexCp(const zqwrd__s_plex *plex, uint32_t i) {
  return static_cast<int32_t>(zqwrd_plex_position(plex, i));
}

// Story positions are sums of lengths from the file, worked out in 64 bits;
// one outside the CPs a cursor can take becomes -1, where no story starts.
int32_t Cp(int64_t cp) { return cp >= 0 && cp <= INT32_MAX ? static_cast<int32_t>(cp) : -1; }

}  // namespace

int zqwrd_insert_subdocument(zqwrd__s_document *doc, zqwrd__s_reader *cursor, int32_t end_cp) {
  int iss = 0, n = 0;
  bool line_pending = false, hidden = false, in_instructions = false;
  std::string instructions;
  for (;;) {
    int r = zqwrd_read(doc, cursor);
    if (r == ZQWRD_READ_PARAGRAPH) {
      if (end_cp == INT32_MAX || cursor->cp + 1 >= end_cp) break;
      line_pending = true;
      n += zqwrd_iss_analyze(doc, &iss, IssAt(doc, static_cast<uint32_t>(zqwrd_fc_tell(doc))), 0);
      continue;
    }
    if (r == ZQWRD_READ_RUN) {
      n += zqwrd_iss_analyze(doc, &iss, IssAt(doc, static_cast<uint32_t>(cursor->fc)), 0);
      continue;
    }
    if (r != ZQWRD_READ_CHAR) break;
    const int32_t c = Character(*cursor);
    if (c == 19) {
      hidden = in_instructions = true;
      instructions.clear();
      continue;
    }
    if (c == 20) {
      in_instructions = false;
      if (instructions.find("FILENAME") != std::string::npos) hidden = false;
      continue;
    }
    if (c == 21) {
      hidden = in_instructions = false;
      continue;
    }
    if (hidden) {
      if (in_instructions && instructions.size() < 99) instructions += static_cast<char>(c & 0x7F);
      continue;
    }
    if (c == 2 || c == 8) continue;
    if (line_pending) {
      n += zqwrd_insert_code(doc, "%s", zqwrdHardReturn);
      line_pending = false;
    }
    if (c == 9) n += zqwrd_insert_code(doc, ">");
    else if (c >= 32) n += zqwrd_insert_uni(doc, static_cast<uint32_t>(c));
  }
  n += zqwrd_iss_analyze(doc, &iss, 0, 0);
  return n;
}

int zqwrd_insert_string_at(zqwrd__s_document *doc, const zqwrd__s_reader *cursor, int32_t cp,
                           int32_t cp_limit) {
  zqwrd__s_reader work;
  int n = 0;
  if (cp >= 0 && cp_limit >= 0 && SeekStory(doc, &work, cp, cp_limit) == 0)
    n = zqwrd_insert_subdocument(doc, &work, INT32_MAX);
  zqwrd_read_seek_restore(doc, cursor);
  return n;
}

namespace {

// The text of a story range [from, to), its stream restored to cursor.
int Story(zqwrd__s_document *doc, const zqwrd__s_reader *cursor, int32_t from, int32_t to,
          int32_t limit) {
  zqwrd__s_reader work;
  int n = 0;
  if (from >= 0 && limit >= 0 && to > from && SeekStory(doc, &work, from, limit) == 0)
    n = zqwrd_insert_subdocument(doc, &work, to);
  zqwrd_read_seek_restore(doc, cursor);
  return n;
}

// Whether the next character (run starts passed over) is a letter.
bool LetterFollows(zqwrd__s_document *doc, const zqwrd__s_reader *cursor) {
  zqwrd__s_reader work = *cursor;
  int r;
  do r = zqwrd_read(doc, &work);
  while (r == ZQWRD_READ_RUN || r == ZQWRD_READ_PAGE_MARK);
  zqwrd_read_seek_restore(doc, cursor);
  if (r != ZQWRD_READ_CHAR) return false;
  int32_t c = Character(work);
  return (c < 128 && isalpha(c)) || c >= 0xC0;
}

}  // namespace

void insert_footnote_or_endnote(zqwrd__s_document *doc, zqwrd__s_paragraph *p,
                                const zqwrd__s_reader *cursor, int automatic) {
  zqwrd__s_conversion *c = doc->conversion;
  if (!c || !zqwrd_is_word97(doc)) return;
  const uint32_t cp = static_cast<uint32_t>(cursor->cp);
  uint32_t i = 0;
  bool endnote = false;
  if (!zqwrd_plex_find_exact(&c->ftn_ref, cp, nullptr, &i)) {
    if (!zqwrd_plex_find_exact(&c->edn_ref, cp, nullptr, &i)) return;
    endnote = true;
  }
  const zqwrd__s_plex *texts = endnote ? &c->edn_txt : &c->ftn_txt;
  if (!texts->active || i + 1 > texts->count) return;
  const int64_t story = endnote ? int64_t{doc->ccp_text} + doc->ccp_ftn + doc->ccp_hdd + doc->ccp_atn
                                : int64_t{doc->ccp_text};
  const int32_t story_end = Cp(story + (endnote ? doc->ccp_edn : doc->ccp_ftn));
  const int32_t from = Cp(story + PlexCp(texts, i)), to = Cp(story + PlexCp(texts, i + 1));
  char note[ZQWRD_STYLE_NAME] = "", unused[ZQWRD_STYLE_NAME], reference[ZQWRD_STYLE_NAME] = "";
  zqwrd_builtin_style_find_characteristics(endnote ? 43 : 29, note, unused, nullptr);
  zqwrd_builtin_style_find_characteristics(endnote ? 42 : 38, unused, reference, nullptr);
  if (Empty(note)) note[0] = 0;
  if (Empty(reference)) reference[0] = 0;
  long &counter = endnote ? c->endnote_counter : c->footnote_counter;
  const int format = endnote ? doc->endnote_nfc : doc->footnote_nfc;
  long number = automatic ? ++counter : 0;
  const size_t note_length = strlen(note);
  auto body = [&] {
    int n = 0;
    if (note[0]) n += zqwrd_insert_code(doc, "es~%s", note);
    if (reference[0]) n += zqwrd_insert_code(doc, "es~%s", reference);
    if (automatic) n += zqwrd_insert_num(doc, number, format);
    if (reference[0]) n += zqwrd_insert_code(doc, "ee~%s", reference);
    const int64_t text_at = ebwgl(doc->output);
    int story = Story(doc, cursor, from, to, story_end);
    // The tab that sets a note's text off from its number is layout: the
    // number gets one space instead.
    char lead[3];
    if (automatic && story >= 3 && ebwget(doc->output, text_at, lead, 3) == 0 && !memcmp(lead, "\x1C>\x1F", 3)) {
      const int64_t after = ebwgl(doc->output);
      ebwmca(doc->output, text_at);
      ebwdis(doc->output, 3, " ");
      ebwmca(doc->output, after - 2);
      story -= 2;
    }
    n += story;
    if (note[0]) n += zqwrd_insert_code(doc, "ee~%s", note);
    return n;
  };
  bool wrote = false;
  if (note[0] && reference[0] && note[note_length - 1] != '.') {
    int n = 0;
    if (automatic && !endnote) {
      n += zqwrd_insert_code(doc, "es~%s", reference);
      n += zqwrd_insert_num(doc, number, format);
      n += zqwrd_insert_code(doc, "ee~%s", reference);
    }
    n += body();
    p->text_length += n;
    wrote = true;
  } else if (!endnote) {
    if (automatic) p->text_length += zqwrd_insert_num(doc, number, format);
    int64_t at = ebwgl(doc->output);
    ebwmca(doc->output, at + p->trailing_length);
    p->trailing_length += body();
    ebwmca(doc->output, at);
    wrote = true;
  } else {
    if (automatic) p->text_length += zqwrd_insert_num(doc, number, format);
    int64_t at = ebwgl(doc->output);
    ebwgfe(doc->output);
    int n = body();
    (void)n;
    ebwmca(doc->output, at);
    wrote = true;
  }
  zqwrd_read_seek_restore(doc, cursor);
  // The number runs into the next word otherwise.
  if (automatic && wrote && LetterFollows(doc, cursor)) p->text_length += zqwrd_insert_string(doc, " ", 1);
}

int zqwrd_insert_annotation_code(zqwrd__s_document *doc, const zqwrd__s_reader *cursor) {
  zqwrd__s_conversion *c = doc->conversion;
  if (!c || !zqwrd_is_word97(doc)) return 0;
  uint32_t i = 0;
  if (!zqwrd_plex_find_exact(&c->atn_ref, static_cast<uint32_t>(cursor->cp), nullptr, &i)) return 0;
  if (!c->atn_txt.active || i >= c->atn_txt.count + 1) return 0;
  const int64_t story = int64_t{doc->ccp_text} + doc->ccp_ftn + doc->ccp_hdd;
  zqwrd__s_reader work;
  std::u32string text;
  bool control = false;
  const int32_t from = Cp(story + PlexCp(&c->atn_txt, i)), limit = Cp(story + doc->ccp_atn);
  if (from >= 0 && limit >= 0 && SeekStory(doc, &work, from, limit) == 0) {
    int field = 0;
    for (;;) {
      int r = zqwrd_read(doc, &work);
      if (r == ZQWRD_READ_RUN) continue;
      if (r != ZQWRD_READ_CHAR) break;
      int32_t ch = Character(work);
      if (ch == 19) field++;
      else if (ch == 21 && field > 0) field--;
      else if (field == 0 && ch != 5 && text.size() < 99) text += static_cast<char32_t>(ch);
    }
  }
  zqwrd_read_seek_restore(doc, cursor);
  if (text.size() < 10) return 0;
  auto lower = [&](size_t k) { return text[k] < 128 ? static_cast<char>(tolower(static_cast<int>(text[k]))) : 0; };
  const char prefix[] = "zor:code";
  for (size_t k = 0; k < 8; k++)
    if (lower(k) != prefix[k]) return 0;
  std::string code;
  for (size_t k = 9; k < text.size(); k++) {
    if (text[k] < 32) control = true;
    unsigned char out[7];
    int n = zqutf_encode(text[k], out);
    code.append(reinterpret_cast<char *>(out), static_cast<size_t>(n > 0 ? n : 0));
  }
  // Codes from comments only when the user allows codes, and none that
  // would close the code early or open another.
  if (!c->options.allow_codes || control || code.empty()) return 0;
  return zqwrd_insert_code(doc, "%s", code.c_str());
}

int zqwrd_insert_text_box(zqwrd__s_document *doc, const zqwrd__s_reader *cursor,
                          zqwrd__s_paragraph *p) {
  zqwrd__s_conversion *c = doc->conversion;
  if (!c || !zqwrd_is_word97(doc)) return 0;
  const uint8_t *anchor;
  if (c->fspa.element_size < 4 ||
      !zqwrd_plex_find_exact(&c->fspa, static_cast<uint32_t>(cursor->cp), &anchor))
    return 0;
  int32_t txid = zqwrd_art_txid_from_spid(doc, zqwrd_ulong(anchor));
  if (txid == -1 || (txid & 0xFFFF) != 0) return 0;
  uint32_t box = static_cast<uint32_t>(txid) >> 16;
  if (box < 1 || !c->txbx.active || box > c->txbx.count) return 0;
  const int64_t story = doc->txbx_start;
  const int32_t from = Cp(story + PlexCp(&c->txbx, box - 1)), to = Cp(story + PlexCp(&c->txbx, box));
  int64_t at = ebwgl(doc->output);
  ebwmca(doc->output, at + p->trailing_length);
  int n = zqwrd_insert_code(doc, "es~box.");
  n += Story(doc, cursor, from, to, Cp(story + doc->ccp_txbx));
  n += zqwrd_insert_code(doc, "ee~box.");
  ebwmca(doc->output, at);
  p->trailing_length += n;
  return n;
}

int zqwrd_field_read(zqwrd__s_document *doc, zqwrd__s_reader *cursor, zqwrd__s_paragraph *p) {
  zqwrd__s_conversion *c = doc->conversion;
  std::string instructions;
  zqwrd__s_chp chp;
  zqwrd_chp_initialize(&chp, 1);
  uint8_t direct = 0;
  zqwrd_chpx_sprms_find_chp(doc, nullptr, doc->run_fc, &chp, &direct);
  bool separator = false;
  // A run counts once a character of the instructions is read in it; the
  // separator and the field end are left for the main loop.
  zqwrd__s_chp next = chp;
  for (;;) {
    zqwrd__s_reader before = *cursor;
    int r = zqwrd_read(doc, cursor);
    if (r == ZQWRD_READ_RUN) {
      zqwrd_chp_initialize(&next, 1);
      zqwrd_chpx_sprms_find_chp(doc, nullptr, static_cast<uint32_t>(cursor->fc), &next, &direct);
      doc->run_fc = static_cast<uint32_t>(cursor->fc);
      continue;
    }
    if (r != ZQWRD_READ_CHAR) {
      *cursor = before;
      zqwrd_read_seek_restore(doc, cursor);
      break;
    }
    int32_t ch = Character(*cursor);
    if (ch == 20 || ch == 21) {
      separator = ch == 20;
      *cursor = before;
      zqwrd_read_seek_restore(doc, cursor);
      break;
    }
    chp = next;
    if (instructions.size() < 99) instructions += ch < 256 ? static_cast<char>(ch) : '?';
  }
  doc->chp = chp;
  if (instructions.find("EMBED Equation") != std::string::npos) {
    const bool object = separator && (chp.flags & ZQWRD_CHP_SPECIAL) && (chp.flags & ZQWRD_CHP_OBJECT);
    if (object) c->equation = 1;
    c->equations++;
    int rc = -1;
    if (object && (chp.flags & ZQWRD_CHP_OLE))
      rc = zqwrd_equation_read(doc, p, &doc->storage, static_cast<long>(chp.picture),
                               instructions.find('.') == std::string::npos);
    // An object that cannot be opened is the document's failure, and the
    // reader gets the note in the equation's place.
    if (rc != 0) {
      if (doc->mathtype.first_failure == 0) doc->mathtype.first_failure = ZQWRD_MT_OBJECT_INVALID;
      p->text_length += zqwrd_insert_equation_note(doc);
    }
    return 0;
  }
  if (instructions.compare(0, 5, " TOC ") == 0 && separator && c->toc_depth == 0) {
    c->toc_depth = 1;
    doc->in_toc_field = 1;
    return 0;
  }
  if (instructions.compare(0, 11, " HYPERLINK ") == 0 && separator) {
    size_t at = 11;
    while (at < instructions.size() && instructions[at] == ' ') at++;
    if (at < instructions.size() && instructions[at] == '"') {
      size_t close = instructions.find('"', at + 1);
      if (close == std::string::npos) close = instructions.size();
      int n = zqwrd_insert_string(doc, "\x10", 1);
      for (size_t k = at + 1; k < close; k++) {
        unsigned char b = static_cast<unsigned char>(instructions[k]);
        if (b < 32) continue;
        if (doc->chp.flags & ZQWRD_CHP_CAPS) b = static_cast<unsigned char>(toupper(b));
        n += zqwrd_insert_uni(doc, b);
      }
      n += zqwrd_insert_string(doc, "\x10", 1);
      p->text_length += n;
      c->hyperlink = 1;
    }
  }
  return 0;
}

int zqwrd_process_sed_headfoot(zqwrd__s_document *doc, const zqwrd__s_reader *cursor, int32_t cp) {
  zqwrd__s_conversion *c = doc->conversion;
  if (!c || !c->hdd || !zqwrd_cp_starts_section(doc, cp)) return 0;
  const long section = c->header_section++;
  const int64_t story = doc->header_start;
  const int32_t limit = Cp(story + doc->ccp_hdd);
  auto start = [&](uint64_t k) { return story + c->hdd[k]; };
  int n = 0;
  // A document may have more sections than header stories: those get none.
  const uint64_t header = 6ull * static_cast<uint64_t>(section) + 7;
  if (header + 1 < c->hdd_count && start(header + 1) > start(header)) {
    n += zqwrd_insert_code(doc, "tls");
    n += zqwrd_insert_string_at(doc, cursor, Cp(start(header)), limit);
    n += zqwrd_insert_code(doc, "tle");
  }
  const uint64_t footer = header + 2;
  if (footer + 1 < c->hdd_count && start(footer + 1) - start(footer) >= 4) {
    n += zqwrd_insert_code(doc, "rfs");
    n += zqwrd_insert_string_at(doc, cursor, Cp(start(footer)), limit);
    n += zqwrd_insert_code(doc, "rfe");
  }
  return n;
}
