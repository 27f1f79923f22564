
#include "base/zorres_ids.h"
// The native file of a document or binary template (".zqb", ".zqp", ".zqt"):
// its layout, the optional-section descriptors and their reading, and the
// format version a document needs. zorWindSpecs::WriteFile writes the file
// and the readers of files/zorTemplateReader.h read it.
//
// OFFSET        SIZE  CONTENT (integers big-endian)
// 0             10    header: FF 51 52 4E, file type 2, kind (0 braille,
//                     1 print), format version (0, 1 or 2)
// 10            224   document information (ZOR_DI_ offsets below)
// 234           L     the coded text; L at document information offset 18
// 234 + L       ...   style names list (2-byte data words), style codes list
// ...           ...   optional sections, each where its descriptor says:
//                     configuration name, embedded files, objects archive
#pragma once

#include <cstdint>
#include <cstdio>

class pgiEmbeddedObjectCollection;
class zorWindSpecs;
class zorWindSpecsBase;

enum {
  ZOR_NATIVE_HEADER_SIZE = 10,
  ZOR_NATIVE_DOCINFO_SIZE = 224,
  ZOR_NATIVE_CONTENT_OFFSET = 234,   // header and document information
  ZOR_NATIVE_FILE_TYPE = 2,
  ZOR_NATIVE_VERSION_OLD = 0,        // older table names, no objects
  ZOR_NATIVE_VERSION_PLAIN = 1,
  ZOR_NATIVE_VERSION_OBJECTS = 2,    // the first that carries an objects archive
  ZOR_NATIVE_VERSION_REFUSED = 256,  // and above: refused on reading
  ZOR_OPSEC_SIZE = 10,               // one section descriptor
  ZOR_OPSEC_TAG = 4,                 // tag of every section but the objects'
  ZOR_CONFIG_NAME_MAX = 100,         // configuration name with its NUL
  ZOR_PRINT_COPY_MAX = 328,          // the print copy of another platform's record
  ZOR_COPY_PIECE = 512,              // bytes of content copied at a time
};

// Offsets in the document information.
enum {
  ZOR_DI_BRAILLE_EVEN = 0,     // page-number positions: 0 none, 1 upper left, 2 upper right,
  ZOR_DI_BRAILLE_ODD = 2,      //   3 lower left, 4 lower right
  ZOR_DI_PRINT_EVEN = 4,
  ZOR_DI_PRINT_ODD = 6,
  ZOR_DI_FIRST_PAGE = 8,       // signed
  ZOR_DI_TABLE_SET = 10,       // written 1
  ZOR_DI_TABLE_WIDTH = 12,     // written 8
  ZOR_DI_VIEW = 14,            // 1 coded view
  ZOR_DI_HYPHENATION = 16,
  ZOR_DI_CONTENT_LENGTH = 18,  // 4 bytes
  ZOR_DI_CARET = 22,           // 4 bytes
  ZOR_DI_TRANSLATED_LINE = 26,
  ZOR_DI_SIX_KEY = 28,
  ZOR_DI_FONT = 30,            // 1201, 1202, 1203
  ZOR_DI_TABLES = 32,          // four names of 8 bytes, NUL-padded
  ZOR_DI_TOC_STYLE = 64,
  ZOR_DI_TOC_FLAGS = 66,       // 1 byte: 4 remove newlines, 2 suspend page numbers, 1 centre top level
  ZOR_DI_TOC_NUMBER_TOP = 67,  // 1 byte
  ZOR_DI_TOC_RUNOVER_ONE = 68,
  ZOR_DI_TOC_RUNOVER_MULTI = 70,
  ZOR_DI_TOC_INDENT_ONE = 72,
  ZOR_DI_TOC_INDENT_MULTI = 74,
  ZOR_DI_TOC_INDENT_STEP = 76,
  ZOR_DI_TOC_RIGHT_ONE = 78,
  ZOR_DI_TOC_RIGHT_MULTI = 80,
  ZOR_DI_TOC_GUIDE_DOT = 82,   // 1 signed byte
  ZOR_DI_TOC_MAX_INDENT = 83,  // 1 byte
  ZOR_DI_TOC_PAGE_STYLE = 84,
  ZOR_DI_TOC_LOWEST = 86,      // 0: offsets 64 to 86 hold no contents options
  ZOR_DI_CONFIG = 88,          // descriptor: configuration name
  ZOR_DI_PRINT_COPY = 98,      // descriptor: print copy
  ZOR_DI_DIM = 108,            // page dimensions, 21 bytes
  ZOR_DI_PRINT_LINES = 129,
  ZOR_DI_PRINT_CHARS = 131,
  ZOR_DI_FILES = 133,          // descriptor: embedded files
  ZOR_DI_PRINT = 143,          // descriptor: print record
  ZOR_DI_OBJECTS = 153,        // descriptor: objects archive (tag 0)
};

// Write flags of zorWindSpecs::WriteFile.
enum {
  ZOR_WRITE_CONTENT = 0x01,      // the text and its embedded files
  ZOR_WRITE_NO_EMBOSSER = 0x10,  // no configuration name or page dimensions
  ZOR_WRITE_NO_PRINT = 0x20,     // no print descriptors or print page size
};

// What a descriptor must pass before its section is read.
enum {
  ZOR_OPSEC_CHECK_TAG = 1,       // tag equal to the one asked for
  ZOR_OPSEC_CHECK_SIZE = 2,      // size equal
  ZOR_OPSEC_CHECK_MIN_SIZE = 4,  // size at least
};

// String ids of the messages and results of the file readers and writers
// (the program's resource list holds the same numbers).
using zorres::ERRSTR_EMBSET_EMB_UNKNOWN;
using zorres::ERRSTR_FILE_ONE_WAY_DOOR;
using zorres::ERRSTR_FILE_TOO_NEW;
using zorres::ERRSTR_FREAD_FAILED;
using zorres::ERRSTR_FWRITE_FAILED;
using zorres::ERRSTR_READ_DOC_BUFFER;
using zorres::ERRSTR_READ_DOC_INFO;
using zorres::ERRSTR_READ_STYLE_CODES;
using zorres::ERRSTR_READ_STYLE_NAMES;
using zorres::ERRSTR_SAVE_OBJECTS;
using zorres::ERRSTR_WRITE_DOCINFO;
using zorres::ERRSTR_WRITE_EMBOBJ;
using zorres::ERRSTR_WRITE_HEADER;
using zorres::ERRSTR_WRITE_STYLES;
using zorres::ERRSTR_WRITE_STYLE_CODES;
using zorres::ERRSTR_WRITE_STYLE_NAMES;
using zorres::ERRSTR_ZQOGBF_FAILED;
using zorres::WARNING_IMAGES_PRESENT;

// A decoded descriptor.
struct ZOR_DOC_OPSEC {
  uint16_t tag;
  uint32_t offset;  // absolute file offset of the data
  uint32_t size;    // bytes of data
};

// Fills the 10 bytes at at.
void zorOpSecWriteHeader(char *at, int tag, long offset, unsigned long size);
// Writes size bytes at the file's position: 0, or -1 at a short write.
int zorOpSecWriteData(FILE *file, const void *data, unsigned long size);
// Decodes at into out: 1 when it passes readFlags against tag and size.
int zorOpSecReadHeader(ZOR_DOC_OPSEC *out, const char *at, int tag, long size, int readFlags);
// Decodes, checks and reads the data into *data (allocated with malloc when
// *data is null): 1, or 0 on any failure (nothing allocated is left).
int zorOpSecRead(FILE *file, const char *at, int tag, long size, int readFlags, ZOR_DOC_OPSEC *out,
                 void **data);
// Reads the section's bytes into *data (allocated when null, freed again on
// failure): 1, or 0 when the section does not lie inside the file or cannot
// be read. The file position is restored in every case.
int zorOpSecReadData(const ZOR_DOC_OPSEC *section, FILE *file, void **data);
// True when the section lies wholly inside the file (checked before anything
// is allocated for it).
bool zorOpSecInsideFile(const ZOR_DOC_OPSEC *section, FILE *file);

// 2 when the document's object collection holds an object, else 1.
int zorGetPreferredFileVersion(zorWindSpecs *doc);
// The collection of an objects section: a new collection, or null when the
// section is outside the file or its archive does not load.
pgiEmbeddedObjectCollection *zorEmbeddedObjectReadCollection(zorWindSpecsBase *doc, FILE *file,
                                                             const ZOR_DOC_OPSEC *section);
// The document's object collection, or null (no editor model or none made).
pgiEmbeddedObjectCollection *zorDocumentObjects(zorWindSpecsBase *doc);

// Writes the document into its own file in the native form of version
// through zorSaveFileWith (base/zorFolders.h); on success the document has its native file.
// False (the old file untouched) when it cannot be written.
bool zorOpenOutputFile(zorWindSpecs *doc, int version);
// Writes the document in the version it needs into a new numbered temporary
// file and, with a reason, tells the user where, with the caret and marks.
void zorSavePanicCopy(zorWindSpecs *doc, const char *reason);
