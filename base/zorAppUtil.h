// Small utilities of the application layer: the printed page's label, text
// and list helpers, yes/no flags of the settings, the named shortcuts, the
// print code pages, font checks, list fillers and the single-instance lock.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>

class wxItemContainer;
class wxWindow;
class zorWindSpecs;
struct PGI_INT_PAGE_MAP;
struct RCT;
struct doeh;
struct ebwh;
struct edch;
struct pgih;
struct s_qws_print_rcd;
struct s_zq_slistr_sl_def;

// The label of page index (1-based) of a job: from the internal page map
// when it has that page (roman numerals, or the prefix letter and the
// number), else index itself; cut to size bytes. Returns out.
char *zorPageLabel(const PGI_INT_PAGE_MAP *map, int mapCount, int index, char *out, unsigned long size);

// Frees the temporary document made for printing a selection and nulls all
// five pointers; each may already be null.
void zorSelectionDocDestroy(doeh **model, ebwh **buffer, unsigned char **memory, int64_t **marks,
                            edch **pagedFile);

struct PRINT_RCD;
// The window layer's page setup for the record (replaced by a new one when
// missing or not valid); true when accepted. The second argument is not read.
bool zorPostPageSetup(PRINT_RCD **record, void *);

// The window background colour as blue * 65536 + green * 256 + red.
unsigned long zorGetBackColor();
void zorInsetRect(RCT *rect, int horizontal, int vertical);
// 1202 -> 1302, 1203 -> 1303; other fonts unchanged.
int zorAdjustFontForPrinting(int font);

// Bytes of the element at offset: a whole code through its 0x1F, 2 for a
// two-byte character, else 1; the cursor stays where it was.
long entity_length_of(ebwh *buffer, long offset);
// Offset of the first code name (0x1C name, then 0x1F, or with exact 0 also
// "~" or a digit) starting in [from, to] (to < 0: the end), or -1; the
// cursor stays where it was.
long zorFindCodeIn(ebwh *buffer, const char *name, char exact, long from, long to);

// String lists.
void clear_slist(s_zq_slistr_sl_def *list);
// The last element's string, or null.
const void *zor_slist_last(s_zq_slistr_sl_def *list);
// Appends every element of *from (with its data word) to *to.
void zorSlistCopy(s_zq_slistr_sl_def **to, s_zq_slistr_sl_def **from);
int zorGetStringIndex(const char *text, s_zq_slistr_sl_def *list);      // letter case ignored
int zorGetStringIndexW(const wchar_t *text, s_zq_slistr_sl_def *list);  // exact

// Conversions into out[size] (characters), terminated; a failed conversion
// gives the empty text. Return out.
wchar_t *zor_quoricode_to_unicode(const unsigned *text, wchar_t *out, int size);
wchar_t *zor_vemsi_to_unicode(const char *text, wchar_t *out, int size);
// Widens bytes into out, at most outBytes / 4 - 1 characters; null below 4.
wchar_t *zorA2W(const char *text, wchar_t *out, int outBytes);
void zorFreeUnlessNull(void *block);

// The integer setting name of the program's package, or of the package
// "PreReleasePackages"; 0 when missing.
int zorConfigFlagIsSet(const char *name, char preRelease);

// Named shortcuts: the default code text ("" for an unknown name); the text
// to insert (the user's own from the group "Shortcuts", else the default) in
// vemsi into out[size], false when it is empty.
const char *zorGetDefaultShortcut(const char *name);
bool zorShortcutText(const char *name, char *out, unsigned long size);
char *zorGetDefaultShortcutInVemsiBuf(const char *name, char *out, unsigned long size);

// The toolkit's font encodings 1 to 89 by name, unknown ones left out.
wxArrayString zorPrintCodePages();
// Appends them to a list control and selects the one equal to selected
// (letter case ignored), when there is one.
void zorAddPrintCodePagesToControl(wxWindow *listControl, const wchar_t *selected);

bool zorIsFontAvailable(const char *face);
bool zorIsMoonFontAvailable();   // asked once per run
// Replaces every old by replacement in the control's text (at most 200
// characters read); nothing for a missing control.
void zorReplaceControlTextA(wxWindow *dialog, int control, const char *old, const char *replacement);
bool zorCharIsOrnamental(const pgih *page, int row, int column);

// Sinks for the items of a list.
class zorListUIPopulator {
 public:
  virtual ~zorListUIPopulator() = default;
  virtual void Add(const wxString &text) = 0;
  virtual void SetSel(int index) = 0;
  virtual int Count() const = 0;
};
// A list control of a dialog, looked up once.
class zorListXVTPopulator : public zorListUIPopulator {
 public:
  zorListXVTPopulator(wxWindow *dialog, int control);
  void Add(const wxString &text) override;
  void SetSel(int index) override;
  int Count() const override;

 private:
  wxItemContainer *m_list;   // null when the dialog has no such list
};
class zorListWxPopulator : public zorListUIPopulator {
 public:
  explicit zorListWxPopulator(wxItemContainer *list) : m_list(list) {}
  void Add(const wxString &text) override;
  void SetSel(int index) override;
  int Count() const override;

 private:
  wxItemContainer *m_list;
};

// The hidden task window serves for measuring fonts.
wxWindow *zorCreateFontMeasureWindow();
void zorDestroyFontMeasureWindow();

// Two instances would recover and rotate the same autosave files: each takes
// the program's lock (a file in the user's data folder) at start-up and
// holds it for the run. zorOtherZORRunning answers 1 while another live
// process holds it, else 0 (and this process then holds it).
bool zorTakeInstanceLock();
int zorOtherZORRunning(int);

// Kept for their callers: no music translator, no write protection, no menu
// switch of that kind.
int zorCheckRorurori(char);
void zorSetWriteProtected(zorWindSpecs *);
void dadOvoHackEnableDisableMenu(int, int);
