// The Enabling Technologies driver: start codes by name, so that a user's
// start text can place any of them itself, and the form settings sent again
// after each picture.
#include "embosser/zqemb_driver_enabling.h"

#include <cassert>
#include <climits>
#include <cstring>

#include "core/zqtxt.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

const char ESC = 0x1B;

// Ink goes to a RizuRedi RA printer beside the embosser.
bool ink_printing(const Emb_Job__struct *job) {
  return job->configuration->TranSendInkPrinter[0] &&
         (job->interlineMode == 1 || job->interlineMode == 2);
}

}  // namespace

int Emb_Enable_WriteSetupSequence(Emb_Job__struct *job, bool full, char side) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  const Emb_Model__struct *m = c->model;
  if (c->defaults.ETCAllowEscapeCodes) {
    const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
    if (!form) return Emb_Job_SetError(job, __FILE__, __LINE__, -1);
    const bool ink = ink_printing(job);
    const bool small_ink = ink && c->TranSendFontSize == 1;
    const bool managed = c->ETSpeaksManaged != 0;
    const bool sides = m->CanDoInterpoint != 0;
    const int lines = zqemb_max_lines_per_page(job);
    int rc = 0;
    auto code = [&](bool when, const char *name, const char *format, int a = 0) {
      if (rc == 0) rc = Emb_Job_StartCodes(job, when, name, format, ESC, a);
    };
    code(full && c->SendSeekTOF, "<SeekTOF>", "%cg");
    code(full && managed, "<VoiceOff>", "%cX@");
    code(full, "<BrailleMode>", "%cK%c", small_ink ? 'A' : '@');
    code(ink, "<IgnoreDot7And8>", "%c%c", small_ink ? '2' : '[');
    code(true, "<WordWrap>", "%cW@");
    code(true, "<HotZone>", "%cH@");
    code(true, "<ASCII>", "%c&@");
    code(full && sides, "<PerfSkip>", "%cS%c", job->interpoint ? 'A' : '@');
    code(full && m->LabellerROM, "<LabelMode>", "%cjA");
    code(ink, "<DBSMode>", "%cs@");
    code(true, "<FormLength>", "%cT%c", form->paperLength / 10 + 64);
    code(true, "<LinesPerPage>", "%cQ%c", lines + 64);
    code(true, "<LeftMargin>", "%cLA");
    code(true, "<RightMargin>", "%cR%c", job->charsPerLine + job->leftMargin + 64);
    code(full && sides, "<Interpoint>", "%ci%c", side);
    code(!full, "<SideSelection>", "%ci%c", side);
    code(full && managed && !c->ETSpeaksOn, "<VoiceOff>", "%cX@");
    code(full && managed && c->ETSpeaksOn, "<VoiceOn>", "%cXA");
    if (rc) return rc;
  }
  if (c->UseCustomSetup) return Emb_JobWriteSequence(job, c->CustomSetupStart, 1);
  return 0;
}

extern "C" int Emb_Enable_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  return Emb_Enable_WriteSetupSequence(job, true, job->interpoint ? '@' : 'A');
}

extern "C" int Emb_Enable_SendImage(Emb_Job__struct *job, const char *data, int length, int,
                                    int lines, int *out1, int *out2) {
  assert(job && job->configuration);
  if (out1) *out1 = 0;
  if (out2) *out2 = 0;
  int rc = data && length > 0 ? Emb_Job_Write(job, data, length, 0) : 0;
  job->linesOnPage += lines;
  if (rc) return rc;
  // A picture leaves the embosser's form settings changed: restore them.
  return Emb_Enable_WriteSetupSequence(job, false, 'A');
}

int Emb_Job_Write_DummyDot8(Emb_Job__struct *job) {
  // A cell the embossers drop before the line end of an empty graphics
  // line: a byte of the code page that embosses nothing there.
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  if (strcic(c->CodePageTableFile, "display.cpt") != 0) return 0;
  const char *section = c->CodePageTableSection;
  if (strcic(section, "North American English") == 0 || strcic(section, "Italian") == 0)
    return Emb_Job_Write(job, "\x7f", 1, 0);
  if (strcic(section, "Spanish") == 0) return Emb_Job_Write(job, " ", 1, 0);
  return 0;
}

extern "C" int Emb_Enable_FormValidateSettings(Emb_Configuration__struct *c,
                                               const s__zqemb_braille_dim *dim, int *dimFlags,
                                               int *lineFlags, int *cellFlags, int *formLines,
                                               int *formCells) {
  long tranSend = 0, fontSize = 0;
  const bool large = dim && (dim->InterlinePrint || dim->DoubleSizePrint);
  if (!c || !dim || !large || Emb_Configuration_GetInt(c, EMB_ITEM_TranSend, &tranSend) != 0 ||
      tranSend == 0 || Emb_Configuration_GetInt(c, EMB_ITEM_TranSendFontSize, &fontSize) != 0)
    return Emb_Generic_FormValidateSettings(c, dim, dimFlags, lineFlags, cellFlags, formLines,
                                            formCells);
  Emb_Model__struct *m = Emb_Configuration_Model(c);
  char name[sizeof dim->Form + 1];
  memcpy(name, dim->Form, sizeof dim->Form);
  name[sizeof dim->Form] = '\0';
  const Emb_Form_Paper__struct *form = m ? zqemb_model_find_form(m, name, false) : nullptr;
  if (!form) return -1;
  zqemb_form_check_in in{};
  in.interpointSetting = c->Interpoint;
  in.automatedInterpoint = Emb_Configuration_IsSetupAutomated(c, EMB_AUTOMATED_INTERPOINT);
  in.automatedMargins = Emb_Configuration_IsSetupAutomated(c, EMB_AUTOMATED_MARGINS);
  in.interlineSetting = 1;  // the ink printer prints it: never reported missing
  in.tranSendPrinter = 1;
  in.leftProg = c->LeftProg;
  in.topProg = c->TopProg;
  // The ink printer's line pitch sets the page's lines, both sides alike.
  in.lineLimit = form->paperLength * 100 / (fontSize == 1 ? 490 : 400);
  return zqemb_form_check(m, &in, dim, dimFlags, lineFlags, cellFlags, formLines, formCells);
}
