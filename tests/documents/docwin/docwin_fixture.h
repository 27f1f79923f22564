// Real document frames over a small text, as document creation makes them,
// with the drawing and scroll windows handled by the program's handlers.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include <string>

#include "app/zorSettings.h"
#include "core/zqebw.h"
#include "documents/zorDocCreate.h"
#include "documents/zorWindSpecs.h"
#include "editor/doe.h"
#include "tests/documents/open/open_docs_fixture.h"

namespace docwintest {

class DocWin : public opentest::OpenDocs {
 protected:
  void SetUp() override {
    OpenDocs::SetUp();
    saved_display_ = globalSettings.display;
    saved_view_ = globalSettings.view;
    // No translated line or status bar: the drawing window alone fills the frame.
    zor_open_hooks.status_bar_create = nullptr;
    zor_open_hooks.tlwin_create = nullptr;
    globalSettings.display.PrintShowTranslationLine = 0;
    globalSettings.display.BrailleShowTranslationLine = 0;
    globalSettings.display.PrintDisplayCodes = 1;
    globalSettings.display.BrailleDisplayCodes = 1;
    globalSettings.view.CaretLocOnCreate = 0;
  }
  void TearDown() override {
    for (zorWindSpecs *d = open_docs_first; d; d = open_docs_first) zorDestroyDocument(d);
    globalSettings.display = saved_display_;
    globalSettings.view = saved_view_;
    OpenDocs::TearDown();
  }
  // A document of kind over text, its caret at offset 0.
  zorWindSpecs *New(const std::string &text, zor__e_wdt kind = ZOR_WDT_PRINT) {
    opentest::ReaderHooks::Prototype().content_ = text;
    zorWindSpecs *d = zorCreateDocument(nullptr, 0, L"English", nullptr, METHOD_NEW_FROM_TEMPLATE, 0, nullptr,
                                        kind, true);
    EXPECT_NE(d, nullptr);
    if (d && d->m_Editor) doeUpdateToLoc(d->m_Editor, 0);
    return d;
  }
  // Whether menu item number is enabled on the document's frame.
  static bool ItemEnabled(zorWindSpecs *d, int number) {
    auto *frame = dynamic_cast<wxFrame *>(d->m_MainWindow);
    wxMenuBar *bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar) {
      ADD_FAILURE() << "no menu bar";
      return false;
    }
    wxMenuItem *item = bar->FindItem(number);
    if (!item) {
      ADD_FAILURE() << "no item " << number;
      return false;
    }
    return item->IsEnabled();
  }
  zorDisplaySettings saved_display_;
  zorViewSettings saved_view_;
};

}  // namespace docwintest
