// Screen translators' workers against the main thread's edits and style
// changes, their events through the console application's queue. Also run
// under ThreadSanitizer.
#include "docdata/zorBackTranslator.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqerr.h"
#include "docdata/zorDocHooks.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/pgict.h"
#include "tests/documents/doc_fixture.h"
#include "tests/support/zqtest.h"

namespace {

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(wxInitialize()); }
  void TearDown() override { wxUninitialize(); }
};
const auto *const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

zorWindSpecs *gDocument = nullptr;

class Workers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ThreadSanitizer run names the resources only by the search path.
    const char *search = std::getenv("QUORSPEC");
    ASSERT_EQ(0, zqcsp(search ? search : zqtest::ResourcesDir().c_str()));
    ASSERT_EQ(0, chiini(nullptr));
    pgicti();
    std::string text;
    for (int i = 0; i < 80; ++i) text += "\x1Cp\x1F! cat sat on ! mat";
    zorMainThreadEventContext creating(nullptr);
    d_ = gDocument = doctest::NewDocument(text, ZOR_WDT_BRAILLE, 65536);
    d_->m_NextDocument = open_docs_first;  // the event's end releases the documents it made
    if (open_docs_first) open_docs_first->m_PreviousDocument = d_;
    open_docs_first = d_;
    const char *names[] = {"ueb2", "ueb2", "ueb2b", "ueb2b"};
    for (int i = 0; i < 4; i++) std::strcpy(d_->m_TableNames[i], names[i]);
    zqerr__s_report rep;
    zqerr_report_create(&rep);
    d_->m_Editor = doedci(20, 42, 0, 100, 40, 0, 160, 160, &rep, d_->m_EditBuffer, 0, 25, 40, 1, nullptr,
                          nullptr, nullptr, nullptr, "none.hct", 0, 0);
    ASSERT_NE(d_->m_Editor, nullptr);
    d_->m_CodesView = true;
    doe_view_codes(d_->m_Editor);
    // The event contexts find the document through its frame's data.
    frame_.SetClientData(d_);
    d_->m_MainWindow = &frame_;
    wxAppConsole::GetInstance()->Bind(wxEVT_THREAD, &zorBackTranslator::HandleEvent, 0);
  }
  void TearDown() override {
    Settle();
    EXPECT_EQ(zorBackTranslator::Live(), 0);
    wxAppConsole::GetInstance()->Unbind(wxEVT_THREAD, &zorBackTranslator::HandleEvent, 0);
    if (d_) {
      d_->m_MainWindow = nullptr;
      doctest::Release(d_);
    }
    gDocument = nullptr;
    frame_.SetClientData(nullptr);
  }
  // The main thread's event loop until every translator has completed.
  void Settle() {
    for (int i = 0; i < 20000 && zorBackTranslator::Live() != 0; ++i) {
      wxAppConsole::GetInstance()->ProcessPendingEvents();
      wxMilliSleep(2);
    }
  }
  zorWindSpecs *d_ = nullptr;
  // Stands for the document's frame: never shown, and never destroyed
  // through the document, whose frame pointer is cleared first.
  wxWindow frame_;
};

TEST_F(Workers, EditsAndStylesWhileTranslatorsRun) {
  for (int i = 0; i < 40; ++i) {
    zorMainThreadEventContext event(&frame_);
    ASSERT_TRUE(d_->m_Section.m_HeldByMainThread.load());
    doeUpdateToLoc(d_->m_Editor, 500 + 7 * i);
    doe_insert_char(d_->m_Editor, 'a');
    if (i % 4 == 0) d_->AddStyle(("s" + std::to_string(i)).c_str(), "\x1Cp\x1F", "", 0);
    zorBackTranslateCaretLine(d_, 1);
  }
  Settle();
  EXPECT_EQ(d_->m_BackTranslationCount, 0);
  EXPECT_EQ(zorBackTranslator::Live(), 0);
  // The line shown is the caret's line as the text now reads.
  zorMainThreadEventContext event(&frame_);
  zorCodedViewBackTranslator t(d_->m_Section, d_, nullptr, zorBackTranslator::kCallerThread);
  ASSERT_TRUE(t.GoTo(d_->m_Editor->cursor, true));
  char line[sizeof d_->m_TranslatedLine] = "";
  t.Generate(line, sizeof line);
  EXPECT_STREQ(d_->m_TranslatedLine, line);
  EXPECT_NE(std::string(line).find("the"), std::string::npos) << line;
}

TEST_F(Workers, AClosedDocumentGoesWithItsLastTranslator) {
  {
    zorMainThreadEventContext event(&frame_);
    for (int i = 0; i < 5; ++i) zorBackTranslateCaretLine(d_, 1);
    zorWindSpecs *closing = d_;
    d_->m_MainWindow = nullptr;  // its frame is gone
    zorWindSpecs::DeleteIfSafe(closing);
    ASSERT_NE(closing, nullptr) << "translators still count on it";
  }
  Settle();
  EXPECT_EQ(zorBackTranslator::Live(), 0);
  d_ = gDocument = nullptr;  // deleted by the last completion (ASan sees a leak otherwise)
}

// A document closed while its worker waits for the document: the worker is
// told to stop and, let go, reads nothing more of the closed text; its
// document goes with its completion.
TEST_F(Workers, AClosedDocumentStopsItsWorker) {
  zorBackTranslator *t = nullptr;
  {
    // The event holds the document: the worker waits at its first read.
    zorMainThreadEventContext event(&frame_);
    doeUpdateToLoc(d_->m_Editor, 1500);
    zorBackTranslateCaretLine(d_, 1);
    t = static_cast<zorBackTranslator *>(d_->m_BackTranslator);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->WorkerStarted());
    zorWindSpecs *closing = d_;
    d_->m_MainWindow = nullptr;  // its frame is gone
    zorWindSpecs::DeleteIfSafe(closing);
    ASSERT_NE(closing, nullptr) << "its translator still counts on it";
    EXPECT_TRUE(t->Abandoned()) << "closing stops the worker";
  }
  // The worker's end, before its completion is handled (which deletes it).
  bool ended = false;
  for (int i = 0; i < 20000 && !ended; ++i) {
    ended = t->GetThread() == nullptr;
    if (!ended) wxMilliSleep(1);
  }
  ASSERT_TRUE(ended) << "the worker did not end";
  EXPECT_EQ(t->TextBytesRead(), 0) << "the worker read the closed document";
  Settle();
  EXPECT_EQ(zorBackTranslator::Live(), 0);
  d_ = gDocument = nullptr;  // deleted by the completion
}

}  // namespace
