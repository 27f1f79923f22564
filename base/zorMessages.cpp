// Questions and error records on the window layer's message boxes.
#include "base/zorMessages.h"

#include "base/zorResStrings.h"
#include "core/zqerr.h"
#include "framework/zqwxXVTMessages.h"

#include <cstdarg>

int zorAskQuestion(int button1, int button2, int button3, int message, ...) {
  const int numbers[3] = {button1, button2, button3};
  wxString texts[3];
  for (int i = 0; i < 3; i++) {
    if (numbers[i] == 0) continue;
    if (!zorResText(numbers[i], &texts[i])) texts[i] = wxString::Format("Button %d", numbers[i]);
    texts[i].Truncate(ZOR_MSG_MAX);
  }
  wchar_t text[ZOR_MSG_SIZE];
  va_list args;
  va_start(args, message);
  zorMakeErrorStringW(text, message, args);
  va_end(args);
  // The finished text goes to the box as it is: a "%s" that came in with an
  // argument must not be formatted a second time.
  int answer = xvt_dm_post_ask(texts[0], texts[1], texts[2], wxString(text));
  if (answer >= 1 && answer <= 3) return numbers[answer - 1];
  return answer;
}

void zorProcessZQERR_REPORT(const zqerr__s_report *report, const char *sourceFile, int line) {
  xvt_dm_post_error("Error %d reported by %s from %s line %d step %d", report ? report->code : 0,
                    report && report->program ? report->program : "", sourceFile ? sourceFile : "", line,
                    report ? report->step : 0);
}
