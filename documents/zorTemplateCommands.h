// The Document menu's template commands: saving the document's settings and
// styles as a template, deleting a template file, and hiding or showing
// templates in the template lists of the New and Import dialogs.
#pragma once

#include <cstdint>

class wxWindow;
class zorWindSpecs;
struct s_zq_slistr_sl_def;

enum {
  DLG_CREATE_TEMPLATE = 1028,
  DLG_TEMPLATE_DELETE = 1048,
};

enum {
  ASK_REMOVE_TEMPLATE_COMMON = 1028,
  ERRSTR_CANNOT_HIDE_DEFAULT_TEMPLATE = 2183,
  ERRSTR_FILENAME_INVALID = 2375,
  ERRSTR_REM_DEFAULT_TEMPLATES = 2675,
  ERRSTR_TEMPLATE_REMOVE_FILE = 2769,
  ERRSTR_TEMPLATE_WRITE = 2775,
  TEMPLATE_NAME_STANDARD = 3620,
  TEMPLATE_NAME_TEXTBOOK = 3622,
};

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
