// The document of a transform, held as an XML tree, as bytes or in a file
// and converted on demand; the streams that bind documents, memory and files
// to the core's streams; serialising into a character buffer; and a scratch
// edit buffer.
#pragma once

#include "core/zqerr.h"
#include "core/zqios.h"

#include <wx/buffer.h>
#include <wx/object.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlOutputBuffer;
struct edch;
struct ebwh;
class zqxmlTransformParamsProvider;
class zqxmlTransformerStep;

class zqxmlDocImpl {
 public:
  explicit zqxmlDocImpl(zqxmlTransformParamsProvider &provider);
  zqxmlDocImpl(zqxmlTransformParamsProvider &provider, _xmlDoc *tree);  // takes the tree
  zqxmlDocImpl(zqxmlTransformParamsProvider &provider, const wxCharBuffer &bytes);
  ~zqxmlDocImpl();
  zqxmlDocImpl(const zqxmlDocImpl &) = delete;

  // Holds tree (null allowed), freeing a different held one; bytes and file
  // name are cleared.
  zqxmlDocImpl &operator=(_xmlDoc *tree);
  // Holds bytes; the tree is freed, the file name cleared.
  zqxmlDocImpl &operator=(const wxCharBuffer &bytes);
  // The tree, parsed from the bytes (recovering, no network) when there is
  // none; may be null.
  operator _xmlDoc *();
  // The bytes; a held tree is serialised first (and kept).
  const wxCharBuffer &GetCharData();
  void FreeParseTree();
  bool HasTree() const { return tree != nullptr; }
  // The tree as UTF-8 (indented when formatted), or the bytes; false when
  // the library failed.
  bool WriteToCharBuffer(wxCharBuffer &buffer, bool formatted);
  // The tree as XML, or the bytes into a new file; false when nothing could
  // be written (an empty file stays for empty bytes).
  bool WriteToFile(const char *path, bool formatted);
  void Log(const wxString &message, const wxString &name);

  const wxString &GetFileName() const { return fileName; }
  void SetFileName(const wxString &name) { fileName = name; }
  zqxmlTransformParamsProvider &GetProvider() { return provider; }

 private:
  zqxmlTransformParamsProvider &provider;  // receives timing messages
  _xmlDoc *tree;                           // owned, or null
  wxCharBuffer bytes;
  wxString fileName;  // when not empty the content is this file
};

// A light, non-owning handle that log functions receive.
class zqxmlDoc : public wxObject {
 public:
  explicit zqxmlDoc(zqxmlDocImpl &impl) : impl(impl) {}
  bool WriteToFile(const char *path, bool formatted) { return impl.WriteToFile(path, formatted); }
  bool AllowsFormatting() const { return impl.HasTree(); }
  wxString GetPreferredExtension() const { return impl.HasTree() ? "xml" : "bin"; }
  operator wxCharBuffer() { return impl.GetCharData(); }

 private:
  zqxmlDocImpl &impl;
};

// Times one XML-library operation of a document; logs when it goes out of
// scope unless it logged already.
class zqxmlDocTimer {
 public:
  zqxmlDocTimer(zqxmlDocImpl &doc, const char *operation)
      : doc(doc), operation(operation), logged(false) {}
  ~zqxmlDocTimer() {
    if (!logged) LogTime();
  }
  void LogTime();

 private:
  wxStopWatch watch;
  zqxmlDocImpl &doc;
  const char *operation;  // static text
  bool logged;
};

// Lets the XML library serialise into a character buffer.
class zqxmlOutputBuffer {
 public:
  // Growth step: enough for most parts in one allocation.
  enum { GROWTH = 102400 };
  explicit zqxmlOutputBuffer(wxCharBuffer &target);
  ~zqxmlOutputBuffer();
  // A new native buffer on the callbacks (an earlier one is closed first).
  _xmlOutputBuffer *GetNative();
  void FreeNative();
  static int WriteCallback(void *context, const char *data, int length);
  int Write(const char *data, int length);  // length, or -1 when the target cannot grow
  static int CloseCallback(void *context);
  int Close();  // the target gets exactly the bytes written
  bool ExtendOutput(size_t size, size_t minimum);
  size_t GetUsed() const { return used; }
  size_t GetCapacity() const { return capacity; }

 private:
  wxCharBuffer &target;
  char *block;            // the bytes being written; capacity + 1 allocated
  size_t capacity;
  size_t used;            // bytes written
  _xmlOutputBuffer *native;  // owned
};

// Bytes handed from a step on one thread to the next step on another: the
// writer appends, the reader waits until there is more or the writer has
// finished. All of it stays, so that a reader may go back (a step that
// looks at its whole input first, then reads it again).
class zqxmlPipe {
 public:
  zqxmlPipe() = default;
  ~zqxmlPipe();
  // The writer's side: what it writes is handed over in blocks, so that
  // the reader is woken once a block, not once a write.
  void Append(const char *data, size_t n);
  void Finish();
  // Up to n bytes from position at; 0 only when the writer has finished
  // and nothing is left from there.
  size_t Read(char *into, size_t n, size_t at);
  // The whole content, once finished.
  wxCharBuffer Bytes();

 private:
  enum { kBlock = 65536 };
  std::mutex mutex;
  std::condition_variable more;
  // The content in blocks of kBlock bytes, the last one filling: a string
  // that grew would be copied and its memory mapped afresh each time.
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t size = 0;
  bool finished = false;
  std::string pending;  // written, not yet handed over; the writer's own
  void HandOver(bool last);
};

class zqxmlStream {
 public:
  // Output to a growing memory buffer.
  zqxmlStream();
  // The reading or the writing end of a pipe.
  zqxmlStream(zqxmlPipe &pipe, bool writing);
  // Input from bytes (kept referenced).
  explicit zqxmlStream(const wxCharBuffer &bytes);
  // Input from a document: its file when it lives in one, else its bytes.
  explicit zqxmlStream(zqxmlDocImpl &doc);
  // Output for step: memory when a later step that is not in-place follows
  // or destination is empty; else a new file that FinishFile puts in the
  // destination's place.
  zqxmlStream(zqxmlDocImpl &doc, zqxmlTransformerStep &step, const wxString &destination);
  ~zqxmlStream();
  zqxmlStream(const zqxmlStream &) = delete;

  void Init();
  // Captures what was written to memory and deactivates; the bytes (empty
  // for a file).
  const wxCharBuffer &Close();
  // Closes the file output and moves it to the destination; false (the
  // output removed, the destination untouched) when anything failed.
  bool FinishFile();
  operator wxString() const { return wxString::FromUTF8(buffer.data() ? buffer.data() : "", buffer.length()); }
  zqxmlStream &operator=(zqxmlStream &other);
  // What can still be read, into a new file; false when it cannot be made or
  // is written short.
  bool Save(const char *path);
  // A file into the stream; false when it cannot be opened or the stream
  // takes a block short.
  bool Load(const char *path);

  zqios__s_stream *GetStream() { return &stream; }
  operator zqios__s_stream *() { return &stream; }
  const wxString &GetName() const { return name; }
  bool WritesToFile() const { return toFile; }
  // A read or write of the stream was refused (the first failure is kept).
  bool Failed() const { return report.active != 0; }
  const wxCharBuffer &GetBuffer() const { return buffer; }

 private:
  void OpenMemoryOutput();

  wxCharBuffer buffer;       // bytes read or, after Close, written
  wxString name;             // file read or written, when there is one
  bool toFile;               // writes the destination file name
  std::string tempName;      // the file written until FinishFile; "" when none
  zqerr__s_report report;
  zqios__s_stream stream;    // bound to report
  struct PipeEnd {
    zqxmlPipe *pipe;
    size_t at;  // the reader's position
  };
  std::unique_ptr<PipeEnd> pipeEnd;  // the stream's handle when it is a pipe's end
};

// A scratch edit buffer over a temporary paged file.
class zqxmlEBW {
 public:
  enum { WINDOW = 8192, MARKS = 16, MIN_SLIDE = 2048 };
  zqxmlEBW();
  ~zqxmlEBW();
  zqxmlEBW(const zqxmlEBW &) = delete;
  ebwh *GetHandle() { return handle; }  // null when the paged file could not be made
  operator ebwh *() { return handle; }

 private:
  unsigned char *window;  // WINDOW bytes; owned
  int64_t *marks;         // MARKS slots (128 bytes); owned
  edch *paged;            // temporary paged file; deleted when closed
  ebwh *handle;
};
