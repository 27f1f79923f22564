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
#include <cstring>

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
// device that never answers ends the wait instead of holding the job.
constexpr auto kAnswerLimit = std::chrono::seconds(20);

zqwxVelloc *shared(const structZOR_DEVICE_THREAD_DATA *port) {
  return port->state == EMB_PORT_TYPEWRITER ? static_cast<zqwxVelloc *>(port->typewriter) : nullptr;
}

int write_frame(Emb_Job__struct *job, const std::string &frame) {
  return Emb_Job_Write(job, frame.data(), static_cast<int>(frame.size()), 0);
}

// One line fed: an empty line of the connection, or an empty emboss frame.
int feed_line(Emb_Job__struct *job) {
  if (zqwxVelloc *v = shared(&job->port)) return v->Emboss("", 0) ? 0 : -1;
  return write_frame(job, Emb_Typewriter_EmbossFrame(nullptr, 0));
}

int form_feed(Emb_Job__struct *job) {
  if (zqwxVelloc *v = shared(&job->port)) return v->FormFeed() ? 0 : -1;
  return Emb_Job_Write(job, kEmbTypewriterFormFeed, sizeof kEmbTypewriterFormFeed, 0);
}

// The next byte the device sends: 0 and the byte, -1 when reading fails or
// nothing comes within the limit.
int read_byte(structZOR_DEVICE_THREAD_DATA *port, unsigned char *byte) {
  const auto until = std::chrono::steady_clock::now() + kAnswerLimit;
  for (;;) {
    const int n = Emb_FtdiRead(port, byte, 1);
    if (n < 0) return -1;
    if (n == 1) return 0;
    if (std::chrono::steady_clock::now() > until) return -1;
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
    v->Emboss(text.c_str(), static_cast<int>(text.size()));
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
  for (;;) {
    const auto until = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
      const int n = Emb_FtdiWriteOnce(port, reinterpret_cast<const unsigned char *>(kEmbTypewriterStatus),
                                      sizeof kEmbTypewriterStatus);
      if (n < 0) return -1;
      if (n == static_cast<int>(sizeof kEmbTypewriterStatus)) break;
      if (std::chrono::steady_clock::now() > until) return -1;
    }
    unsigned char answer = 0, status[2] = {0, 0};
    if (read_byte(port, &answer) != 0 || answer != EMB_TYPEWRITER_ACK) return -1;
    if (read_byte(port, &status[0]) != 0 || read_byte(port, &status[1]) != 0) return -1;
    if (status[0] == 0 && status[1] == 0) return 0;  // ready
  }
}

extern "C" int Emb_Typewriter_PostSend(structZOR_DEVICE_THREAD_DATA *port) {
  assert(port);
  if (port->state == EMB_PORT_TYPEWRITER) return 0;
  for (;;) {
    unsigned char byte = 0;
    if (read_byte(port, &byte) != 0) return -1;
    if (byte == EMB_TYPEWRITER_ACK) return 0;
    if (byte == EMB_TYPEWRITER_NAK) return -1;
  }
}
