// Every dialog the program makes from its resources, as a screen reader and
// the keyboard meet it: no two of its controls share a mnemonic, no panel is
// described as a panel, and a list or tree is labelled where the focus
// lands. (The menus are walked on the running program, over the
// accessibility bus.)
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/zqwxAccessibility.h"
#include "framework/zqwxDialog.h"
#include "tests/support/zqtest.h"

namespace {

// The resource files of the program and the dialogs each holds.
std::map<std::string, std::vector<wxString>> DialogsByFile() {
  std::map<std::string, std::vector<wxString>> out;
  for (const auto &entry : std::filesystem::directory_iterator(zqtest::ResourcesDir())) {
    if (entry.path().extension() != ".xrc") continue;
    wxXmlDocument doc;
    if (!doc.Load(entry.path().string())) {
      ADD_FAILURE() << entry.path() << " does not read";
      continue;
    }
    for (wxXmlNode *n = doc.GetRoot()->GetChildren(); n; n = n->GetNext())
      if (n->GetType() == wxXML_ELEMENT_NODE && n->GetAttribute("class") == "wxDialog")
        out[entry.path().string()].push_back(n->GetAttribute("name"));
  }
  return out;
}

// The keys that move the focus by mnemonic inside widget, with the labels
// that carry them.
void Mnemonics(GtkWidget *widget, std::multimap<guint, std::string> &keys) {
  if (GTK_IS_LABEL(widget)) {
    const guint key = gtk_label_get_mnemonic_keyval(GTK_LABEL(widget));
    if (key != GDK_KEY_VoidSymbol) keys.insert({gdk_keyval_to_lower(key), gtk_label_get_label(GTK_LABEL(widget))});
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList *c = children; c; c = c->next) Mnemonics(GTK_WIDGET(c->data), keys);
    g_list_free(children);
  }
}

std::string Duplicates(const std::multimap<guint, std::string> &keys) {
  std::string out;
  for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first))
    if (keys.count(it->first) > 1) {
      out += std::string(1, static_cast<char>(it->first)) + ":";
      for (auto r = keys.equal_range(it->first); r.first != r.second; ++r.first) out += " \"" + r.first->second + "\"";
      out += "; ";
    }
  return out;
}

AtkObject *Accessible(GtkWidget *w) { return gtk_widget_get_accessible(w); }

void Walk(wxWindow *w, const std::function<void(wxWindow *)> &visit) {
  visit(w);
  for (wxWindow *child : w->GetChildren()) Walk(child, visit);
}

GtkWidget *Focusable(GtkWidget *widget) {
  GtkWidget *found = nullptr;
  if (GTK_IS_CONTAINER(widget)) {
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList *c = children; c && !found; c = c->next) found = Focusable(GTK_WIDGET(c->data));
    g_list_free(children);
  }
  return found ? found : (gtk_widget_get_can_focus(widget) ? widget : nullptr);
}

TEST(DialogSemantics, EveryDialogFromTheResourcesSpeaksAndTypesAsItShould) {
  zqwxAccessibility::Init();
  const auto files = DialogsByFile();
  ASSERT_FALSE(files.empty());
  int dialogs = 0;
  for (const auto &[file, names] : files) {
    for (const wxString &name : names) {
      SCOPED_TRACE(name.ToStdString());
      // Loaded as the window layer loads a dialog from the resources.
      auto *d = new zqwxDialog;
      if (!d->LoadDialog(nullptr, name, false)) {
        ADD_FAILURE() << name << " of " << file << " does not load";
        delete d;
        continue;
      }
      ++dialogs;
      // As the window layer describes every dialog it makes from resources.
      zqwxAccessibility::DescribeDialog(d);
      std::multimap<guint, std::string> keys;
      Mnemonics(static_cast<GtkWidget *>(d->GetHandle()), keys);
      EXPECT_EQ(Duplicates(keys), "") << "mnemonics shared in " << file;
      Walk(d, [&](wxWindow *w) {
        const gchar *description = atk_object_get_description(Accessible(static_cast<GtkWidget *>(w->GetHandle())));
        EXPECT_NE(std::string(description ? description : ""), "wxWidgets panel");
        const bool list = dynamic_cast<wxListBox *>(w) || dynamic_cast<wxListCtrl *>(w) ||
                          dynamic_cast<wxTreeCtrl *>(w) || dynamic_cast<wxDataViewCtrl *>(w);
        wxWindow *title = list ? zqwxAccessibility::FindTitleElement(w) : nullptr;
        if (!title) return;
        GtkWidget *inner = Focusable(static_cast<GtkWidget *>(w->GetHandle()));
        ASSERT_NE(inner, nullptr) << w->GetName();
        AtkRelationSet *set = atk_object_ref_relation_set(Accessible(inner));
        EXPECT_TRUE(atk_relation_set_contains_target(set, ATK_RELATION_LABELLED_BY,
                                                     Accessible(static_cast<GtkWidget *>(title->GetHandle()))))
            << w->GetName() << " is not labelled by " << title->GetLabel();
        g_object_unref(set);
      });
      d->Destroy();
    }
  }
  EXPECT_GT(dialogs, 40);
}

}  // namespace
