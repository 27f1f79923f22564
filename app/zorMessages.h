// Messages and questions by string number: error and note boxes, the
// three-button question and the report of a procedural error record.
#pragma once

struct zqerr__s_report;

// The text of message formatted with the arguments, reported through the wx
// log as an error or as information, which the log shows in a box.
void zorDisplayError(int message, ...);
void zorDisplayNote(int message, ...);

// Asks the text of message (formatted with the arguments) with a button for
// each non-zero string number; answers the string number of the button
// pressed, or 0 when the box was closed without one.
int zorAskQuestion(int button1, int button2, int button3, int message, ...);

// Shows "Error %d reported by %s from %s line %d step %d" for a record.
void zorProcessZQERR_REPORT(const zqerr__s_report *report, const char *sourceFile, int line);
