// Equation objects inside office packages.
#include "import/zqxmlStg.h"

#include "core/zqpid.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/stream.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The data of an equation stream begins with a header of this size.
const size_t kEquationHeader = 28;

// Registers what the file system needs for "file:...#zip:..." URLs, once:
// the archive handler, and the local files it opens the package through
// (which the toolkit's start-up adds when it runs).
void RegisterArchiveHandler(const wxString &url) {
  if (!wxFileSystem::HasHandlerForPath(url)) wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxString left = url.BeforeFirst('#');
  if (!wxFileSystem::HasHandlerForPath(left)) wxFileSystem::AddHandler(new wxLocalFSHandler);
}

}  // namespace

wxStg::wxStg(const wxString &url, int openFlags) : firstFailure(0), lastTrace(0) {
  zqerr_report_create(&report);
  zqocd_storage_create(&storage, &report);
  lastTrace = ZQXML_STG_TRACE_LOOKUP;
  if (!wxFileSystem::HasHandlerForPath(url)) {
    lastTrace = ZQXML_STG_TRACE_REGISTER;
    RegisterArchiveHandler(url);
    lastTrace = ZQXML_STG_TRACE_REGISTERED;
  }
  wxFileSystem fs;
  wxFSFile *file = url.empty() ? nullptr : fs.OpenFile(url, openFlags);
  if (file && file->GetStream()) {
    lastTrace = ZQXML_STG_TRACE_OPENED;
    SetStream(*file->GetStream());
  } else {
    lastTrace = ZQXML_STG_TRACE_NO_FILE;
  }
  delete file;
}

wxStg::~wxStg() {
  if (storage.active) zqocd_storage_deactivate(&storage);
  zqerr_report_create(&report);
  zqocd_storage_destroy(&storage);
  if (!tempFileName.empty()) unlink(tempFileName.mb_str(wxConvLibc));
}

void wxStg::SetStream(wxInputStream &stream) {
  lastTrace = ZQXML_STG_TRACE_SET;
  if (storage.active) zqocd_storage_deactivate(&storage);
  lastTrace = ZQXML_STG_TRACE_RESET;
  (void)stream.GetLength();
  lastTrace = ZQXML_STG_TRACE_COPY;
  if (!tempFileName.empty()) {
    unlink(tempFileName.mb_str(wxConvLibc));
    tempFileName.clear();
  }
  // The copy goes to this user's private folder, created exclusively, so
  // that nobody can put a file or a link where it is written.
  pidh namer;
  pidini(&namer, "ZOR");
  if (!pidfolder(&namer)) return;
  std::string name = std::string(namer.folder) + "quorXXXXXX";
  int fd = mkstemp(&name[0]);
  if (fd < 0) return;
  tempFileName = wxString(name.c_str(), wxConvLibc);
  bool ok = true;
  char block[8192];
  while (ok) {
    stream.Read(block, sizeof block);
    size_t got = stream.LastRead();
    if (got == 0) break;
    for (size_t done = 0; ok && done < got;) {
      ssize_t n = write(fd, block + done, got - done);
      if (n <= 0) ok = false;
      else done += size_t(n);
    }
  }
  if (stream.GetLastError() == wxSTREAM_READ_ERROR) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok) zqocd_storage_activate(&storage, name.c_str(), ZQOCD_READ);
}

bool wxStg::ReadToBuffer(ZQOCD__s_stream *ocdStream, wxCharBuffer &buffer,
                         const wxString &streamName) {
  if (!storage.active) return false;
  wxCharBuffer name = streamName.mb_str(wxConvLibc);
  if (!name.data() ||
      zqocd_stream_activate(ocdStream, &storage, name.data(), ZQOCD_READ) != 0)
    return false;
  uint32_t size = ocdStream->size;
  buffer = wxCharBuffer(size_t(size));  // size bytes and a terminating zero
  memset(buffer.data(), 0x55, size);
  uint32_t got = 0;
  bool ok = zqocd_stream_read(ocdStream, buffer.data(), size, &got) == 0;
  buffer.shrink(got);
  if (zqocd_stream_deactivate(ocdStream) != 0) ok = false;
  return ok;
}

bool zqxml_equation_part_name_ok(const char *name) {
  if (!name || !*name || name[0] == '/') return false;
  if (strpbrk(name, "#:\\")) return false;
  for (const char *segment = name; segment;) {
    const char *slash = strchr(segment, '/');
    size_t len = slash ? size_t(slash - segment) : strlen(segment);
    if (len == 2 && segment[0] == '.' && segment[1] == '.') return false;
    segment = slash ? slash + 1 : nullptr;
  }
  return true;
}

wxString zqxml_equation_url(const wxString &packagePath, const char *partName) {
  return wxFileSystem::FileNameToURL(wxFileName(packagePath)) + "#zip:/word/" +
         wxString::FromUTF8(partName ? partName : "");
}

std::string zqxml_read_equation(const wxString &packagePath, const char *stream, bool present,
                                std::string *data) {
  data->clear();
  if (!present) return "No stream attribute";
  if (!stream || !*stream) return "Stream attribute blank";
  wxString url = zqxml_equation_url(packagePath, stream);
  char message[1024];
  // A name that could leave the package's "word" folder is never opened:
  // its URL would steer the file system to another archive or file.
  if (!zqxml_equation_part_name_ok(stream)) {
    snprintf(message, sizeof message,
             "Cannot create wxStg object for stream %s (First failure = 0x%08lX; last trace = %d)",
             (const char *)url.mb_str(wxConvLibc), 0ul, 0);
    return message;
  }
  wxStg stg(url, wxFS_READ);
  if (!stg.IsActive()) {
    snprintf(message, sizeof message,
             "Cannot create wxStg object for stream %s (First failure = 0x%08lX; last trace = %d)",
             (const char *)url.mb_str(wxConvLibc), (unsigned long)stg.GetFirstFailure(),
             stg.GetLastTrace());
    return message;
  }
  wxCharBuffer buffer;
  zqerr__s_report report;
  zqerr_report_create(&report);
  ZQOCD__s_stream ocd;
  zqocd_stream_create(&ocd, &report);
  bool read = stg.ReadToBuffer(&ocd, buffer, "Equation Native");
  zqocd_stream_destroy(&ocd);
  if (!read) {
    zqocd_stream_create(&ocd, &report);
    read = stg.ReadToBuffer(&ocd, buffer, wxString(wxUniChar(1)) + "Ole10Native");
    zqocd_stream_destroy(&ocd);
  }
  if (!read) return "Cannot open/stat/read Equation Native or Ole10Native OLE stream";
  if (buffer.length() <= kEquationHeader) return "Insufficient data in OLE stream";
  data->assign(buffer.data() + kEquationHeader, buffer.length() - kEquationHeader);
  return std::string();
}
