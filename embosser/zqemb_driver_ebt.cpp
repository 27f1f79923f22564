// The Velloc typewriter family. A job reaches the typewriter through the
// application's own connection (which queues the device's frames itself) or
// on the FTDI device opened directly, where this family builds the frames:
// 00 08, one byte of six dots per cell, FF to emboss a line; 00 0A FF for a
// form feed; 00 07 FF to ask the device's status.
#include "embosser/zqemb_driver_ebt.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <thread>

#include "core/zqtxt.h"
#include "framework/zqwxBrailleEncoder.h"
#include "framework/zqwxVelloc.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_port.h"

namespace {

std::atomic<zqwxVelloc *> g_connection{nullptr};

// How long the device may leave a status request or a frame unanswered: a
// device that never answers ends the wait instead of holding the job. The
// port's stall limit, when shorter, bounds it too.
constexpr auto kAnswerLimit = std::chrono::seconds(20);
// A read that brought nothing is tried again after this pause, and a busy
// device is asked for its status again after the longer one (the device
// needs some tenths of a second a line): no wait spins.
constexpr auto kReadPause = std::chrono::milliseconds(5);
constexpr auto kBusyPause = std::chrono::milliseconds(100);

std::chrono::milliseconds answer_limit() {
  const std::chrono::milliseconds stall(Emb_Writer_StallLimit());
  return stall < kAnswerLimit ? stall : std::chrono::milliseconds(kAnswerLimit);
}

bool stop_asked(const structZOR_DEVICE_THREAD_DATA *port) { return port->stop && port->stop->load(); }

// Sleeps for the pause, less when the writing thread is asked to stop;
// false when it is.
bool pause(const structZOR_DEVICE_THREAD_DATA *port, std::chrono::milliseconds ms) {
  const auto until = std::chrono::steady_clock::now() + ms;
  while (std::chrono::steady_clock::now() < until) {
    if (stop_asked(port)) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        until - std::chrono::steady_clock::now(), std::chrono::milliseconds(5)));
  }
  return !stop_asked(port);
}

// -1 with errno set: the writer reports the reason.
int fail(int error) {
  errno = error;
  return -1;
}

zqwxVelloc *shared(const structZOR_DEVICE_THREAD_DATA *port) {
  return port->state == EMB_PORT_TYPEWRITER ? static_cast<zqwxVelloc *>(port->typewriter) : nullptr;
}

int write_frame(Emb_Job__struct *job, const std::string &frame) {
  return Emb_Job_Write(job, frame.data(), static_cast<int>(frame.size()), 0);
}

// The connection took a command it cannot send: the device has gone. What
// is queued would go out on the next device plugged in, long after the job.
int not_connected(Emb_Job__struct *job, zqwxVelloc *v) {
  v->Queue().Clear();
  return Emb_Job_SetErrorReason(job, "zqemb_driver_ebt", __LINE__, ENODEV, "the typewriter \"%s\" is not connected",
                                job->configuration ? job->configuration->PortName : "");
}

// One line fed: an empty line of the connection, or an empty emboss frame.
int feed_line(Emb_Job__struct *job) {
  if (zqwxVelloc *v = shared(&job->port)) return v->Emboss("", 0) ? 0 : not_connected(job, v);
  return write_frame(job, Emb_Typewriter_EmbossFrame(nullptr, 0));
}

int form_feed(Emb_Job__struct *job) {
  if (zqwxVelloc *v = shared(&job->port)) return v->FormFeed() ? 0 : not_connected(job, v);
  return Emb_Job_Write(job, kEmbTypewriterFormFeed, sizeof kEmbTypewriterFormFeed, 0);
}

// The next byte the device sends: 0 and the byte; -1 with errno EIO when
// reading fails, ETIMEDOUT when nothing comes within the limit, ECANCELED
// when the writing thread is asked to stop.
int read_byte(structZOR_DEVICE_THREAD_DATA *port, unsigned char *byte) {
  const auto until = std::chrono::steady_clock::now() + answer_limit();
  for (;;) {
    const int n = Emb_FtdiRead(port, byte, 1);
    if (n < 0) return fail(EIO);
    if (n == 1) return 0;
    if (std::chrono::steady_clock::now() > until) return fail(ETIMEDOUT);
    if (!pause(port, kReadPause)) return fail(ECANCELED);
  }
}

}  // namespace

const char kEmbTypewriterFormFeed[3] = {0x00, 0x0A, static_cast<char>(0xFF)};
const char kEmbTypewriterStatus[3] = {0x00, 0x07, static_cast<char>(0xFF)};

extern "C" void Emb_SetGlobalEBTConnection(zqwxVelloc *connection) { g_connection = connection; }

zqwxVelloc *Emb_GlobalEBTConnection() { return g_connection; }

bool Emb_CanUseGlobalEBTConnection(const char *description, Emb_Job__struct *job) {
  zqwxVelloc *v = g_connection;
  if (!v || !description || !v->MatchesDescription(description)) return false;
  if (job && job->configuration) {
    const Emb_Configuration__struct *c = job->configuration;
    // Both line-end switches on: status bit 5 is no reason to poll again.
    v->statusRetryMask = c->defaults.CrMac && c->defaults.LfUnix ? 0xFFDF : 0xFFFF;
    v->writeByteByByte = c->defaults.OneByOne != 0;
    v->Queue().writeByteByByte = c->defaults.OneByOne != 0;
  }
  return true;
}

bool Emb_Typewriter_Init() { return Emb_FtdiUsable(); }

std::vector<std::string> Emb_FtdiList(uint32_t id) {
  std::vector<std::string> list = Emb_FtdiDescriptions(static_cast<int>(id >> 16),
                                                       static_cast<int>(id & 0xFFFF));
  std::sort(list.begin(), list.end());
  return list;
}

std::string Emb_Typewriter_EmbossFrame(const char *cells, int length) {
  static const zqwxBrailleEncoder encoder;
  std::string frame("\x00\x08", 2);
  const int n = cells ? std::min(std::max(length, 0), static_cast<int>(EMB_TYPEWRITER_MAX_CELLS)) : 0;
  for (int i = 0; i < n; i++)
    frame += static_cast<char>(encoder.decode(static_cast<unsigned char>(cells[i])) & 0x3F);
  frame += static_cast<char>(0xFF);
  return frame;
}

extern "C" int Emb_Typewriter_OnJobOpened(Emb_Job__struct *job) {
  assert(job);
  if (job->port.state != EMB_PORT_FTDI) return 0;
  if (!job->port.ftdi) return -1;
  // libftdi's values: 8 data bits, one stop bit (0), no parity (0).
  return Emb_FtdiSetLine(&job->port, 38400, 8, 0, 0) ? 0 : -1;
}

extern "C" int Emb_Typewriter_OpenPage(Emb_Job__struct *job, int) {
  assert(job && job->configuration);
  for (int i = 0; i < job->topMargin - job->configuration->TopProg; i++) {
    if (int rc = feed_line(job)) return rc;
  }
  job->pagesInCopy++;
  job->linesOnPage = 0;
  return 0;
}

extern "C" int Emb_Typewriter_SendLine(Emb_Job__struct *job, const char *cells, int length, int,
                                       int) {
  assert(job);
  job->linesOnPage++;
  if (!cells || length < 0) length = 0;
  if (zqwxVelloc *v = shared(&job->port)) {
    // The connection places the line itself: the margin as blanks, and no
    // blanks after the last cell.
    std::string text(static_cast<size_t>(std::max(job->leftMargin, 0)), ' ');
    text.append(cells ? cells : "", static_cast<size_t>(length));
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (!v->Emboss(text.c_str(), static_cast<int>(text.size()))) return not_connected(job, v);
    return 0;
  }
  return write_frame(job, Emb_Typewriter_EmbossFrame(cells, length));
}

extern "C" int Emb_Typewriter_ClosePage(Emb_Job__struct *job) {
  assert(job && job->configuration);
  const Emb_Configuration__struct *c = job->configuration;
  const Emb_Form_Paper__struct *form = zqemb_get_right_form(job);
  const int limit = form ? form->maxLines : 0;
  const int end = c->defaults.EndofPage;
  if (end == 4) return 0;
  int i = job->topMargin + job->linesOnPage - c->TopProg;
  if (end == 2) {
    // The typewriter has no form feed of its own here: the paper is fed
    // past the page's end.
    for (; i < limit + 3; i++) {
      if (int rc = feed_line(job)) return rc;
    }
    return 0;
  }
  if (i < limit || !c->defaults.PageWrap) return form_feed(job);
  return 0;
}

extern "C" int Emb_Typewriter_PreSend(structZOR_DEVICE_THREAD_DATA *port) {
  assert(port);
  if (port->state == EMB_PORT_TYPEWRITER) return 0;
  // A device that stays busy for the port's stall limit has failed, as a
  // port that takes no byte has.
  const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(Emb_Writer_StallLimit());
  for (;;) {
    const auto until = std::chrono::steady_clock::now() + answer_limit();
    for (;;) {
      const int n = Emb_FtdiWriteOnce(port, reinterpret_cast<const unsigned char *>(kEmbTypewriterStatus),
                                      sizeof kEmbTypewriterStatus);
      if (n < 0) return fail(EIO);
      if (n == static_cast<int>(sizeof kEmbTypewriterStatus)) break;
      if (std::chrono::steady_clock::now() > until) return fail(ETIMEDOUT);
      if (!pause(port, kReadPause)) return fail(ECANCELED);
    }
    unsigned char answer = 0, status[2] = {0, 0};
    if (read_byte(port, &answer) != 0) return -1;
    if (answer != EMB_TYPEWRITER_ACK) return fail(EPROTO);
    if (read_byte(port, &status[0]) != 0 || read_byte(port, &status[1]) != 0) return -1;
    if (status[0] == 0 && status[1] == 0) return 0;  // ready
    if (std::chrono::steady_clock::now() > busyUntil) return fail(EBUSY);
    if (!pause(port, kBusyPause)) return fail(ECANCELED);
  }
}

extern "C" int Emb_Typewriter_PostSend(structZOR_DEVICE_THREAD_DATA *port) {
  assert(port);
  if (port->state == EMB_PORT_TYPEWRITER) return 0;
  for (;;) {
    unsigned char byte = 0;
    if (read_byte(port, &byte) != 0) return -1;
    if (byte == EMB_TYPEWRITER_ACK) return 0;
    if (byte == EMB_TYPEWRITER_NAK) return fail(EPROTO);
  }
}

int Emb_Typewriter_Finish(Emb_Job__struct *job, bool keep) {
  assert(job);
  zqwxVelloc *v = shared(&job->port);
  if (!v) return 0;
  zqwxVellocCommandList &queue = v->Queue();
  // A cancelled or failed job leaves nothing behind to emboss.
  if (!keep) {
    queue.Clear();
    return 0;
  }
  const std::chrono::milliseconds stall(Emb_Writer_StallLimit());
  size_t left = queue.Count();
  auto progress = std::chrono::steady_clock::now();
  while (left > 0) {
    if (Emb_Job_IsCancelled(job)) {
      queue.Clear();
      return 0;
    }
    if (!v->Handle()) return not_connected(job, v);
    if (std::chrono::steady_clock::now() - progress > stall) {
      queue.Clear();
      const bool seconds = stall.count() % 1000 == 0;
      return Emb_Job_SetErrorReason(job, "zqemb_driver_ebt", __LINE__, EBUSY,
                                    "the typewriter \"%s\" took no line for %d %s", job->configuration->PortName,
                                    static_cast<int>(seconds ? stall.count() / 1000 : stall.count()),
                                    seconds ? "seconds" : "milliseconds");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const size_t now = queue.Count();
    if (now < left) progress = std::chrono::steady_clock::now();
    left = now;
  }
  return 0;
}
