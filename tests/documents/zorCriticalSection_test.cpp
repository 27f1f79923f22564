// Document locks with real threads: a worker taking the document's lock as a
// back-translator does, against the main thread's event contexts. Also run
// under ThreadSanitizer.
#include "docdata/zorCriticalSection.h"

#include <gtest/gtest.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/zqebw.h"
#include "docdata/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"

using doctest::NewDocument;
using doctest::Release;

namespace {

// wx threads need the library started.
class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(wxInitialize()); }
  void TearDown() override { wxUninitialize(); }
};
const auto *const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

void Link(zorWindSpecs *d) {
  d->m_NextDocument = open_docs_first;
  if (open_docs_first) open_docs_first->m_PreviousDocument = d;
  open_docs_first = d;
}

// Gives a worker time to reach the lock; the tests then check that it waits.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

TEST(DocumentLock, WorkerWaitsForTheRootContextOfTheCreatingEvent) {
  zorWindSpecs *d = nullptr;
  std::atomic<bool> inside{false};
  std::atomic<int64_t> seen{-1};
  std::thread worker;
  {
    zorMainThreadEventContext root(nullptr);  // an event with no document of its own
    EXPECT_EQ(zorMainThreadEventContext::Get(), &root);
    d = NewDocument("0123456789");  // created inside the event: locked, no holder
    Link(d);
    {
      zorMainThreadEventContext nested(nullptr);
      EXPECT_EQ(zorMainThreadEventContext::Get(), &root) << "a nested context is not the root";
    }
    EXPECT_TRUE(d->m_Section.m_Held) << "a nested context's end releases nothing";
    worker = std::thread([&] {
      zorCriticalSectionLocker lock(d);
      inside = true;
      seen = ebwgl(d->m_EditBuffer);
      ebwmca(d->m_EditBuffer, 0);  // the worker reads from elsewhere
      EXPECT_EQ(d->m_Section.m_Holder.load(), &lock);
      EXPECT_FALSE(d->m_Section.m_HeldByMainThread);
    });
    Pause();
    EXPECT_FALSE(inside) << "the document is not complete before the event ends";
    ebwmca(d->m_EditBuffer, 7);  // where the main thread leaves its cursor
  }
  worker.join();
  EXPECT_TRUE(inside);
  EXPECT_EQ(seen, 7) << "the worker finds the cursor the main thread left";
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 7) << "and gives it back";
  EXPECT_FALSE(d->m_Section.m_Held);
  EXPECT_EQ(zorMainThreadEventContext::Get(), nullptr);
  Release(d);
  EXPECT_EQ(open_docs_first, nullptr);
}

TEST(DocumentLock, WorkersTakeTurns) {
  zorWindSpecs *d = NewDocument("abcdefgh");
  Link(d);
  { zorMainThreadEventContext root(nullptr); }  // the creating event ends
  ASSERT_FALSE(d->m_Section.m_Held);
  std::atomic<int> inside{0}, most{0}, rounds{0};
  auto work = [&] {
    for (int i = 0; i < 200; ++i) {
      zorCriticalSectionLocker lock(d);
      int now = ++inside;
      if (now > most) most = now;
      ebwmca(d->m_EditBuffer, i % 8);
      --inside;
      ++rounds;
    }
  };
  std::thread a(work), b(work), c(work);
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(rounds, 600);
  EXPECT_EQ(most, 1) << "one holder at a time";
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 0) << "each worker put the cursor back";
  EXPECT_FALSE(d->m_Section.m_Held);
  Release(d);
}

TEST(DocumentLock, NullLockerDoesNothing) {
  zorCriticalSectionLocker lock(nullptr);
  EXPECT_EQ(lock.m_Document, nullptr);
}

class Translator : public zorThreadHelper {
 public:
  zorWindSpecs *doc = nullptr;
  std::atomic<bool> done{false};
  std::atomic<int64_t> length{-1};
  wxThread::ExitCode Entry() override {
    zorCriticalSectionLocker lock(doc);
    length = ebwgel(doc->m_EditBuffer);
    done = true;
    return nullptr;
  }
};

TEST(ThreadHelper, DetachedWorkerRunsEntryAndIsForgotten) {
  zorWindSpecs *d = NewDocument("twelve bytes");
  Link(d);
  { zorMainThreadEventContext root(nullptr); }
  Translator t;
  t.doc = d;
  ASSERT_EQ(t.CreateThread(0), 0);
  wxThread *thread = t.GetThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->IsDetached());
  ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
  ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
  for (int i = 0; i < 500 && t.GetThread(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(t.done);
  EXPECT_EQ(t.length, 12);
  EXPECT_EQ(t.GetThread(), nullptr) << "an ended worker leaves no pointer behind";
  Release(d);
  // The pointer goes in the thread object's destructor, before the thread
  // has left the toolkit's thread code; a detached thread cannot be joined,
  // and the process must not end under it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

}  // namespace
