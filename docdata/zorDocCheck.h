// The journal's checks of a document's coded text: code pairing over the
// whole text or the selection, and the edit buffer's write-back compared
// against a snapshot of the text taken before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/doecm.h"

// Walks text counting code openings (0x1C) and closings (0x1F); every
// nesting, stray closing and unclosed code goes to the journal and counts as
// an error.
class zorDocumentValidator : public doeDocTraverser {
 public:
  zorDocumentValidator(ebwh *ebw, const char *label) : doeDocTraverser(ebw), m_Label(label) {}
  int64_t TraverseBuf(int64_t offset, const unsigned char *bytes, int64_t length, int tag) override;
  // The number of errors, the unclosed code included.
  int64_t FinishTraversion(int64_t offset, const doeDocTraversionInterruption *stop) override;

  const char *m_Label;    // "File" or "Selection"
  int m_CodeParity = 0;   // open codes
  int m_ErrorCount = 0;
};

// Appends every run of the text to a growable memory block.
class zorDocumentSnapshotter : public doeDocTraverser {
 public:
  zorDocumentSnapshotter(ebwh *ebw, unsigned char *&buffer, size_t &length, size_t &capacity)
      : doeDocTraverser(ebw), m_Buffer(buffer), m_Length(length), m_Capacity(capacity) {}
  int64_t TraverseBuf(int64_t offset, const unsigned char *bytes, int64_t length, int tag) override;

  unsigned char *&m_Buffer;
  size_t &m_Length;
  size_t &m_Capacity;
  bool m_Failed = false;  // memory ran out: the snapshot is incomplete
};
