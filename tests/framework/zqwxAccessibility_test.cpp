// Accessibility on GTK: the name constants, titles of dialog controls read
// back from the ATK objects, panel descriptions and the screen-reader setting.
#include "framework/zqwxAccessibility.h"

#include <atk/atk.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <cstdlib>
#include <string>

#include "framework/zqwxNSAccessibility.h"
#include "framework/zqwxXVTDialog.h"
#include "framework/zqwxXVTMaps.h"
#include "tests/framework/zqwxgui_test.h"
#include "tests/support/zqtest.h"

namespace {

// Settings of this process only: chosen before GTK or GIO make their default
// backend, so that the screen-reader test changes nothing of the machine's.
const bool kMemorySettings = setenv("GSETTINGS_BACKEND", "memory", 1) == 0;

TEST(Accessibility, NameConstants) {
  EXPECT_EQ(307, ZQWX_NS_ACCESSIBILITY_NAME_COUNT);
  EXPECT_EQ(307u, sizeof zqwxNSAccessibilityNames / sizeof zqwxNSAccessibilityNames[0]);
  struct { const wxString &value; const char *want; } cases[] = {
      {zqwxNSAccessibilityRoleAttribute, "AXRole"},
      {zqwxNSAccessibilityLineForIndexParameterizedAttribute, "AXLineForIndex"},
      {zqwxNSAccessibilityFontTextAttribute, "AXFont"},
      {zqwxNSAccessibilityPressAction, "AXPress"},
      {zqwxNSAccessibilityException, "NSAccessibilityException"},
      {zqwxNSAccessibilityErrorCodeExceptionInfo, "NSAccessibilityErrorCodeExceptionInfo"},
      {zqwxNSAccessibilityShownMenuAttribute, "AXShownMenuUIElement"},
      {zqwxNSAccessibilityCentimetersUnitValue, "AXCentimentersUnit"},
      {zqwxNSAccessibilityUIElementsKey, "AXUIElementsKey"},
      {zqwxNSAccessibilityPriorityKey, "AXPriorityKey"},
      {zqwxNSAccessibilityAnnouncementKey, "AXAnnouncementKey"},
      {zqwxNSAccessibilityMenuBarAttribute, "AXMenuBar"},
      {zqwxNSAccessibilityMenuBarRole, "AXMenuBar"},
      {zqwxNSAccessibilityUnknownRole, "AXUnknown"},
      {zqwxNSAccessibilityUnknownSubrole, "AXUnknown"},
      {zqwxNSAccessibilitySortButtonSubrole, "AXSortButton"},
      {zqwxNSAccessibilitySortButtonRole, "AXSortButton"},
  };
  for (const auto &c : cases) EXPECT_EQ(c.want, c.value) << c.want;
  EXPECT_STREQ("NSAccessibilityRoleAttribute", zqwxNSAccessibilityNames[2].constant);
}

AtkObject *Accessible(wxWindow *w) { return gtk_widget_get_accessible(static_cast<GtkWidget *>(w->GetHandle())); }

// The windows that label w, through its ATK relations.
bool LabelledBy(wxWindow *w, wxWindow *title) {
  AtkRelationSet *set = atk_object_ref_relation_set(Accessible(w));
  const bool yes = title ? atk_relation_set_contains_target(set, ATK_RELATION_LABELLED_BY, Accessible(title))
                         : !atk_relation_set_contains(set, ATK_RELATION_LABELLED_BY);
  g_object_unref(set);
  return yes;
}

TEST(Accessibility, DialogControlsAreLabelledByTheirTitles) {
  ASSERT_TRUE(zqtest::LoadFrameworkXrc("a11y_dlg.xrc"));
  const int kDlg = 27301;
  zqwxXVTRegisterDialog(kDlg, "TEST_A11Y_DLG");
  zqwxAccessibility::Init();
  zqwxAccessibility::Init();  // a second time changes nothing
  EXPECT_TRUE(zqwxAccessibility::IsInited());
  auto *dlg = dynamic_cast<wxDialog *>(
      xvt_dlg_create_res(W_MODELESS, kDlg, ~0UL, [](wxWindow *, s_event *) -> long { return 0; }, 0, nullptr));
  ASSERT_NE(nullptr, dlg);
  auto find = [dlg](const char *name) {
    wxWindow *w = dlg->FindWindow(name);
    EXPECT_NE(nullptr, w) << name;
    return w;
  };
  wxWindow *label1 = find("A11Y_LABEL1"), *label2 = find("A11Y_LABEL2"), *box = find("A11Y_BOX");
  EXPECT_TRUE(LabelledBy(find("A11Y_RADIO1"), label1));
  EXPECT_TRUE(LabelledBy(find("A11Y_RADIO2"), label1));
  EXPECT_TRUE(LabelledBy(find("A11Y_CHECK"), nullptr));  // a check box takes no title
  EXPECT_TRUE(LabelledBy(find("A11Y_NAME"), label2));
  EXPECT_TRUE(LabelledBy(find("A11Y_STREET"), box));
  EXPECT_TRUE(LabelledBy(find("A11Y_TOWN"), nullptr));   // a push button stands between
  EXPECT_EQ(label1, zqwxAccessibility::FindTitleElement(find("A11Y_CHECK")));
  EXPECT_EQ(nullptr, zqwxAccessibility::FindTitleElement(find("A11Y_TOWN")));
  // A panel is not described to be a panel: the role says so.
  const gchar *panel = atk_object_get_description(Accessible(find("A11Y_PANEL")));
  EXPECT_TRUE(!panel || !*panel) << panel;
  // A list is labelled where the focus lands: on the view inside its scrolled window.
  wxWindow *list = find("A11Y_LIST");
  GtkWidget *scrolled = static_cast<GtkWidget *>(list->GetHandle());
  ASSERT_TRUE(GTK_IS_BIN(scrolled));
  GtkWidget *view = gtk_bin_get_child(GTK_BIN(scrolled));
  ASSERT_TRUE(view && gtk_widget_get_can_focus(view));
  AtkRelationSet *listed = atk_object_ref_relation_set(gtk_widget_get_accessible(view));
  EXPECT_TRUE(atk_relation_set_contains_target(listed, ATK_RELATION_LABELLED_BY, Accessible(find("A11Y_LABEL4"))));
  g_object_unref(listed);
  // Described twice, the relation is still there once.
  zqwxAccessibility::DescribeDialog(dlg);
  AtkRelationSet *set = atk_object_ref_relation_set(Accessible(find("A11Y_NAME")));
  AtkRelation *rel = atk_relation_set_get_relation_by_type(set, ATK_RELATION_LABELLED_BY);
  ASSERT_NE(nullptr, rel);
  EXPECT_EQ(1u, atk_relation_get_target(rel)->len);
  g_object_unref(set);
  dlg->Destroy();
}

TEST(Accessibility, ObjectsAnswerNothingAndAreKnownByTheirWindow) {
  wxDialog dlg(nullptr, wxID_ANY, "a");
  {
    zqwxAccessibility a(&dlg, nullptr, "name", "description");
    EXPECT_EQ(&a, zqwxAccessibility::For(&dlg));
    wxString s = "untouched";
    int n = 7;
    EXPECT_FALSE(a.GetRole(s));
    EXPECT_FALSE(a.GetNumberOfCharacters(n));
    EXPECT_EQ("untouched", s);
    EXPECT_EQ(7, n);
  }
  EXPECT_EQ(nullptr, zqwxAccessibility::For(&dlg));
}

TEST(Accessibility, ScreenReaderSetting) {
  GSettingsSchemaSource *source = g_settings_schema_source_get_default();
  GSettingsSchema *schema = source ? g_settings_schema_source_lookup(
                                         source, "org.gnome.desktop.a11y.applications", TRUE)
                                   : nullptr;
  if (!schema) {
    EXPECT_FALSE(zqwxAccessibility::IsVoiceOverRunning());
    GTEST_SKIP() << "the desktop's accessibility schema is not installed";
  }
  g_settings_schema_unref(schema);
  // Only on the memory backend: nothing of the machine's settings is read or
  // changed.
  GSettingsBackend *backend = g_settings_backend_get_default();
  const bool memory = std::string(G_OBJECT_TYPE_NAME(backend)) == "GMemorySettingsBackend";
  g_object_unref(backend);
  if (!memory) GTEST_SKIP() << "the default settings backend is not the memory one";
  GSettings *settings = g_settings_new("org.gnome.desktop.a11y.applications");
  g_settings_set_boolean(settings, "screen-reader-enabled", TRUE);
  EXPECT_TRUE(zqwxAccessibility::IsVoiceOverRunning());
  g_settings_set_boolean(settings, "screen-reader-enabled", FALSE);
  EXPECT_FALSE(zqwxAccessibility::IsVoiceOverRunning());  // asked afresh
  g_object_unref(settings);
}

// A text area answering in 16-bit units as the document windows' objects do.
class UnitText : public zqwxAccessibility {
 public:
  explicit UnitText(wxWindow *w) : zqwxAccessibility(w, nullptr, "", "") {}
  Kind GetKind() override { return kTextArea; }
  bool GetValue(wxString &v) override {
    v = value;
    return true;
  }
  bool GetCaretOffset(int &offset) override {
    offset = caret;
    return true;
  }
  bool SetSelectedTextRange(int start, int length) override {
    caret = start + length;
    return true;
  }
  bool GetSelectedTextRange(int &start, int &length) override {
    start = caret;
    length = 0;
    return true;
  }
  bool GetDocPositionForIndex(int &line, int &column, int) override { return line = column = 0, true; }
  bool GetRangeForLine(int &start, int &length, int) override {
    start = 0;
    length = static_cast<int>(value.length());
    return true;
  }
  wxString value;
  int caret = 0;
};

// U+1D11E as its two 16-bit halves, the way the objects hold it.
wxString Units(const char *before, const char *after) {
  wxString s(before);
  s += wxUniChar(0xD834);
  s += wxUniChar(0xDD1E);
  return s + after;
}

void Inserted(AtkText *, gint position, gint length, gchar *text, std::string *out) {
  *out += std::to_string(position) + "+" + std::to_string(length) + ":" + text;
}

TEST(Accessibility, ATextAreaCountsCharactersWhereItsObjectCountsUnits) {
  wxFrame frame(nullptr, wxID_ANY, "t");
  wxWindow area(&frame, wxID_ANY);
  UnitText source(&area);
  source.value = Units("a", "bc");
  AtkObject *a = Accessible(&area);
  ASSERT_TRUE(ATK_IS_TEXT(a));
  AtkText *t = ATK_TEXT(a);
  EXPECT_EQ(atk_object_get_role(a), ATK_ROLE_TEXT);
  EXPECT_EQ(atk_text_get_character_count(t), 4);
  EXPECT_EQ(atk_text_get_character_at_offset(t, 1), 0x1D11Eu);
  EXPECT_EQ(atk_text_get_character_at_offset(t, 2), static_cast<gunichar>('b'));
  gchar *two = atk_text_get_text(t, 2, 4);
  EXPECT_STREQ(two, "bc");
  g_free(two);
  // Unit 3 is character 2, both ways.
  source.caret = 3;
  EXPECT_EQ(atk_text_get_caret_offset(t), 2);
  EXPECT_TRUE(atk_text_set_caret_offset(t, 3));
  EXPECT_EQ(source.caret, 4);
  // A change after the character is reported at its character offset.
  std::string inserted;
  g_signal_connect(a, "text-insert", G_CALLBACK(Inserted), &inserted);
  source.value = Units("a", "bxc");
  zqwxAccessibility::NotifyChanged(&area, true);
  EXPECT_EQ(inserted, "3+1:x");
}

void Changed(AtkText *, gint position, gint length, gchar *text, std::vector<std::string> *out) {
  out->push_back(std::to_string(position) + "+" + std::to_string(length) + ":" + text);
}

// Changes known only as "the value changed": what is reported, applied in
// order to the old text, gives the new one, in the fewest pieces.
TEST(Accessibility, AChangedTextIsReportedAsTheFewestInsertsAndRemoves) {
  struct Case {
    const char *before, *after;
    std::vector<std::string> inserts, removes;  // empty: not looked at
  } cases[] = {
      {"The cat.   1\n", "zThe cat.  1\n", {"0+1:z"}, {"8+1: "}},  // a key in a line padded to its page number
      {"abc", "abXc", {"2+1:X"}, {}},
      {"abc", "", {}, {"0+3:abc"}},
      {"", "abc", {"0+3:abc"}, {}},
      {"one two three", "one three", {}, {"5+4:wo t"}},  // the same text gone, as the common start leaves it
      {"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789",
       "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210zyxwvutsrqponmlkjihgfedcba9876543210", {}, {}},  // beyond the walk
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    wxFrame frame(nullptr, wxID_ANY, "t");
    wxWindow area(&frame, wxID_ANY);
    UnitText source(&area);
    source.value = c.before;
    AtkObject *a = Accessible(&area);
    std::vector<std::string> inserts, removes;
    g_signal_connect(a, "text-insert", G_CALLBACK(Changed), &inserts);
    g_signal_connect(a, "text-remove", G_CALLBACK(Changed), &removes);
    std::string text = c.before;
    auto replay = +[](AtkText *, gint position, gint, gchar *t, std::string *s) {
      s->insert(static_cast<size_t>(position), t);
    };
    auto unplay = +[](AtkText *, gint position, gint length, gchar *t, std::string *s) {
      EXPECT_EQ(s->substr(static_cast<size_t>(position), static_cast<size_t>(length)), t);
      s->erase(static_cast<size_t>(position), static_cast<size_t>(length));
    };
    g_signal_connect(a, "text-insert", G_CALLBACK(replay), &text);
    g_signal_connect(a, "text-remove", G_CALLBACK(unplay), &text);
    source.value = c.after;
    zqwxAccessibility::NotifyChanged(&area, true);
    EXPECT_EQ(text, c.after);
    if (!c.inserts.empty() || !c.removes.empty()) {
      EXPECT_EQ(inserts, c.inserts);
      EXPECT_EQ(removes, c.removes);
    }
  }
}

}  // namespace
