// Internals shared by the document record's files.
#pragma once

#include <cstdint>

class zorWindSpecs;
class zorWindSpecsBase;

// The caret (the editor model's, or the edit buffer's cursor without one)
// and the selection's fixed end (the caret when nothing is selected).
int64_t zorDocCaret(const zorWindSpecs *document);
int64_t zorDocAnchor(const zorWindSpecs *document);
// Moves the caret (and the edit buffer's cursor) to offset.
void zorDocSetCaret(zorWindSpecs *document, int64_t offset);
// The start codes of a style, compared without case, or null.
const char *zorDocStyleStartCodes(const zorWindSpecsBase *document, const char *name);
