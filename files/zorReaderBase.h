// A reader of a document or template file: opens it, fills a document
// record's header fields and style lists, and copies the coded text into the
// record's paged file. Binary and text readers derive from it.
#pragma once

struct edch;
class zorWindSpecsBase;

class zorReaderBase {
 public:
  enum FileFormat { FILE_FORMAT_BINARY = 0, FILE_FORMAT_TEXT = 1 };

  explicit zorReaderBase(FileFormat format = FILE_FORMAT_BINARY) : m_FileFormat(format) {}

  // Low byte 1 when the file opened and is of the reader's kind.
  virtual long Open(const wchar_t *name) = 0;
  // 0, or the string id of the failure.
  virtual int ReadHeader(zorWindSpecsBase *document, char warn) = 0;
  virtual int ReadStyles(zorWindSpecsBase *document) = 0;
  virtual long GetFileSize() { return 0; }
  // 0, or the string id of the failure; the base copies nothing.
  virtual int CopyContent(edch *paged_file) { return 0; }

  FileFormat m_FileFormat;  // binary or text

 protected:
  ~zorReaderBase() = default;  // readers live on their caller's stack
};
