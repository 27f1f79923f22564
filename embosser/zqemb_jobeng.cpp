// The embossing job engine: passes, copies and pages of one job, each call
// turned into a cancel check, a progress poll and the driver family's slot.
#include "embosser/zqemb_job.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/zqtxt.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_port.h"
#include "embosser/zqemb_settings.h"

namespace {

const char kUnit[] = "zqemb_job";

#define EMB_FAIL(job, code) Emb_Job_SetError((job), kUnit, __LINE__, (code))

int ink_passes(const Emb_Job__struct *job) {
  const Emb_Configuration__struct *c = job->configuration;
  return c && c->TranSendInkPrinter[0] && job->interlineMode &&
                 (job->options & EMB_JOB_INK_PREPASS)
             ? 1
             : 0;
}

int manual_interpoint(Emb_Job__struct *job) { return Emb_DoManualInterpoint(job); }

bool in_braille_pass(const Emb_Job__struct *job) { return job->passNumber > ink_passes(job); }

const char *store_tag(const Emb_Job__struct *job) {
  const Emb_Configuration__struct *c = job->configuration;
  return c && c->set ? c->set->tag : "";
}

// The step every page operation starts with: 1 when the job is (now)
// cancelled and the operation is to answer 0 without effect.
bool cancel_step(Emb_Job__struct *job) {
  if (job->cancelled) return true;
  if (job->progressCallback && !job->progressCallback(job, job->callbackData, EMB_PROGRESS_POLL)) {
    job->cancelled = 1;
    return true;
  }
  return false;
}

// The error in the caller's three outputs: the file, the line, and the
// code written twice after the emptied text buffer.
void copy_error(const Emb_Job__struct *job, char *file, int fileSize, int *line, char *text,
                int textSize) {
  if (file && fileSize > 0) strcpx(file, job->errorFile, static_cast<size_t>(fileSize));
  if (line) *line = job->errorLine;
  if (text && textSize > 0) {
    const unsigned long code = static_cast<unsigned long>(static_cast<unsigned int>(job->errorCode));
    if (job->errorReason[0])
      snprintf(text, static_cast<size_t>(textSize), "%s [%lu/0x%08lx]", job->errorReason, code, code);
    else
      snprintf(text, static_cast<size_t>(textSize), "[%lu/0x%08lx]", code, code);
  }
}

// The byte sink of a job with a writing thread.
int to_writer(Emb_Job__struct *job, void *, const unsigned char *bytes, int length) {
  return Emb_Writer_Push(job, bytes, length);
}

// Starts the writing thread and the debug capture for a byte port; a
// thread that cannot start fails the job, since its bytes would be lost.
int start_writer(Emb_Job__struct *job) {
  if (job->writer || job->port.state == EMB_PORT_DC || job->port.state == EMB_PORT_TYPEWRITER)
    return 0;
  if (!job->port.capture) {
    const Emb_Model__struct *m = job->configuration->model;
    const char *ext = m && sisic(m->name, "elekul 55") ? "p55" : "prn";
    job->port.capture =
        Emb_DebugCaptureFile(store_tag(job), ext, job->captureBrfPath, sizeof job->captureBrfPath);
    job->capture = job->port.capture;
  }
  if (Emb_Writer_Start(job) != 0) {
    const int err = errno;
    wxLogError("Can't start the thread!");
    Emb_Job_SetError(job, kUnit, __LINE__, err);
    return -1;
  }
  job->sink = to_writer;
  job->sinkData = nullptr;
  return 0;
}

// Records the error of bytes the port did not take, in the port's words.
int lost_bytes(Emb_Job__struct *job, int line, int err) {
  char name[EMB_CONFIG_PATH_SIZE];
  Emb_Job_PassPortName(job, name, sizeof name);
  const int stall = Emb_Writer_StallLimit();
  if (job->port.state == EMB_PORT_FTDI || job->port.state == EMB_PORT_TYPEWRITER) {
    // The typewriter's own answers: busy, silent, refused.
    const bool seconds = stall % 1000 == 0;
    const int amount = seconds ? stall / 1000 : stall;
    const char *unit = seconds ? "seconds" : "milliseconds";
    if (err == EBUSY)
      return Emb_Job_SetErrorReason(job, kUnit, line, err, "the typewriter \"%s\" stayed busy for %d %s",
                                    name, amount, unit);
    if (err == ETIMEDOUT)
      return Emb_Job_SetErrorReason(job, kUnit, line, err, "the typewriter \"%s\" did not answer", name);
    if (err == EPROTO)
      return Emb_Job_SetErrorReason(job, kUnit, line, err, "the typewriter \"%s\" refused a line", name);
    if (err == ENODEV)
      return Emb_Job_SetErrorReason(job, kUnit, line, err, "the typewriter \"%s\" is not connected", name);
  }
  if (err == ETIMEDOUT && stall % 1000 == 0)
    return Emb_Job_SetErrorReason(job, kUnit, line, err,
                                  "the embosser's port \"%s\" took no data for %d seconds", name,
                                  stall / 1000);
  if (err == ETIMEDOUT)
    return Emb_Job_SetErrorReason(job, kUnit, line, err,
                                  "the embosser's port \"%s\" took no data for %d milliseconds",
                                  name, stall);
  return Emb_Job_SetErrorReason(job, kUnit, line, err,
                                "the embosser's port \"%s\" did not take the data: %s", name,
                                strerror(err));
}

// Everything of a job is released; the writing thread has written all it
// was given before the port closes.
int close_job(Emb_Job__struct *job) {
  int rc = 0;
  const int state = job->port.state;
  // Bytes the port could not take are lost: the close says so, unless the
  // user cancelled, which drops them on purpose.
  const int lost = Emb_Writer_Stop(job);
  if (lost && !job->cancelled) {
    lost_bytes(job, __LINE__, lost);
    rc = -1;
  }
  // A job that failed on its way is not finished by its close: its bytes
  // were not all formatted.
  if (rc == 0 && job->failed && !job->cancelled) {
    if (job->errorCode == 0)
      Emb_Job_SetErrorReason(job, kUnit, __LINE__, -1, "the job failed before its end");
    rc = -1;
  }
  // A job whose pages reached no byte port embossed nothing: that is no
  // finished job.
  const bool bytePort = state == EMB_PORT_SERIAL || state == EMB_PORT_FILE ||
                        state == EMB_PORT_SPOOL || state == EMB_PORT_FTDI;
  if (rc == 0 && bytePort && job->passNumber > 0 && job->bytesQueued == 0 && !job->cancelled) {
    Emb_Job_SetErrorReason(job, kUnit, __LINE__, ENODATA, "nothing was sent to the embosser");
    rc = -1;
  }
  job->sink = nullptr;
  if (job->port.capture) {
    fclose(job->port.capture);
    job->port.capture = job->capture = nullptr;
  }
  // The file of a job that failed or was cancelled never takes the place
  // of the one there was.
  if (Emb_Job_ClosePort(job, rc == 0 && !job->cancelled && !job->failed) != 0 && rc == 0) rc = -1;
  if (Emb_JobSlot_fn closed = Emb_Driver_Get_OnJobClosed(job->configuration)) {
    const int r = closed(job);
    if (rc == 0) rc = r;
  }
  if (ink_passes(job)) Emb_InkPrePass_OnJobClosed(job);
  if (rc != 0 && job->port.state == EMB_PORT_SPOOL) {
    // A pass already lost goes to no queue: the pages would be incomplete.
    job->cancelled = 1;
    Emb_Job_PrintSpool(job);
  } else if (Emb_Job_PrintSpool(job) != 0 && rc == 0) {
    rc = -1;
  }
  // A job closed before its last pass ended still owns what the family's
  // opening allocated.
  free(job->codePage);
  free(job->lineBuffer);
  job->codePage = job->lineBuffer = nullptr;
  Emb_Job_FreeEscapeSequences(job);
  return rc;
}

}  // namespace

int Emb_Job_GetInkPrePassCount(Emb_Job__struct *job) { return job ? ink_passes(job) : 0; }

extern "C" int Emb_Job_GetPassCount(Emb_Job__struct *job) {
  if (!job) return 0;
  return ink_passes(job) + manual_interpoint(job) + ((job->options & EMB_JOB_EXTRA_PASS) ? 1 : 0);
}

int Emb_Job_IsCancelled(Emb_Job__struct *job) {
  if (!job) return 0;
  cancel_step(job);
  return job->cancelled ? 1 : 0;
}

wchar_t *Emb_Job_GetPassTitle(Emb_Job__struct *job, wchar_t *buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  buffer[0] = L'\0';
  if (!job) return buffer;
  const char *format;
  if (ink_passes(job)) {
    format = job->passNumber <= 1 ? "%s (Ink)" : job->passNumber == 2 ? "%s (Braille Back)"
                                                                      : "%s (Braille)";
  } else {
    format = job->passNumber == 1 ? "%s (Back)" : "%s";
  }
  wxString title = wxString::Format(wxGetTranslation(format), wxString(job->docTitle, wxConvLibc));
  wcsncpy(buffer, title.wc_str(), size - 1);
  buffer[size - 1] = L'\0';
  return buffer;
}

extern "C" int Emb_Job_OpenEx(Emb_Job__struct **pjob, Emb_Configuration__struct *c, int *,
                              pidh *namer, const char *title, Emb_ProgressCallback callback,
                              void *data, const s__zqemb_braille_dim *dim, int pageCount,
                              int copies, int options, int, int, int, int, char *errorFile,
                              int errorFileSize, int *errorLine, char *errorText,
                              int errorTextSize) {
  if (!pjob) return -1;
  if (*pjob) {
    // The open job stays as it is; only its error record tells of this.
    EMB_FAIL(*pjob, 0);
    copy_error(*pjob, errorFile, errorFileSize, errorLine, errorText, errorTextSize);
    return -1;
  }
  if (!c || c->valid != EMB_CONFIG_VALID || !dim) return -1;

  auto *job = static_cast<Emb_Job__struct *>(calloc(1, sizeof(Emb_Job__struct)));
  if (!job) return -1;
  job->configuration = c;
  job->fixedValue200 = 200;
  job->progressCallback = callback;
  job->callbackData = data;
  job->options = options;
  job->graphicsMode = 1;
  job->port.fd = -1;
  job->spoolNumber = -1;
  if (namer) {
    job->namer = namer;
  } else {
    pidini(&job->ownNamer, "emb");
    job->namer = &job->ownNamer;
  }
  job->pageCount = pageCount;
  job->copies = copies;
  job->copiesToSend = copies;
  static const int32_t kFixed[5] = {45, 27, 0, 0, 0};
  memcpy(job->fixedValues, kFixed, sizeof kFixed);
  memcpy(job->formName, dim->Form, 9);
  job->formName[9] = '\0';

  int rc = 0;
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  if (!form) {
    const Emb_Model__struct *m = c->model;
    rc = Emb_Job_SetErrorReason(job, kUnit, __LINE__, -1,
                                m && !m->forms ? "the embosser model \"%s\" has no paper forms"
                                               : "the embosser model \"%s\" has no paper \"%s\"",
                                m ? m->name : "", job->formName);
  }
  if (rc == 0) {
    job->interpointRequested = dim->Interpoint;
    job->interlineMode = dim->InterlinePrint;
    job->topMargin = dim->TopMargin;
    job->leftMargin = (form->sheetNumber < 0 ? 0 : form->sheetNumber) + dim->BindingMargin;
    job->charsPerLine = dim->CharsPerLine;
    job->linesPerPage = dim->LinesPerPage;
    job->interpoint = c->Interpoint ? dim->Interpoint : 0;
    job->storedEscapes = nullptr;  // made on the first stored sequence
    if (ink_passes(job) && (rc = Emb_InkPrePass_OnJobOpening(job)) != 0) EMB_FAIL(job, rc);
  }
  // Values no page can hold would make the job write line ends or blanks
  // by the million: they are refused, with what they are.
  std::string outside;
  if (rc == 0) {
    Emb_Configuration__struct fitted = *c;
    Emb_Configuration_FitMargins(&fitted, &outside, false);
    auto page = [&](const char *key, int32_t value) {
      if (value >= 0 && value <= EMB_JOB_MAX_EXTENT) return;
      if (!outside.empty()) outside += "; ";
      outside += std::string(key) + "=" + std::to_string(value) + " is outside 0 to " +
                 std::to_string(EMB_JOB_MAX_EXTENT);
    };
    page("TopMargin", dim->TopMargin);
    page("BindingMargin", dim->BindingMargin);
    page("LinesPerPage", dim->LinesPerPage);
    page("CharsPerLine", dim->CharsPerLine);
    if (!outside.empty()) {
      Emb_Job_SetErrorReason(job, kUnit, __LINE__, EINVAL, "the embosser settings are out of range: %s",
                             outside.c_str());
      rc = -1;
    }
  }
  if (rc == 0 && (copies < 1 || copies > EMB_JOB_MAX_COPIES)) {
    Emb_Job_SetErrorReason(job, kUnit, __LINE__, EINVAL, "the number of copies %d is outside 1 to %d", copies,
                           static_cast<int>(EMB_JOB_MAX_COPIES));
    rc = -1;
  }
  if (rc == 0 && !find_driver_map(c))  // no family of that name
    rc = Emb_Job_SetErrorReason(job, kUnit, __LINE__, -1, "the embosser model's driver \"%s\" is not known",
                                c->model ? c->model->Driver : "");
  if (rc == 0) {
    if (Emb_JobSlot_fn opening = Emb_Driver_Get_OnJobOpening(c)) {
      if ((rc = opening(job)) != 0 && !job->errorLine) EMB_FAIL(job, rc);
    }
  }
  if (rc == 0) {
    strcpx(job->docTitle, title ? title : "", sizeof job->docTitle);
    job->passNumber = job->suppressOutput = job->afterInk = 0;
    rc = Emb_Job_OpenPort(job, nullptr, 0, nullptr, nullptr, 0);
  }
  if (rc == 0) rc = start_writer(job);
  if (rc != 0) {
    if (rc != 1) copy_error(job, errorFile, errorFileSize, errorLine, errorText, errorTextSize);
    close_job(job);
    free(job);
    return rc;
  }
  *pjob = job;
  return 0;
}

extern "C" int Emb_Job_Open(Emb_Job__struct **job, Emb_Configuration__struct *c, int *reserved,
                            pidh *namer, const char *title, Emb_ProgressCallback callback,
                            void *data, const s__zqemb_braille_dim *dim, int pageCount, int copies,
                            char *errorFile, int errorFileSize, int *errorLine, char *errorText,
                            int errorTextSize) {
  return Emb_Job_OpenEx(job, c, reserved, namer, title, callback, data, dim, pageCount, copies,
                        255, 0, 0, 0, 0, errorFile, errorFileSize, errorLine, errorText,
                        errorTextSize);
}

extern "C" int Emb_Job_Close(Emb_Job__struct **pjob) {
  if (!pjob || !*pjob) return 0;
  Emb_Job__struct *job = *pjob;
  const int rc = close_job(job);
  free(job);
  *pjob = nullptr;
  return rc;
}

extern "C" int Emb_Job_CloseEx(Emb_Job__struct **pjob, char *errorFile, int errorFileSize,
                               int *errorLine, char *errorText, int errorTextSize) {
  if (!pjob || !*pjob) return 0;
  Emb_Job__struct *job = *pjob;
  const int rc = close_job(job);
  if (rc != 0) copy_error(job, errorFile, errorFileSize, errorLine, errorText, errorTextSize);
  free(job);
  *pjob = nullptr;
  return rc;
}

extern "C" int Emb_Job_GetError(Emb_Job__struct *job, char *errorFile, int errorFileSize,
                                int *errorLine, char *errorText, int errorTextSize) {
  if (!job) return -1;
  copy_error(job, errorFile, errorFileSize, errorLine, errorText, errorTextSize);
  return 0;
}

extern "C" int Emb_Job_GetInt(Emb_Job__struct *job, int id, int64_t *value) {
  if (!job) return -1;
  // A question the job cannot answer records its error, but the job is
  // not failed by it.
  struct Keep {
    Emb_Job__struct *job;
    int32_t failed;
    ~Keep() { job->failed = failed; }
  } keep{job, job->failed};
  if (!job->configuration || job->configuration->valid != EMB_CONFIG_VALID || !value)
    return EMB_FAIL(job, -1);
  switch (id) {
    case 7: case 8: case 9: case 10: case 11: *value = job->fixedValues[id - 7]; return 0;
    case 12: *value = job->interpointRequested; return 0;
    case 13: *value = job->linesOnPage; return 0;
    case 14: *value = job->pagesInCopy; return 0;
    case 15: *value = job->pageKind; return 0;
    case 16: *value = job->reservedValue; return 0;
    case 17: *value = job->fixedValue200; return 0;
    case 20: *value = Emb_Job_IsCancelled(job); return 0;
    case 21: *value = job->pageCount; return 0;
    case 22: *value = job->copies; return 0;
    case 23: *value = job->copyIndex; return 0;
    default: return EMB_FAIL(job, -1);
  }
}

extern "C" int Emb_Job_PassStart(Emb_Job__struct *job) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  const int ink = ink_passes(job);
  job->suppressOutput = 0;
  job->afterInk = 0;
  job->passNumber++;
  job->pageHeaderSent = 0;
  // Each pass embosses every copy: the copies of the front-side pass must
  // not silence the back-side one.
  job->copyIndex = 0;
  job->port.PreSend = Emb_Driver_Get_PreSend(job);
  job->port.PostSend = Emb_Driver_Get_PostSend(job);
  if (job->passNumber > ink) {
    if (ink) job->afterInk = 1;
    job->suppressOutput = manual_interpoint(job) && job->passNumber - ink == 2 ? 1 : 0;
  } else {
    job->suppressOutput = 1;
  }
  if (job->passNumber >= 2) {
    if (!Emb_SuppressFeedPrompts(store_tag(job)) && job->progressCallback) {
      const int context =
          job->passNumber - ink == 1 ? EMB_PROGRESS_TO_EMBOSSER : EMB_PROGRESS_FLIP;
      if (!job->progressCallback(job, job->callbackData, context)) {
        job->cancelled = 1;
        return 0;
      }
    }
    if (int rc = Emb_Job_OpenPort(job, nullptr, 0, nullptr, nullptr, 0)) return rc;
    if (int rc = start_writer(job)) return rc;
  }
  if (job->passNumber == ink + 1) {
    if (Emb_JobSlot_fn opened = Emb_Driver_Get_OnJobOpened(job->configuration)) {
      if (int rc = opened(job)) return rc;
    }
  }
  if (Emb_JobSlot_fn start = Emb_Driver_Get_PassStart(job->configuration)) return start(job);
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_PassEnd(Emb_Job__struct *job) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  if (Emb_JobSlot_fn end = Emb_Driver_Get_PassEnd(job->configuration)) {
    if (int rc = end(job)) return rc;
  }
  if (job->passNumber == manual_interpoint(job) + ink_passes(job) + 1) {
    if (Emb_JobSlot_fn closing = Emb_Driver_Get_OnJobClosing(job->configuration)) {
      if (int rc = closing(job)) return rc;
    }
  }
  if (job->passNumber < Emb_Job_GetPassCount(job)) {
    // The next pass opens its own port: this one's bytes go out first, and
    // a spooled pass is printed now, before the user turns the paper.
    const int lost = Emb_Writer_Drain(job);
    if (lost && !job->cancelled) {
      lost_bytes(job, __LINE__, lost);
      Emb_Job_ClosePort(job, false);
      job->failed = 1;
      return -1;
    }
    if (Emb_Job_ClosePort(job, !job->cancelled && !job->failed) != 0) {
      job->failed = 1;
      return -1;
    }
    if (Emb_Job_PrintSpool(job) != 0) return -1;
  }
  EMB_FAIL(job, 0);
  return 0;
}

extern "C" int Emb_Job_OpenCopy(Emb_Job__struct *job) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  job->linesOnPage = 0;
  job->pagesInCopy = 0;
  if (Emb_JobSlot_fn slot = Emb_Driver_Get_OpenCopy(job)) return slot(job);
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_CloseCopy(Emb_Job__struct *job) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  if (Emb_JobSlot_fn slot = Emb_Driver_Get_CloseCopy(job)) return slot(job);
  if (job->passNumber == Emb_Job_GetPassCount(job)) job->copyIndex++;
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_OrderPage(Emb_Job__struct *job, int position, int *page) {
  if (!job || !page) return -1;
  if (Emb_OrderPage_fn slot = Emb_Driver_Get_OrderPage(job->configuration))
    return slot(job, position, page);
  *page = -1;
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_OpenPage(Emb_Job__struct *job, int pageKind) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  if (Emb_OpenPage_fn slot = Emb_Driver_Get_OpenPage(job)) return slot(job, pageKind);
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_SendLine(Emb_Job__struct *job, const char *cells, int length,
                                int lineKind, int justification) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  if (Emb_SendLine_fn slot = Emb_Driver_Get_SendLine(job))
    return slot(job, cells, length, lineKind, justification);
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_SendInterlinePrint(Emb_Job__struct *job, const wchar_t *text, int length,
                                          int row, int column) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  if (length <= 0) return EMB_FAIL(job, -1);
  if (Emb_SendInterlinePrint_fn slot = Emb_Driver_Get_SendInterlinePrint(job))
    return slot(job, text, length, row, column);
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_ClosePage(Emb_Job__struct *job) {
  if (!job) return -1;
  if (cancel_step(job)) return 0;
  Emb_JobSlot_fn slot = Emb_Driver_Get_ClosePage(job);
  const int rc = slot ? slot(job) : -1;
  // A manual interpoint pass writes every second page.
  if (in_braille_pass(job) && job->interpoint && manual_interpoint(job))
    job->suppressOutput = !job->suppressOutput;
  EMB_FAIL(job, 0);
  return rc;
}

extern "C" int Emb_Job_SendImage(Emb_Job__struct *job, const char *data, int size, int value,
                                 int lines, int *x, int *y) {
  if (!job) return -1;
  if (Emb_SendImage_fn slot = Emb_Driver_Get_SendImage(job))
    return slot(job, data, size, value, lines, x, y);
  job->linesOnPage += lines;
  if (x) *x = 0;
  if (y) *y = 0;
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_SendLabel(Emb_Job__struct *job, int x, int y, int braille,
                                 const wchar_t *text) {
  if (!job) return -1;
  if (Emb_SendLabel_fn slot = Emb_Driver_Get_SendLabel(job)) return slot(job, x, y, braille, text);
  return EMB_FAIL(job, -1);
}

extern "C" int Emb_Job_Flush(Emb_Job__struct *) { return 0; }
