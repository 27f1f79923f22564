// Templates (".zqt"), Word style maps (".mws") and the user's spelling
// override list, found in the user, common and default trees in that order;
// the lists of template and style-map names that the dialogs show.
//
// Nothing here shows a message: every answer is true, false or null.
// Folders are made only when a caller opens a file for writing.
#pragma once

#include <wx/string.h>

#include <cstdio>

struct DIRECTORY;
struct FILE_SPEC;
struct s_zq_slistr_sl_def;

// Folder bits of the template list: 7 is all three trees; the dialog that
// deletes templates asks for 6, since default templates cannot be deleted.
enum {
  ZOR_TEMPLATES_DEFAULT = 1,
  ZOR_TEMPLATES_COMMON = 2,
  ZOR_TEMPLATES_USER = 4,
  ZOR_TEMPLATES_ALL = 7,
};

// The file of the user's spelling override list, in the user tree.
#define ZOR_USER_SPELL_DICT_NAME L"English Override Dictionary"

// ---- Subfolders ----
//
// out gets the folder in every case; true when it exists, after making it
// (with its parents) when create is set.
bool zorGetUserFavoritesDir(DIRECTORY *out, int create);     // user "Favorites"
bool zorGetContractionSetsDir(DIRECTORY *out, int create);   // default "ContractionSets"
bool zorGetInternationalUIDir(DIRECTORY *out, int create);   // default, the interface language's code
bool zorGetUserSpellDictDir(DIRECTORY *out, int create);     // the user tree itself
bool zorGetUserTemplateDir(DIRECTORY *out, int create);      // "Templates" of each tree
bool zorGetCommonTemplateDir(DIRECTORY *out, int create);
bool zorGetDefaultTemplateDir(DIRECTORY *out, int create);
// Style maps live beside the templates.
bool zorGetUserStyleMapDir(DIRECTORY *out, int create);
bool zorGetCommonStyleMapDir(DIRECTORY *out, int create);
bool zorGetDefaultStyleMapDir(DIRECTORY *out, int create);

// ---- Finding and opening ----

// True when name + ".zqt" is a readable file of the user, common or default
// template folder (the first that holds it); fs's folder and name then
// name it and its other fields stay. False, fs untouched, otherwise.
bool zorFindTemplate(FILE_SPEC *fs, const wchar_t *name);
// The same over the style-map folders for name + extension (null: ".mws");
// fs is cleared first.
bool zorFindStyleMap(FILE_SPEC *fs, const wchar_t *name, const wchar_t *extension);
bool zorStyleMapExists(const wchar_t *name, const wchar_t *extension);

// The file of fs opened with the C library, or null: for a record
// without a name, a full name longer than 1,024 characters, one that the
// file system's encoding cannot hold, or a folder.
FILE *qws_fsys_open_file(const FILE_SPEC *fs, const wchar_t *mode);
// True when the mode holds "w" or "W" (null: false).
bool zorOpenModeImpliesCreate(const wchar_t *mode);

// The template name in folder, tried as given and then with ".zqt"; path
// (when given) gets the full name of the file opened. Null when neither opens.
FILE *zorOpenTemplateInDir(const DIRECTORY *folder, const wchar_t *name, const wchar_t *mode, wxString *path);
// The same in one tree's "Templates" folder; the user and common folders are
// made for a writing mode, the default one never. Null when the folder is
// missing.
FILE *zorOpenUserTemplate(const wchar_t *name, const wchar_t *mode, wxString *path);
FILE *zorOpenCommonTemplate(const wchar_t *name, const wchar_t *mode, wxString *path);
FILE *zorOpenDefaultTemplate(const wchar_t *name, const wchar_t *mode, wxString *path);

// The spelling override list opened with mode; the user tree is made for a
// writing mode. With reopen, that stream is moved onto the file (freopen)
// and returned; when the move fails freopen has closed it and null comes
// back. Null, and reopen untouched, when the user tree is missing.
FILE *zorOpenUserSpellDict(const wchar_t *mode, FILE *reopen);

// ---- Lists ----

// The sorted template names of the folders in folderMask, one entry per name
// without regard to case (the user's copy first, then the common, then the
// default), each with its region mask as data word. The list is kept and
// belongs to this file; every call scans the folders again, so new
// templates appear, while removed ones stay until the list is invalidated.
// A call with another mask builds the list anew. Null without memory.
s_zq_slistr_sl_def *zorCreateTemplateList(int folderMask);
// After templates were added or removed, and at shutdown: the kept list is
// destroyed and its mask forgotten.
void zorInvalidateTemplateList();
void zorDestroyTemplateList();
// A new list (the caller destroys it) of the names of list that the setting
// "HiddenTemplates" does not hide, in order with their data words; empty for
// a null list. Null without memory.
s_zq_slistr_sl_def *zorGetFilteredTemplateList(s_zq_slistr_sl_def *list);
// The region mask of one template file (fileName with its extension) of
// folder: the catalogue mask of its translation tables, -1 when it cannot be
// read or no language has its tables. The filter of the template list.
long zorGetRegionMaskAsAppData(const DIRECTORY *folder, const wchar_t *fileName, const wchar_t *extension);
// A new list (the caller destroys it) of the style-map names of the three
// style-map folders, one entry per name, data word 0; null without memory.
s_zq_slistr_sl_def *zorCreateStyleMapList();
