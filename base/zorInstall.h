// Installing files of the resources folder into folders of other software,
// when the user agrees.
#pragma once

// Compares each file (a name relative to the resources folder; the list ends
// with a null pointer) with its copy in destination. When some are missing
// or older, asks the question (string number question) once, and on "yes"
// copies them over. 0 when nothing was to be done, the user declined or
// every copy succeeded; otherwise the system error of the first copy that
// failed, which is reported with its source and destination. answerKey names
// the remembered answer; this platform asks every time.
int zorPromptAndOptionallyInstallFiles(int question, const char *answerKey, const wchar_t *destination,
                                       const wchar_t *file, ...);
