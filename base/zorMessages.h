// Questions by string number and the report of a procedural error record,
// on the window layer's message boxes.
#pragma once

struct zqerr__s_report;

// Asks the text of message (formatted with the arguments, "%s" a narrow
// text) with a button for each non-zero string number; answers the string
// number of the button pressed, or the box's own answer (5101 when it was
// closed without one).
int zorAskQuestion(int button1, int button2, int button3, int message, ...);

// Shows "Error %d reported by %s from %s line %d step %d" for a record.
void zorProcessZQERR_REPORT(const zqerr__s_report *report, const char *sourceFile, int line);
