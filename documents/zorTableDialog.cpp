// The table properties dialog and the table-start code it writes.
#include "documents/zorTableDialog.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/zorDlgUtil.h"
#include "docdata/zorDocUtil.h"
#include "core/zqebw.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorCodeList.h"
#include "docdata/zorDocHooks.h"
#include "documents/zorSelection.h"
#include "docdata/zorEditBuffer.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "editor/doe.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTWin.h"

const zorTableTypeEntry zorTableTypes[8] = {{'u', 'a'}, {'m', 'a'}, {'r', 'a'}, {'r', 'c'},
                                            {'r', 's'}, {'r', 'l'}, {'r', 'p'}, {'r', '2'}};

const char *const zorTableBoundaryMessage =
    "You have a selection that spans across a table boundary.  Please place the cursor in a table to set "
    "table properties or outside of all tables to create a new table.";

namespace {

enum { kOk = 5100, kCancel = 5101 };

bool ShortForm(char type) { return type == 'M' || type == 'U' || type == 'm' || type == 'u'; }

int64_t Caret(zorWindSpecs *doc) {
  if (doc->m_Editor) return doc->m_Editor->cursor.offset;
  return doc->m_EditBuffer ? ebwgl(doc->m_EditBuffer) : 0;
}

std::string Code(const char *text) { return std::string("\x1C") + text + "\x1F"; }

// The body of a new table, read from the caret on.
std::string Body(char type, int rows, int cols) {
  std::string body;
  if (type == 'm') body += Code(">") + Code(">");
  for (int r = 0; r < rows; ++r) {
    if (r > 0) body += Code("<");
    for (int c = 1; c < cols; ++c) body += Code(">");
  }
  return body + Code("htbe");
}

void EnableHeads(wxWindow *dialog, int entry) {
  xdCtlSetEnabled(dialog, ZOR_TABLE_CTL_HEAD_ROWS, entry > 1);
  xdCtlSetEnabled(dialog, ZOR_TABLE_CTL_HEAD_COLS, entry > 1);
}

void Create(wxWindow *dialog, ZOR_TABLE_DLG_AD &r) {
  xvt_help_set_win_assoc(nullptr, dialog,
                         r.edit ? "/the_menus/menu_table/table_properties.htm" : "/the_menus/menu_table/table_create.htm",
                         0);
  zorCenterDlg(dialog);
  xdCtlSetEnabled(dialog, ZOR_TABLE_CTL_ROWS, !r.edit);
  xdCtlSetEnabled(dialog, ZOR_TABLE_CTL_COLS, !r.edit);
  int entry = zorTableTypeEntryOf(r.type, r.layout);
  xdSetList(dialog, ZOR_TABLE_CTL_TYPE, DLG_TABLE_PROP_TYPE_FIRST, 0, entry);
  int swap = (r.swap == 'y' || r.swap == 'Y' || r.swap == '1') ? 1 : (r.swap == 'a' || r.swap == 'A') ? 2 : 0;
  xdSetList(dialog, ZOR_TABLE_CTL_SWAP, DLG_TABLE_PROP_SWAP_FIRST, 0, swap);
  EnableHeads(dialog, entry);
  xdSetTitleNumber(dialog, ZOR_TABLE_CTL_ROWS, r.rows);
  xdSetTitleNumber(dialog, ZOR_TABLE_CTL_COLS, r.cols);
  xdSetTitleNumber(dialog, ZOR_TABLE_CTL_HEAD_ROWS, r.headRows);
  xdSetTitleNumber(dialog, ZOR_TABLE_CTL_HEAD_COLS, r.headCols);
}

void Apply(wxWindow *dialog, ZOR_TABLE_DLG_AD &r) {
  zorWindSpecs *doc = r.doc;
  if (!zorSetChangeFlag(doc, ZOR_CHANGE_STRUCTURE)) return;
  zorUndoChainStart(doc, 0, r.edit ? "Table Properties" : "Table Create");
  r.rows = xdGetTitleNumber(dialog, ZOR_TABLE_CTL_ROWS, nullptr, nullptr);
  r.cols = xdGetTitleNumber(dialog, ZOR_TABLE_CTL_COLS, nullptr, nullptr);
  r.headRows = xdGetTitleNumber(dialog, ZOR_TABLE_CTL_HEAD_ROWS, nullptr, nullptr);
  r.headCols = xdGetTitleNumber(dialog, ZOR_TABLE_CTL_HEAD_COLS, nullptr, nullptr);
  int entry = xdListGetSelIndex(dialog, ZOR_TABLE_CTL_TYPE);
  if (entry < 0 || entry > 7) entry = 2;
  r.type = zorTableTypes[entry].type;
  r.layout = zorTableTypes[entry].layout;
  int64_t caret = Caret(doc), anchor = doc->m_SelectionMark.start.offset;
  int64_t change = 0, end = 0;
  write_htbs_code(r, change, &end);
  if (r.edit) {
    // The code lies in front of the caret inside the table.
    if (doc->m_SelectionActive) {
      doc->m_SelectionMark.start.offset = anchor + change;
      doc->m_SelectionMark.end.offset = anchor + change;
    }
    zorDocSetCaret(doc, caret + change);
  } else {
    if (doc->m_SelectionActive) zorEndSel(doc);
    doc->m_SelectionActive = false;
    std::string body = Body(r.type, r.rows < 1 ? 1 : r.rows, r.cols < 1 ? 1 : r.cols);
    zorReplaceString(doc, end, 0, body.data(), body.size(), nullptr);
    zorDocSetCaret(doc, end);
  }
  zorUndoChainEnd(doc);
  xvt_vobj_destroy(dialog);
}

// The dialogs are this file's own unless the dialogs area registered others.
void EnsureHandlers() {
  if (!zorCodeDialogHandler(DLG_TABLE_PROPERTIES)) zorSetCodeDialogHandler(DLG_TABLE_PROPERTIES, table_properties_eh);
  if (!zorCodeDialogHandler(DLG_TABLE_INSERT_SPECIAL))
    zorSetCodeDialogHandler(DLG_TABLE_INSERT_SPECIAL, table_insert_special_eh);
  if (!zorCodeDialogHandler(DLG_TABLE_INSERT_TNOTE))
    zorSetCodeDialogHandler(DLG_TABLE_INSERT_TNOTE, table_insert_tnote_eh);
}

}  // namespace

int zorTableTypeEntryOf(char type, char layout) {
  if (type == 'M' || type == 'm') return 1;
  if (type == 'U' || type == 'u') return 0;
  switch (layout) {
    case '2': return 7;
    case 'c': case 'C': return 3;
    case 'l': case 'L': return 5;
    case 'p': case 'P': return 6;
    case 's': case 'S': return 4;
    default: return 2;
  }
}

ZOR_TABLE_DLG_AD::ZOR_TABLE_DLG_AD(zorWindSpecs *document) : doc(document), edit(false) {
  if (!doc) return;
  doeh *m = doc->m_Editor;
  edit = m && doeCursorInTable(m, 0);
  if (edit) {
    int r = rows, c = cols;
    if (doeGetTableBounds(m, &r, &c)) {
      rows = r;
      cols = c;
    }
    code = read_htbs_code(*this);
    char t = 0, p = 0, s = 0, l = 0;
    int hr = 0, hc = 0;
    wxCharBuffer text = code.utf8_str();
    int got = std::sscanf(text.data() ? text.data() : "", "htbs;%c:%d:%d:%c:%c:%c", &t, &hr, &hc, &p, &s, &l);
    if (got < 1) t = 'r';
    type = t;
    int heads = ShortForm(type) ? 0 : 1;
    headRows = got >= 2 ? hr : heads;
    headCols = got >= 3 ? hc : heads;
    if (got >= 4) param = p;
    if (got >= 5) swap = s;
    if (got >= 6) layout = l;
  }
  take_sel_inventory(*this);
}

wxString read_htbs_code(ZOR_TABLE_DLG_AD &r) {
  if (!r.doc || !r.doc->m_Editor || !r.doc->m_EditBuffer) return wxString();
  int64_t first = 0, last = 0;
  if (!doeGetTableRange(r.doc->m_Editor, &first, &last)) return wxString();
  r.start = first;
  r.end = last;
  ebwh *h = r.doc->m_EditBuffer;
  int64_t saved = ebwgl(h), length = ebwgel(h);
  std::string text;
  int64_t at = first;
  unsigned char c = 0;
  // From the code's byte 0x1C to its byte 0x1F.
  while (at < length && ebwget(h, at, &c, 1) == 0 && c != 0x1C) ++at;
  for (++at; at < length && ebwget(h, at, &c, 1) == 0 && c != 0x1F; ++at) text += static_cast<char>(c);
  ebwmca(h, saved);
  return wxString::FromUTF8(text.c_str());
}

void take_sel_inventory(ZOR_TABLE_DLG_AD &r) {
  r.startCodes = r.endCodes = 0;
  zorWindSpecs *doc = r.doc;
  if (!doc || !doc->m_SelectionActive || !doc->m_EditBuffer) return;
  int64_t a = doc->m_SelectionMark.start.offset, b = Caret(doc);
  int64_t lo = a < b ? a : b, hi = a < b ? b : a;
  if (lo == hi) return;
  ebwh *h = doc->m_EditBuffer;
  int64_t saved = ebwgl(h);
  std::string text(static_cast<size_t>(hi - lo), '\0');
  if (ebwget(h, lo, text.data(), text.size()) == 0) {
    for (size_t open = text.find('\x1C'); open != std::string::npos; open = text.find('\x1C', open + 1)) {
      size_t close = text.find('\x1F', open + 1);
      if (close == std::string::npos) break;
      std::string name = text.substr(open + 1, close - open - 1);
      if (strncasecmp(name.c_str(), "htbs", 4) == 0) ++r.startCodes;
      else if (strcasecmp(name.c_str(), "htbe") == 0) ++r.endCodes;
    }
  }
  ebwmca(h, saved);
}

wxString zorTableCodeText(const ZOR_TABLE_DLG_AD &r) {
  char text[80];
  if (ShortForm(r.type))
    std::snprintf(text, sizeof text, "htbs;%c", r.type);
  else
    std::snprintf(text, sizeof text, "htbs;%c:%d:%d:%c:%c:%c", r.type, r.headRows, r.headCols, r.param, r.swap,
                  r.layout);
  return wxString::FromUTF8(text);
}

void write_htbs_code(ZOR_TABLE_DLG_AD &r, int64_t &change, int64_t *end) {
  zorWindSpecs *doc = r.doc;
  change = 0;
  if (!doc || !doc->m_EditBuffer) return;
  ebwh *h = doc->m_EditBuffer;
  int64_t saved = ebwgl(h);
  std::string text = zorTableCodeText(r).utf8_string();
  std::string old = r.code.utf8_string();
  int64_t place = 0, inserted = 0;
  if (r.edit) {
    place = r.start + 1;
    zorInvalidateAtOffset(doc, static_cast<long>(r.start));
    zorReplaceString(doc, place, old.size(), text.data(), text.size(), nullptr);
    inserted = static_cast<int64_t>(text.size()) - static_cast<int64_t>(old.size());
    change = inserted;
    if (end) *end = place + static_cast<int64_t>(text.size()) + 1;
  } else {
    place = Caret(doc);
    zorInvalidateAtOffset(doc, static_cast<long>(place));
    std::string coded = Code(text.c_str());
    zorReplaceString(doc, place, 0, coded.data(), coded.size(), nullptr);
    inserted = static_cast<int64_t>(coded.size());
    change = inserted;
    if (end) *end = place + static_cast<int64_t>(text.size()) + 2;
  }
  ebwmca(h, saved > place ? saved + inserted : saved);
}

void zorTableProperties(zorWindSpecs *doc) {
  if (!doc) return;
  ZOR_TABLE_DLG_AD record(doc);
  if (record.startCodes || record.endCodes) {
    xvt_dm_post_error("%s", zorTableBoundaryMessage);
    return;
  }
  EnsureHandlers();
  zorRunDocDialog(DLG_TABLE_PROPERTIES, &record, nullptr);
}

long table_properties_eh(wxWindow *dialog, s_event *ev) {
  auto *r = reinterpret_cast<ZOR_TABLE_DLG_AD *>(xvt_vobj_get_data(dialog));
  switch (ev->type) {
    case XVT_EV_CREATE:
      if (r) Create(dialog, *r);
      break;
    case XVT_EV_CONTROL:
      if (!r) break;
      switch (ev->v.ctl.id) {
        case ZOR_TABLE_CTL_TYPE:
          EnableHeads(dialog, xdListGetSelIndex(dialog, ZOR_TABLE_CTL_TYPE));
          break;
        case ZOR_TABLE_CTL_SWAP: {
          int entry = xdListGetSelIndex(dialog, ZOR_TABLE_CTL_SWAP);
          r->swap = entry == 1 ? 'y' : entry == 2 ? 'a' : 'n';
          break;
        }
        case kOk:
          Apply(dialog, *r);
          break;
        case kCancel:
          xvt_vobj_destroy(dialog);
          break;
        default:
          break;
      }
      break;
    case XVT_EV_CLOSE:
      xvt_vobj_destroy(dialog);
      break;
    default:
      break;
  }
  return 0;
}

namespace {
long CloseOnly(wxWindow *dialog, s_event *ev) {
  if (ev->type == XVT_EV_CLOSE || (ev->type == XVT_EV_CONTROL && (ev->v.ctl.id == kOk || ev->v.ctl.id == kCancel)))
    xvt_vobj_destroy(dialog);
  return 0;
}
}  // namespace

long table_insert_special_eh(wxWindow *dialog, s_event *ev) { return CloseOnly(dialog, ev); }
long table_insert_tnote_eh(wxWindow *dialog, s_event *ev) { return CloseOnly(dialog, ev); }

void zorTableRowProperties(zorWindSpecs *) {}
void zorTableColProperties(zorWindSpecs *) {}
void zorTableCopy(zorWindSpecs *) {}
void zorTableDelRow(zorWindSpecs *) {}
void zorTableDelCol(zorWindSpecs *) {}
void zorTableInsertFormatHint(zorWindSpecs *) { xvt_dm_post_note("tbd"); }
void zorTableInsertSpecial(zorWindSpecs *doc) {
  EnsureHandlers();
  zorRunDocDialog(DLG_TABLE_INSERT_SPECIAL, doc, nullptr);
}
void zorTableInsertTranscribersNote(zorWindSpecs *doc) {
  EnsureHandlers();
  zorRunDocDialog(DLG_TABLE_INSERT_TNOTE, doc, nullptr);
}
