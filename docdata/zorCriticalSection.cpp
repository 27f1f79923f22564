// Document locks, the main thread's event contexts and the workers' lockers.
#include "docdata/zorCriticalSection.h"

#include <cstdio>
#include <cstdlib>

#include "core/zqebw.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTWin.h"

#include <wx/utils.h>
#include <wx/window.h>

zorMainThreadEventContext *zorMainThreadEventContext::rootContext = nullptr;
zorMainThreadEventContext *zorMainThreadEventContext::innermost = nullptr;

zorCriticalSection::zorCriticalSection()
    : m_Mutex(wxMUTEX_RECURSIVE), m_Holder(nullptr), m_Held(false), m_HeldByMainThread(false) {}

zorCriticalSection::~zorCriticalSection() = default;

void zorCriticalSection::EnterWithNewDocument() {
  m_Mutex.Lock();
  m_Holder = nullptr;
  m_Held = true;
  m_HeldByMainThread = true;
}

void zorCriticalSection::EnterInEventContext(zorMainThreadEventContext *context) {
  m_Mutex.Lock();
  m_Holder = context;
  m_Held = true;
  m_HeldByMainThread = true;
}

void zorCriticalSection::EnterInWorkerThread(zorCriticalSectionLocker *locker) {
  m_Mutex.Lock();
  m_Holder = locker;
  m_Held = true;
  m_HeldByMainThread = false;
}

void zorCriticalSection::Leave(zorCriticalSectionLockerImpl *) {
  m_Held = false;
  m_HeldByMainThread = false;
  m_Holder = nullptr;
  m_Mutex.Unlock();
}

zorCriticalSectionLockerImpl::~zorCriticalSectionLockerImpl() {
  if (m_Document && m_Document->m_Section.m_Holder == this) m_Document->m_Section.Leave(this);
}

zorCriticalSectionLocker::zorCriticalSectionLocker(zorWindSpecs *document)
    : zorCriticalSectionLockerImpl(document), m_SavedCursor(0) {
  if (!document) return;
  document->m_Section.EnterInWorkerThread(this);
  m_SavedCursor = ebwgl(document->m_EditBuffer);
}

zorCriticalSectionLocker::~zorCriticalSectionLocker() {
  zorWindSpecs *d = m_Document;
  if (!d || d->m_Section.m_Holder != this) return;
  if (d->m_EditBuffer) {
    ebwmca(d->m_EditBuffer, m_SavedCursor);
    // The main thread's edits and caret assume the cursor it left; going on
    // from another place would edit the wrong text.
    if (ebwgl(d->m_EditBuffer) != m_SavedCursor) {
      std::fprintf(stderr, "zindle: the edit buffer's cursor could not be restored\n");
      std::abort();
    }
  }
  d->m_Section.Leave(this);
}

static zorWindSpecs *window_document(wxWindow *window) {
  if (!window) return nullptr;
  void *data = reinterpret_cast<void *>(xvt_vobj_get_data(window));
  return static_cast<zorWindSpecs *>(data);
}

zorMainThreadEventContext::zorMainThreadEventContext(wxWindow *window)
    : zorCriticalSectionLockerImpl(window_document(window)), m_Outer(innermost) {
  innermost = this;
  // A target the main thread holds already (a nested event, or a document
  // made earlier in this event) is not locked again.
  if (m_Document && !m_Document->m_Section.m_HeldByMainThread)
    m_Document->m_Section.EnterInEventContext(this);
  if (!rootContext) rootContext = this;
}

zorMainThreadEventContext::~zorMainThreadEventContext() {
  if (rootContext == this) {
    rootContext = nullptr;
    // Documents created during this event: held by the main thread with no
    // holder; they are complete now.
    for (zorWindSpecs *d = open_docs_first; d; d = d->m_NextDocument) {
      if (d == m_Document) continue;
      zorCriticalSection &s = d->m_Section;
      if (s.m_HeldByMainThread && s.m_Holder == nullptr) s.Leave(nullptr);
    }
  }
  if (m_Document && m_Document->m_Section.m_Holder == this) m_Document->m_Section.Leave(this);
  m_Document = nullptr;
  // Contexts live on the stack, so they end newest first.
  if (innermost == this) innermost = m_Outer;
  else
    for (zorMainThreadEventContext *c = innermost; c; c = c->m_Outer)
      if (c->m_Outer == this) {
        c->m_Outer = m_Outer;
        break;
      }
}

void zorMainThreadEventContext::ForgetDocument(zorWindSpecs *document) {
  for (zorMainThreadEventContext *c = innermost; c; c = c->m_Outer)
    if (c->m_Document == document) c->m_Document = nullptr;
}

void zorMainThreadEventContext::Unlock() {
  if (!m_Document) return;
  if (m_Document->m_Section.m_Holder == this) m_Document->m_Section.Leave(this);
  m_Document = nullptr;
}

zorThreadHelper::~zorThreadHelper() { WaitForWorkerEnd(); }

void zorThreadHelper::WaitForWorkerEnd() {
  std::unique_lock<std::mutex> end(m_EndLock);
  m_Ended.wait(end, [this] {
    wxMutexLocker lock(m_ThreadLock);
    return m_Thread == nullptr;
  });
}

int zorThreadHelper::CreateThread(unsigned int) {
  wxMutexLocker lock(m_ThreadLock);
  m_Thread = new zorThreadHelperThread(*this);
  return 0;
}

wxThread *zorThreadHelper::GetThread() {
  wxMutexLocker lock(m_ThreadLock);
  return m_Thread;
}

zorThreadHelperThread::~zorThreadHelperThread() {
  // The owner may go as soon as its waiter wakes: releasing m_EndLock is
  // the last touch of it.
  std::lock_guard<std::mutex> end(m_Owner.m_EndLock);
  {
    wxMutexLocker lock(m_Owner.m_ThreadLock);
    if (m_Owner.m_Thread == this) m_Owner.m_Thread = nullptr;
  }
  m_Owner.m_Ended.notify_all();
}
