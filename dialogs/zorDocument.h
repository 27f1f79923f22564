// A document without windows: a template loaded into a zorWindSpecsBase of
// its own, whose styles can be looked up, added, redefined and removed, and
// whose native header and style lists can be written to a stream, the
// content length patched in afterwards.
//
// Writing a native document: WriteHeader, the caller's content bytes,
// WriteStyles, ReviseHeader.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

class wxOutputStream;
class zorWindSpecsBase;
struct zq_gbf;

class zorDocument : public wxObject {
 public:
  zorDocument() = default;
  ~zorDocument() override;

  // Frees the loaded document and the header.
  void Reset();
  // Loads the template file (a native or text template); false, and no
  // document loaded, when it cannot be read.
  bool SetTemplate(const wchar_t *fileName);

  // Style names are compared without regard to case. Every call answers
  // false while no template is loaded.
  bool StyleDefined(const wchar_t *name) const;
  bool GetStyleCodes(const wchar_t *name, wxString *startCodes, wxString *endCodes) const;
  // False when the style exists already.
  bool InsertStyle(const wchar_t *name, const char *startCodes, const char *endCodes);
  // False when the style does not exist or is the only one.
  bool RemoveStyle(const wchar_t *name);
  bool DoRemoveStyle(int position);
  // False when the style does not exist or is the only one (it stays as it was).
  bool RedefineStyle(const wchar_t *name, const char *startCodes, const char *endCodes);

  // The 10-byte header and the document information from offset 0; false
  // when they cannot be written or no template is loaded.
  bool WriteHeader(wxOutputStream &stream);
  // Records the content written since the header and writes both style lists.
  bool WriteStyles(wxOutputStream &stream);
  // The recorded content length into the document information (offset 28,
  // big-endian); true when its 4 bytes were written.
  bool ReviseHeader(wxOutputStream &stream);

  // The rule table (".btb") or input table (".sct") base name for
  // translating print (true) or braille (false); empty without a template.
  wxString GetBTB(bool forPrint) const;
  wxString GetSCT(bool forPrint) const;

  long contentLength = 0;   // content bytes written, set by WriteStyles

 private:
  // The name's position in the sorted name list; -1 when absent.
  int NamePosition(const wchar_t *name) const;

  struct Loaded;                      // the document record, by value
  Loaded *loaded = nullptr;
  zorWindSpecsBase *base = nullptr;   // the loaded document (in loaded), owned
  zq_gbf *header = nullptr;           // the native header record, owned

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(zorDocument);
};
