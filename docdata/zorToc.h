// The table-of-contents options a document keeps, and the default texts of
// the styles that hold a contents page's title and column headings.
#pragma once

#include <cstdint>
#include <strings.h>

class zorWindSpecsBase;

// Filled by a template of "tocdef.txt" or by the contents dialog.
struct ZOR_TOC_OPTIONS {
  int32_t accepted;                  // 1 when the dialog ended with OK
  zorWindSpecsBase *document;        // the document while the dialog runs
  int32_t templateId;                // template number (id + 1), -1 custom: the contents style index
  int32_t SuspendRefPageNums;        // start the table with the code "led"
  int32_t RemoveInternalNewlines;    // line breaks inside headings become spaces
  int32_t CenterTopLevel;            // top-level entries are centred headings
  int32_t NumberTopLevel;            // top-level entries carry page numbers
  int32_t OneLevelRunover;
  int32_t MultiLevelRunover;
  int32_t MultiLevelUseMaxRunover;
  int32_t OneLevelLeft;
  int32_t MultiLevelLeft;
  int32_t MultiLevelLeftIncrement;
  int32_t OneLevelRight;
  int32_t MultiLevelRight;
  int32_t guideDots;                 // leader character in ASCII braille
  int32_t use;                       // page numbers shown: 0 braille, 1 print, 2 both
  int32_t levelLimit;                // deepest heading level listed (1 to 99)
  char numberPosition[10];           // "Right" or "Last" and a number, at most 9 characters
  char endCodes[100];                // coded text placed after the table
};

// Start and end codes of a required contents style for a document of kind
// (0 braille, 1 print) whose forward rules table is forward_rules: French
// for "franc" and "francu" (without case), English otherwise. The start
// codes are a fixed label; the end codes hold the value.
struct zorTocDefault {
  const char *start;
  const char *end;
};

inline bool toc_default_is_french(const char *forward_rules) {
  return forward_rules &&
         (strcasecmp(forward_rules, "franc") == 0 || strcasecmp(forward_rules, "francu") == 0);
}

inline zorTocDefault toc_default_title(int kind, const char *forward_rules) {
  bool braille = kind == 0;
  if (toc_default_is_french(forward_rules)) return {"Contents", braille ? ".sommaire" : "Sommaire"};
  return {"Contents", braille ? ",3t5ts" : "Contents"};
}

inline zorTocDefault toc_default_left_hdr(int kind, const char *forward_rules) {
  if (toc_default_is_french(forward_rules)) return {"Chapter", ""};
  return {"Chapter", kind == 0 ? ",*apt]" : "Chapter"};
}

inline zorTocDefault toc_default_right_hdr(int kind, const char *forward_rules) {
  if (toc_default_is_french(forward_rules)) return {"Page", ""};
  return {"Page", kind == 0 ? ",page" : "Page"};
}

// The contents style (template number) a document gets by default: 2 for
// French, 1 otherwise.
inline int toc_default_style(const char *forward_rules) {
  return toc_default_is_french(forward_rules) ? 2 : 1;
}

// The contents markers a style lookup passes: the start marker's first
// byte (kind 0: offset - 15) and the offset after the end marker (kind 1:
// offset + 1). Safe from a back-translation worker.
void toc_marker_set(int kind, long offset);
// The recorded markers, -1 where none was recorded since the last clear.
void toc_marker_get(long *start, long *end);
void toc_marker_clear();
