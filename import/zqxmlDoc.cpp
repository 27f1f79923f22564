// Transform documents, their streams, serialising into character buffers and
// the scratch edit buffer.
#include "import/zqxmlDoc.h"

#include "core/zqebw.h"
#include "core/zqbudget.h"
#include "core/zqedc.h"
#include "core/zqmem.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlTransformer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

wxCharBuffer EmptyBytes() { return wxCharBuffer(); }

}  // namespace

// ---- zqxmlDocImpl ----

zqxmlDocImpl::zqxmlDocImpl(zqxmlTransformParamsProvider &provider)
    : provider(provider), tree(nullptr) {}

zqxmlDocImpl::zqxmlDocImpl(zqxmlTransformParamsProvider &provider, _xmlDoc *tree)
    : provider(provider), tree(tree) {}

zqxmlDocImpl::zqxmlDocImpl(zqxmlTransformParamsProvider &provider, const wxCharBuffer &bytes)
    : provider(provider), tree(nullptr), bytes(bytes) {}

zqxmlDocImpl::~zqxmlDocImpl() {
  if (tree) xmlFreeDoc(tree);
}

zqxmlDocImpl &zqxmlDocImpl::operator=(_xmlDoc *newTree) {
  if (tree && tree != newTree) xmlFreeDoc(tree);
  tree = newTree;
  bytes = EmptyBytes();
  fileName.clear();
  return *this;
}

zqxmlDocImpl &zqxmlDocImpl::operator=(const wxCharBuffer &newBytes) {
  FreeParseTree();
  bytes = newBytes;
  fileName.clear();
  return *this;
}

zqxmlDocImpl::operator _xmlDoc *() {
  if (tree) return tree;
  if (!bytes.data() || bytes.length() == 0) return nullptr;
  xmlDoc *parsed;
  {
    zqxmlDocTimer timer(*this, "xmlReadMemory");
    // Recovering, yet no entities from outside.
    parsed = zqxml_parse_memory(bytes.data(), bytes.length(), XML_PARSE_RECOVER);
  }
  if (parsed && !xmlDocGetRootElement(parsed)) {
    xmlFreeDoc(parsed);
    parsed = nullptr;
  }
  // Bytes that give no tree stay: a later step of the other family may
  // still read them.
  if (parsed) *this = parsed;
  return tree;
}

const wxCharBuffer &zqxmlDocImpl::GetCharData() {
  if (tree) {
    zqxmlDocTimer timer(*this, "xmlSaveFileTo");
    wxCharBuffer out;
    zqxmlOutputBuffer target(out);
    if (xmlOutputBufferPtr native = target.GetNative()) {
      if (xmlSaveFileTo(native, tree, "UTF-8") >= 0) bytes = out;
    }
  }
  return bytes;
}

void zqxmlDocImpl::FreeParseTree() {
  if (!tree) return;
  zqxmlDocTimer timer(*this, "xmlFreeDoc");
  xmlFreeDoc(tree);
  tree = nullptr;
}

bool zqxmlDocImpl::WriteToCharBuffer(wxCharBuffer &buffer, bool formatted) {
  if (!tree) {
    buffer = bytes;
    return true;
  }
  zqxmlDocTimer timer(*this, "xmlSaveFormatFileTo");
  wxCharBuffer out;
  zqxmlOutputBuffer target(out);
  xmlOutputBufferPtr native = target.GetNative();
  if (!native) return false;
  bool ok = xmlSaveFormatFileTo(native, tree, "UTF-8", formatted ? 1 : 0) >= 0;
  if (ok) buffer = out;
  return ok;
}

bool zqxmlDocImpl::WriteToFile(const char *path, bool formatted) {
  if (!path) path = "";
  if (tree) return xmlSaveFormatFileEnc(path, tree, "UTF-8", formatted ? 1 : 0) >= 0;
  FILE *f = fopen(path, "wb");
  if (!f) return false;
  size_t length = bytes.data() ? bytes.length() : 0;
  bool ok = length > 0 && fwrite(bytes.data(), 1, length, f) == length;
  if (fclose(f) != 0) ok = false;
  return ok;
}

void zqxmlDocImpl::Log(const wxString &message, const wxString &name) {
  provider.Log(message, name);
}

void zqxmlDocTimer::LogTime() {
  long ms = watch.Time();
  doc.Log(wxString::Format("%03d.%03d to handle XML tree through %s", int(ms / 1000),
                           int(ms % 1000), operation),
          operation);
  logged = true;
}

// ---- zqxmlOutputBuffer ----

zqxmlOutputBuffer::zqxmlOutputBuffer(wxCharBuffer &target)
    : target(target), block(nullptr), capacity(0), used(0), native(nullptr) {}

zqxmlOutputBuffer::~zqxmlOutputBuffer() {
  FreeNative();
  free(block);
}

_xmlOutputBuffer *zqxmlOutputBuffer::GetNative() {
  FreeNative();
  native = xmlOutputBufferCreateIO(WriteCallback, CloseCallback, this, nullptr);
  return native;
}

void zqxmlOutputBuffer::FreeNative() {
  if (native) xmlOutputBufferClose(native);  // calls CloseCallback, which forgets it
  native = nullptr;
}

int zqxmlOutputBuffer::WriteCallback(void *context, const char *data, int length) {
  return static_cast<zqxmlOutputBuffer *>(context)->Write(data, length);
}

int zqxmlOutputBuffer::CloseCallback(void *context) {
  return static_cast<zqxmlOutputBuffer *>(context)->Close();
}

bool zqxmlOutputBuffer::ExtendOutput(size_t size, size_t minimum) {
  // One growth step at a time keeps reallocations rare; when that much is
  // not to be had, exactly what the write needs may still be.
  for (size_t want : {size, minimum}) {
    if (char *grown = static_cast<char *>(zqc_realloc(block, want + 1))) {
      block = grown;
      capacity = want;
      return true;
    }
    if (want == minimum) break;
  }
  return false;
}

int zqxmlOutputBuffer::Write(const char *data, int length) {
  if (length < 0) return -1;
  size_t n = size_t(length);
  if (capacity < used + n) {
    size_t step = n > size_t(GROWTH) ? n : size_t(GROWTH);
    if (!ExtendOutput(used + step, used + n)) return -1;
  }
  if (n) memcpy(block + used, data, n);
  used += n;
  return length;
}

int zqxmlOutputBuffer::Close() {
  if (!block) block = static_cast<char *>(zqc_alloc(1));
  if (block) {
    block[used] = 0;
    target = wxCharBuffer::CreateOwned(block, used);
    block = nullptr;  // the target owns it now
  } else {
    target = wxCharBuffer();
  }
  capacity = used = 0;
  native = nullptr;
  return 0;
}

// ---- zqxmlPipe ----

void zqxmlPipe::Append(const char *data, size_t n) {
  pending.append(data, n);
  if (pending.size() >= 16384) HandOver(false);
}

void zqxmlPipe::Finish() { HandOver(true); }

zqxmlPipe::~zqxmlPipe() { zqbudget_heap(-(long long)blocks.size() * kBlock); }

void zqxmlPipe::HandOver(bool last) {
  // The reader must learn of the end even when there is no memory for the
  // rest: it would wait for it for ever.
  bool starved = false;
  {
    std::lock_guard<std::mutex> hold(mutex);
    try {
      for (size_t from = 0; from < pending.size();) {
        size_t at = size % kBlock;
        if (at == 0 && size / kBlock == blocks.size()) {
          blocks.emplace_back(new char[kBlock]);
          // The blocks are the import's, whichever thread fills them.
          zqbudget_heap(kBlock);
        }
        size_t n = std::min(pending.size() - from, size_t(kBlock) - at);
        memcpy(blocks[size / kBlock].get() + at, pending.data() + from, n);
        from += n;
        size += n;
      }
    } catch (const std::bad_alloc &) {
      starved = true;
    }
    if (last || starved) finished = true;
  }
  pending.clear();
  more.notify_all();
  if (starved) throw std::bad_alloc();
}

size_t zqxmlPipe::Read(char *into, size_t n, size_t at) {
  std::unique_lock<std::mutex> hold(mutex);
  more.wait(hold, [&] { return finished || size > at; });
  if (at >= size) return 0;
  // Within one block: the reader comes back for the rest.
  size_t got = std::min({n, size - at, size_t(kBlock) - at % kBlock});
  memcpy(into, blocks[at / kBlock].get() + at % kBlock, got);
  return got;
}

wxCharBuffer zqxmlPipe::Bytes() {
  std::lock_guard<std::mutex> hold(mutex);
  wxCharBuffer out(size);
  if (!out.data()) return out;
  for (size_t at = 0; at < size; at += kBlock)
    memcpy(out.data() + at, blocks[at / kBlock].get(), std::min(size - at, size_t(kBlock)));
  return out;
}

// ---- zqxmlStream ----

void zqxmlStream::Init() {
  zqerr_report_create(&report);
  zqios_stream_create(&stream, &report);
}

void zqxmlStream::OpenMemoryOutput() {
  zqios_stream_activate_autobuf(&stream, ZQIOS_WRITE_BINARY, 4096, 4096);
}

zqxmlStream::zqxmlStream() : toFile(false) {
  Init();
  OpenMemoryOutput();
}

zqxmlStream::zqxmlStream(zqxmlPipe &pipe, bool writing)
    : toFile(false), pipeEnd(new PipeEnd{&pipe, 0}) {
  Init();
  auto read = [](void *into, zqerr__s_report *, size_t count, size_t *got, void *handle) {
    PipeEnd *end = static_cast<PipeEnd *>(handle);
    *got = end->pipe->Read(static_cast<char *>(into), count, end->at);
    end->at += *got;
    return 0;
  };
  auto write = [](const void *data, zqerr__s_report *, size_t count, size_t *put,
                  zqios__s_stream *s) {
    static_cast<PipeEnd *>(s->handle)->pipe->Append(static_cast<const char *>(data), count);
    *put = count;
    return 0;
  };
  auto seek = [](void *handle, zqerr__s_report *, int64_t position) {
    if (position < 0) return int(ZQIOS_E_RANGE);
    static_cast<PipeEnd *>(handle)->at = size_t(position);
    return 0;
  };
  auto tell = [](void *handle, zqerr__s_report *, int64_t *position) {
    *position = int64_t(static_cast<PipeEnd *>(handle)->at);
    return 0;
  };
  if (writing) zqios_stream_activate(&stream, pipeEnd.get(), nullptr, nullptr, nullptr, write, nullptr, nullptr);
  else zqios_stream_activate(&stream, pipeEnd.get(), nullptr, nullptr, read, nullptr, seek, tell);
}

zqxmlStream::zqxmlStream(const wxCharBuffer &bytes) : buffer(bytes), toFile(false) {
  Init();
  zqios_stream_activate_buf(&stream, ZQIOS_READ_BINARY, buffer.data(),
                            buffer.data() ? buffer.length() : 0);
}

zqxmlStream::zqxmlStream(zqxmlDocImpl &doc) : toFile(false) {
  Init();
  if (!doc.GetFileName().empty()) {
    name = doc.GetFileName();
    wchar_t found[256];
    zqios_stream_activate_filename_search_w(&stream, name.wc_str(), found, 256,
                                            ZQIOS_READ_BINARY, ZQIOS_NAME_THEN_PREFIX);
    return;
  }
  buffer = doc.GetCharData();
  zqios_stream_activate_buf(&stream, ZQIOS_READ_BINARY, buffer.data(),
                            buffer.data() ? buffer.length() : 0);
}

zqxmlStream::zqxmlStream(zqxmlDocImpl &doc, zqxmlTransformerStep &step,
                         const wxString &destination)
    : toFile(false) {
  Init();
  if (destination.empty() || step.HasFutureStep(wxString(), true)) {
    OpenMemoryOutput();
    return;
  }
  // The output goes into a new file beside the destination, which takes
  // the destination's place only when the step succeeded (FinishFile): a
  // failed step leaves whatever file was there. The document's file name
  // follows then too (the caller sets it).
  name = destination;
  toFile = true;
  wxCharBuffer path = name.fn_str();
  if (!path.data()) return;
  std::string dest = path.data();
  size_t slash = dest.rfind('/');
  tempName = (slash == std::string::npos ? std::string() : dest.substr(0, slash + 1)) +
             ".zqout-XXXXXX";
  int fd = mkstemp(&tempName[0]);
  if (fd < 0) {
    tempName.clear();
    return;
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);  // the permissions a plain create would give
  FILE *file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    return;
  }
  zqios_stream_activate_fp(&stream, file, ZQIOS_WRITE_BINARY, 1);
}

bool zqxmlStream::FinishFile() {
  if (!toFile || tempName.empty()) return false;
  bool ok = stream.active && !Failed() && zqios_stream_deactivate(&stream, nullptr) == 0;
  wxCharBuffer dest = name.fn_str();
  ok = ok && dest.data() && rename(tempName.c_str(), dest.data()) == 0;
  if (!ok) unlink(tempName.c_str());
  tempName.clear();
  return ok;
}

zqxmlStream::~zqxmlStream() {
  zqios_stream_destroy(&stream);
  if (!tempName.empty()) unlink(tempName.c_str());  // never finished
}

const wxCharBuffer &zqxmlStream::Close() {
  if (stream.active && !toFile && stream.write) {
    char *block = nullptr;
    size_t length = 0;
    if (zqios_stream_capture_buf(&stream, &block, 1, &length) == 0 && block)
      buffer = wxCharBuffer::CreateOwned(block, length);
    else
      buffer = wxCharBuffer();
    zqios_stream_deactivate(&stream, nullptr);
  }
  if (toFile) {
    static const wxCharBuffer none;
    return none;
  }
  return buffer;
}

zqxmlStream &zqxmlStream::operator=(zqxmlStream &other) {
  if (this == &other) return *this;
  buffer = other.buffer;
  report = other.report;
  if (stream.active) zqios_stream_deactivate(&stream, nullptr);
  return *this;
}

bool zqxmlStream::Save(const char *path) {
  FILE *f = path ? fopen(path, "wb") : nullptr;
  if (!f) return false;
  bool ok = true;
  char block[512];
  size_t got;
  while (ok && (got = zqios_stream_read(block, 1, sizeof block, &stream)) > 0)
    ok = fwrite(block, 1, got, f) == got;
  if (fclose(f) != 0) ok = false;
  return ok;
}

bool zqxmlStream::Load(const char *path) {
  FILE *f = path ? fopen(path, "rb") : nullptr;
  if (!f) return false;
  bool ok = true;
  char block[512];
  size_t got;
  while (ok && (got = fread(block, 1, sizeof block, f)) > 0)
    ok = zqios_stream_write(block, 1, got, &stream) == got;
  fclose(f);
  return ok;
}

// ---- zqxmlEBW ----

zqxmlEBW::zqxmlEBW()
    : window(static_cast<unsigned char *>(malloc(WINDOW))),
      marks(static_cast<int64_t *>(calloc(MARKS, sizeof(int64_t)))),
      paged(nullptr),
      handle(nullptr) {
  if (!window || !marks) return;
  paged = edcopn(nullptr, 0, nullptr);
  if (paged) handle = ebwini(paged, 0, 0, 0, window, WINDOW, 0, marks, MARKS, 0, MIN_SLIDE);
}

zqxmlEBW::~zqxmlEBW() {
  if (handle) ebwfin(handle, 0);
  if (paged) edccla(paged);
  free(marks);
  free(window);
}
