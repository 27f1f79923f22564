// The document frame window's handler.
#include "app/zorDocFrame.h"

#include "app/zorAppUtil.h"
#include "app/zorMenus.h"
#include "app/zorSettings.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorDocCreate.h"
#include "documents/zorDocHooks.h"
#include "documents/zorCriticalSection.h"
#include "documents/zorDocLists.h"
#include "documents/zorWindSpecs.h"
#include "editor/doe.h"
#include "framework/zqwxXVTDraw.h"
#include "framework/zqwxXVTWin.h"

#include <wx/window.h>

long WIN_MAIN_eh(wxWindow *window, s_event *event) {
  zorMainThreadEventContext context(window);
  zorWindSpecs *document = context.m_Document;
  if (!document) return 0;
  switch (event->type) {
    case XVT_EV_DESTROY:
      rem_doc_from_doclist(document);
      if (document->m_FileSpec.name[0]) add_recent_doc(document);
      if (!open_docs_first) zorEnableAllMenus(nullptr);
      // The frame is deleted later, at idle time, and the record may be
      // gone by then: its late events must find no document.
      xvt_vobj_set_data(window, 0);
      break;
    case XVT_EV_FOCUS:
      if (event->v.active && document->m_DrawingWindow) document->m_DrawingWindow->SetFocus();
      if (event->v.active) {
        zorSetupMenuChanges(document, ZOR_MENU_RECENT | ZOR_MENU_OPEN_DOCS | ZOR_MENU_LANGUAGES | ZOR_MENU_TEACHING);
        zorExecuteMenuChanges();
      }
      break;
    case XVT_EV_SIZE:
      // The first size event only places the caret: at the start place
      // when the opened text carried one, else on the first character that
      // is not part of a code.
      if (!document->m_FrameLaidOut) {
        if (document->m_Editor) {
          if (document->m_CaretFromMarker) doeUpdateToLoc(document->m_Editor, document->m_CaretPosition);
          else doeMoveToFirstNonCodeChar(document->m_Editor);
        }
        zorSetChangeFlag(document, ZOR_CHANGE_REPAINT);
        document->m_FrameLaidOut = 1;
      } else {
        zorDocSizeChildWindows(document);
      }
      break;
    case XVT_EV_UPDATE:
      xvt_dwin_clear(window, static_cast<COLOR>(zorGetBackColor()));
      if (zor_open_hooks.set_scroll_bars) zor_open_hooks.set_scroll_bars(document);
      break;
    default:
      break;
  }
  return 0;
}

void zorDocSizeChildWindows(zorWindSpecs *document) {
  wxWindow *frame = document ? document->m_MainWindow : nullptr;
  if (!frame || !document->m_DrawingWindow) return;
  // Frames are always laid out by their sizer here.
  if (wxWindow *line = document->m_TranslatedLineWindow) {
    if (document->m_TextFont.font) line->SetFont(*document->m_TextFont.font);
    wxSize extent = line->GetTextExtent("Test");
    line->SetMinSize(wxSize(100 > extent.x ? 100 : extent.x, 20 > extent.y ? 20 : extent.y));
  }
  frame->Layout();
  if (zor_open_hooks.set_scroll_bars) zor_open_hooks.set_scroll_bars(document);
}

void zorDocCreateInitial() {
  if (zorWindSpecsBase::m_InstanceCount != 0) return;
  zorCreateDocument(nullptr, 0, globalSettings.DefaultTemplate, nullptr, METHOD_NEW_FROM_TEMPLATE, 0, nullptr,
                    ZOR_WDT_PRINT, false);
}
