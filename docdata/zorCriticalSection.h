// Each document's recursive lock, and the holders that take it: a context
// that the main thread keeps for the whole of an event aimed at a document,
// and a locker that a back-translation worker keeps around each access to the
// document's text. zorThreadHelper makes a back-translator's worker thread.
//
// The main thread takes a document's lock once per event: a nested context
// (a handler calling another handler, a modal dialog) finds the lock held by
// the main thread and takes it no further, so only the outermost release
// counts. A document created during an event stays locked, with no holder,
// until the outermost context of that event ends, so that a worker started
// for it cannot read it half built.
#pragma once

#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class wxWindow;
class zorWindSpecs;
class zorCriticalSectionLockerImpl;
class zorCriticalSectionLocker;
class zorMainThreadEventContext;

class zorCriticalSection {
 public:
  zorCriticalSection();
  ~zorCriticalSection();
  zorCriticalSection(const zorCriticalSection &) = delete;
  zorCriticalSection &operator=(const zorCriticalSection &) = delete;

  // The creator of a new document holds it, with no holder recorded.
  void EnterWithNewDocument();
  void EnterInEventContext(zorMainThreadEventContext *context);
  void EnterInWorkerThread(zorCriticalSectionLocker *locker);
  // Clears the flags and the holder, then unlocks.
  void Leave(zorCriticalSectionLockerImpl *holder);

  wxMutex m_Mutex;  // recursive
  // Written only by the thread that holds m_Mutex; read by the main thread
  // before it locks (to see whether it holds the lock already), hence atomic.
  std::atomic<zorCriticalSectionLockerImpl *> m_Holder;  // null while unheld or held by a creator
  std::atomic<bool> m_Held;
  std::atomic<bool> m_HeldByMainThread;
};

// What both holders share: the document and a release. No virtual
// destructor: holders live on the stack of the code that takes the lock.
class zorCriticalSectionLockerImpl {
 public:
  explicit zorCriticalSectionLockerImpl(zorWindSpecs *document = nullptr) : m_Document(document) {}
  // Releases the lock when this object still holds it.
  ~zorCriticalSectionLockerImpl();
  zorCriticalSectionLockerImpl(const zorCriticalSectionLockerImpl &) = delete;
  zorCriticalSectionLockerImpl &operator=(const zorCriticalSectionLockerImpl &) = delete;

  virtual void Unlock() {}

  zorWindSpecs *m_Document;  // may be null
};

// A worker's hold on a document's text: waits while the main thread holds
// the document; gives the edit buffer's cursor back as it found it, so that
// the main thread never sees its cursor moved.
class zorCriticalSectionLocker : public zorCriticalSectionLockerImpl {
 public:
  explicit zorCriticalSectionLocker(zorWindSpecs *document);
  ~zorCriticalSectionLocker();

  int64_t m_SavedCursor;  // the edit buffer's cursor when the lock was taken
};

// The main thread's hold on the document of a window for one event.
class zorMainThreadEventContext : public zorCriticalSectionLockerImpl {
 public:
  explicit zorMainThreadEventContext(wxWindow *window);
  ~zorMainThreadEventContext();

  // Releases the target now and forgets it; for a document that dies
  // inside its own event.
  void Unlock() override;

  static zorMainThreadEventContext *Get() { return rootContext; }
  // A document is being deleted: every live context forgets it, so that
  // none touches its lock afterwards (nested contexts on its window too).
  static void ForgetDocument(zorWindSpecs *document);

  static zorMainThreadEventContext *rootContext;  // the outermost live context; main thread only

 private:
  zorMainThreadEventContext *m_Outer;             // the context live before this one
  static zorMainThreadEventContext *innermost;    // the newest live context
};

class zorThreadHelperThread;

// Owner of a worker thread; the back-translator implements Entry.
class zorThreadHelper {
 public:
  zorThreadHelper() : m_ThreadLock(wxMUTEX_RECURSIVE), m_Thread(nullptr) {}
  // Waits until no worker is attached: a worker may still be on its way
  // out after its last use of the owner.
  virtual ~zorThreadHelper();
  zorThreadHelper(const zorThreadHelper &) = delete;
  zorThreadHelper &operator=(const zorThreadHelper &) = delete;

  // Makes a detached thread owned by this helper and records it; the caller
  // creates and runs it. 0 (no error); the stack size is the caller's to set.
  int CreateThread(unsigned int stack_size = 0);
  // The current worker, or null once it has ended.
  wxThread *GetThread();
  // Returns once no worker is attached; woken by the worker's end, never
  // by a timer.
  void WaitForWorkerEnd();

  virtual wxThread::ExitCode Entry() = 0;

  wxMutex m_ThreadLock;             // recursive; guards m_Thread
  zorThreadHelperThread *m_Thread;  // the current worker, null when none

 private:
  friend class zorThreadHelperThread;
  std::mutex m_EndLock;  // the worker's end and its waiter
  std::condition_variable m_Ended;
};

class zorThreadHelperThread : public wxThread {
 public:
  explicit zorThreadHelperThread(zorThreadHelper &owner)
      : wxThread(wxTHREAD_DETACHED), m_Owner(owner) {}
  // A detached thread deletes itself when it ends: its owner forgets it then.
  ~zorThreadHelperThread() override;

  ExitCode Entry() override { return m_Owner.Entry(); }

  zorThreadHelper &m_Owner;
};
