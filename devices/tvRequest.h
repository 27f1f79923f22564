// Requests to the TactileView editor: the folder of exchange files of one
// request, the request's XML text, the reading of the editor's response and
// of the files it leaves behind, and the process's table of outstanding
// requests. The transport is absent on Linux: the text is produced and
// handed to no one, and responses arrive only through HandleEvent.
#pragma once

#include <wx/buffer.h>
#include <wx/hashmap.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

#include "embosser/zqemb_form.h"

class pgiEmbeddedObject;
class pgiEmbeddedObjectCollection;
class pgiEmbeddedObjectLabelArray;
class zorEmbeddedImage;
class zorWindSpecs;
struct Emb_Configuration__struct;
struct _xmlNode;

// The editor's API namespace: written on every request, required on every
// response.
extern const char tvApiNamespace[];

// The folder and files of one request. With an empty TactileViewAPIPath
// they live inside this user's private temporary folder and go with the
// request; with it set (diagnostic mode) they stay.
class tvRequestFiles {
 public:
  // Makes the request folder and the exchange files "input.bpx" (only
  // without nativePath), "image.png", "labels.txt" and "print.prn". A
  // failure never stops the request: see GetUniquePath and TempFileName.
  tvRequestFiles(const wxString &objId, const wxString &nativePath, const wxString &action);
  // Outside diagnostic mode removes the exchange files (a caller's native
  // file never) and then the request folder when it is empty.
  virtual ~tvRequestFiles();
  tvRequestFiles(const tvRequestFiles &) = delete;
  tvRequestFiles &operator=(const tvRequestFiles &) = delete;

  // The file name of path without folder and extension, its double quotes
  // removed, made unique in the collection.
  static wxString ObjId(pgiEmbeddedObjectCollection *collection, const wxString &path);
  // The object's name.
  static wxString ObjId(const pgiEmbeddedObject *object);
  // Whether TactileViewAPIPath is set.
  static bool DiagnosticModeEnabled();
  // TactileViewAPIPath expanded and made, or this user's private temporary
  // folder when it is empty or cannot be made; with a trailing '/'. Empty
  // only when not even the private folder exists.
  static wxString GetMasterPath();
  // Makes the folder with its parents (0755); whether it exists afterwards.
  static bool MkDir(const wxString &path);
  // The object id as one folder name: every character but ASCII letters,
  // digits, '-', '_' and '#' becomes '_', so that no "/" or ".." can lead
  // out of the master folder.
  static wxString FolderName(const wxString &objId);

  wxString m_ObjId;          // the embedded object's name, as given
  wxString m_Action;         // such as "CONVERT"
  wxString m_Folder;         // the request folder, with a trailing '/'; empty for none
  bool m_FolderIsOwn;        // the folder was made for this request
  wxString m_NativeFile;     // the caller's path, or "input.bpx" in the folder
  bool m_NativeIsTemporary;  // no native path was given: the file is ours
  wxString m_ImageFile;      // "image.png": written by the editor
  wxString m_LabelsFile;     // "labels.txt": UTF-16LE, written by the editor
  wxString m_PrintFile;      // "print.prn": a conversion's embosser output

 protected:
  // Writes bytes to name in the request folder through a temporary file
  // renamed into place (0644), so that a link planted there is replaced,
  // never followed. False when it could not.
  bool WriteFolderFile(const wxString &name, const std::string &bytes) const;

 private:
  // Makes objId + "-" + action in the master folder, then with "-0002" ...
  // "-9998"; an existing name is never reused. Without a free name, a new
  // unique folder inside this user's private temporary folder.
  void GetUniquePath();
  // Creates name in the request folder exclusively, never through a link;
  // else a new unique "zor" file in this user's private temporary folder.
  // The path made, or empty when nothing could be made.
  wxString TempFileName(const wxString &name);
};

// One request to the editor.
class tvRequest : public tvRequestFiles {
 public:
  // dim may be null (all zero); only its first 40 bytes (BannerPage and
  // Edited not) are copied. The configuration is not owned.
  tvRequest(const wxString &docId, const wxString &objId, const wxString &action, wxLanguage language,
            Emb_Configuration__struct *configuration, unsigned dpi, const wxString &supplier,
            const wxString &nativePath, const s__zqemb_braille_dim *dim);

  // "%d" of the collection's process-unique id; empty for none.
  static wxString DocId(const pgiEmbeddedObjectCollection *collection);
  // The document id, "-" and the object id.
  wxString GetFullId() const;
  // The request's XML text, every line ending in CR LF, values escaped. In
  // diagnostic mode also written to "request.xml" as UTF-8.
  wxString Format() const;
  // The open document whose object collection has that id, or null.
  static zorWindSpecs *FindDoc(const wxString &docId);
  // Writes buffer as the native file: false, writing nothing, when the file
  // is the caller's own; false when not every byte was written.
  bool WriteNativeFile(const wxMemoryBuffer &buffer) const;
  // The image file in any type the toolkit knows; false when it does not load.
  bool LoadImageFile(wxImage &image) const;
  // The whole print file into buffer; false when it does not exist.
  bool LoadPrintFile(wxMemoryBuffer &buffer) const;
  // The labels file into labels and the picture's stored size and dpi;
  // false when the file holds no UTF-16LE text.
  bool LoadLabelsFile(pgiEmbeddedObjectCollection *collection, zorEmbeddedImage *picture,
                      pgiEmbeddedObjectLabelArray &labels) const;
  // The same for the bytes of a labels file.
  static bool LoadLabelsBytes(const std::string &bytes, zorEmbeddedImage *picture,
                              pgiEmbeddedObjectLabelArray &labels);
  // The decimal content of root's first child element "dpi"; 0 without one
  // or for a value that is no resolution.
  static unsigned GetResponseDpi(_xmlNode *root);
  // Applies a response to the picture: its native data, image, labels and
  // tactile dpi all change, or (after a message) none of them does.
  bool HandleResponse(_xmlNode *root, const char *bytes, size_t length);

  wxString m_DocId;                           // decimal collection id, or empty
  wxLanguage m_Language;                      // of the picture's labels
  Emb_Configuration__struct *m_Configuration; // not owned; null for none
  unsigned m_Dpi;                             // tactile resolution; 0 not given
  s__zqemb_braille_dim m_Dim;                 // first 40 bytes of the caller's; zeros for none
  wxString m_Supplier;                        // the requesting program: "ZOR"
};

WX_DECLARE_STRING_HASH_MAP(tvRequest *, tvRequestMapBase);

// The outstanding requests by full id, one table per process. It owns a
// request only from the moment its response is handled.
class tvRequestMap : public tvRequestMapBase {
 public:
  // The process's table, made on first use.
  static tvRequestMap &Get();
  // Enters request under its full id, in place of one with the same id.
  void Add(tvRequest *request);
  // Formats request as UTF-8 (into *bytes when given) and sends it nowhere:
  // there is no transport. 0.
  long Post(void *window, tvRequest *request, int flag, std::string *bytes = nullptr);
  // Dispatches response bytes to their request, which is then taken out and
  // deleted: HandleResponse's answer. False, the table unchanged, for bytes
  // that are no response of the editor's namespace with a known id.
  bool HandleEvent(const char *bytes, size_t length);
};
