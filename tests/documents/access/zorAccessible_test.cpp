// The accessible objects of real document windows: their fixed properties,
// attachment and notifications, the status bar and the translated line as
// spoken, the frontmost document, the document's lock, and the screen zoom.
#include "documents/zorAccessible.h"

#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/zqebw.h"
#include "docdata/zorCriticalSection.h"
#include "base/zorCodePage.h"
#include "framework/zqwxAccessibility.h"
#include "framework/zqwxNSAccessibility.h"
#include "platform/zqzoom.h"
#include "tests/documents/access/access_fixture.h"

namespace {

const bool kMemorySettings = setenv("GSETTINGS_BACKEND", "memory", 1) == 0;

using accesstest::Access;

TEST_F(Access, EveryObjectHasItsFixedProperties) {
  zorWindSpecs *d = Make("Some text", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_Editor);
  const wxString title = "Untitled 3 (Print)";
  d->m_MainWindow->SetLabel(title);
  struct Row {
    int which;
    wxWindow *window;
    const wxString &role;
    std::wstring label, identifier, title, help;
  } rows[] = {
      {ZOR_ACCESS_CODED, d->m_DrawingWindow, zqwxNSAccessibilityTextAreaRole, L"Document edit area",
       title.ToStdWstring(), L"(none)", L"Type your text here"},
      {ZOR_ACCESS_FORMATTED, d->m_DrawingWindow, zqwxNSAccessibilityTextAreaRole, L"Document edit area",
       title.ToStdWstring(), L"(none)", L"Type your text here"},
      {ZOR_ACCESS_STATUS, d->m_StatusBar, zqwxNSAccessibilityStaticTextRole, L"Document status bar", L"SB", L"",
       L"Shows your position in the current document"},
      {ZOR_ACCESS_LINE, d->m_TranslatedLineWindow, zqwxNSAccessibilityStaticTextRole, L"", L"TL", L"",
       L"Shows the translated version of the current editor line"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.which);
    zorAccessible *a = Object(d, r.which);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWindow(), r.window);
    EXPECT_EQ(W(a->GetRole()), r.role.ToStdWstring());
    EXPECT_EQ(W(a->GetLabel()), r.label);
    EXPECT_EQ(W(a->GetIdentifier()), r.identifier);
    EXPECT_EQ(W(a->GetTitle()), r.title);
    EXPECT_EQ(W(a->GetHelp()), r.help);
    bool enabled = false;
    EXPECT_TRUE(a->GetEnabled(enabled));
    EXPECT_TRUE(enabled);
  }
  // The formatted view's object is the one attached at first.
  EXPECT_EQ(Object(d, ZOR_ACCESS_VIEW), Object(d, ZOR_ACCESS_FORMATTED));
  // The window layer's registry answers from the attached objects.
  wxString role;
  ASSERT_NE(zqwxAccessibility::For(d->m_StatusBar), nullptr);
  EXPECT_TRUE(zqwxAccessibility::For(d->m_StatusBar)->GetRole(role));
  EXPECT_EQ(role, "AXStaticText");
}

TEST_F(Access, ANewWindowPostsItsObjectsCreated) {
  zorWindSpecs *d = Make("x", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_Editor);
  std::vector<const void *> created;
  for (const zorAccessNotification &n : zorAccessNotifications::Posted())
    if (n.name == zqwxNSAccessibilityWindowCreatedNotification) created.push_back(n.object);
  const std::vector<const void *> want = {Object(d, ZOR_ACCESS_FORMATTED), Object(d, ZOR_ACCESS_STATUS),
                                          Object(d, ZOR_ACCESS_LINE)};
  EXPECT_EQ(created, want);
}

TEST_F(Access, SwitchingTheViewAttachesTheOtherObjectAndPostsItsValueChanged) {
  zorWindSpecs *d = Make("Some text", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_Editor);
  for (int coded : {1, 0, 1}) {
    SCOPED_TRACE(coded);
    zorAccessNotifications::Clear();
    zorSetViewMode(d, coded);
    zorAccessible *want = Object(d, coded ? ZOR_ACCESS_CODED : ZOR_ACCESS_FORMATTED);
    EXPECT_EQ(Object(d, ZOR_ACCESS_VIEW), want);
    ASSERT_FALSE(zorAccessNotifications::Posted().empty());
    const zorAccessNotification &n = zorAccessNotifications::Posted().back();
    EXPECT_EQ(n.object, want);
    EXPECT_EQ(n.name, "AXValueChanged");
    EXPECT_EQ(n.window, d->m_DrawingWindow);
    // The drawing window's accessible text is the attached object's.
    wxString value;
    ASSERT_TRUE(zqwxAccessibility::For(d->m_DrawingWindow)->GetValue(value));
    EXPECT_EQ(value, *want->GetValue());
  }
}

TEST_F(Access, AnUpdatePostsForTheViewTheStatusBarAndTheTranslatedLine) {
  zorWindSpecs *d = Make("Some text", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_Editor);
  struct Case {
    int bits;
    const char *viewNotice;
  } cases[] = {{ZOR_CHANGE_CARET, "AXSelectedTextChanged"}, {ZOR_CHANGE_TEXT, "AXValueChanged"}};
  for (const Case &c : cases) {
    zorAccessNotifications::Clear();
    zorSetChangeFlag(d, c.bits);
    zorUpdateDocWindow(d);
    std::vector<std::pair<const void *, wxString>> got;
    for (const zorAccessNotification &n : zorAccessNotifications::Posted()) got.push_back({n.object, n.name});
    const std::vector<std::pair<const void *, wxString>> want = {{Object(d, ZOR_ACCESS_VIEW), c.viewNotice},
                                                                 {Object(d, ZOR_ACCESS_STATUS), "AXValueChanged"},
                                                                 {Object(d, ZOR_ACCESS_LINE), "AXValueChanged"}};
    EXPECT_EQ(got, want) << c.bits;
  }
}

TEST_F(Access, TheStatusBarReadsEveryFieldFollowedByOneBlank) {
  zorWindSpecs *d = Make("Some text", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_StatusBar);
  auto *bar = dynamic_cast<wxStatusBar *>(d->m_StatusBar);
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(bar->GetFieldsCount(), 2);
  wxString want;
  for (int i = 0; i < bar->GetFieldsCount(); ++i) {
    bar->SetStatusText(wxString::Format("f%d", i), i);
    want += wxString::Format("f%d ", i);
  }
  EXPECT_EQ(*Object(d, ZOR_ACCESS_STATUS)->GetValue(), want);
  bool settable = true;
  auto *status = dynamic_cast<zorStatusBarAccessibility *>(Object(d, ZOR_ACCESS_STATUS));
  EXPECT_TRUE(status->GetIsAttributeSettable("AXValue", settable));
  EXPECT_FALSE(settable);
}

TEST_F(Access, TheTranslatedLineSpeaksBrailleByTheFont) {
  zorCodePage &page = globalSettings.displayCodePage;
  const uint32_t saved = page.displayChars[1];
  page.displayChars[1] = 0x00E0;  // a character that is nobody's default
  struct Case {
    zor__e_wdt kind;
    int16_t font;
    wchar_t want;
  } cases[] = {
      {ZOR_WDT_PRINT, ZOR_FONT_PRINT, 0x00E0},      // the display code page's cell 1
      {ZOR_WDT_PRINT, ZOR_FONT_BRAILLE, 0x2801},    // the braille pattern of dot 1
      {ZOR_WDT_PRINT, ZOR_FONT_SIMBRAILLE, 0x2801},
      {ZOR_WDT_BRAILLE, ZOR_FONT_PRINT, L'A'},      // a braille document's line is print
  };
  for (const Case &c : cases) {
    zorWindSpecs *d = Make("x", c.kind, false);
    ASSERT_TRUE(d);
    d->m_ScreenFont = c.font;
    std::strcpy(d->m_TranslatedLine, "A B");
    const wxString value = *Object(d, ZOR_ACCESS_LINE)->GetValue();
    ASSERT_EQ(value.length(), 3u) << c.font;
    EXPECT_EQ(static_cast<wchar_t>(value[0]), c.want) << c.kind << " " << c.font;
    // A blank is no dots: a space.
    EXPECT_EQ(static_cast<wchar_t>(value[1]), c.kind == ZOR_WDT_PRINT && c.font == ZOR_FONT_PRINT
                                                    ? static_cast<wchar_t>(page.displayChars[0])
                                                    : L' ');
    zorDestroyDocument(d);
  }
  page.displayChars[1] = saved;
}

TEST_F(Access, ADocumentWhoseDeletionIsPendingIsNeverFrontmost) {
  zorWindSpecs *first = Make("one", ZOR_WDT_PRINT, false);
  zorWindSpecs *second = Make("two", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(first && second);
  zorWindSpecs *front = zorTopWindow();
  ASSERT_TRUE(front == first || front == second);
  zorWindSpecs *other = front == first ? second : first;
  bool focused = false;
  EXPECT_TRUE(Object(front, ZOR_ACCESS_VIEW)->GetFocused(focused));
  EXPECT_TRUE(focused);
  front->m_DeletePending = true;
  EXPECT_EQ(zorTopWindow(), other);
  EXPECT_TRUE(Object(front, ZOR_ACCESS_VIEW)->GetFocused(focused));
  EXPECT_FALSE(focused);
  other->m_DeletePending = true;
  EXPECT_EQ(zorTopWindow(), nullptr);
  front->m_DeletePending = other->m_DeletePending = false;
}

TEST_F(Access, EditsRefusedMakeTheTextAreaDisabled) {
  zorWindSpecs *d = Make("x", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d);
  const int saved = gDisallowEdits;
  struct Case {
    int changeState, disallow;
    bool want;
  } cases[] = {{0, 0, true}, {0x100, 0, false}, {0, 1, false}, {0x04, 0, true}};
  for (const Case &c : cases) {
    d->m_ChangeState = c.changeState;
    gDisallowEdits = c.disallow;
    bool enabled = !c.want;
    EXPECT_TRUE(Object(d, ZOR_ACCESS_VIEW)->GetEnabled(enabled));
    EXPECT_EQ(enabled, c.want) << c.changeState << " " << c.disallow;
  }
  gDisallowEdits = saved;
  d->m_ChangeState = 0;
}

TEST_F(Access, GetValueWaitsForAWorkerHoldingTheLockAndLeavesTheBufferWhereItWas) {
  zorWindSpecs *d = Make("Text that a worker reads while the screen reader asks", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_EditBuffer);
  // The lock of a new document is the main thread's until an event ends.
  { zorMainThreadEventContext end(nullptr); }
  ASSERT_FALSE(d->m_Section.m_Held);
  ebwmca(d->m_EditBuffer, 7);
  std::atomic<bool> held{false}, asking{false}, released{false};
  std::thread worker([&] {
    zorCriticalSectionLocker lock(d);
    ebwmca(d->m_EditBuffer, 2);  // the worker reads elsewhere
    held = true;
    while (!asking) std::this_thread::yield();
    // Long enough for an answer that does not wait to come first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    released = true;
  });
  while (!held) std::this_thread::yield();
  asking = true;
  zorAccessString value = Object(d, ZOR_ACCESS_VIEW)->GetValue();
  EXPECT_TRUE(released) << "answered while the worker held the document";
  worker.join();
  ASSERT_TRUE(value.has_value());
  EXPECT_NE(value->Find("worker"), wxNOT_FOUND);
  EXPECT_EQ(ebwgl(d->m_EditBuffer), 7);
}

TEST_F(Access, TheZoomFollowsTheCaretInBothViews) {
  GSettings *settings = accesstest::A11ySettings();
  if (!settings) GTEST_SKIP() << "the desktop's accessibility schema is not installed";
  if (!accesstest::MemorySettings()) {
    g_object_unref(settings);
    GTEST_SKIP() << "the default settings backend is not the memory one";
  }
  g_settings_set_boolean(settings, "screen-magnifier-enabled", FALSE);
  zorWindSpecs *d = Make("First line of text", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  const int before = zqZoomRequestCount();
  Object(d, ZOR_ACCESS_VIEW)->ChangeZoomFocus();
  EXPECT_EQ(zqZoomRequestCount(), before) << "no zoom, no request";
  g_settings_set_boolean(settings, "screen-magnifier-enabled", TRUE);
  for (int coded : {1, 0}) {
    zorSetViewMode(d, coded);
    doeUpdateToLoc(d->m_Editor, 3);
    Object(d, ZOR_ACCESS_VIEW)->ChangeZoomFocus();
    const zqZoomRequest &r = zqZoomLastRequest();
    const wxPoint at = d->m_DrawingWindow->ClientToScreen(wxPoint(zorElementHPos(d, &d->m_Editor->cursor, coded), 0));
    EXPECT_EQ(r.focus, wxRect(at.x, at.y, 1, d->m_LineHeight)) << coded;
    EXPECT_EQ(r.window, d->m_MainWindow->GetScreenRect());
    EXPECT_EQ(r.type, UAZoomFocusTypeInsertionPoint);
  }
  g_settings_set_boolean(settings, "screen-magnifier-enabled", FALSE);
  g_object_unref(settings);
}

TEST_F(Access, TheScreenReaderSettingSaysWhetherOneIsInstalled) {
  GSettings *settings = accesstest::A11ySettings();
  if (!settings) GTEST_SKIP() << "the desktop's accessibility schema is not installed";
  if (!accesstest::MemorySettings()) {
    g_object_unref(settings);
    GTEST_SKIP() << "the default settings backend is not the memory one";
  }
  for (bool on : {true, false}) {
    g_settings_set_boolean(settings, "screen-reader-enabled", on);
    EXPECT_EQ(screen_reader_is_installed(), on);
  }
  g_object_unref(settings);
}

TEST_F(Access, AnnouncementsGoToTheMainWindowWithTheirPriority) {
  zorWindSpecs *d = Make("x", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d);
  zorAccessNotifications::Clear();
  Object(d, ZOR_ACCESS_STATUS)->PostAnnouncementRequest("Document saved", 90);
  ASSERT_EQ(zorAccessNotifications::Posted().size(), 1u);
  const zorAccessNotification &n = zorAccessNotifications::Posted().back();
  EXPECT_EQ(n.name, zqwxNSAccessibilityAnnouncementRequestedNotification);
  EXPECT_EQ(n.text, "Document saved");
  EXPECT_EQ(n.priority, 90);
  EXPECT_EQ(n.window, wxTheApp->GetTopWindow());
}

TEST_F(Access, EachViewIsAttachedWithItsOwnProfilingSetting) {
  zorWindSpecs *d = Make("x", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d);
  const zorAccessibilitySettings saved = globalSettings.accessibility;
  globalSettings.accessibility.ProfileViewCodes = 1;
  globalSettings.accessibility.ProfileFormatted = 0;
  zorSetViewMode(d, 1);
  EXPECT_TRUE(Object(d, ZOR_ACCESS_CODED)->GetProfiling());
  zorSetViewMode(d, 0);
  EXPECT_FALSE(Object(d, ZOR_ACCESS_FORMATTED)->GetProfiling());
  globalSettings.accessibility = saved;
}

TEST_F(Access, TheContentExplorerReadsToACharacterZero) {
  zorWindSpecs *d = Make(std::string("ab\0cd", 5), ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_EditBuffer);
  ebwh *e = d->m_EditBuffer;
  ebwmca(e, 0);
  zorContentExplorer x(e);
  EXPECT_EQ(x.PeekString(4), "ab");
  EXPECT_EQ(ebwgl(e), 0);
  EXPECT_EQ(x.ReadString(1), "a");
  EXPECT_EQ(ebwgl(e), 1);
  EXPECT_EQ(x.ReadString(10), "b");
  EXPECT_EQ(ebwgl(e), 2);
  ebwmca(e, 3);
  EXPECT_EQ(x.ReadString(10), "cd");
  EXPECT_EQ(x.ReadChar(), -1) << "the end";
}

TEST(AccessHelpers, LongValuesAreShortenedForTheLog) {
  EXPECT_EQ(zorEditorAccessibility::LoggableValue("short"), "short");
  const wxString hundred(L'a', 100);
  EXPECT_EQ(zorEditorAccessibility::LoggableValue(hundred), hundred);
  EXPECT_EQ(zorEditorAccessibility::LoggableValue(hundred + "bcd"), "String with length 103: " + hundred);
}

TEST(AccessHelpers, IsBigSurIsFalseAndWritesNothing) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(IsBigSur());
  EXPECT_FALSE(IsBigSur());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
