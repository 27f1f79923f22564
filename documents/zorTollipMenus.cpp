// The catalogue seen from a document: its language, teaching step and
// series item, the series items of the Document menu and the teaching-series
// dialog's list.
#include "docdata/zorTollip.h"

#include <wx/listbox.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>

#include "documents/zorMenus.h"
#include "base/zorSettings.h"
#include "core/zqslistr.h"
#include "documents/zorCodeList.h"
#include "docdata/zorContraction.h"
#include "docdata/zorCriticalSection.h"
#include "documents/zorDocCreate.h"
#include "documents/zorDocInit.h"
#include "docdata/zorTranslateStyles.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTWin.h"

namespace {

// Table names compare as at most 8 characters, letter case ignored, a "."
// or "`" ending a name as its end does.
bool SameTable(const char *a, const char *b) {
  for (int i = 0; i < ZOR_TRANSLATION_NAME_SIZE - 1; i++) {
    int ca = a[i] == '.' || a[i] == '`' ? 0 : static_cast<unsigned char>(a[i]);
    int cb = b[i] == '.' || b[i] == '`' ? 0 : static_cast<unsigned char>(b[i]);
    if (tolower(ca) != tolower(cb)) return false;
    if (ca == 0) return true;
  }
  return true;
}

bool SameBackTables(const zorLanguageSpec &lang, const zorWindSpecsBase *d) {
  for (int t = 1; t < 4; t++)
    if (strncasecmp(lang.tables[t], d->m_TableNames[t], ZOR_TRANSLATION_NAME_SIZE - 1) != 0) return false;
  return true;
}

bool Stored(int i) { return zorLanguageDefinition[i].tables[0][0] != '\0'; }

const zorLanguageSpec *LanguageOf(const zorWindSpecsBase *d) {
  int i = d ? d->m_LanguageIndex : -1;
  if (i < 0 || i >= zorMaximumLanguageIndex || i >= ZOR_MAX_LANGUAGES) return nullptr;
  return &zorLanguageDefinition[i];
}

// Walks the steps of a language with their series ids: the id starts at
// 9500 and moves on when the series changes after a named one.
template <typename Visit>
void WalkSeries(const zorLanguageSpec &lang, Visit visit) {
  int id = ZOR_MENU_SERIES_FIRST;
  std::wstring previous;
  bool first = true;
  int step = 0;
  zq_slistr_elt *t = zq_xvtr_slist_get_first(lang.stepTables);
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(lang.stepDescriptions); e;
       e = zq_xvtr_slist_get_next(lang.stepDescriptions, e), step++) {
    const wchar_t *description = zq_xvtr_swlist_get(lang.stepDescriptions, e, nullptr);
    std::wstring series = zorTollipSeriesName(description);
    if (!first && series != previous && !previous.empty()) id++;
    first = false;
    previous = series;
    const char *table = t ? zq_xvtr_slist_get(lang.stepTables, t, nullptr) : "";
    if (!visit(step, id, series, description, table)) return;
    if (t) t = zq_xvtr_slist_get_next(lang.stepTables, t);
  }
}

void RemoveAll(std::wstring &s, const wchar_t *what) {
  size_t n = wcslen(what);
  for (size_t at = s.find(what); at != std::wstring::npos; at = s.find(what, at)) s.erase(at, n);
}

void Apply(zorWindSpecsBase *d, int language) {
  d->m_LanguageIndex = language;
  d->m_TollipIndex = zorComputeTollipIndex(&zorLanguageDefinition[language], d);
  d->m_TranslationMenuId = static_cast<int16_t>(zorComputeTollipMenuID(d));
}

// The default template's language, step and tables; false when it cannot
// be made.
bool FromDefaultTemplate(zorWindSpecsBase *d) {
  zorMainThreadEventContext context(nullptr);
  zorWindSpecs *t = nullptr;
  char err[256] = "";
  wchar_t description[256] = L"";
  int line = 0;
  int rc = zorInitializeDocInfo(&t, nullptr, 0, ZOR_WDT_PRINT, globalSettings.DefaultTemplate, nullptr,
                                METHOD_NEW_FROM_TEMPLATE, 0, nullptr, err, sizeof err, description,
                                sizeof description / sizeof description[0], &line);
  if (rc == 0 && t) {
    std::memcpy(d->m_TableNames, t->m_TableNames, sizeof d->m_TableNames);
    d->m_LanguageIndex = t->m_LanguageIndex;
    d->m_TollipIndex = t->m_TollipIndex;
    d->m_TranslationMenuId = t->m_TranslationMenuId;
  }
  if (t) zorDestroyDocument(t);
  return rc == 0 && t;
}

}  // namespace

std::wstring zorTollipSeriesName(const wchar_t *description) {
  std::wstring s = description ? description : L"";
  if (s.find(L'#') != std::wstring::npos) {
    RemoveAll(s, L" Unit");
    return s.substr(0, s.find(L'#'));
  }
  while (!s.empty() && (s.back() == L' ' || s.back() == L'.' || (s.back() >= L'0' && s.back() <= L'9')))
    s.pop_back();
  RemoveAll(s, L" Lesson");
  RemoveAll(s, L" Cluster");
  RemoveAll(s, L" Unit");
  if (s == L"Grade") s.clear();
  return s;
}

int zorComputeTollipIndex(const zorLanguageSpec *lang, const zorWindSpecsBase *d) {
  if (!lang || !d) return -2;
  if (strncasecmp(d->m_TableNames[0], lang->tables[0], ZOR_TRANSLATION_NAME_SIZE - 1) == 0) return -1;
  int found = -2;
  int step = 0;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(lang->stepTables); e;
       e = zq_xvtr_slist_get_next(lang->stepTables, e), step++) {
    if (SameTable(zq_xvtr_slist_get(lang->stepTables, e, nullptr), d->m_TableNames[0])) {
      found = step;
      break;
    }
  }
  return found;
}

int zorComputeTollipMenuID(const zorWindSpecsBase *d) {
  int result = 0;
  if (const zorLanguageSpec *lang = LanguageOf(d)) {
    WalkSeries(*lang, [&](int, int id, const std::wstring &, const wchar_t *, const char *table) {
      if (strncasecmp(table, d->m_TableNames[0], ZOR_TRANSLATION_NAME_SIZE - 1) != 0) return true;
      result = id;
      return false;
    });
  }
  if (result) return result;
  zqc_style initial = lookup_style_name(reinterpret_cast<const char *>(d), "initial", 0, nullptr);
  return initial.start && strcasestr(initial.start, "g1") ? ZOR_MENU_UNCONTRACTED : ZOR_MENU_CONTRACTED;
}

void zorComputeLanguageAndTollipIndices(zorWindSpecsBase *d) {
  if (!d) return;
  int count = zorMaximumLanguageIndex < ZOR_MAX_LANGUAGES ? zorMaximumLanguageIndex : ZOR_MAX_LANGUAGES;
  for (int i = 0; i < count; i++) {
    if (!Stored(i) || !SameBackTables(zorLanguageDefinition[i], d)) continue;
    if (zorComputeTollipIndex(&zorLanguageDefinition[i], d) >= -1) return Apply(d, i);
  }
  for (int i = 0; i < count; i++) {
    if (!Stored(i) || zorComputeTollipIndex(&zorLanguageDefinition[i], d) < -1) continue;
    std::memcpy(d->m_TableNames[1], zorLanguageDefinition[i].tables[1], 3 * ZOR_TRANSLATION_NAME_SIZE);
    return Apply(d, i);
  }
  if (d->m_OpenMethod != METHOD_NEW_FROM_TEMPLATE && FromDefaultTemplate(d)) return;
  std::memcpy(d->m_TableNames, zorLanguageDefinition[0].tables, sizeof d->m_TableNames);
  d->m_LanguageIndex = 0;
  d->m_TollipIndex = -1;
  d->m_TranslationMenuId = ZOR_MENU_CONTRACTED;
}

int zorUpdateTollipMenu(zorWindSpecs *d, s_menu_item *menu) {
  const zorLanguageSpec *lang = LanguageOf(d);
  s_zq_slistr_sl_def series;
  zq_xvtr_swlist_init(&series, 0);
  bool ok = true;
  if (lang) {
    std::wstring previous;
    WalkSeries(*lang, [&](int, int, const std::wstring &name, const wchar_t *, const char *) {
      if (name != previous && !name.empty())
        ok = zq_xvtr_swlist_add_at_elt(&series, nullptr, (name + L"...").c_str(), 0) != 0;
      previous = name;
      return ok;
    });
  }
  if (ok)
    ok = zorInsertIntoMenu(menu, ZOR_ITEM_TEXT | ZOR_ITEM_CHECKABLE, ZOR_MENU_TOLLIP, ZOR_MENU_UNCONTRACTED,
                           ZOR_MENU_CONTRACTED, ZOR_MENU_SERIES_FIRST, nullptr, nullptr, &series, true) != 0;
  zq_xvtr_slist_elt_list_free(&series);
  return ok ? 1 : 0;
}

void zorFillTollipDotsListBox(zorWindSpecs *d, wxWindow *dialog, int control, int seriesMenuId,
                              int *firstStep) {
  auto *box = dynamic_cast<wxListBox *>(xvt_win_get_ctl(dialog, control));
  const zorLanguageSpec *lang = LanguageOf(d);
  int first = 0;
  if (box && lang) {
    box->Clear();
    std::wstring chosen;
    bool found = false;
    WalkSeries(*lang, [&](int step, int id, const std::wstring &name, const wchar_t *, const char *) {
      if (id != seriesMenuId) return true;
      chosen = name;
      first = step;
      found = true;
      return false;
    });
    if (found) {
      WalkSeries(*lang, [&](int, int, const std::wstring &, const wchar_t *description, const char *) {
        if (std::wcsncmp(description, chosen.c_str(), chosen.size()) == 0) {
          // The list shows the local 8-bit form, as the dialog's other texts.
          wxString text(description);
          box->Append(wxString(text.mb_str(wxConvLibc), wxConvLibc));
        }
        return true;
      });
    }
    int selected = d->m_TollipIndex - first;
    if (box->GetCount() > 0) box->SetSelection(selected >= 0 && selected < static_cast<int>(box->GetCount()) ? selected : 0);
  }
  if (firstStep) *firstStep = first;
}

void zorTollipDotsSetTablename(zorWindSpecs *d, wxWindow *dialog, int control, int firstStep) {
  auto *box = dynamic_cast<wxListBox *>(xvt_win_get_ctl(dialog, control));
  const zorLanguageSpec *lang = LanguageOf(d);
  if (!box || !lang || box->GetSelection() == wxNOT_FOUND) return;
  int step = firstStep + box->GetSelection();
  const char *table = zq_xvtr_slist_get_elt(lang->stepTables, step, nullptr);
  if (!table || step >= zq_xvtr_slist_count(lang->stepTables)) return;
  std::memset(d->m_TableNames[0], 0, ZOR_TRANSLATION_NAME_SIZE);
  std::strncpy(d->m_TableNames[0], table, ZOR_TRANSLATION_NAME_SIZE - 1);
  d->m_TollipIndex = step;
  zorSetContractionLevel(d, -1, 0, 0);
}

void zorTollipDlg(int seriesMenuId) {
  zorTollipInfo info{zorTopWindow(), static_cast<int16_t>(seriesMenuId), 0};
  if (info.doc) zorRunDocDialog(DLG_TOLLIP, &info, nullptr);
}
