// The contraction level of a document: the grade code that the start codes
// of its style "initial" carry, which every translation reads first.
#pragma once

class zorWindSpecsBase;

// Grades of zorSetContractionLevel.
typedef int GRADE;
enum { ZOR_GRADE_NONE = -1, ZOR_GRADE_1 = 3, ZOR_GRADE_1_5 = 4, ZOR_GRADE_2 = 5 };

// Rewrites the style "initial": its start codes lower-cased without any
// grade code (nor "vrn~inf"), then the grade's code with "l" when variant is
// set, "u" when not (nothing for ZOR_GRADE_NONE); the end codes unchanged.
// No question, no undo entry, no reformatting. False, nothing changed, for
// any other grade or when memory runs out.
bool zorSetContractionLevel(zorWindSpecsBase *document, GRADE grade, char unused, char variant);
