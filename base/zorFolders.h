// Folders, paths and files of the application: the user, common and default
// trees, folder listings, path templates, temporary files, the panic copy,
// name and encoding conversions, copying and saving files safely, and the
// package date.
#pragma once

#include <wx/string.h>

#include <cstdio>
#include <list>

class wxFFile;
class wxFileName;
struct DIRECTORY;
struct FILE_SPEC;
struct pidh;
struct s_zq_slistr_sl_def;
class zorWindSpecs;

// Characters of a folder or file path, terminator included.
enum { ZOR_PATH_CHARS = 1025 };

// The three trees. On Linux the user tree is $XDG_DATA_HOME/zindle (user
// templates, style maps and dictionaries are data), the common tree
// /etc/xdg/zindle and the default tree the resources folder. subfolder (may
// be null) is appended, except to the default tree in importer mode. out
// gets the folder in every case; true when it exists, after making it with
// its parents when create is set.
bool zorGetUserDir(DIRECTORY *out, const wchar_t *subfolder, int create);
bool zorGetCommonDir(DIRECTORY *out, const wchar_t *subfolder, int create);
bool zorGetDefaultDir(DIRECTORY *out, const wchar_t *subfolder, int create);
// The default tree as the importer helper (importer true) or the program sees it.
bool zorGetDefaultDirOf(DIRECTORY *out, const wchar_t *subfolder, int create, bool importer);
// The program's own folder below a base folder: "zindle", which stands for
// the vendor and product folders of other platforms.
void zorAppendVendorAndProduct(wxFileName &folder);
// Makes the folder (0777 before the process's mask) when asked and missing;
// out gets its path without a trailing separator, cut to ZOR_PATH_CHARS.
bool zorGetDir(const wxFileName &folder, DIRECTORY *out, int create);

// The answer stored as an element's data word.
typedef long (*zorDirFileFilter)(const DIRECTORY *folder, const wchar_t *fileName, const wchar_t *extension);
// Adds the plain, visible files of folder whose names end with extension
// (none: every file) to the sorted wide list, the extension taken off; a name
// already there (letter case ignored) stays with its first data word. The
// folder is read in name order, so that nothing depends on the file system.
void zorAddDirectoryFilesToList(s_zq_slistr_sl_def *list, const DIRECTORY *folder, const wchar_t *extension,
                                zorDirFileFilter filter);

// "${PID}" becomes the process id and "${COUNT}" the process-wide counter,
// raised once per expansion that has it (the first gives 1); when anything
// was replaced the result is made as a folder with its parents. out gets at
// most size characters with the terminator; a null template gives "".
wchar_t *zorPathFromTemplate(wchar_t *out, unsigned long size, const wchar_t *pathTemplate);

// The temporary files of one import or export run, removed (first made
// first) when the collection goes.
class zorTempFileCollection {
 public:
  zorTempFileCollection() = default;
  ~zorTempFileCollection();
  zorTempFileCollection(const zorTempFileCollection &) = delete;
  zorTempFileCollection &operator=(const zorTempFileCollection &) = delete;

  // A new empty file "zor<8 digits><suffix>" (or, for an empty suffix, one
  // the toolkit names) in this user's private temporary folder, made so that
  // no planted file or link can stand in for it. The stored full name; an
  // empty name when no file could be made.
  const wxString &Add(const wxString &suffix);
  const std::list<wxString> &Files() const { return m_files; }

 private:
  std::list<wxString> m_files;   // full names, in the order made; a list keeps references valid
};

// Writes a document through write into a new per-process temporary file of
// namer (the first free number, made exclusively) and, when reason is given,
// shows where, with the caret and the marks. The copy's path goes to
// pathOut[pathSize] when given; false when no file could be made or the
// writer failed.
typedef bool (*zorDocWriter)(wxFFile &file, void *data);
bool zorSavePanicCopyWith(const pidh *namer, zorDocWriter write, void *data, long caret, const long marks[4],
                          const char *reason, char *pathOut, size_t pathSize);
// The message of a panic copy, cut to 512 bytes.
std::string zorPanicCopyMessage(const char *reason, const char *path, long caret, const long marks[4]);

// File records and full names. The file record is left alone
// (false) for a name that holds nothing.
bool zorConvertToFileSpec(FILE_SPEC *out, const wxFileName &name);
bool zorConvertToFileName(wxFileName &out, const FILE_SPEC *fs);

// Conversions into out; the empty text when the input cannot be converted or
// (UTF-8) the result does not fit. The path form is cut to size bytes.
char *zorConvertPathToChar(char *out, const wchar_t *path, unsigned long size);
char *zorConvertToUTF8(char *out, const wchar_t *text, unsigned long size);
wchar_t *zorConvertFromUTF8(wchar_t *out, const char *text, unsigned long size);

// True when the path names a file that can be opened for reading (not a folder).
bool zorFileExists(const FILE_SPEC *fs);
bool zorFileExistsW(const wchar_t *path);
bool zorFileExistsA(const char *path);

// Copies source over destination: the source is opened first and copied into
// a new file beside the destination, which replaces the destination only
// when the whole source was copied. A failure leaves the destination as it
// was. True on success.
bool zorCopyFileW(const wchar_t *destination, const wchar_t *source);
bool zorCopyFileA(const char *destination, const char *source);
// The rest of source into destination; true at the end of the source
// without a read or write error.
bool zorCopyFile(FILE *destination, FILE *source);

// Saves through write into a new file beside path (with path's permissions),
// which replaces path only when write reports success; on failure path is
// untouched and the new file removed. The new file is made exclusively,
// flushed to the disk before the rename, and the folder after it, so that a
// crash at any moment leaves either the old file or the new one whole.
bool zorSaveFileWith(const wxString &path, zorDocWriter write, void *data);
// Called, when set, with 1 once the new file is written and on the disk
// (before the rename) and with 2 after the rename. For tests that stop a
// save half-way; null in the program.
extern void (*zorSaveFileStageHook)(int stage);

// The package date of "version.xml"; formatted, a 14-digit stamp becomes the
// locale's date (and time, for an "autobuild" package).
wxString zorGetPackageDate(bool formatted);
// Always false: nothing runs from a removable stick here.
bool zorIsUSB();
