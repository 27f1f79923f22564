// The rows of the menu command dispatcher.
#include "app/zorMenuCommands.h"

#include "app/zorAppUtil.h"
#include "app/zorApp.h"
#include "app/zorDocFrame.h"
#include "app/zorDocUtil.h"
#include "app/zorLayoutMenus.h"
#include "app/zorMenus.h"
#include "app/zorSettings.h"
#include "app/zorVersion.h"
#include "app/zorres.h"
#include "app/zorres_ids.h"
#include "core/zqebw.h"
#include "devices/zorEmbosser.h"
#include "devices/zorEmbosserSetup.h"
#include "devices/zorJobHelpers.h"
#include "devices/zorPrintJob.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorClipboard.h"
#include "documents/zorCloseDocs.h"
#include "documents/zorCodeList.h"
#include "documents/zorDocCreate.h"
#include "documents/zorDocHandlers.h"
#include "documents/zorDocHooks.h"
#include "documents/zorDocLists.h"
#include "documents/zorDocTables.h"
#include "documents/zorFind.h"
#include "documents/zorFont.h"
#include "documents/zorKeystroke.h"
#include "documents/zorOpenByType.h"
#include "documents/zorReplace.h"
#include "documents/zorUndo.h"
#include "documents/zorScreenGeometry.h"
#include "documents/zorSelection.h"
#include "documents/zorSixKey.h"
#include "documents/zorSpell.h"
#include "documents/zorStyleLinear.h"
#include "documents/zorStyles.h"
#include "documents/zorStyleList.h"
#include "documents/zorTableDialog.h"
#include "documents/zorTemplateCommands.h"
#include "documents/zorTitleStatus.h"
#include "documents/zorTollip.h"
#include "documents/zorWindSpecs.h"
#include "documents/zorWindowUpdate.h"
#include "editor/doe.h"
#include "editor/pgi.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "files/zorAutoSave.h"
#include "files/zorEmbedded.h"
#include "files/zorFileDialogs.h"
#include "files/zorInsertFile.h"
#include "files/zorPicture.h"
#include "files/zorSave.h"
#include "files/zorTocCommands.h"
#include "framework/zqwxApp.h"
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTMessages.h"
#include "framework/zqwxXVTPrint.h"
#include "framework/zqwxXVTWin.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <cstring>
#include <vector>

using namespace zorres;

namespace {

enum { ERRSTR_DLG_FAILED_ID = 2297, ERRSTR_STYLE_INSERT_FAILED_ID = 2743 };

bool IsOpen(const zorWindSpecs *document) {
  for (const zorWindSpecs *d = open_docs_first; d; d = d->m_NextDocument)
    if (d == document) return true;
  return false;
}

// The update a row ends with; the reference is cleared when the document
// was closed meanwhile.
void Update(zorWindSpecs *&document) {
  if (!document) return;
  zorMoreEventsOrUpdateWindow(&document);
  if (document && !IsOpen(document)) document = nullptr;
}

// The accessibility notifications of the rows: the value, then the
// selected text, posted by the document's accessible view.
enum { kNone = 0, kValueChanged = 1, kSelectionChanged = 2, kBoth = 3 };
void Notify(zorWindSpecs *document, int which) {
  if (!document || !zor_display_hooks.view_changed) return;
  if (which & kValueChanged) zor_display_hooks.view_changed(document, 1);
  if (which & kSelectionChanged) zor_display_hooks.view_changed(document, 0);
}

// An editing row: the change gate, the action, update and notify.
template <typename Action>
void Edit(zorWindSpecs *&document, int kind, Action action, int notify = kBoth) {
  if (!document || !zorSetChangeFlag(document, kind)) return;
  action();
  Update(document);
  if (document) Notify(document, notify);
}

void OpenRecent(int n) {
  int i = 0;
  for (zorRecentDoc *r = rec_docs_first; r; r = r->next, i++) {
    if (i != n) continue;
    FILE_SPEC file = r->file;   // the list changes as the file opens
    zorCheckFileTypeAndOpen(&file, 0, nullptr, false);
    return;
  }
}

void ActivateOpenDocument(int n) {
  zorWindSpecs *d = open_docs_first;
  for (int i = 0; d && i < n; i++) d = d->m_NextDocument;
  if (!d) return;
  if (d->m_MainWindow) d->m_MainWindow->Raise();
  if (d->m_DrawingWindow) d->m_DrawingWindow->SetFocus();
  zorSetChangeFlag(d, ZOR_KIND_REPAINT);
  Update(d);
  if (d && zor_open_hooks.set_title_cursor_len) zor_open_hooks.set_title_cursor_len(d);
}

void SetRegion(zorWindSpecs *document, int id) {
  gLangRegionPref = zorRegionBitOf(id);
  if (zorSetupMenuChanges(document, ZOR_MENU_LANGUAGES | ZOR_MENU_TEACHING)) zorExecuteMenuChanges();
  zorCheckMenuTransTable(document);
}

// Alt-Right and Alt-Left: the next or previous cell in a table; outside
// one, a deeper or shallower hierarchy level.
void MoveInTable(zorWindSpecs *&document, int direction, const char *label) {
  if (!document || !document->m_Editor) return;
  if (!doeCursorInTable(document->m_Editor, 0)) {
    Edit(document, ZOR_KIND_STRUCTURE_REPAINT,
         [&] { zorModifyHierarchyLevel(document, direction == 0 ? 1 : -1); });
    return;
  }
  if (!zorSetChangeFlag(document, ZOR_KIND_CARET)) return;
  zorUndoChainStart(document, 0, "%s", label);
  bool moved = doe_move_in_table(document->m_Editor, direction, 1) != 0;
  zorUndoChainEnd(document);
  if (!moved) {
    xvt_scr_beep();
    return;
  }
  if (direction == 0) {
    Update(document);
    if (document) Notify(document, kBoth);
  } else {
    Notify(document, kBoth);
    Update(document);
  }
}

// The global setup of a printer or embosser while a document is open: the
// document's own setup is what applies to it, and the box says so.
bool GlobalSetupAgreed(zorWindSpecs *document, const wchar_t *key, int message) {
  if (!document) return true;
  return zqwxMutableMessageBox(gPackageNameW, L"Mutable", key, 276, message) == 5100;
}

// Document > Embosser Setup: an unusable configuration starts from the
// program's; a changed page lays the document out anew.
void DocumentEmbosserSetup(zorWindSpecs *document) {
  Emb_Configuration__struct *config = document->m_EmbosserConfiguration;
  if (!config) return;
  bool usable = zorCheckEmbosserSettings(document, ZOR_EMBSET_SILENT);
  if (!usable) ZOREmb_Configuration_Load(&gEmbosserModels, config, globalSettings.EmbosserConfiguration);
  int accepted = zorPostEmbosserSetup(config);
  if (usable && !accepted) return;
  if (!zorSetChangeFlag(document, ZOR_KIND_SETTINGS)) return;
  long interpoint = 0;
  if (document->m_Kind == ZOR_WDT_PRINT || Emb_Configuration_GetInt(config, EMB_ITEM_Interpoint, &interpoint) != 0)
    return;
  if (document->m_Editor && document->m_Editor->formatter) {
    document->m_Editor->formatter->graphics_flags = zorDocRequiresSeparateGraphics(document);
    document->m_Editor->formatter->graphics_line_slop = zorDocGraphicsLineCountSlop(document);
  }
  const ZOR_BRAILLE_DIM *dim = zorEmbosserBrailleDim(config);
  if (!dim) return;
  zorUpdateDocumentAfterResize(document, dim->LinesPerPage, dim->CharsPerLine,
                               dim->Interpoint && interpoint ? 1 : 0);
}

// The help pages are the book's, shipped in the resources; the table and
// update pages are on the web. Each opens in the browser, and a page that
// cannot be shown is said so rather than left without an answer.
void Help(int id) {
  bool shown = true;
  switch (id) {
    case zorres::EDITING_MB_HELP_ZOR: shown = zqwxApp::HelpDisplayContents(); break;
    case zorres::EDITING_MB_HELP_SAMPLES: shown = zqwxApp::HelpDisplaySection("samples.html"); break;
    case zorres::EDITING_MB_HELP_TRANSLATE: shown = wxLaunchDefaultBrowser(zorHelpTranslateURL(0)); break;
    case zorres::EDITING_MB_HELP_WHATSNEW: shown = zqwxApp::HelpDisplaySection("whats_new.html"); break;
    case zorres::EDITING_MB_HELP_UPDATES: shown = wxLaunchDefaultBrowser(zorHelpUpdatesURL()); break;
    default: break;
  }
  if (!shown) xvt_dm_post_error("The help page could not be shown: no web browser could be started.");
}

// ---- The View rows: a switch that the window cannot show is rolled back ----

void NoRoomForFont() { xdDisplayError(ERRSTR_NO_ROOM_FOR_FONT); }

void ToggleFullPage(zorWindSpecs *&document) {
  short font = document->m_ScreenFont;
  document->m_FullPage = !document->m_FullPage;
  if (zorCheckWindowFont(document, font)) {
    zorSetChangeFlag(document, zorRedrawFlags(document));
    zorCheckMenuFullPage(document);
    zorSetCurrentFont(document, font);
    zorEnableMenus(document);
    Update(document);
  } else {
    document->m_FullPage = !document->m_FullPage;
    zorSetCurrentFont(document, font);
    NoRoomForFont();
  }
  if (document) Notify(document, kBoth);
}

void SwitchFont(zorWindSpecs *&document, short font) {
  if (zorCheckWindowFont(document, font)) {
    zorSetChangeFlag(document, zorRedrawFlags(document));
    zorSetCurrentFont(document, font);
    Update(document);
  } else {
    NoRoomForFont();
  }
  if (document) Notify(document, kBoth);
}

void ToggleSixKey(zorWindSpecs *document) {
  document->m_SixKeyEntry = !document->m_SixKeyEntry;
  zorCheckMenuSixKey(document);
  zorSixKeySetMode(document);
  int connected = zor_display_hooks.velloc_connected ? zor_display_hooks.velloc_connected() : 0;
  if (document->m_StatusBar)
    fld_sb_set_input_field(document->m_StatusBar, 4 + (globalSettings.view.ShowOffsetOnStatus ? 1 : 0),
                           document->m_SixKeyEntry, document->m_HighlightMode, connected);
}

void ToggleCodesView(zorWindSpecs *&document) {
  // The caret keeps its screen row across the switch.
  long row = zorCaretIsOnScreen(document)
                 ? zorAbsoluteRowCursor(document) - static_cast<long>(document->m_ScreenRows.m_Position)
                 : 0;
  short font = document->m_ScreenFont;
  document->m_CodesView = !document->m_CodesView;
  if (!zorCheckWindowFont(document, font)) {
    document->m_CodesView = !document->m_CodesView;
    zorSetCurrentFont(document, font);
    NoRoomForFont();
    return;
  }
  zorSetChangeFlag(document, ZOR_KIND_CARET_REPAINT);
  zorSetViewMode(document, document->m_CodesView ? 1 : 0);
  if (zorCaretIsOnScreen(document)) document->m_PreferredCaretRow = static_cast<int32_t>(row);
  Update(document);
  if (!document) return;
  Notify(document, kBoth);
  if (document->m_DrawingWindow) xvt_dwin_invalidate_rect(document->m_DrawingWindow, nullptr);
  if (globalSettings.view.CaretLocOnViewSwitch && zor_open_hooks.draw_caret_finder)
    zor_open_hooks.draw_caret_finder(document, 0);
}

void ToggleTranslatedLine(zorWindSpecs *&document) {
  if (!zorCheckWindowHeight(document, 1) && !document->m_ShowTranslatedLine) {
    xdDisplayError(ERRSTR_NO_ROOM_FOR_TLWIN);
    return;
  }
  if (!zorSetChangeFlag(document, ZOR_KIND_CARET_REPAINT)) return;
  document->m_ShowTranslatedLine = !document->m_ShowTranslatedLine;
  // A hidden line has left the frame's sizer: showing it takes it back in.
  if (document->m_TranslatedLineWindow) {
    if (zor_display_hooks.tlwin_autosize) zor_display_hooks.tlwin_autosize(document, document->m_StatusBar);
    else document->m_TranslatedLineWindow->Show(document->m_ShowTranslatedLine);
  }
  zorCheckMenuTransLine(document);
  zorDocSizeChildWindows(document);
  zorDoESize(document);
  Update(document);
}

}  // namespace

int zorRegionBitOf(int id) {
  switch (id) {
    case zorres::EDITING_MB_DOCUMENT_TR_AMERICA: return 1;
    case zorres::EDITING_MB_DOCUMENT_TR_EUROPE: return 2;
    case zorres::EDITING_MB_DOCUMENT_TR_ASIA: return 4;
    case zorres::EDITING_MB_DOCUMENT_TR_AFRICA: return 8;
    case zorres::EDITING_MB_DOCUMENT_TR_PACIFIC: return 16;
    case zorres::EDITING_MB_DOCUMENT_TR_ALL: return -1;
    default: return 0;
  }
}

bool zorCaretIsOnScreen(zorWindSpecs *document) {
  if (!document) return false;
  long row = zorAbsoluteRowCursor(document);
  int64_t first = document->m_ScreenRows.m_Position;
  return row >= first && row < first + zorLineCountOnScreen(document).rows;
}

bool zorFindLastLinearStyle(zorWindSpecs *document, char *name, size_t size) {
  if (!document || !document->m_EditBuffer || !name || size == 0) return false;
  name[0] = '\0';
  ebwh *ebw = document->m_EditBuffer;
  int64_t caret = document->m_Editor ? document->m_Editor->cursor.offset : ebwgl(ebw);
  int64_t from = caret;
  if (document->m_SelectionActive && document->m_SelectionMark.start.offset < from)
    from = document->m_SelectionMark.start.offset;
  int64_t kept = ebwgl(ebw);
  static const char kEnd[] = "\x1C" "ee~";
  bool found = false;
  while (ebwfsl(ebw, kEnd, 1, from, 0)) {
    int64_t at = ebwgl(ebw);
    // The code's characters up to its closing byte, at most 511.
    char code[512];
    size_t n = 0;
    int64_t end = ebwgel(ebw);
    for (int64_t o = at + 1; o < end && n < sizeof code - 1; o++) {
      unsigned char c = 0;
      if (ebwget(ebw, o, &c, 1) != 0 || c == 0x1F) break;
      code[n++] = static_cast<char>(c);
    }
    code[n] = '\0';
    const char *style = code + 3;   // behind "ee~"
    if (zorStyleIsLinear(style)) {
      std::strncpy(name, style, size - 1);
      name[size - 1] = '\0';
      found = true;
      break;
    }
    from = at;
  }
  ebwmca(ebw, kept);
  return found;
}

bool (*zorGlobalDialogHook)(wxWindow *, zorWindSpecs *, int) = nullptr;
bool (*zorAskMultipleTranslateHook)() = nullptr;
int (*zorSelectContractionsHook)(zorWindSpecs *) = nullptr;

bool zorRunSettingsDialog(int dialog, EVENT_HANDLER handler, const void *block, size_t size) {
  std::vector<unsigned char> copy(static_cast<const unsigned char *>(block),
                                  static_cast<const unsigned char *>(block) + size);
  if (!xvt_dlg_create_res(W_MODAL, dialog, 0xFFFFFFFFul, handler, reinterpret_cast<long>(copy.data()), nullptr)) {
    xdDisplayError(ERRSTR_DLG_FAILED_ID, L"");   // its text takes one argument
    return false;
  }
  return true;
}

bool zorEmbossAroundJobDialog(zorWindSpecs *document, void (*job)(zorWindSpecs *, void *), void *data) {
  Emb_Configuration__struct *config = document ? document->m_EmbosserConfiguration : nullptr;
  char name[100] = "";
  if (!config || Emb_Configuration_GetString(config, EMB_ITEM_Config_Name, name, sizeof name, nullptr) != 0 ||
      !name[0]) {
    xdDisplayError(ERRSTR_USE_DOC_EMBOSSER_SETUP);
    return false;
  }
  int length = 0;
  auto *dim = static_cast<s__zqemb_braille_dim *>(Emb_Configuration_ExtraBytes(config, &length));
  int32_t interline = dim ? dim->InterlinePrint : 0;
  long size = 0;
  bool read = Emb_Configuration_GetInt(config, EMB_ITEM_TranSendFontSize, &size) == 0;
  // Braille alone on a print-capable embosser: the job's font size 2.
  if (read && size == 1 && interline == 0) Emb_Configuration_SetInt(config, EMB_ITEM_TranSendFontSize, 2);
  job(document, data);
  if (read) Emb_Configuration_SetInt(config, EMB_ITEM_TranSendFontSize, static_cast<int>(size));
  dim = static_cast<s__zqemb_braille_dim *>(Emb_Configuration_ExtraBytes(config, &length));
  if (dim) dim->InterlinePrint = interline;
  return true;
}

bool zorMenuCommandIsWired(int id) {
  switch (id) {
    case zorres::EDITING_MB_FILE_NEW:
    case zorres::EDITING_MB_FILE_CLOSE:
    case zorres::EDITING_MB_FILE_EXIT:
    case zorres::EDITING_MB_FILE_OPEN:
    case zorres::EDITING_MB_FILE_SAVE:
    case zorres::EDITING_MB_FILE_SAVEAS:
    case zorres::EDITING_MB_FILE_TRANSLATE:
    case zorres::EDITING_MB_FILE_PRINT:
    case zorres::EDITING_MB_FILE_EMBOSS:
    case zorres::EDITING_MB_EDIT_UNDO:
    case zorres::EDITING_MB_EDIT_REDO:
    case zorres::EDITING_MB_EDIT_CUT:
    case zorres::EDITING_MB_EDIT_COPY:
    case zorres::EDITING_MB_EDIT_PASTE:
    case zorres::EDITING_MB_EDIT_CLEAR:
    case zorres::EDITING_MB_EDIT_SELALL:
    case zorres::EDITING_MB_EDIT_CHANGE_CASE:
    case zorres::EDITING_MB_EDIT_INSERT_FILE:
    case zorres::EDITING_MB_LAYOUT_STYLE_LAST:
    case zorres::EDITING_MB_LAYOUT_SLVL_RIGHT:
    case zorres::EDITING_MB_LAYOUT_SLVL_LEFT:
    case zorres::EDITING_MB_LAYOUT_JOIN_STYLES:
    case zorres::EDITING_MB_LAYOUT_JOIN_LINES:
    case zorres::EDITING_MB_LAYOUT_PICTURE_ADD:
    case zorres::EDITING_MB_LAYOUT_PICTURE_LEFT:
    case zorres::EDITING_MB_LAYOUT_PICTURE_CENTER:
    case zorres::EDITING_MB_LAYOUT_PICTURE_RIGHT:
    case zorres::EDITING_MB_LAYOUT_PICTURE_2_5_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_2_0_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_1_6_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_1_3_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_1_0_MM:
    case zorres::EDITING_MB_EDIT_GOTO:
    case zorres::EDITING_MB_EDIT_FIND:
    case zorres::EDITING_MB_EDIT_FINDAGAIN:
    case zorres::EDITING_MB_EDIT_REPLACE:
    case zorres::EDITING_MB_EDIT_SPELL_OPTIONS:
    case zorres::EDITING_MB_EDIT_NEXT_MISSPELL:
    case zorres::EDITING_MB_VIEW_FULLPAGE:
    case zorres::EDITING_MB_VIEW_PRINTFONT:
    case zorres::EDITING_MB_VIEW_BRAILLEFONT:
    case zorres::EDITING_MB_VIEW_PIPCELLFONT:
    case zorres::EDITING_MB_VIEW_6KEY:
    case zorres::EDITING_MB_VIEW_DOLLARCODES:
    case zorres::EDITING_MB_VIEW_TRANSLINE:
    case zorres::EDITING_MB_DOCUMENT_TR_AMERICA:
    case zorres::EDITING_MB_DOCUMENT_TR_EUROPE:
    case zorres::EDITING_MB_DOCUMENT_TR_ASIA:
    case zorres::EDITING_MB_DOCUMENT_TR_AFRICA:
    case zorres::EDITING_MB_DOCUMENT_TR_PACIFIC:
    case zorres::EDITING_MB_DOCUMENT_TR_ALL:
    case zorres::EDITING_MB_DOCUMENT_TR_TOLLIP_UNC:
    case zorres::EDITING_MB_DOCUMENT_TR_TOLLIP_FULL:
    case zorres::EDITING_MB_DOCUMENT_HT_NONE:
    case zorres::EDITING_MB_DOCUMENT_HT_DASH:
    case zorres::EDITING_MB_DOCUMENT_HT_DH:
    case zorres::EDITING_MB_DOCUMENT_HT_FRENCH:
    case zorres::EDITING_MB_DOCUMENT_HT_FRENCH_1103:
    case zorres::EDITING_MB_DOCUMENT_PRINTER:
    case zorres::EDITING_MB_DOCUMENT_EMBOSSER:
    case zorres::EDITING_MB_GLOBAL_PRINTER:
    case zorres::EDITING_MB_GLOBAL_EMBOSSER:
    case zorres::EDITING_MB_GLOBAL_VIEW_PREFERENCES:
    case zorres::EDITING_MB_HELP_ZOR:
    case zorres::EDITING_MB_HELP_SAMPLES:
    case zorres::EDITING_MB_HELP_TRANSLATE:
    case zorres::EDITING_MB_HELP_WHATSNEW:
    case zorres::EDITING_MB_HELP_UPDATES:
      return true;
    case zorres::EDITING_MB_GLOBAL_AUTOSAVE_OPTIONS:
    case zorres::EDITING_MB_GLOBAL_VIEWS:
    case zorres::EDITING_MB_GLOBAL_SHORTCUT_PREFS:
    case zorres::EDITING_MB_GLOBAL_RESET_WARNINGS:
    case zorres::EDITING_MB_GLOBAL_FONTS:
    case zorres::EDITING_MB_GLOBAL_INTL:
    case zorres::EDITING_MB_GLOBAL_IMPORT_OPTIONS:
    case zorres::EDITING_MB_GLOBAL_WP_IMPORTER:
    case zorres::EDITING_MB_GLOBAL_ZAZOVE:
    case zorres::EDITING_MB_GLOBAL_WORD:
    case zorres::EDITING_MB_HELP_ABOUT:
      return zorGlobalDialogHook != nullptr;
    case zorres::EDITING_MB_DOCUMENT_TR_SETUP:
      return zorSelectContractionsHook != nullptr;
    default:
      break;
  }
  // The Layout dialogs come alive once their handlers are set.
  switch (id) {
    case zorres::EDITING_MB_LAYOUT_SETPAGENUM: return zorCodeDialogHandler(zorres::DLG_SET_PAGE) != nullptr;
    case zorres::EDITING_MB_LAYOUT_HEADER: return zorCodeDialogHandler(zorres::DLG_HEADER) != nullptr;
    case zorres::EDITING_MB_LAYOUT_FOOTER: return zorCodeDialogHandler(zorres::DLG_FOOTER) != nullptr;
    case zorres::EDITING_MB_LAYOUT_CDLIST: return zorCodeDialogHandler(zorres::DLG_CODES_LIST) != nullptr;
    case zorres::EDITING_MB_LAYOUT_STYLES: return zorCodeDialogHandler(zorres::DLG_SELECT_STYLE) != nullptr;
    case zorres::EDITING_MB_LAYOUT_GENERATE_TOC: return zorCodeDialogHandler(zorres::DLG_TOC) != nullptr;
    case zorres::EDITING_MB_DOCUMENT_PAGENUM: return zorCodeDialogHandler(zorres::DLG_PAGE_NUMBERING) != nullptr;
    case zorres::EDITING_MB_DOCUMENT_STYLE_ADD: return zorCodeDialogHandler(zorres::DLG_ADD_STYLE) != nullptr;
    case zorres::EDITING_MB_DOCUMENT_STYLE_MOD: return zorCodeDialogHandler(zorres::DLG_MODIFY_STYLE) != nullptr;
    case zorres::EDITING_MB_DOCUMENT_STYLE_DEL: return zorCodeDialogHandler(zorres::DLG_DELETE_STYLE) != nullptr;
    case zorres::EDITING_MB_DOCUMENT_TMPL_ADD: return zorCodeDialogHandler(zorres::DLG_CREATE_TEMPLATE) != nullptr;
    case zorres::EDITING_MB_DOCUMENT_TMPL_DEL: return zorCodeDialogHandler(zorres::DLG_TEMPLATE_DELETE) != nullptr;
    // The table dialog is the document layer's own.
    case zorres::EDITING_MB_TABLE_CREATE:
    case zorres::EDITING_MB_TABLE_PROPERTIES:
      return true;
    default: break;
  }
  if (id >= ZOR_MENU_RECENT_FIRST && id <= ZOR_MENU_RECENT_LAST) return true;
  if (id >= ZOR_MENU_OPEN_DOC_FIRST && id <= ZOR_MENU_OPEN_DOC_LAST) return true;
  if (id >= ZOR_MENU_LANGUAGE_FIRST && id <= ZOR_MENU_LANGUAGE_LAST) return true;
  if (id >= ZOR_MENU_TOLLIP_BASE && id <= INT16_MAX) return zorCodeDialogHandler(zorres::DLG_TOLLIP) != nullptr;
  return zorLayoutCodeItemIsWired(id);
}

void zorRunMenuCommand(wxWindow *window, zorWindSpecs *&document, int id) {
  if (zorLayoutCodeItemFor(id)) {
    if (zorRunLayoutCodeItem(document, id) && document) Notify(document, kBoth);
    return;
  }
  switch (id) {
    // ---- File ----
    case zorres::EDITING_MB_FILE_NEW:
      zorNewDocumentDlg();
      return;
    case zorres::EDITING_MB_FILE_OPEN: {
      FILE_SPEC file;
      std::memset(&file, 0, sizeof file);
      xvt_fsys_get_dir(&file.dir);
      int answer = zorPostFileOpen(nullptr, &file, zorres::FILE_OPEN_SELECT);
      if (answer == 0) xdDisplayError(ERRSTR_BAD_FILE_NAME);
      else if (answer == 2) zorCheckFileTypeAndOpen(&file, 0, nullptr, false);
      return;
    }
    case zorres::EDITING_MB_FILE_SAVE:
      if (!document) return;
      zorEmbeddedObjectGarbageCollect(document);
      zorEmbeddedObjectSaveWarning(document);
      SaveFile(document);
      // The saved document's autosave file is no longer needed.
      if (gAutoSaveTimer) zorAutoSaveHarness();
      return;
    case zorres::EDITING_MB_FILE_SAVEAS:
      if (!document) return;
      zorEmbeddedObjectGarbageCollect(document);
      zorEmbeddedObjectSaveWarning(document);
      SaveAsFile(document, zorres::ZOR_SAVEAS_DLG_STRING);
      if (!(document->m_ChangeState & ZOR_CHANGE_UNSAVED) && gAutoSaveTimer) zorAutoSaveHarness();
      return;
    case zorres::EDITING_MB_FILE_CLOSE: {
      if (!document) return;
      // The closed document's own autosave file, whatever its index.
      int autosave = document->m_AutoSaveNumber;
      if (zorCloseWindow(document, 1) == ZOR_CLOSE_CLOSED) {
        zorAutoSaveRemoveFile(autosave);
        document = nullptr;
        if (gAutoSaveTimer) zorAutoSaveHarness();   // not in a second instance
      }
      return;
    }

    case zorres::EDITING_MB_FILE_TRANSLATE:
      if (!document) return;
      // Translating a translation again needs the user's word.
      if (document->m_OpenMethod == METHOD_TRANSLATION && !(zorAskMultipleTranslateHook && zorAskMultipleTranslateHook()))
        return;
      zorCreateDocument(nullptr, 0, nullptr, document, METHOD_TRANSLATION, 0, nullptr, 0, false);
      if (document && IsOpen(document)) Notify(document, kBoth);
      return;

    case zorres::EDITING_MB_FILE_PRINT:
      if (!document) return;
      if (!document->m_PrintRecord) document->m_PrintRecord = xvt_print_create(nullptr);
      if (!document->m_PrintRecord || !xvt_print_is_valid(document->m_PrintRecord)) {
        xdDisplayWarning(ERRSTR_USE_DOC_PRINT_SETUP);
        return;
      }
      zorPrintJobDialog(document, nullptr, DLG_PRINT, false, 1);
      return;
    case zorres::EDITING_MB_FILE_EMBOSS:
      if (!document) return;
      zorEmbossAroundJobDialog(
          document, [](zorWindSpecs *d, void *) { zorPrintJobDialog(d, nullptr, DLG_EMBOSS, false, 1); }, nullptr);
      return;

    // ---- Edit ----
    case zorres::EDITING_MB_EDIT_UNDO:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorUndo(document); });
      return;
    case zorres::EDITING_MB_EDIT_REDO:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorRedo(document); });
      return;
    case zorres::EDITING_MB_EDIT_CUT:
      Edit(document, ZOR_KIND_STRUCTURE, [&] {
        if (document->m_SelectionActive) {
          zor_cb_copy_both(document);
          zor_cb_clear(document);
          if (document->m_HighlightMode) zorToggleHighlightMode(document);
          zorEndSel(document);
          if (document->m_Editor) doe_locate_cursor(document->m_Editor);
        }
        zorEnablePaste(document);
      });
      return;
    case zorres::EDITING_MB_EDIT_COPY:
      Edit(document, ZOR_KIND_CARET, [&] {
        zor_cb_copy_both(document);
        zorEnablePaste(document);
      }, kNone);
      return;
    case zorres::EDITING_MB_EDIT_PASTE:
      Edit(document, ZOR_KIND_STRUCTURE, [&] {
        zorDoClear(document);
        zor_cb_paste_either(document);
      });
      return;
    case zorres::EDITING_MB_EDIT_CLEAR:
      Edit(document, ZOR_KIND_STRUCTURE, [&] {
        if (document->m_SelectionActive) {
          zorDoClear(document);
        } else {
          s_char key;
          std::memset(&key, 0, sizeof key);
          key.ch = 127;
          zorHandleChar(document, key);
        }
      });
      return;
    case zorres::EDITING_MB_EDIT_CHANGE_CASE:
      // The command updates the window itself.
      if (!document || !zorSetChangeFlag(document, ZOR_KIND_STRUCTURE)) return;
      zorChangeCase(document);
      Notify(document, kBoth);
      return;
    case zorres::EDITING_MB_EDIT_INSERT_FILE:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorSelectAndInsertFile(document); });
      return;
    case zorres::EDITING_MB_EDIT_SELALL:
      if (!document) return;
      zorSelectAll(document);
      Update(document);
      if (document) Notify(document, kSelectionChanged);
      return;

    // ---- Find, replace, go to and spelling ----
    case zorres::EDITING_MB_EDIT_GOTO:
      if (!document) return;
      zorGotoDialog(document);
      Update(document);
      if (document) Notify(document, kBoth);
      return;
    case zorres::EDITING_MB_EDIT_FIND:
    case zorres::EDITING_MB_EDIT_FINDAGAIN:
    case zorres::EDITING_MB_EDIT_REPLACE:
    case zorres::EDITING_MB_EDIT_SPELL_OPTIONS:
      if (!document) return;
      if (id == zorres::EDITING_MB_EDIT_FIND) zorCallFindDialog(document);
      else if (id == zorres::EDITING_MB_EDIT_FINDAGAIN) zorFindAgain(document);
      else if (id == zorres::EDITING_MB_EDIT_REPLACE) zorCallReplaceDialog(document);
      else zorSpellOptionsDlg(document);
      Update(document);
      return;
    case zorres::EDITING_MB_EDIT_NEXT_MISSPELL: {
      if (!document || !document->m_EditBuffer) return;
      char word[ZOR_SPELL_WORD];
      if (zorFindNextMisspelling(document, document->m_Editor ? document->m_Editor->cursor.offset : ebwgl(document->m_EditBuffer), ebwgel(document->m_EditBuffer), word, sizeof word))
        Update(document);
      else if (lwe_handle)
        zorFindShowNote(zorres::ERRSTR_END_OF_DOC);
      return;
    }

    // ---- View ----
    case zorres::EDITING_MB_VIEW_FULLPAGE:
      if (document) ToggleFullPage(document);
      return;
    case zorres::EDITING_MB_VIEW_PRINTFONT:
      if (document) SwitchFont(document, ZOR_FONT_PRINT);
      return;
    case zorres::EDITING_MB_VIEW_BRAILLEFONT:
      if (document) SwitchFont(document, ZOR_FONT_BRAILLE);
      return;
    case zorres::EDITING_MB_VIEW_PIPCELLFONT:
      if (document) SwitchFont(document, ZOR_FONT_SIMBRAILLE);
      return;
    case zorres::EDITING_MB_VIEW_6KEY:
      if (document) ToggleSixKey(document);
      return;
    case zorres::EDITING_MB_VIEW_DOLLARCODES:
      if (document) ToggleCodesView(document);
      return;
    case zorres::EDITING_MB_VIEW_TRANSLINE:
      if (document) ToggleTranslatedLine(document);
      return;

    // ---- Layout ----
    case zorres::EDITING_MB_LAYOUT_SLVL_RIGHT:
      MoveInTable(document, 0, "alt-Right");
      return;
    case zorres::EDITING_MB_LAYOUT_SLVL_LEFT:
      MoveInTable(document, 1, "alt-Left");
      return;
    case zorres::EDITING_MB_LAYOUT_SETPAGENUM:
    case zorres::EDITING_MB_LAYOUT_HEADER:
    case zorres::EDITING_MB_LAYOUT_FOOTER:
    case zorres::EDITING_MB_LAYOUT_CDLIST:
      if (!document) return;
      if (id == zorres::EDITING_MB_LAYOUT_SETPAGENUM) zorSetPageDlg(document);
      else if (id == zorres::EDITING_MB_LAYOUT_CDLIST) zorCodeListDlg(document, 1, nullptr);
      else zorRunningHeadFootDlg(document, id == zorres::EDITING_MB_LAYOUT_HEADER ? 1 : 2);
      Update(document);
      if (document) Notify(document, kBoth);
      return;
    case zorres::EDITING_MB_LAYOUT_GENERATE_TOC:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorTOCGenerate(document); });
      return;
    case zorres::EDITING_MB_LAYOUT_PICTURE_ADD:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorExtPictureAdd(document); });
      return;
    case zorres::EDITING_MB_LAYOUT_PICTURE_LEFT:
    case zorres::EDITING_MB_LAYOUT_PICTURE_CENTER:
    case zorres::EDITING_MB_LAYOUT_PICTURE_RIGHT:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorExtPictureSetAlignment(document, id); });
      return;
    case zorres::EDITING_MB_LAYOUT_PICTURE_2_5_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_2_0_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_1_6_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_1_3_MM:
    case zorres::EDITING_MB_LAYOUT_PICTURE_1_0_MM:
      Edit(document, ZOR_KIND_STRUCTURE, [&] { zorExtPictureSetResolution(document, id); });
      return;
    case zorres::EDITING_MB_LAYOUT_STYLES:
      if (!document) return;
      zorSelectStyleDlg(document);
      Update(document);
      if (document) Notify(document, kBoth);
      return;
    case zorres::EDITING_MB_LAYOUT_STYLE_LAST: {
      char name[512];
      if (!zorFindLastLinearStyle(document, name, sizeof name)) return;
      if (!zorSetChangeFlag(document, ZOR_KIND_STRUCTURE)) return;
      if (!zorInsertStyleByName(document, name)) xdDisplayError(ERRSTR_STYLE_INSERT_FAILED_ID);
      Update(document);
      if (document) Notify(document, kBoth);
      return;
    }
    case zorres::EDITING_MB_LAYOUT_JOIN_STYLES:
    case zorres::EDITING_MB_LAYOUT_JOIN_LINES:
      if (!document || !document->m_SelectionActive ||
          !document->m_Editor || document->m_SelectionMark.start.offset == document->m_Editor->cursor.offset)
        return;
      Edit(document, ZOR_KIND_STRUCTURE, [&] {
        if (id == zorres::EDITING_MB_LAYOUT_JOIN_STYLES) zorJoinStyles(document);
        else zorJoinLines(document);
        zorEndSel(document);
      });
      return;

    // ---- Table ----
    case zorres::EDITING_MB_TABLE_CREATE:
    case zorres::EDITING_MB_TABLE_PROPERTIES:
      if (!document) return;
      zorTableProperties(document);
      Update(document);
      if (document) Notify(document, kBoth);
      return;

    // ---- Document ----
    case zorres::EDITING_MB_DOCUMENT_STYLE_ADD:
    case zorres::EDITING_MB_DOCUMENT_STYLE_MOD:
    case zorres::EDITING_MB_DOCUMENT_STYLE_DEL:
      if (!document) return;
      if (id == zorres::EDITING_MB_DOCUMENT_STYLE_ADD) zorAddStyleDlg(document);
      else if (id == zorres::EDITING_MB_DOCUMENT_STYLE_MOD) zorModifyStyleDlg(document);
      else zorDeleteStyleDlg(document);
      Update(document);
      if (document) Notify(document, kBoth);
      return;
    case zorres::EDITING_MB_DOCUMENT_TMPL_ADD:
      if (document) zorCreateTemplateDlg(document);
      return;
    case zorres::EDITING_MB_DOCUMENT_TMPL_DEL:
      zorDeleteTemplateDlg(document);
      return;
    case zorres::EDITING_MB_DOCUMENT_TR_AMERICA:
    case zorres::EDITING_MB_DOCUMENT_TR_EUROPE:
    case zorres::EDITING_MB_DOCUMENT_TR_ASIA:
    case zorres::EDITING_MB_DOCUMENT_TR_AFRICA:
    case zorres::EDITING_MB_DOCUMENT_TR_PACIFIC:
    case zorres::EDITING_MB_DOCUMENT_TR_ALL:
      SetRegion(document, id);
      return;
    case zorres::EDITING_MB_DOCUMENT_TR_TOLLIP_UNC:
    case zorres::EDITING_MB_DOCUMENT_TR_TOLLIP_FULL:
      Edit(document, ZOR_KIND_SETTINGS, [&] { zorSetTransTable(document, static_cast<short>(id)); });
      return;
    case zorres::EDITING_MB_DOCUMENT_TR_SETUP:
      if (zorSelectContractionsHook) Edit(document, ZOR_KIND_SETTINGS, [&] { zorSelectContractionsHook(document); });
      return;
    case zorres::EDITING_MB_DOCUMENT_HT_NONE:
    case zorres::EDITING_MB_DOCUMENT_HT_DASH:
    case zorres::EDITING_MB_DOCUMENT_HT_DH:
    case zorres::EDITING_MB_DOCUMENT_HT_FRENCH:
    case zorres::EDITING_MB_DOCUMENT_HT_FRENCH_1103: {
      wxWindow *frame = document ? document->m_MainWindow : nullptr;
      Edit(document, ZOR_KIND_CARET_SETTINGS_REPAINT,
           [&] { zorSetHyphenTable(frame ? frame : window, id - EDITING_MB_DOCUMENT_HT_NONE); });
      return;
    }

    case zorres::EDITING_MB_DOCUMENT_PAGENUM:
      if (!document) return;
      do_page_numbering(document);
      Update(document);
      if (document) Notify(document, kValueChanged);
      return;
    case zorres::EDITING_MB_DOCUMENT_PRINTER:
      if (!document) return;
      if (gDisallowEdits) {
        xdDisplayError(zorres::ERRSTR_WRITE_PROTECTED);
        return;
      }
      if (zorPostPageSetup(&document->m_PrintRecord, nullptr) && zorSetChangeFlag(document, ZOR_KIND_SETTINGS) &&
          document->m_Kind == ZOR_WDT_PRINT)
        zorUpdateDocumentAfterResize(document, zorDocLinesPerPage(document), zorDocCharsPerLine(document), 0);
      return;

    case zorres::EDITING_MB_DOCUMENT_EMBOSSER:
      if (document) DocumentEmbosserSetup(document);
      return;

    // ---- Global ----
    case zorres::EDITING_MB_GLOBAL_EMBOSSER:
      if (GlobalSetupAgreed(document, L"GlobalEmbosserWarning", WARNING_GLOBAL_EMBOSS_NOT_DOC))
        zorPostEmbosserSetup(nullptr);
      return;
    case zorres::EDITING_MB_GLOBAL_VIEW_PREFERENCES:
      if (!xvt_dlg_create_res(W_MODAL, zorres::DLG_VIEW_PREFS, 0xFFFFFFFFul, DLG_VIEW_PREFS_eh, 0, nullptr))
        xvt_dm_post_error("Can't open dialog");
      return;
    case zorres::EDITING_MB_GLOBAL_PRINTER:
      if (GlobalSetupAgreed(document, L"GlobalPrinterWarning", WARNING_GLOBAL_PRINT_NOT_DOC))
        zorPostPageSetup(&g_print_rcd, nullptr);
      return;

    // ---- Help ----
    case zorres::EDITING_MB_HELP_ZOR:
    case zorres::EDITING_MB_HELP_SAMPLES:
    case zorres::EDITING_MB_HELP_TRANSLATE:
    case zorres::EDITING_MB_HELP_WHATSNEW:
    case zorres::EDITING_MB_HELP_UPDATES:
      Help(id);
      return;

    default:
      if (zorGlobalDialogHook && zorGlobalDialogHook(window, document, id)) return;
      break;
  }

  // ---- Dynamic entries ----
  if (id >= ZOR_MENU_RECENT_FIRST && id <= ZOR_MENU_RECENT_LAST) {
    OpenRecent(id - ZOR_MENU_RECENT_FIRST);
  } else if (id >= ZOR_MENU_OPEN_DOC_FIRST && id <= ZOR_MENU_OPEN_DOC_LAST) {
    ActivateOpenDocument(id - ZOR_MENU_OPEN_DOC_FIRST);
  } else if (id >= ZOR_MENU_LANGUAGE_FIRST && id <= ZOR_MENU_LANGUAGE_LAST) {
    if (document && zorSetChangeFlag(document, ZOR_KIND_SETTINGS)) {
      zorSetTransTable(document, static_cast<short>(id));
      Update(document);
    }
  } else if (id >= ZOR_MENU_TOLLIP_BASE && id <= INT16_MAX) {
    // A teaching series: its dialog picks the step.
    zorTollipDlg(id);
    if (zorWindSpecs *top = zorTopWindow()) Update(top);
  }
}
