// The DotnPrint family: pages of 20 rows of 40 cells. In interline mode each
// braille row follows a line of its ink texts, each text starting at the
// column of its cell unless the text before it reaches further.
#include "embosser/zqemb_driver_bmp.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_driver_openers.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

const embInkPageShape kShape = {20, 40, true};

// Ink columns per cell, in tenths: 2.4 characters of ink fill one cell.
const int kInkTenthsPerCell = 24;

}  // namespace

extern "C" int Emb_DotnPrint_OnJobOpening(Emb_Job__struct *job) {
  return Emb_InkPage_OnJobOpening(job, kShape);
}

extern "C" int Emb_DotnPrint_OnJobClosed(Emb_Job__struct *job) {
  return Emb_InkPage_OnJobClosed(job, kShape);
}

extern "C" int Emb_DotnPrint_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  const int length = form->paperLength;
  if ((job->interlineMode == 0 || job->interlineMode == 1) && (length == 120 || length == 110)) {
    const unsigned char setup[] = {0x1B, 0x62, static_cast<unsigned char>(length == 120 ? 0x33 : 0x31),
                                   0x1B, 0x63, 0x30, 0x1B, 0x64, 0x30,
                                   0x1B, 0x61, static_cast<unsigned char>(job->interlineMode ? 0x34 : 0x32)};
    if (int rc = Emb_Job_Write(job, setup, sizeof setup, 1)) return rc;
  }
  return Emb_Opener_CustomStart(job);
}

extern "C" int Emb_DotnPrint_OnJobClosing(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  int rc = c->UseCustomSetup ? Emb_JobWriteSequence(job, c->CustomSetupEnd, 1) : 0;
  if (rc == 0) rc = Emb_Job_Write(job, "\x1b" "1", 2, 1);
  free(job->codePage);
  free(job->lineBuffer);
  job->codePage = job->lineBuffer = nullptr;
  return rc;
}

extern "C" int Emb_DotnPrint_OrderPage(Emb_Job__struct *job, int position, int *page) {
  return Emb_InkPage_OrderPage(job, position, page);
}

extern "C" int Emb_DotnPrint_OpenCopy(Emb_Job__struct *job) { return Emb_Generic_OpenCopy(job); }

extern "C" int Emb_DotnPrint_OpenPage(Emb_Job__struct *job, int) {
  return Emb_InkPage_OpenPage(job, kShape);
}

extern "C" int Emb_DotnPrint_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                      int lineKind, int) {
  return Emb_InkPage_SendLine(job, kShape, cells, length, lineKind);
}

extern "C" int Emb_DotnPrint_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text,
                                                int length, int row, int column) {
  return Emb_InkPage_SendInterlinePrint(job, kShape, text, length, row, column);
}

extern "C" int Emb_DotnPrint_ClosePage(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (!zqemb_get_right_form(job) || !job->driverData) return -1;
  const bool interline = job->interlineMode == 1;
  const int rows = std::min(job->linesOnPage, kShape.rows);
  int rc = 0;
  for (int row = 0; row < rows; row++) {
    int column = 0;  // ink columns written on this row, after its two leading blanks
    for (int cell = 0; cell < kShape.cells; cell++) {
      std::string ink;
      if (!Emb_InkPage_TakeInk(job, row, cell, &ink) || !interline) continue;
      if (column == 0 && (rc = Emb_InkPage_WriteSpaces(job, 2))) return rc;
      const int place = cell * kInkTenthsPerCell / 10;
      if (column < place) {
        if ((rc = Emb_InkPage_WriteSpaces(job, place - column))) return rc;
        column = place;
      }
      if ((rc = Emb_Job_Write(job, ink.data(), static_cast<int>(ink.size()), 0))) return rc;
      column += static_cast<int>(ink.size());
    }
    if (interline && (rc = Emb_Job_Write_EOL(job))) return rc;
    if ((rc = Emb_InkPage_WriteBrailleRow(job, row))) return rc;
  }
  if ((rc = Emb_Job_Write_EOL(job))) return rc;
  return Emb_Job_Write(job, "\f", 1, 0);
}
