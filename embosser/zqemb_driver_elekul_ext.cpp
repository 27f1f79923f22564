// The Elekul family's text form for an outside program: the job's lines go
// into a text file as a plain line printer would get them. The library
// starts no program; the program's answer, an empty file, is what the port
// receives beside the job's closing bytes.
#include "embosser/zqemb_driver_elekul.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <vector>

#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"

// Clears up after a job that never got through JobClosing, which otherwise leaves a null file and
// a temporary number of -1, so that nothing is closed or removed twice.
embP55External::~embP55External() {
  if (m_file) fclose(m_file);
  if (m_tempNumber >= 0) pidrtf(m_job->namer, nullptr, m_tempNumber);
}

std::string embP55External::EndWithPathsep(const std::string &path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

std::string embP55External::GetPrint55Exe() const {
  char path[EMB_CONFIG_PATH_SIZE] = "";
  int needed = 0;
  Emb_Configuration_GetString(m_job->configuration, EMB_ITEM_Print55Path, path, sizeof path,
                              &needed);
  return path;
}

// A missing file fails even for zero bytes, so a caller with nothing to write still learns that
// the file is not open.
int embP55External::WriteToFile(const void *bytes, size_t length) {
  if (!m_file) return -1;
  if (length == 0) return 0;
  return fwrite(bytes, 1, length, m_file) == length ? 0 : -1;
}

FILE *embP55External::OpenBrfFile() {
  Emb_Job__struct *job = m_job;
  if (job->captureBrfPath[0]) {
    // The capture folder is named by a shared setting: the file is created
    // here, never opened over an existing file or through a link.
    const int fd = open(job->captureBrfPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0644);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, "wb");
    if (!f) {
      close(fd);
      // O_EXCL means this call created the file, so removing it by name cannot delete one that was
      // there before.
      unlink(job->captureBrfPath);
    }
    // -1 keeps the destructor and JobClosing from removing the capture companion, which outlives
    // the job.
    m_tempNumber = -1;
    return f;
  }
  return pidctf(job->namer, &m_tempNumber);
}

// With neither switch on, the line ends in CR LF; LfUnix alone gives LF, CrMac alone gives CR, and
// both give CR LF again.
int embP55External::WriteEOL() {
  const Emb_Configuration__struct *c = m_job->configuration;
  // Both switches on is the setup's "CR and LF" choice, as for the port.
  const bool cr = !c->defaults.LfUnix || c->defaults.CrMac;
  const bool lf = !c->defaults.CrMac || c->defaults.LfUnix;
  int rc = cr ? WriteToFile("\r", 1) : 0;
  if (rc == 0 && lf) rc = WriteToFile("\n", 1);
  return rc;
}

// EndofPage 2 and 4 write nothing here: ClosePage pads a page with line ends for 2, and 4 has no
// page end at all.
int embP55External::WritePageEnd() {
  const int end = m_job->configuration->defaults.EndofPage;
  if (end == 2 || end == 4) return 0;
  return WriteToFile(end == 3 ? "\v" : "\f", 1);
}

int embP55External::JobOpened() {
  Emb_Job__struct *job = m_job;
  const Emb_Configuration__struct *c = job->configuration;
  job->copiesToSend = 1;
  m_file = OpenBrfFile();
  if (!m_file) return -1;
  // Room for every tag of the text to become the longest stored sequence.
  std::vector<char> bytes((strlen(c->CustomSetupStart) + 1) * 512 + 1);
  if (!Convert_user_escapes(job, bytes.data(), c->CustomSetupStart)) return -1;
  return WriteToFile(bytes.data(), strlen(bytes.data()));
}

int embP55External::OpenPage() {
  // The family's page slot has counted the page already.
  Emb_Job__struct *job = m_job;
  // Only the part of the margin beyond TopProg is written: topMargin 3 with TopProg 1 gives two
  // line ends, and a TopProg of 3 or more gives none.
  for (int i = 0; i < job->topMargin - job->configuration->TopProg; i++) {
    if (int rc = WriteEOL()) return rc;
  }
  return 0;
}

int embP55External::SendLine(const Emb_Form_Paper__struct *form, const char *cells, int length,
                             int lineKind, int) {
  Emb_Job__struct *job = m_job;
  const Emb_Configuration__struct *c = job->configuration;
  const Emb_Model__struct *m = c->model;
  if (!form) return -1;
  if (!cells || length < 0) length = 0;
  int rc = 0;
  // The previous line's end was held back until another line followed it on the page.
  if (job->pendingLineEnd) {
    job->pendingLineEnd = 0;
    if ((rc = WriteEOL())) return rc;
  }
  if (lineKind >= 2 && !(m->VPGraphics || m->Index16Graphics || m->Index20Graphics)) return 0;
  if ((rc = zqemb_graphics_command(job, lineKind))) return rc;
  // The current page is already counted, so an even count means the back of an interpoint sheet.
  const bool back = job->interpoint && !(job->pagesInCopy & 1);
  // The back's margin is mirrored: with maxCells 40, charsPerLine 30, leftMargin 6 and LeftProg 0,
  // the front gets 6 spaces and the back 40 - 30 - 6 = 4. A negative result must become 0, as it
  // would turn into a huge string size below.
  const int margin = std::max(0, back ? form->maxCells + c->LeftProg - job->charsPerLine - job->leftMargin
                                      : job->leftMargin - c->LeftProg);
  const unsigned char *map = job->codePage;
  const char space = static_cast<char>(map ? map[32] : ' ');
  std::string line(static_cast<size_t>(margin), space);
  for (int i = 0; i < length; i++) {
    // The cast comes before the limit, so a negative char counts as 128 or more and becomes 127,
    // keeping the map index within 0 to 127.
    const unsigned char ch = std::min<unsigned char>(static_cast<unsigned char>(cells[i]), 127);
    line += static_cast<char>(map ? map[ch] : ch);
  }
  if (length == 0) line += space;
  if ((rc = WriteToFile(line.data(), line.size()))) return rc;
  // With EndofPage 1 the line end waits, so the page's last line gets none. Otherwise it is left
  // out only for a line that fills the width with LineWrap on: at maxCells 40 and LeftProg 0, 40
  // cells get no line end and 39 do.
  if (c->defaults.EndofPage == 1) {
    job->pendingLineEnd = 1;
  } else if (!(length >= 1 && length + c->LeftProg >= form->maxCells && c->defaults.LineWrap)) {
    rc = WriteEOL();
  }
  return rc;
}

int embP55External::ClosePage() {
  Emb_Job__struct *job = m_job;
  if (!zqemb_get_right_form(job)) return -1;
  const Emb_Configuration__struct *c = job->configuration;
  job->pendingLineEnd = 0;
  const int end = c->defaults.EndofPage;
  const int limit = zqemb_max_lines_per_page(job);
  int rc = 0;
  // Line ends fill the page up to its limit: with limit 25, topMargin 2 and linesOnPage 20, three
  // are written and linesOnPage ends at 23.
  if (end == 2) {
    for (; job->linesOnPage + job->topMargin < limit; job->linesOnPage++) {
      if ((rc = WriteEOL())) return rc;
    }
    return 0;
  }
  if (end == 4 || (c->defaults.PageWrap && job->linesOnPage + job->topMargin == limit)) return 0;
  if ((rc = WritePageEnd())) return rc;
  // The second page end passes over the unused back, so that the next page starts on a front.
  if (c->Interpoint && !job->interpoint) rc = WritePageEnd();
  return rc;
}

int embP55External::CloseCopy(const Emb_Form_Paper__struct *form) {
  Emb_Job__struct *job = m_job;
  const bool folio = form && form->folio;
  int added = 0;
  if ((job->interpoint || folio) && (job->pagesInCopy & 1)) added = 1;
  // A folio copy is filled up to a multiple of four pages: 5 pages get 1 and then 2 more, as (5 +
  // 1 + 1) / 2 is odd, making 8; 7 pages get only 1.
  if (folio && (((job->pagesInCopy + added + 1) / 2) & 1)) added += 2;
  for (int i = 0; i < added; i++) {
    job->pagesInCopy++;
    if (int rc = WritePageEnd()) return rc;
  }
  return 0;
}

int embP55External::JobClosing() {
  Emb_Job__struct *job = m_job;
  const Emb_Configuration__struct *c = job->configuration;
  int rc = 0;
  if (c->UseCustomSetup) {
    std::vector<char> bytes((strlen(c->CustomSetupEnd) + 1) * 512 + 1);
    rc = Convert_user_escapes(job, bytes.data(), c->CustomSetupEnd)
             ? WriteToFile(bytes.data(), strlen(bytes.data()))
             : -1;
  }
  // These closing bytes go to the job's own output, not into the text file, and ahead of the
  // answer.
  if (rc == 0 && c->defaults.ControlD) rc = Emb_Job_Write(job, "\x04", 1, 1);
  if (rc == 0 && c->defaults.ControlZ) rc = Emb_Job_Write(job, "\x1a", 1, 1);
  free(job->codePage);
  free(job->lineBuffer);
  job->codePage = job->lineBuffer = nullptr;
  // Buffered bytes may fail to reach the file only at fclose, so its result counts. The close is
  // tested first so that it happens even after an earlier error.
  if (m_file && fclose(m_file) != 0 && rc == 0) rc = -1;
  m_file = nullptr;
  // Returning here leaves m_tempNumber set, and the destructor then removes the temporary text
  // file.
  if (rc) return -1;

  // The outside program's answer: a file of its own, sent as it stands.
  int answer = -1;
  FILE *f = pidctf(job->namer, &answer);
  if (!f) return -1;
  fclose(f);
  char name[1025];
  pidgfn(job->namer, name, sizeof name, answer);
  if (FILE *in = fopen(name, "rb")) {
    char piece[512];
    size_t n;
    while (rc == 0 && (n = fread(piece, 1, sizeof piece, in)) > 0)
      rc = Emb_Job_Write(job, piece, static_cast<int>(n), 1);
    fclose(in);
  } else {
    rc = -1;
  }
  // The answer file is removed whether or not sending it succeeded.
  pidrtf(job->namer, nullptr, answer);
  if (m_tempNumber >= 0) {
    pidrtf(job->namer, nullptr, m_tempNumber);
    m_tempNumber = -1;
  }
  return rc ? -1 : 0;
}
