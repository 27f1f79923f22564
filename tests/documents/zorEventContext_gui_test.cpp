// Event contexts on real windows: nesting, documents closed inside their own
// event, windows without documents, and a worker waiting on a window's event.
#include "docdata/zorCriticalSection.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/zqebw.h"
#include "framework/zqwxXVTMDIdwin.h"
#include "framework/zqwxXVTWin.h"
#include "docdata/zorWindSpecs.h"
#include "tests/documents/doc_fixture.h"

using doctest::NewDocument;
using doctest::Release;

namespace {

class EventContexts : public ::testing::Test {
 protected:
  wxFrame *frame = nullptr;
  zorWindSpecs *doc = nullptr;
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "document");
    doc = NewDocument("coded text");
    doc->m_NextDocument = open_docs_first;
    open_docs_first = doc;
    { zorMainThreadEventContext creating(nullptr); }  // the creating event ends
    ASSERT_FALSE(doc->m_Section.m_Held);
    frame->SetClientData(doc);
  }
  void TearDown() override {
    if (doc) Release(doc);
    frame->Destroy();
    EXPECT_EQ(zorMainThreadEventContext::Get(), nullptr);
  }
};

TEST_F(EventContexts, NestedContextNeitherLocksNorUnlocks) {
  {
    zorMainThreadEventContext outer(frame);
    EXPECT_EQ(outer.m_Document, doc);
    EXPECT_TRUE(doc->m_Section.m_Held);
    EXPECT_TRUE(doc->m_Section.m_HeldByMainThread);
    EXPECT_EQ(doc->m_Section.m_Holder.load(), &outer);
    EXPECT_EQ(zorMainThreadEventContext::Get(), &outer);
    {
      zorMainThreadEventContext inner(frame);
      EXPECT_EQ(doc->m_Section.m_Holder.load(), &outer) << "the inner context is no holder";
      EXPECT_EQ(zorMainThreadEventContext::Get(), &outer);
    }
    EXPECT_TRUE(doc->m_Section.m_Held) << "the inner end released nothing";
    EXPECT_EQ(doc->m_Section.m_Holder.load(), &outer);
  }
  EXPECT_FALSE(doc->m_Section.m_Held);
  EXPECT_EQ(doc->m_Section.m_Holder.load(), nullptr);
}

TEST_F(EventContexts, DocumentClosedInItsOwnEvent) {
  {
    zorMainThreadEventContext context(frame);
    {
      zorMainThreadEventContext nested(frame);
      zorWindSpecs::DeleteIfSafe(doc);  // its window closed inside the event
      ASSERT_EQ(doc, nullptr);
      EXPECT_EQ(context.m_Document, nullptr) << "the holder was told by Unlock";
      EXPECT_EQ(nested.m_Document, nullptr) << "no context keeps the dead document";
    }
    frame->SetClientData(nullptr);
  }  // the destructors touch nothing (the address checker watches)
  EXPECT_EQ(open_docs_first, nullptr);
}

TEST_F(EventContexts, UnlockReleasesAndForgets) {
  zorMainThreadEventContext context(frame);
  context.Unlock();
  EXPECT_FALSE(doc->m_Section.m_Held);
  EXPECT_EQ(context.m_Document, nullptr);
  context.Unlock();  // a second time: nothing
}

TEST_F(EventContexts, WindowWithoutDocumentLocksNothingYetIsTheRoot) {
  wxFrame *other = new wxFrame(nullptr, wxID_ANY, "no document");
  zorWindSpecs *made = nullptr;
  {
    zorMainThreadEventContext context(other);
    EXPECT_EQ(context.m_Document, nullptr);
    EXPECT_EQ(zorMainThreadEventContext::Get(), &context);
    EXPECT_FALSE(doc->m_Section.m_Held);
    made = NewDocument("new");
    made->m_NextDocument = open_docs_first;
    open_docs_first->m_PreviousDocument = made;
    open_docs_first = made;
    {
      zorMainThreadEventContext on_doc(frame);  // an event for the other document inside
      EXPECT_EQ(zorMainThreadEventContext::Get(), &context);
      EXPECT_EQ(doc->m_Section.m_Holder.load(), &on_doc);
    }
    EXPECT_FALSE(doc->m_Section.m_Held);
    EXPECT_TRUE(made->m_Section.m_Held) << "made in this event: held until the root ends";
  }
  EXPECT_FALSE(made->m_Section.m_Held);
  EXPECT_EQ(zorMainThreadEventContext::Get(), nullptr);
  Release(made);
  other->Destroy();
}

TEST_F(EventContexts, WorkerWaitsForTheWindowsEvent) {
  std::atomic<bool> inside{false};
  std::atomic<int64_t> seen{-1};
  std::thread worker;
  {
    zorMainThreadEventContext context(frame);
    worker = std::thread([&] {
      zorCriticalSectionLocker lock(doc);
      inside = true;
      seen = ebwgl(doc->m_EditBuffer);
      ebwmca(doc->m_EditBuffer, 1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(inside) << "the main thread holds the document for the whole event";
    ebwmca(doc->m_EditBuffer, 5);
  }
  worker.join();
  EXPECT_TRUE(inside);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(ebwgl(doc->m_EditBuffer), 5);
}

std::vector<int> gEvents;
long RecordEvents(wxWindow *, s_event *ev) {
  gEvents.push_back(ev->type);
  return 0;
}

TEST(DocumentWindows, DeletionDestroysTheMainWindow) {
  gEvents.clear();
  auto *main = new zqwxXVTMDIdwin(nullptr, wxID_ANY, "main", RecordEvents, wxDefaultPosition,
                                  wxDefaultSize, wxDEFAULT_FRAME_STYLE, "document");
  zorWindSpecs *d = NewDocument("x");
  d->m_MainWindow = main;
  xvt_vobj_set_data(main, reinterpret_cast<long>(d));
  Release(d);
  EXPECT_EQ(gEvents, (std::vector<int>{XVT_EV_DESTROY})) << "its handler got the destroy event";
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(main)) << "the toolkit deletes it at the next idle time";

  wxTheApp->ProcessIdle();
}

}  // namespace
