// The writing thread of a job: takes byte requests from the job's list and
// writes them to the port while the caller's thread formats the next page.
#include "embosser/zqemb_port.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "embosser/zqemb_job.h"

namespace {

// One lock for the request lists of every job's thread.
std::recursive_mutex m_Lock;

// How long an idle thread sleeps before it looks at its list again (a new
// request wakes it at once), and how often a waiting close looks at the
// cancel flag.
constexpr std::chrono::milliseconds kIdle(50);

// A write hands the port at most this much at once and waits at most this
// long for room, so that a request to stop is seen between the two even
// when the far end reads nothing (an embosser switched off under hardware
// handshaking).
constexpr size_t kChunk = 4096;
constexpr int kPollMs = 50;

// After a cancel the thread goes on writing what is queued for this long
// (a file or a live embosser takes it at once), then drops the rest.
constexpr std::chrono::milliseconds kCancelGrace(1000);

// A port that takes no byte for this long has failed: its bytes are lost
// and the job is told, rather than the program waiting for ever.
std::chrono::milliseconds g_stall(std::chrono::seconds(60));

enum { REQUEST_WRITE = 1, REQUEST_STOP = 2 };

struct embWritingThreadRequest {
  int kind;
  std::vector<unsigned char> bytes;
};

}  // namespace

class embWritingThread {
 public:
  explicit embWritingThread(Emb_Job__struct *job) : m_job(job) { job->port.stop = &m_abort; }
  ~embWritingThread() { m_job->port.stop = nullptr; }

  void Entry() {
    for (bool stop = false; !stop;) {
      embWritingThreadRequest request;
      {
        std::unique_lock<std::recursive_mutex> lock(m_Lock);
        while (m_requests.empty() && !m_abort) m_wake.wait_for(lock, kIdle);
        if (m_abort) break;
        request = std::move(m_requests.front());
        m_requests.pop_front();
        m_busy = true;
      }
      if (request.kind == REQUEST_STOP) stop = true;
      else ProcessWriteRequest(request.bytes);
      std::lock_guard<std::recursive_mutex> lock(m_Lock);
      m_busy = false;
      m_done.notify_all();
    }
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_requests.clear();  // an aborted thread drops what it was not given time for
    m_busy = false;
    m_finished = true;
    m_done.notify_all();
  }

  void ProcessWriteRequest(const std::vector<unsigned char> &bytes) {
    structZOR_DEVICE_THREAD_DATA &port = m_job->port;
    int err = 0;
    switch (port.state) {
      case EMB_PORT_SERIAL:
      case EMB_PORT_FILE:
        if (port.fd >= 0) err = WriteDescriptor(port.fd, bytes.data(), bytes.size());
        break;
      case EMB_PORT_SPOOL:
        if (port.spool && fwrite(bytes.data(), 1, bytes.size(), port.spool) != bytes.size())
          err = errno ? errno : EIO;
        break;
      case EMB_PORT_FTDI:
        // The family's waits say why they failed in errno; a line the
        // device never took or refused is lost, and so is the job.
        errno = 0;
        if (port.PreSend && port.PreSend(&port) != 0) {
          err = errno ? errno : EIO;
          break;
        }
        if (!Emb_FtdiWrite(m_job, bytes.data(), static_cast<int>(bytes.size()))) {
          err = EIO;
          break;
        }
        errno = 0;
        if (port.PostSend && port.PostSend(&port) != 0) err = errno ? errno : EIO;
        break;
      default:
        break;  // no byte port: the request is dropped
    }
    if (err && err != ECANCELED) {
      std::lock_guard<std::recursive_mutex> lock(m_Lock);
      if (!m_error) m_error = err;
      // A port that failed takes nothing more: the rest would be lost too,
      // and a close must not wait for it.
      m_abort = true;
    }
  }

  // Writes all of a buffer, a chunk at a time and never blocked for longer
  // than a poll, so that an abort ends it; each byte the port accepted is
  // written once. 0, ECANCELED when aborted, else the system's error
  // (ETIMEDOUT for a port that took nothing for the stall limit).
  int WriteDescriptor(int fd, const unsigned char *p, size_t n) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    auto progress = std::chrono::steady_clock::now();
    while (n > 0) {
      if (m_abort) return ECANCELED;
      const ssize_t w = write(fd, p, n < kChunk ? n : kChunk);
      if (w > 0) {
        p += w;
        n -= static_cast<size_t>(w);
        progress = std::chrono::steady_clock::now();
        continue;
      }
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
      pollfd pfd = {fd, POLLOUT, 0};
      if (poll(&pfd, 1, kPollMs) < 0 && errno != EINTR) return errno;
      if (std::chrono::steady_clock::now() - progress > g_stall) return ETIMEDOUT;
    }
    return 0;
  }

  bool Push(embWritingThreadRequest request) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_abort || m_finished) return false;
    m_requests.push_back(std::move(request));
    m_wake.notify_one();
    return true;
  }

  // Waits until the list is written (or, with stop, until the thread has
  // ended), asking the job's cancel test every time it wakes; once the job
  // is cancelled the thread has kCancelGrace left before it is aborted.
  void Wait(bool stop) {
    bool cancelled = false;
    std::chrono::steady_clock::time_point deadline;
    for (;;) {
      {
        std::unique_lock<std::recursive_mutex> lock(m_Lock);
        auto done = [&] { return stop ? m_finished : (m_requests.empty() && !m_busy) || m_finished; };
        if (done()) return;
        m_done.wait_for(lock, kIdle);
        if (done()) return;
      }
      // The cancel test calls the application: never under the lock the
      // writing thread needs.
      if (!cancelled && Emb_Job_IsCancelled(m_job)) {
        cancelled = true;
        deadline = std::chrono::steady_clock::now() + kCancelGrace;
      }
      if (cancelled && std::chrono::steady_clock::now() >= deadline) Abort();
    }
  }

  void Abort() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_abort = true;
    m_wake.notify_all();
  }

  int Pending() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return static_cast<int>(m_requests.size()) + (m_busy ? 1 : 0);
  }

  int Error() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_error;
  }

  std::thread m_thread;

 private:
  Emb_Job__struct *m_job;
  std::deque<embWritingThreadRequest> m_requests;  // under m_Lock
  bool m_busy = false;                             // a request is being written
  bool m_finished = false;                         // Entry has returned its last request
  int m_error = 0;                                 // first write error, 0 when none
  std::atomic<bool> m_abort{false};                // stop now, writing nothing more
  std::condition_variable_any m_wake, m_done;
};

void Emb_Writer_SetStallLimit(int milliseconds) {
  g_stall = std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 60000);
}

int Emb_Writer_StallLimit() { return static_cast<int>(g_stall.count()); }

int Emb_Writer_Start(Emb_Job__struct *job) {
  if (job->writer) return 0;
  auto *t = new (std::nothrow) embWritingThread(job);
  if (!t) {
    errno = ENOMEM;
    return -1;
  }
  try {
    t->m_thread = std::thread(&embWritingThread::Entry, t);
  } catch (const std::system_error &e) {
    delete t;
    errno = e.code().value();
    return -1;
  }
  job->writer = t;
  return 0;
}

int Emb_Writer_Push(Emb_Job__struct *job, const unsigned char *bytes, int length) {
  if (!job || !job->writer) return -1;
  if (length <= 0) return 0;
  try {
    // A thread that was aborted (cancel, failed port) takes nothing more;
    // its bytes are dropped. A failed port stops the job here, so that the
    // rest of a long document is not formatted for nothing; the close
    // reports it.
    if (!job->writer->Push({REQUEST_WRITE, std::vector<unsigned char>(bytes, bytes + length)}) &&
        job->writer->Error() != 0)
      return -1;
  } catch (const std::bad_alloc &) {
    return -1;  // the driver stops the job with this
  }
  return 0;
}

int Emb_Writer_Drain(Emb_Job__struct *job) {
  if (!job || !job->writer) return 0;
  job->writer->Wait(false);
  return job->writer->Error();
}

int Emb_Writer_Stop(Emb_Job__struct *job) {
  if (!job || !job->writer) return 0;
  embWritingThread *t = job->writer;
  // The stop request goes behind every write: all of them reach the port,
  // unless the job is cancelled (and the port slow) or the port fails first.
  if (!t->Push({REQUEST_STOP, {}})) t->Abort();
  t->Wait(true);
  t->m_thread.join();
  const int err = t->Error();
  delete t;
  job->writer = nullptr;
  return err;
}

int Emb_Writer_Pending(Emb_Job__struct *job) {
  return job && job->writer ? job->writer->Pending() : 0;
}
