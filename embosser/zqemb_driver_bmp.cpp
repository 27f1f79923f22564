// The BMP family: pages of 22 rows of 32 cells, each row with its ink text
// printed above it. In interline mode a page is framed by control bytes:
// 02 before its ink, 01 between ink and braille, 03 after the braille.
#include "embosser/zqemb_driver_bmp.h"

#include <cassert>
#include <cstdlib>
#include <string>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_driver_openers.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

namespace {

const embInkPageShape kShape = {22, 32, false};

// The interline set-up for 10-inch and 11-inch paper.
const unsigned char kSetup10[] = {0x1B, 0x1B, 0x55, 0x1B, 0x1B, 0x4C, 0x30,
                                  0x1B, 0x1B, 0x4C, 0x32, 0x1B, 0x1B, 0x50, 0x33};
const unsigned char kSetup11[] = {0x1B, 0x1B, 0x55, 0x1B, 0x1B, 0x4C, 0x31,
                                  0x1B, 0x1B, 0x4C, 0x32, 0x1B, 0x1B, 0x50, 0x35};
// Sent before the first page of each copy.
const unsigned char kFirstPage[] = {0x1C, 0x2E, 0x1B, 0x20, 0x07, 0x1B, 0x6C, 0x05, 0x1B,
                                    0x51, 0x35, 0x1B, 0x20, 0x00, 0x1C, 0x53, 0x04, 0x09,
                                    0x1C, 0x26, 0x1C, 0x2E};
const unsigned char kPageStart = 0x02, kInkEnd = 0x01, kBrailleEnd = 0x03, kFormFeed = 0x0C;

int write(Emb_Job__struct *job, const unsigned char *bytes, int length) {
  return Emb_Job_Write(job, bytes, length, 0);
}

}  // namespace

extern "C" int Emb_BMP_OnJobOpening(Emb_Job__struct *job) {
  return Emb_InkPage_OnJobOpening(job, kShape);
}

extern "C" int Emb_BMP_OnJobClosed(Emb_Job__struct *job) {
  return Emb_InkPage_OnJobClosed(job, kShape);
}

extern "C" int Emb_BMP_OnJobOpened(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) return -1;
  if (job->interlineMode == 1) {
    // The machine lays out interline pages for these two lengths only.
    if (form->paperLength == 110) {
      if (int rc = Emb_Job_Write(job, kSetup11, sizeof kSetup11, 1)) return rc;
    } else if (form->paperLength == 100) {
      if (int rc = Emb_Job_Write(job, kSetup10, sizeof kSetup10, 1)) return rc;
    } else {
      return -1;
    }
  }
  return Emb_Opener_CustomStart(job);
}

extern "C" int Emb_BMP_OnJobClosing(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  int rc = c->UseCustomSetup ? Emb_JobWriteSequence(job, c->CustomSetupEnd, 1) : 0;
  free(job->codePage);
  free(job->lineBuffer);
  job->codePage = job->lineBuffer = nullptr;
  return rc;
}

extern "C" int Emb_BMP_OrderPage(Emb_Job__struct *job, int position, int *page) {
  return Emb_InkPage_OrderPage(job, position, page);
}

extern "C" int Emb_BMP_OpenCopy(Emb_Job__struct *job) { return Emb_Generic_OpenCopy(job); }

extern "C" int Emb_BMP_OpenPage(Emb_Job__struct *job, int) {
  // The page goes out whole at its close, after its frame and form feed:
  // top-margin line ends written now would feed the sheet before it.
  return Emb_InkPage_OpenPage(job, kShape, false);
}

extern "C" int Emb_BMP_SendLine(Emb_Job__struct *job, const char *cells, int length, int lineKind,
                                int) {
  return Emb_InkPage_SendLine(job, kShape, cells, length, lineKind);
}

extern "C" int Emb_BMP_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length,
                                          int row, int column) {
  return Emb_InkPage_SendInterlinePrint(job, kShape, text, length, row, column);
}

extern "C" int Emb_BMP_ClosePage(Emb_Job__struct *job) {
  assert(job && job->configuration);
  if (!zqemb_get_right_form(job)) return -1;
  const bool interline = job->interlineMode == 1;
  int rc = 0;
  if (interline) {
    rc = write(job, &kPageStart, 1);
    if (rc == 0 && job->pagesInCopy == 1) rc = write(job, kFirstPage, sizeof kFirstPage);
    if (rc) return rc;
  }
  if (job->pagesInCopy > 1) {
    // An embosser set for both sides by hand skips the back of a one-sided sheet.
    const int feeds = job->configuration->Interpoint && !job->interpoint ? 2 : 1;
    for (int i = 0; i < feeds; i++) {
      if ((rc = write(job, &kFormFeed, 1))) return rc;
    }
  }
  if ((rc = Emb_InkPage_WriteTopMargin(job))) return rc;
  // Each ink text gets the spaces of its cell's place, written after the
  // text before it; the rows between texts become line ends.
  int rows_passed = 0;
  for (int row = 0; row < kShape.rows; row++) {
    for (int cell = 0; cell < kShape.cells; cell++) {
      std::string ink;
      if (!Emb_InkPage_TakeInk(job, row, cell, &ink) || !interline) continue;
      for (; rows_passed > 0; rows_passed--) {
        if ((rc = Emb_Job_Write_EOL(job))) return rc;
      }
      if ((rc = Emb_InkPage_WriteSpaces(job, cell * 207 / 100))) return rc;
      if ((rc = Emb_Job_Write(job, ink.data(), static_cast<int>(ink.size()), 0))) return rc;
    }
    rows_passed++;
  }
  if (interline) {
    if ((rc = Emb_Job_Write_EOL(job)) || (rc = write(job, &kInkEnd, 1))) return rc;
  }
  for (int row = 0; row < kShape.rows; row++) {
    if ((rc = Emb_InkPage_WriteBrailleRow(job, row))) return rc;
  }
  if (interline && (rc = write(job, &kBrailleEnd, 1))) return rc;
  job->linesOnPage = 0;
  return 0;
}
