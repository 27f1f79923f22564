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
  EXPECT_STREQ("wxWidgets panel", atk_object_get_description(Accessible(find("A11Y_PANEL"))));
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

}  // namespace
