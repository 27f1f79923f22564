// Utilities of the application layer.
#include "base/zorAppUtil.h"

#include "base/zorDlgUtil.h"
#include "base/zorSettings.h"
#include "base/zorVemsi.h"
#include "core/zqchi.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqslistr.h"
#include "core/zqstr.h"
#include "core/zqtxt.h"
#include "editor/doe.h"
#include "editor/pgi.h"
#include "framework/zqwxVemsi.h"
#include "framework/zqwxXVT.h"
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTPrint.h"
#include "platform/zqpaths.h"

#include <wx/ctrlsub.h>
#include <wx/font.h>
#include <wx/fontmap.h>
#include <wx/settings.h>
#include <wx/textentry.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

char *zorPageLabel(const PGI_INT_PAGE_MAP *map, int mapCount, int index, char *out, unsigned long size) {
  if (!out || size == 0) return out;
  char label[64];
  if (map && index >= 1 && index <= mapCount) {
    const PGI_INT_PAGE_MAP &entry = map[index - 1];
    if (entry.roman) {
      char roman[64] = {};
      nroman(entry.page_number, roman);
      snprintf(label, sizeof label, "%s", roman);
    } else if (entry.num_suffix != ' ' && entry.num_suffix != '\0' && size > 2) {
      snprintf(label, sizeof label, "%c%d", entry.num_suffix, entry.page_number);
    } else {
      snprintf(label, sizeof label, "%d", entry.page_number);
    }
  } else {
    snprintf(label, sizeof label, "%d", index);
  }
  snprintf(out, size, "%s", label);
  return out;
}

void zorSelectionDocDestroy(doeh **model, ebwh **buffer, unsigned char **memory, int64_t **marks,
                            edch **pagedFile) {
  if (model && *model) doedcf(*model);
  if (buffer && *buffer) ebwfin(*buffer, 0);
  if (marks) std::free(*marks);
  if (memory) std::free(*memory);
  if (pagedFile && *pagedFile) edccla(*pagedFile);
  if (model) *model = nullptr;
  if (buffer) *buffer = nullptr;
  if (marks) *marks = nullptr;
  if (memory) *memory = nullptr;
  if (pagedFile) *pagedFile = nullptr;
}

bool zorPostPageSetup(PRINT_RCD **record, void *) { return zq_xvt_dm_post_page_setup(record, 0); }

unsigned long zorGetBackColor() {
  wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  return static_cast<unsigned long>(c.Blue()) * 65536 + static_cast<unsigned long>(c.Green()) * 256 + c.Red();
}

void zorInsetRect(RCT *rect, int horizontal, int vertical) {
  if (!rect) return;
  int16_t h = static_cast<int16_t>(horizontal), v = static_cast<int16_t>(vertical);
  rect->left += h;
  rect->right -= h;
  rect->top += v;
  rect->bottom -= v;
}

int zorAdjustFontForPrinting(int font) {
  if (font == 1202) return 1302;
  if (font == 1203) return 1303;
  return font;
}

long entity_length_of(ebwh *buffer, long offset) {
  if (!buffer) return 0;
  int64_t saved = ebwgl(buffer);
  int64_t end = ebwgel(buffer);
  long length = 0;
  if (offset >= 0 && offset < end) {
    int byte = ebwmca(buffer, offset);
    if (byte == 0x1C) {
      int64_t p = offset;
      while (p < end) {
        int b = ebwmca(buffer, p++);
        if (b == 0x1F) break;
      }
      length = static_cast<long>(p - offset);
    } else {
      length = (byte >= 0 && byte < 256 && (_vemsi[byte].flags & ZQCHI_LEAD) && offset + 1 < end) ? 2 : 1;
    }
  }
  ebwmca(buffer, saved);
  return length;
}

long zorFindCodeIn(ebwh *buffer, const char *name, char exact, long from, long to) {
  if (!buffer || !name || strlen(name) > 253) return -1;
  int64_t saved = ebwgl(buffer);
  int64_t end = ebwgel(buffer);
  if (to < 0 || to > end) to = static_cast<long>(end);
  char pattern[256];
  snprintf(pattern, sizeof pattern, "\x1c%s", name);
  int64_t after = static_cast<int64_t>(strlen(pattern));
  long found = -1;
  for (int64_t pos = from < 0 ? 0 : from; pos <= to;) {
    if (ebwfsr(buffer, pattern, 1, pos, to) != 1) break;
    int64_t hit = ebwgl(buffer);
    int next = hit + after < end ? ebwmca(buffer, hit + after) : -1;
    if (next == 0x1F || (!exact && (next == '~' || (next >= '0' && next <= '9')))) {
      found = static_cast<long>(hit);
      break;
    }
    pos = hit + 1;
  }
  ebwmca(buffer, saved);
  return found;
}

void clear_slist(s_zq_slistr_sl_def *list) {
  if (list) zq_xvtr_slist_elt_list_free(list);
}

const void *zor_slist_last(s_zq_slistr_sl_def *list) {
  zq_slistr_elt *last = list ? zq_xvtr_slist_last(list) : nullptr;
  if (!last) return nullptr;
  return list->tag[1] == 'W' ? static_cast<const void *>(zq_xvtr_swlist_get(list, last, nullptr))
                             : static_cast<const void *>(zq_xvtr_slist_get(list, last, nullptr));
}

void zorSlistCopy(s_zq_slistr_sl_def **to, s_zq_slistr_sl_def **from) {
  if (!to || !from || !*to || !*from) return;
  s_zq_slistr_sl_def *source = *from, *target = *to;
  bool wide = source->tag[1] == 'W';
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(source); e; e = zq_xvtr_slist_get_next(source, e)) {
    int64_t data = 0;
    if (wide) {
      const wchar_t *text = zq_xvtr_swlist_get(source, e, &data);
      zq_xvtr_swlist_add_at_elt(target, nullptr, text, data);
    } else {
      const char *text = zq_xvtr_slist_get(source, e, &data);
      zq_xvtr_slist_add_at_elt(target, nullptr, text, data);
    }
  }
}

int zorGetStringIndex(const char *text, s_zq_slistr_sl_def *list) {
  if (!text || !list) return -1;
  int i = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e), i++)
    if (strcasecmp(zq_xvtr_slist_get(list, e, nullptr), text) == 0) return i;
  return -1;
}

int zorGetStringIndexW(const wchar_t *text, s_zq_slistr_sl_def *list) {
  if (!text || !list) return -1;
  int i = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e), i++)
    if (wcscmp(zq_xvtr_swlist_get(list, e, nullptr), text) == 0) return i;
  return -1;
}

namespace {

wchar_t *Widen(const std::vector<unsigned> &values, int ok, wchar_t *out, int size) {
  out[0] = L'\0';
  if (ok < 0) return out;
  int i = 0;
  for (; i < size - 1 && values[static_cast<size_t>(i)]; i++) out[i] = static_cast<wchar_t>(values[static_cast<size_t>(i)]);
  out[i] = L'\0';
  return out;
}

}  // namespace

wchar_t *zor_quoricode_to_unicode(const unsigned *text, wchar_t *out, int size) {
  if (!out || size < 1) return out;
  if (!text) return out[0] = L'\0', out;
  std::vector<unsigned> values(static_cast<size_t>(size) + 1, 0);
  return Widen(values, strdiu(text, values.data(), size), out, size);
}

wchar_t *zor_vemsi_to_unicode(const char *text, wchar_t *out, int size) {
  if (!out || size < 1) return out;
  if (!text) return out[0] = L'\0', out;
  std::vector<unsigned> values(static_cast<size_t>(size) + 1, 0);
  return Widen(values, strdsu(text, values.data(), size), out, size);
}

wchar_t *zorA2W(const char *text, wchar_t *out, int outBytes) {
  if (!out || outBytes < 4) return nullptr;
  int room = outBytes / 4 - 1;
  int i = 0;
  for (; text && text[i] && i < room; i++) out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  out[i] = L'\0';
  return out;
}

void zorFreeUnlessNull(void *block) {
  if (block) std::free(block);
}

int zorConfigFlagIsSet(const char *name, char preRelease) {
  if (!name) return 0;
  int value = 0;
  // The program's own package is open already: read there, not from a
  // second reading of its file.
  if (!preRelease) {
    gAppSettings.ReadIntA(nullptr, name, &value, ZQCNF_USER, 0);
    return value;
  }
  zqwxConfig store(wxString("PreReleasePackages"));
  store.ReadIntA(nullptr, name, &value, ZQCNF_USER, 0);
  return value;
}

namespace {

struct Shortcut {
  const char *name;
  const char *text;   // one code, verbatim
};
const Shortcut kShortcuts[] = {
    {"FlushRightCode", "\x1c" "fr;p~\".\x1f"}, {"Grade0Code", "\x1c" "cz\x1f"},
    {"ComputerBrailleCode", "\x1c" "cb\x1f"},  {"NewLineCode", "\x1c<\x1f"},
    {"NewPageCode", "\x1c" "pg\x1f"},          {"NewRefPageCode", "\x1c" "lea\x1f"},
};

}  // namespace

const char *zorGetDefaultShortcut(const char *name) {
  for (const Shortcut &s : kShortcuts)
    if (name && strcasecmp(name, s.name) == 0) return s.text;
  return "";
}

bool zorShortcutText(const char *name, char *out, unsigned long size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  wchar_t text[100] = {};
  wxString fallback(zorGetDefaultShortcut(name), wxConvISO8859_1);
  gAppSettings.ReadOneW(L"Shortcuts", wxString(name ? name : "").wc_str(), text, ZQCNF_USER, L"u",
                        fallback.wc_str(), static_cast<int>(sizeof text));
  if (!text[0]) return false;
  std::vector<unsigned> values;
  for (const wchar_t *p = text; *p; p++) values.push_back(static_cast<unsigned>(*p));
  values.push_back(0);
  char vemsi[100];
  if (struds(values.data(), vemsi, static_cast<int>(sizeof vemsi), nullptr) < 0) return false;
  snprintf(out, size, "%s", vemsi);
  return out[0] != '\0';
}

char *zorGetDefaultShortcutInVemsiBuf(const char *name, char *out, unsigned long size) {
  if (!out || size == 0) return out;
  out[0] = '\0';
  wxString text(zorGetDefaultShortcut(name), wxConvISO8859_1);
  if (text.empty()) return out;
  size_t need = zorGetVemsi()->FromWChar(nullptr, 0, text.wc_str(), text.length());
  if (need == wxCONV_FAILED || need > size - 1) return out;
  if (zorGetVemsi()->FromWChar(out, size - 1, text.wc_str(), text.length()) == wxCONV_FAILED) {
    out[0] = '\0';
    return out;
  }
  out[need] = '\0';
  return out;
}

wxArrayString zorPrintCodePages() {
  wxArrayString names;
  for (int e = 1; e <= 89; e++) {
    wxString name = wxFontMapper::GetEncodingName(static_cast<wxFontEncoding>(e));
    if (name.empty() || name.StartsWith("unknown-")) continue;
    names.push_back(name);
  }
  return names;
}

void zorAddPrintCodePagesToControl(wxWindow *listControl, const wchar_t *selected) {
  auto *list = dynamic_cast<wxItemContainer *>(listControl);
  if (!list) return;
  int chosen = -1;
  for (const wxString &name : zorPrintCodePages()) {
    int at = list->Append(name);
    if (selected && chosen < 0 && name.IsSameAs(wxString(selected), false)) chosen = at;
  }
  if (chosen >= 0) list->SetSelection(chosen);
}

bool zorIsFontAvailable(const char *face) {
  if (!face || !*face) return false;
  wxFont font(wxFontInfo(12));
  return font.SetFaceName(wxString(face, wxConvLibc));
}

bool zorIsMoonFontAvailable() {
  static const bool available = zorIsFontAvailable("RNIB Moon");
  return available;
}

void zorReplaceControlTextA(wxWindow *dialog, int control, const char *old, const char *replacement) {
  wxWindow *c = zorDlgGetCtl(dialog, control);
  if (!c || !old || !*old) return;
  wchar_t text[200];
  zorCodesEditGetTitleW(dialog, control, text, 200);
  wxString value(text);
  value.Replace(wxString(old, wxConvLibc), wxString(replacement ? replacement : "", wxConvLibc));
  if (auto *entry = dynamic_cast<wxTextEntry *>(c)) entry->ChangeValue(value);
  else c->SetLabel(value);
}

bool zorCharIsOrnamental(const pgih *page, int row, int column) {
  if (!page || row < 0 || row >= page->rows || column < 0 || !page->cells || !page->line_len) return false;
  if (column >= page->line_len[row]) return false;
  return (page->cells[row][column].attr & PGI_ATTR_BOX) != 0;
}

zorListXVTPopulator::zorListXVTPopulator(wxWindow *dialog, int control)
    : m_list(dynamic_cast<wxItemContainer *>(zorDlgGetCtl(dialog, control))) {}
void zorListXVTPopulator::Add(const wxString &text) {
  if (m_list) m_list->Append(text);
}
void zorListXVTPopulator::SetSel(int index) {
  if (m_list && index >= 0 && index < static_cast<int>(m_list->GetCount())) m_list->SetSelection(index);
}
int zorListXVTPopulator::Count() const { return m_list ? static_cast<int>(m_list->GetCount()) : 0; }

void zorListWxPopulator::Add(const wxString &text) {
  if (m_list) m_list->Append(text);
}
void zorListWxPopulator::SetSel(int index) {
  if (m_list && index >= 0 && index < static_cast<int>(m_list->GetCount())) m_list->SetSelection(index);
}
int zorListWxPopulator::Count() const { return m_list ? static_cast<int>(m_list->GetCount()) : 0; }

wxWindow *zorCreateFontMeasureWindow() {
  zqwxXVTApp *app = zqwxXVTApp::GetXVTApp();
  return app ? app->m_taskWin : nullptr;
}

void zorDestroyFontMeasureWindow() {}

namespace {

int gInstanceLock = -1;   // the lock file, held exclusively, or -1

wxString LockPath() { return zqpf_user_data_dir() + "instance.lock"; }

}  // namespace

bool zorTakeInstanceLock() {
  if (gInstanceLock >= 0) return true;
  if (!zqpf_make_dirs(zqpf_user_data_dir())) return false;
  int fd = open(LockPath().fn_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  gInstanceLock = fd;
  return true;
}

int zorOtherZORRunning(int) {
  if (gInstanceLock >= 0) return 0;
  if (zorTakeInstanceLock()) return 0;
  // Only a lock held elsewhere means another instance; a folder that cannot
  // be made or opened says nothing about one.
  int fd = open(LockPath().fn_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  int busy = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (!busy) flock(fd, LOCK_UN);
  close(fd);
  return busy ? 1 : 0;
}

int zorCheckRorurori(char) { return 0; }
void zorSetWriteProtected(zorWindSpecs *) {}
void dadOvoHackEnableDisableMenu(int, int) {}
