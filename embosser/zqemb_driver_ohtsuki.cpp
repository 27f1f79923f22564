// The Ohtsuki family: the generic driver, with the machine told at the start
// of a job whether ink is printed between the braille lines.
#include "embosser/zqemb_driver_openers.h"

#include <cassert>

#include "embosser/zqemb_job.h"

extern "C" int Emb_Ohtsuki_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const char *mode = job->interlineMode != 0 ? "\x1b" "B" : "\x1b" "O";
  if (int rc = Emb_Job_Write(job, mode, 2, 0)) return rc;
  return Emb_Opener_CustomStart(job);
}
