// The Versapoint family: the generic driver, with the paper length and the
// page's line count set at the start of a job.
#include "embosser/zqemb_driver_openers.h"

#include <cassert>
#include <cstdio>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

int Emb_Opener_CustomStart(Emb_Job__struct *job) {
  const Emb_Configuration__struct *c = job->configuration;
  return c->UseCustomSetup ? Emb_JobWriteSequence(job, c->CustomSetupStart, 1) : 0;
}

extern "C" int Emb_VP_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  const int length = form->paperLength;
  // The machine takes whole inches only; other lengths stay as set on its panel.
  if (length % 10 == 0) {
    char setup[32];
    const int n = snprintf(setup, sizeof setup, "%cD%02d%cC%02d%cl00", 27, length / 10, 27,
                           zqemb_max_lines_per_page(job), 27);
    if (n > 0 && n < static_cast<int>(sizeof setup)) {
      if (int rc = Emb_Job_Write(job, setup, n, 0)) return rc;
    }
  }
  return Emb_Opener_CustomStart(job);
}
