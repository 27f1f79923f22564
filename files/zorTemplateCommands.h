
#include "base/zorres_ids.h"
// The Document menu's template commands: saving the document's settings and
// styles as a template, deleting a template file, and hiding or showing
// templates in the template lists of the New and Import dialogs.
#pragma once

#include <cstdint>

class wxWindow;
class zorWindSpecs;
struct s_zq_slistr_sl_def;

using zorres::DLG_CREATE_TEMPLATE;
using zorres::DLG_TEMPLATE_DELETE;

using zorres::ASK_REMOVE_TEMPLATE_COMMON;
using zorres::ERRSTR_CANNOT_HIDE_DEFAULT_TEMPLATE;
using zorres::ERRSTR_FILENAME_INVALID;
using zorres::ERRSTR_REM_DEFAULT_TEMPLATES;
using zorres::ERRSTR_TEMPLATE_REMOVE_FILE;
using zorres::ERRSTR_TEMPLATE_WRITE;
using zorres::TEMPLATE_NAME_STANDARD;
using zorres::TEMPLATE_NAME_TEXTBOOK;

// Write flags that ask for a text template instead of a native one.
enum { ZOR_TEMPLATE_TEXT_FLAGS = 50, ZOR_TEMPLATE_NAME_CHARS = 152 };

// The record the create-template dialog fills.
struct zorTemplate {
  zorWindSpecs *doc;
  int32_t flags;                              // native write flags (2), or 50 for a text template
  wchar_t name[ZOR_TEMPLATE_NAME_CHARS];      // without ".zqt"
  unsigned char makeDefault;                  // 1: the template becomes "DefaultTemplate"
  int32_t useStyleMap;                        // 1: the template names a Word style map
  int32_t folder;                             // 0 the common templates folder, else the user's
};

// The record the delete-template dialog fills.
struct zorDeleteTemplateInfo {
  zorWindSpecs *doc;
  int32_t result;                             // 1 when the dialog ended with OK
  wchar_t name[ZOR_TEMPLATE_NAME_CHARS];      // the template chosen; empty for none
};

void zorCreateTemplateDlg(zorWindSpecs *doc);
// 0, -1 when the file could not be written, or the system's error number
// when the folder or the name cannot be used; messages are shown.
int zorCreateTemplate(zorTemplate *record);
// 1 when removed or when the user declined; 0 on refusal or failure.
int zorRemoveTemplate(const wchar_t *name);
// Document > Delete Template: the dialog removes what the user chooses.
void zorDeleteTemplateDlg(zorWindSpecs *doc);
// The list of hidden templates ("HiddenTemplates"), made empty when there
// is none yet; null without memory.
s_zq_slistr_sl_def *zorHiddenTemplateList();
int zorAllSelectedTemplatesHidden(wxWindow *dialog, int listId);
void zorHideOrShowTemplates(wxWindow *dialog, int listId, char hide);
