// Styles as the translator and the page formatter see them: the style-name
// callback that expands a style into its codes, and the copies of the style
// lists that a translation takes from its source.
#pragma once

#include "base/zorres_ids.h"
#include "engines/zqbin.h"

class zorWindSpecs;
struct s_zq_slistr_sl_def;

using zorres::ERRSTR_COPY_STYLES_FAILED;

// The style named name (letter case ignored) of the document record given
// as document: its name, start codes, end codes, and the one of the two
// that kind asks for (0 start, 1 end, else none); every pointer null for an
// unknown style. *found (when given) receives the name, or null. Each hit
// raises the two code elements' lookup counts by one. "TOC:marker." without
// a style of that name gives *found "contents." and records the contents
// marker of kind at the edit buffer's position.
zqc_style lookup_style_name(const char *document, const char *name, int kind, char **found);
// A new list with every element's text and data of list, in order; null
// for a null list or when memory runs out (nothing left allocated).
s_zq_slistr_sl_def *slist_copy(const s_zq_slistr_sl_def *list);
// Both style lists of document become copies of source's: 0, or
// ERRSTR_COPY_STYLES_FAILED with document's lists as they were.
int zorCopyStyles(zorWindSpecs *document, zorWindSpecs *source);
