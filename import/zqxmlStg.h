// Equation objects inside office packages: a compound document found
// through the toolkit's virtual file system ("file:...#zip:/word/..."),
// and the equation data read out of it for the equation converter.
#pragma once

#include "core/zqerr.h"
#include "core/zqocd.h"

#include <wx/buffer.h>
#include <wx/object.h>
#include <wx/string.h>

#include <string>

class wxInputStream;

// Steps of opening, for the failure message.
enum {
  ZQXML_STG_TRACE_LOOKUP = 2424,      // looking for a handler of the URL
  ZQXML_STG_TRACE_REGISTER = 2427,    // registering the archive handler
  ZQXML_STG_TRACE_REGISTERED = 2429,
  ZQXML_STG_TRACE_OPENED = 2435,      // the URL gave a file
  ZQXML_STG_TRACE_NO_FILE = 2441,     // it gave none
  ZQXML_STG_TRACE_SET = 1064,         // SetStream: start
  ZQXML_STG_TRACE_RESET = 1066,       // an earlier document closed
  ZQXML_STG_TRACE_COPY = 1068,        // copying and opening the copy
};

// One compound document. Open when its storage is active.
class wxStg : public wxObject {
 public:
  // openFlags: the file system's (1 reads).
  wxStg(const wxString &url, int openFlags);
  ~wxStg() override;
  wxStg(const wxStg &) = delete;
  wxStg &operator=(const wxStg &) = delete;

  // Reads the compound document held in stream, through a private copy.
  void SetStream(wxInputStream &stream);
  // The whole stream streamName of the document into buffer; false when it
  // is not there or cannot be read. ocdStream is the caller's record.
  bool ReadToBuffer(ZQOCD__s_stream *ocdStream, wxCharBuffer &buffer,
                    const wxString &streamName);
  bool IsActive() const { return storage.active != 0; }
  int GetFirstFailure() const { return firstFailure; }
  int GetLastTrace() const { return lastTrace; }
  const wxString &GetTempFileName() const { return tempFileName; }

 private:
  wxString tempFileName;   // the private copy ("quor..."); "" until made
  int firstFailure;        // 0: nothing recorded
  int lastTrace;           // the last step reached while opening
  zqerr__s_report report;
  ZQOCD__s_storage storage;
};

// Whether a "stream" attribute is a plain relative part name: no "#", ":"
// or backslash, no leading "/" and no ".." segment, so that it can only
// name a part of the package's "word" folder.
bool zqxml_equation_part_name_ok(const char *name);
// The URL of a part of the package's "word" folder.
wxString zqxml_equation_url(const wxString &packagePath, const char *partName);
// The data of the equation object named by a "stream" attribute (present
// tells whether the element had one), its 28-byte header skipped, into
// *data: "" on success, else the error text for the document.
std::string zqxml_read_equation(const wxString &packagePath, const char *stream, bool present,
                                std::string *data);
