// Templates, style maps and the user's spelling override list.
#include "docdata/zorTemplates.h"

#include "base/zorFolders.h"
#include "base/zorSettings.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"
#include "docdata/zorFileSpec.h"
#include "docdata/zorIntl.h"
#include "framework/zqwxXD.h"
#include "framework/zqwxXVTFile.h"

#include <wx/log.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t kTemplateExtension[] = L".zqt";
const wchar_t kStyleMapExtension[] = L".mws";
const wchar_t kTemplatesFolder[] = L"Templates";

// The longest full name that is opened: longer ones are refused rather than
// cut, since a cut name names another file or none.
enum { kFullNameChars = 1024 };

typedef bool (*FolderGetter)(DIRECTORY *out, int create);

// The folders searched for a template or style map, in their order.
const FolderGetter kTemplateFolders[] = {zorGetUserTemplateDir, zorGetCommonTemplateDir, zorGetDefaultTemplateDir};
const FolderGetter kStyleMapFolders[] = {zorGetUserStyleMapDir, zorGetCommonStyleMapDir, zorGetDefaultStyleMapDir};

// The full name of fs: its folder, a separator unless the folder is empty
// or ends with one, and its name. False for no name, or one too long.
bool FullName(const FILE_SPEC *fs, wxString *out) {
  if (!fs || fs->name[0] == L'\0') return false;
  size_t folder = wcsnlen(fs->dir.path, XVT_DIR_CHARS);
  size_t name = wcsnlen(fs->name, XVT_NAME_CHARS);
  if (folder == XVT_DIR_CHARS || name == XVT_NAME_CHARS) return false;   // not terminated
  bool separator = folder > 0 && fs->dir.path[folder - 1] != L'/';
  if (folder + (separator ? 1 : 0) + name > kFullNameChars) return false;
  out->assign(fs->dir.path, folder);
  if (separator) *out += L'/';
  out->append(fs->name, name);
  return true;
}

// The mode in 8 bits; false when it holds anything but ASCII, which no C
// library mode does.
bool NarrowMode(const wchar_t *mode, char *out, size_t size) {
  if (!mode) return false;
  size_t n = wcslen(mode);
  if (n + 1 > size) return false;
  for (size_t i = 0; i <= n; i++) {
    if (static_cast<unsigned long>(mode[i]) > 0x7F) return false;
    out[i] = static_cast<char>(mode[i]);
  }
  return true;
}

// The path in the file system's encoding; false when it cannot be held.
bool FileSystemPath(const wxString &path, char *out, size_t size) {
  zorConvertPathToChar(out, path.wc_str(), size);
  return out[0] != '\0';
}

// fopen, or freopen onto reopen; a folder is not a file to read or write
// (Linux opens one for reading), so it is refused and closed.
FILE *OpenPath(const wxString &path, const wchar_t *mode, FILE *reopen) {
  char bytes[kFullNameChars * 4 + 1], narrow[16];
  if (!NarrowMode(mode, narrow, sizeof narrow) || !FileSystemPath(path, bytes, sizeof bytes)) return nullptr;
  FILE *file = reopen ? freopen(bytes, narrow, reopen) : fopen(bytes, narrow);
  if (!file) return nullptr;
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(file);
    return nullptr;
  }
  return file;
}

// The file name of a search: name and extension, or false when it does not
// fit a file record.
bool SearchName(const wchar_t *name, const wchar_t *extension, wchar_t *out) {
  if (!name) return false;
  size_t n = wcslen(name), e = wcslen(extension);
  if (n + e + 1 > XVT_NAME_CHARS) return false;
  wmemcpy(out, name, n);
  wmemcpy(out + n, extension, e + 1);
  return true;
}

// The first of the folders (only those that exist; a search makes none)
// holding fileName: its folder into fs's, the name into fs's.
bool FindIn(const FolderGetter (&folders)[3], FILE_SPEC *fs, const wchar_t *fileName) {
  for (FolderGetter folder : folders) {
    FILE_SPEC candidate{};
    if (!folder(&candidate.dir, 0)) continue;
    wmemcpy(candidate.name, fileName, wcslen(fileName) + 1);
    wxString path;
    if (!FullName(&candidate, &path) || !zorFileExistsW(path.wc_str())) continue;
    fs->dir = candidate.dir;
    wmemcpy(fs->name, candidate.name, XVT_NAME_CHARS);
    return true;
  }
  return false;
}

FILE *OpenInTemplates(FolderGetter folder, bool mayCreate, const wchar_t *name, const wchar_t *mode,
                      wxString *path) {
  DIRECTORY dir;
  {
    wxLogNull quiet;   // a folder that cannot be made is answered with null, not a message
    if (!folder(&dir, mayCreate && zorOpenModeImpliesCreate(mode))) return nullptr;
  }
  return zorOpenTemplateInDir(&dir, name, mode, path);
}

s_zq_slistr_sl_def *NewWideList() {
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | 8);
}

}  // namespace

// ---- Subfolders ----

bool zorGetUserFavoritesDir(DIRECTORY *out, int create) { return zorGetUserDir(out, L"Favorites", create); }
bool zorGetContractionSetsDir(DIRECTORY *out, int create) { return zorGetDefaultDir(out, L"ContractionSets", create); }
bool zorGetInternationalUIDir(DIRECTORY *out, int create) {
  return zorGetDefaultDir(out, zorIntlGetCurrentLanguageISO().wc_str(), create);
}
bool zorGetUserSpellDictDir(DIRECTORY *out, int create) { return zorGetUserDir(out, nullptr, create); }
bool zorGetUserTemplateDir(DIRECTORY *out, int create) { return zorGetUserDir(out, kTemplatesFolder, create); }
bool zorGetCommonTemplateDir(DIRECTORY *out, int create) { return zorGetCommonDir(out, kTemplatesFolder, create); }
bool zorGetDefaultTemplateDir(DIRECTORY *out, int create) { return zorGetDefaultDir(out, kTemplatesFolder, create); }
bool zorGetUserStyleMapDir(DIRECTORY *out, int create) { return zorGetUserTemplateDir(out, create); }
bool zorGetCommonStyleMapDir(DIRECTORY *out, int create) { return zorGetCommonTemplateDir(out, create); }
bool zorGetDefaultStyleMapDir(DIRECTORY *out, int create) { return zorGetDefaultTemplateDir(out, create); }

// ---- Finding and opening ----

bool zorFindTemplate(FILE_SPEC *fs, const wchar_t *name) {
  wchar_t fileName[XVT_NAME_CHARS];
  if (!fs || !SearchName(name, kTemplateExtension, fileName)) return false;
  return FindIn(kTemplateFolders, fs, fileName);
}

bool zorFindStyleMap(FILE_SPEC *fs, const wchar_t *name, const wchar_t *extension) {
  if (!fs) return false;
  *fs = FILE_SPEC{};
  wchar_t fileName[XVT_NAME_CHARS];
  if (!SearchName(name, extension ? extension : kStyleMapExtension, fileName)) return false;
  return FindIn(kStyleMapFolders, fs, fileName);
}

bool zorStyleMapExists(const wchar_t *name, const wchar_t *extension) {
  FILE_SPEC scratch;
  return zorFindStyleMap(&scratch, name, extension);
}

FILE *qws_fsys_open_file(const FILE_SPEC *fs, const wchar_t *mode) {
  wxString path;
  if (!FullName(fs, &path)) return nullptr;
  return OpenPath(path, mode, nullptr);
}

bool zorOpenModeImpliesCreate(const wchar_t *mode) { return mode && (wcschr(mode, L'w') || wcschr(mode, L'W')); }

FILE *zorOpenTemplateInDir(const DIRECTORY *folder, const wchar_t *name, const wchar_t *mode, wxString *path) {
  if (!folder || !name) return nullptr;
  FILE_SPEC fs{};
  fs.dir = *folder;
  wchar_t fileName[XVT_NAME_CHARS];
  FILE *file = nullptr;
  // The name as given first, so that callers may give it with its extension.
  if (SearchName(name, L"", fileName)) {
    wmemcpy(fs.name, fileName, XVT_NAME_CHARS);
    file = qws_fsys_open_file(&fs, mode);
  }
  if (!file && SearchName(name, kTemplateExtension, fileName)) {
    wmemcpy(fs.name, fileName, XVT_NAME_CHARS);
    file = qws_fsys_open_file(&fs, mode);
  }
  if (file && path) {
    // The whole name: a cut one would name another file.
    if (!FullName(&fs, path)) path->clear();
  }
  return file;
}

FILE *zorOpenUserTemplate(const wchar_t *name, const wchar_t *mode, wxString *path) {
  return OpenInTemplates(zorGetUserTemplateDir, true, name, mode, path);
}

FILE *zorOpenCommonTemplate(const wchar_t *name, const wchar_t *mode, wxString *path) {
  return OpenInTemplates(zorGetCommonTemplateDir, true, name, mode, path);
}

FILE *zorOpenDefaultTemplate(const wchar_t *name, const wchar_t *mode, wxString *path) {
  // The default templates are the program's own: never made here.
  return OpenInTemplates(zorGetDefaultTemplateDir, false, name, mode, path);
}

FILE *zorOpenUserSpellDict(const wchar_t *mode, FILE *reopen) {
  if (!mode) return nullptr;
  FILE_SPEC fs{};
  {
    wxLogNull quiet;   // as for the templates: null, not a message
    if (!zorGetUserSpellDictDir(&fs.dir, zorOpenModeImpliesCreate(mode))) return nullptr;
  }
  wmemcpy(fs.name, ZOR_USER_SPELL_DICT_NAME, wcslen(ZOR_USER_SPELL_DICT_NAME) + 1);
  wxString path;
  if (!FullName(&fs, &path)) return nullptr;
  FILE *file = OpenPath(path, mode, reopen);
  if (file && zorOpenModeImpliesCreate(mode)) zorSetFileType(&fs, "ZORC");
  return file;
}

// ---- Lists ----

s_zq_slistr_sl_def *zorGetFilteredTemplateList(s_zq_slistr_sl_def *list) {
  s_zq_slistr_sl_def *out = NewWideList();
  if (!out || !list) return out;
  s_zq_slistr_sl_def *hidden = globalSettings.HiddenTemplates;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(list); e; e = zq_xvtr_slist_get_next(list, e)) {
    int64_t data = 0;
    const wchar_t *name = zq_xvtr_swlist_get(list, e, &data);
    if (hidden && xdSlistFindMatchW(hidden, name, 0) >= 0) continue;
    if (!zq_xvtr_swlist_add_at_pos(out, INT_MAX, name, data)) {
      // A list with names missing would pass for the whole list.
      zq_xvtr_swlist_destroy(out);
      return nullptr;
    }
  }
  return out;
}

s_zq_slistr_sl_def *zorCreateStyleMapList() {
  s_zq_slistr_sl_def *list = NewWideList();
  if (!list) return nullptr;
  for (FolderGetter folder : kStyleMapFolders) {
    DIRECTORY dir;
    if (folder(&dir, 0)) zorAddDirectoryFilesToList(list, &dir, kStyleMapExtension, nullptr);
  }
  return list;
}
