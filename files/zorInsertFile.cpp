// Edit > Insert File and the copies of text into a document.
#include "files/zorInsertFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "docdata/zorDocUtil.h"
#include "core/zqebw.h"
#include "core/zqios.h"
#include "core/zqslistr.h"
#include "documents/zorDocCreate.h"
#include "documents/zorDocInit.h"
#include "docdata/zorFileSpec.h"
#include "documents/zorOpenByType.h"
#include "documents/zorReplace.h"
#include "docdata/zorStyleList.h"
#include "docdata/zorUndo.h"
#include "docdata/zorWindSpecs.h"
#include "docdata/zorWindSpecs_int.h"
#include "files/zorEmbedded.h"
#include "files/zorFileDialogs.h"
#include "framework/zqwxXVTMessages.h"

namespace {

// length bytes at the cursor, the cursor left after them. A zero byte would
// end a string, so a piece holding one goes in byte by byte.
void InsertBytes(ebwh *h, const char *bytes, size_t length) {
  if (!length) return;
  if (!std::memchr(bytes, 0, length)) {
    std::string piece(bytes, length);
    int64_t before = ebwgel(h);
    int64_t at = ebwgl(h);
    ebwis(h, piece.c_str());
    ebwmca(h, at + (ebwgel(h) - before));
    return;
  }
  for (size_t i = 0; i < length; ++i) {
    int64_t before = ebwgel(h);
    ebwic(h, static_cast<unsigned char>(bytes[i]));
    if (ebwgel(h) != before) ebwmcr(h);
  }
}

bool IsBrailleMethod(int method) {
  return method == METHOD_IMPORT_BRU || method == METHOD_IMPORT_OBF || method == METHOD_IMPORT_BRF;
}

// 0 when a file of method and detail may go into a document of kind, else
// the refusal's message.
int Refusal(int kind, int method, int detail) {
  bool native = method == METHOD_IMPORT_OTHER;
  if (kind == ZOR_WDT_BRAILLE) {
    if (IsBrailleMethod(method) || (native && detail != ZOR_WDT_PRINT)) return 0;
    return ERRSTR_INSERT_PRINT_INTO_BRAILLE;
  }
  if (IsBrailleMethod(method) || (native && detail != ZOR_WDT_PRINT)) return ERRSTR_INSERT_BRAILLE_INTO_PRINT;
  return 0;
}

// The styles of from that to lacks (names without case), in from's list
// order; the first one added records the undo entry of them all.
void CopyMissingStyles(zorWindSpecs *to, zorWindSpecs *from) {
  int flags = ZOR_STYLE_UNDO;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(from->m_StyleNames); e;
       e = zq_xvtr_slist_get_next(from->m_StyleNames, e)) {
    const char *name = zq_xvtr_slist_get(from->m_StyleNames, e, nullptr);
    if (!name || to->StyleExists(name)) continue;
    const char *start = zorDocStyleStartCodes(from, name);
    const char *end = zorDocStyleEndCodes(from, name);
    if (zorAddStyleToList(to, name, start ? start : "", end ? end : "", flags)) flags = 0;
  }
}

}  // namespace

void ebwcpy(ebwh *destination, ebwh *source) {
  if (!destination || !source) return;
  int64_t kept = ebwgl(source);
  int64_t start = ebwgl(destination);
  int64_t length = ebwgel(source);
  char piece[ZOR_EBWCPY_PIECE];
  for (int64_t p = 0; p < length;) {
    size_t n = static_cast<size_t>(std::min<int64_t>(length - p, ZOR_EBWCPY_PIECE));
    if (ebwget(source, p, piece, n) != 0) break;  // unreadable: what was copied stays
    InsertBytes(destination, piece, n);
    p += static_cast<int64_t>(n);
  }
  ebwmca(destination, start);
  ebwmca(source, kept);
}

int64_t insert_stream_into_document(zqios__s_stream *stream, int64_t offset, zorWindSpecs *doc) {
  if (!stream || !doc || !doc->m_EditBuffer) return 0;
  ebwh *h = doc->m_EditBuffer;
  if (zqios_stream_rewind(stream, ZQIOS_READ_BINARY) != 0) return 0;
  ebwmca(h, offset);
  int64_t before = ebwgel(h);
  char block[ZOR_INSERT_STREAM_BLOCK];
  for (size_t n; (n = zqios_stream_read(block, 1, sizeof block, stream)) > 0;) InsertBytes(h, block, n);
  int64_t inserted = ebwgel(h) - before;
  if (inserted > 0) zorUndoInsertStringByOffsetAndLen(doc, offset, inserted);
  return inserted;
}

void zorEmbeddedFileResolveConflicts(zorWindSpecs *inserted, zorWindSpecs *target) {
  if (!inserted || !target || target->m_EmbeddedFileCount <= 0) return;
  for (int t = 0; t < target->m_EmbeddedFileCount; ++t) {
    int clash = target->m_EmbeddedFiles[t].id;
    for (int i = 0; i < inserted->m_EmbeddedFileCount; ++i) {
      if (inserted->m_EmbeddedFiles[i].id != clash) continue;
      int free = clash + 1;
      while (!zorEmbeddedFileIndexIsFree(inserted, free) || !zorEmbeddedFileIndexIsFree(target, free)) ++free;
      if (!zorRenumberEmbeddedFile(inserted, clash, free)) continue;
      char from[32], to[32];
      std::snprintf(from, sizeof from, "music%d~", clash);
      std::snprintf(to, sizeof to, "music%d~", free);
      zorDoAutoReplace(inserted, from, to);
      std::snprintf(from, sizeof from, "music%d", clash);
      std::snprintf(to, sizeof to, "music%d", free);
      // "music12" names file 12, not file 1 followed by a 2.
      zorDoAutoReplace(inserted, from, to, true);
    }
  }
}

int zorSelectAndInsertFile(zorWindSpecs *doc) {
  if (!doc || !doc->m_EditBuffer) return 0;
  FILE_SPEC file;
  std::memset(&file, 0, sizeof file);
  if (zorPostFileOpen(doc, &file, FILE_INSERT_SELECT) != ZOR_FILEDIALOG_CHOSEN) return 0;
  int64_t caret = zorDocCaret(doc);
  zorInvalidateAtOffset(doc, static_cast<long>(caret));
  FILE *f = open_from_fs(&file, "rb");
  if (!f) return 0;
  std::fclose(f);

  zorImportSpec request;
  std::memset(&request, 0, sizeof request);
  request.templateEnabled = 1;
  zorSetFileOpenMethod(&file, &request);
  bool native = request.method == METHOD_IMPORT_OTHER;
  if (!native && !zorDoImportDlg(&request)) return 1;
  if (int refusal = Refusal(doc->m_Kind, request.method, request.detail)) {
    xdDisplayError(refusal);
    return 1;
  }

  zorWindSpecs *hidden = nullptr;
  char errText[ZOR_INIT_ERROR_TEXT] = "";
  wchar_t description[ZOR_INIT_DESCRIPTION] = L"";
  int line = 0;
  int rc = zorInitializeDocInfo(&hidden, &file, 0, doc->m_Kind, native ? nullptr : request.templateName, nullptr,
                                request.method, request.detail, nullptr, errText, sizeof errText, description,
                                ZOR_INIT_DESCRIPTION, &line);
  if (rc != 0 || !hidden || !hidden->m_EditBuffer) {
    if (rc != -1) xvt_dm_post_note("error %d", rc);
    zorDestroyDocument(hidden);
    return 1;
  }

  ebwh *h = doc->m_EditBuffer;
  ebwmca(h, caret);
  // Text put between a code's start byte and its name would break the code.
  bool stepped = caret > 0 && ebwpcl(h) == 0x1C;
  int64_t at = stepped ? caret - 1 : caret;

  CopyMissingStyles(doc, hidden);
  zorEmbeddedFileResolveConflicts(hidden, doc);
  zorCopyEmbeddedFiles(doc, hidden);

  ebwmca(h, at);
  int64_t before = ebwgel(h);
  ebwcpy(h, hidden->m_EditBuffer);
  int64_t gained = ebwgel(h) - before;
  if (gained > 0) zorUndoInsertStringByOffsetAndLen(doc, at, gained);
  zorInvalidateAtOffset(doc, static_cast<long>(at));
  // The caret keeps its place in the text around the insertion.
  zorDocSetCaret(doc, caret + gained);

  zorDestroyDocument(hidden);
  return 1;
}
