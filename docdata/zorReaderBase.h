// A reader of a document or template file: opens it, fills a document
// record's header fields and style lists, and copies the coded text into the
// record's paged file. Binary and text readers derive from it.
#pragma once

#include <cstdio>

struct edch;
class zorWindSpecsBase;
class zorTemplateFinderBase;

class zorReaderBase {
 public:
  enum FileFormat { FILE_FORMAT_BINARY = 0, FILE_FORMAT_TEXT = 1 };

  explicit zorReaderBase(FileFormat format = FILE_FORMAT_BINARY) : m_FileFormat(format) {}
  zorReaderBase(zorTemplateFinderBase &finder, FileFormat format)
      : m_FileFormat(format), m_Finder(&finder) {}
  // A copy takes the kind and the finder, never the file: a file has one
  // owner, which closes it.
  zorReaderBase(const zorReaderBase &other) : m_FileFormat(other.m_FileFormat), m_Finder(other.m_Finder) {}
  zorReaderBase &operator=(const zorReaderBase &other) {
    m_FileFormat = other.m_FileFormat;
    m_Finder = other.m_Finder;
    return *this;
  }

  // Low byte 1 when the file opened and is of the reader's kind.
  virtual long Open(const wchar_t *name) = 0;
  // 0, or the string id of the failure.
  virtual int ReadHeader(zorWindSpecsBase *document, char warn) = 0;
  virtual int ReadStyles(zorWindSpecsBase *document) = 0;
  virtual long GetFileSize() { return 0; }
  // 0, or the string id of the failure; the base copies nothing.
  virtual int CopyContent(edch *paged_file) { return 0; }

  FileFormat m_FileFormat;                   // binary or text
  FILE *m_File = nullptr;                    // the open file; owned
  zorTemplateFinderBase *m_Finder = nullptr; // opens files by name; not owned

 protected:
  // Readers live on their caller's stack; the file goes with them.
  ~zorReaderBase() {
    if (m_File) std::fclose(m_File);
  }
};
