// The writing thread of a job: takes byte requests from the job's list and
// writes them to the port while the caller's thread formats the next page.
#include "embosser/zqemb_port.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "embosser/zqemb_job.h"

namespace {

// One lock for the request lists of every job's thread.
std::recursive_mutex m_Lock;

// How long an idle thread sleeps before it looks at its list again (a new
// request wakes it at once).
constexpr std::chrono::milliseconds kIdle(50);

bool (*g_start_hook)() = nullptr;

enum { REQUEST_WRITE = 1, REQUEST_STOP = 2 };

struct embWritingThreadRequest {
  int kind;
  std::vector<unsigned char> bytes;
};

// Writes all of a buffer to a descriptor; errors are the port's business
// and end only this request.
void write_all(int fd, const unsigned char *p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

class embWritingThread {
 public:
  explicit embWritingThread(Emb_Job__struct *job) : m_job(job) {}

  void Entry() {
    for (bool stop = false; !stop;) {
      embWritingThreadRequest request;
      {
        std::unique_lock<std::recursive_mutex> lock(m_Lock);
        while (m_requests.empty()) m_wake.wait_for(lock, kIdle);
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
  }

  void ProcessWriteRequest(const std::vector<unsigned char> &bytes) {
    structZOR_DEVICE_THREAD_DATA &port = m_job->port;
    switch (port.state) {
      case EMB_PORT_SERIAL:
      case EMB_PORT_FILE:
        if (port.fd >= 0) write_all(port.fd, bytes.data(), bytes.size());
        break;
      case EMB_PORT_SPOOL:
        if (port.spool) fwrite(bytes.data(), 1, bytes.size(), port.spool);
        break;
      case EMB_PORT_FTDI:
        if (port.PreSend && port.PreSend(&port) != 0) break;
        Emb_FtdiWrite(m_job, bytes.data(), static_cast<int>(bytes.size()));
        if (port.PostSend) port.PostSend(&port);
        break;
      default:
        break;  // no byte port: the request is dropped
    }
  }

  void Push(embWritingThreadRequest request) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_requests.push_back(std::move(request));
    m_wake.notify_one();
  }

  void Drain() {
    std::unique_lock<std::recursive_mutex> lock(m_Lock);
    while (!m_requests.empty() || m_busy) m_done.wait_for(lock, kIdle);
  }

  int Pending() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return static_cast<int>(m_requests.size()) + (m_busy ? 1 : 0);
  }

  std::thread m_thread;

 private:
  Emb_Job__struct *m_job;
  std::deque<embWritingThreadRequest> m_requests;  // under m_Lock
  bool m_busy = false;                             // a request is being written
  std::condition_variable_any m_wake, m_done;
};

void Emb_Writer_SetStartHook(bool (*hook)()) { g_start_hook = hook; }

int Emb_Writer_Start(Emb_Job__struct *job) {
  if (job->writer) return 0;
  if (g_start_hook && !g_start_hook()) {
    errno = EAGAIN;
    return -1;
  }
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
    job->writer->Push({REQUEST_WRITE, std::vector<unsigned char>(bytes, bytes + length)});
  } catch (const std::bad_alloc &) {
    return -1;  // the driver stops the job with this
  }
  return 0;
}

void Emb_Writer_Drain(Emb_Job__struct *job) {
  if (job && job->writer) job->writer->Drain();
}

void Emb_Writer_Stop(Emb_Job__struct *job) {
  if (!job || !job->writer) return;
  // The stop request goes behind every write: all of them reach the port.
  job->writer->Push({REQUEST_STOP, {}});
  job->writer->m_thread.join();
  delete job->writer;
  job->writer = nullptr;
}

int Emb_Writer_Pending(Emb_Job__struct *job) {
  return job && job->writer ? job->writer->Pending() : 0;
}
