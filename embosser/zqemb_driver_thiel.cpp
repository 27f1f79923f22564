// The Thiel families: the generic driver, with the form, sides and margins
// sent at the start of a job: as single-letter escapes (Thiel), or as one
// filled-in command template (ThielAdvanced), whose machine also places the
// margins itself and takes a closing command.
#include "embosser/zqemb_driver_openers.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/zqtxt.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

// An escape and its letter, then a value byte: "0" plus the value, so that
// 10 and more give the characters after "9", as the machine counts.
void add(std::string &s, char letter) {
  s += '\x1b';
  s += letter;
}
void add(std::string &s, char letter, int value) {
  add(s, letter);
  s += static_cast<char>(value + '0');
}

const char kAdvancedSetup[] =
    "<esc>~PB6<lf><esc>~TS{CHARSET}<lf><esc>~LP{PAPERLENGTH}<lf><esc>~AP{PAPERWIDTH}<lf>"
    "<esc>~CI{EMBOSSINGSIDES}<lf><esc>~EN{GUTTERSIZE}<lf><esc>~LF0<lf><esc>~MS{TOPMARGIN}<lf>"
    "<esc>~MI{BOTTOMMARGIN}<lf><esc>~MZ{LEFTMARGIN}<lf><esc>~MD{RIGHTMARGIN}<lf><esc>~TP<lf>"
    "<esc>~IL{LINESPACING}<lf>";

}  // namespace

extern "C" int Emb_Thiel_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  const int length = form->paperLength;
  // A value byte holds "0" plus at most 207: a wider line or a longer page
  // cannot be stated, and a wrapped byte would set another width.
  const int width = job->charsPerLine + job->leftMargin, lines = zqemb_max_lines_per_page(job);
  constexpr int kMostValue = 255 - '0';
  if (length % 10 == 0 && (width > kMostValue || lines > kMostValue || length / 10 > kMostValue))
    return Emb_Job_SetErrorReason(job, "zqemb_driver_thiel", __LINE__, EINVAL,
                                  "the embosser takes at most %d cells and %d lines a page; the page has %d "
                                  "cells and %d lines",
                                  kMostValue, kMostValue, width, lines);
  // The machine takes whole inches only; other lengths stay as set on its panel.
  if (length % 10 == 0) {
    std::string s;
    add(s, '(');
    if (job->configuration->model->CanDoInterpoint) add(s, job->interpoint ? 'Q' : 'P');
    add(s, '/', 1);
    add(s, '*');
    add(s, '3');
    add(s, '.', length / 10);
    add(s, '0', width);
    add(s, '1', lines);
    if (int rc = Emb_Job_Write(job, s.data(), static_cast<int>(s.size()), 0)) return rc;
  }
  return Emb_Opener_CustomStart(job);
}

extern "C" int Emb_ThielAdvanced_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  const Emb_Configuration__struct *c = job->configuration;
  const int kMax = 2147483647;
  const bool braille_ascii = strcic(c->CodePageTableFile, "display.cpt") == 0 &&
                             strcic(c->CodePageTableSection, "North American English") == 0;
  embJobString setup(kAdvancedSetup);
  setup.Replace("{CHARSET}", braille_ascii ? 4 : 1, 0, kMax);
  setup.Replace("{PAPERLENGTH}", form->paperLength / 10, 0, kMax);
  setup.Replace("{PAPERWIDTH}", form->maxCells, 0, kMax);
  setup.Replace("{EMBOSSINGSIDES}", job->interpoint ? 3 : 1, 0, kMax);
  setup.Replace("{GUTTERSIZE}", job->leftMargin, 0, 8);
  setup.Replace("{TOPMARGIN}", job->topMargin * 4, 0, 20);
  setup.Replace("{BOTTOMMARGIN}", 0, 0, 40);
  setup.Replace("{LEFTMARGIN}", 0, 0, 10);
  setup.Replace("{RIGHTMARGIN}", form->maxCells - job->leftMargin - job->charsPerLine, 0, 10);
  setup.Replace("{LINESPACING}", 1, 0, 3);
  // Every value is a number, so the text is plain ASCII in any locale.
  if (int rc = Emb_JobWriteSequence(job, setup.mb_str(wxConvLibc).data(), 1)) return rc;
  return Emb_Opener_CustomStart(job);
}

extern "C" int Emb_ThielAdvanced_OnJobClosing(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  if (c->UseCustomSetup) {
    if (int rc = Emb_JobWriteSequence(job, c->CustomSetupEnd, 1)) return rc;
  }
  if (int rc = Emb_JobWriteSequence(job, "<esc>~T<lf>", 1)) return rc;
  const int rc = job->codePage && job->lineBuffer ? 0 : -1;
  free(job->codePage);
  free(job->lineBuffer);
  job->codePage = job->lineBuffer = nullptr;
  return rc;
}
