// What a screen reader on GTK gets of real document windows: the ATK
// objects of the text area, status bar and translated line, their text
// against the program's own accessible objects in both views and both
// document kinds, and the changes they report replayed onto the old text.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/event.h>

#include <functional>
#include <string>
#include <vector>

#include "documents/zorAccessible.h"
#include "documents/zorReplace.h"
#include "docdata/zorUndo.h"
#include "framework/zqwxAccessibility.h"
#include "tests/documents/access/access_fixture.h"

namespace {

const bool kMemorySettings = setenv("GSETTINGS_BACKEND", "memory", 1) == 0;

using accesstest::Access;

AtkObject *Atk(wxWindow *w) { return gtk_widget_get_accessible(static_cast<GtkWidget *>(w->GetHandle())); }

std::string Take(gchar *s) {
  std::string out = s ? s : "";
  g_free(s);
  return out;
}

std::string All(AtkObject *a) { return Take(atk_text_get_text(ATK_TEXT(a), 0, -1)); }

// The text as ATK should give it: the object's 16-bit text as characters,
// a code's delimiters as brackets.
std::string Expected(const wxString &value) {
  std::u32string chars;
  for (size_t i = 0; i < value.length(); ++i) {
    char32_t c = static_cast<char32_t>(value[i].GetValue());
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < value.length()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(value[i + 1].GetValue()) - 0xDC00);
      ++i;
    }
    if (c == 0x1C || c == 0x1A) c = '[';
    if (c == 0x1F || c == 0x1B) c = ']';
    chars += c;
  }
  std::string out;
  for (char32_t c : chars) {
    gchar buf[8];
    out.append(buf, static_cast<size_t>(g_unichar_to_utf8(static_cast<gunichar>(c), buf)));
  }
  return out;
}

// Byte offset of character n of a UTF-8 text.
size_t At(const std::string &s, int n) {
  const char *p = g_utf8_offset_to_pointer(s.c_str(), n);
  return static_cast<size_t>(p - s.c_str());
}

// Every change an ATK object reports, in order.
struct Recorder {
  struct Change {
    std::string kind;
    int position, length;
    std::string text;
  };
  std::vector<Change> changes;
  std::vector<int> carets;
  int selections = 0, names = 0;
  std::vector<gulong> ids;
  AtkObject *object;

  explicit Recorder(AtkObject *a) : object(a) {
    ids.push_back(g_signal_connect(a, "text-insert", G_CALLBACK(Insert), this));
    ids.push_back(g_signal_connect(a, "text-remove", G_CALLBACK(Remove), this));
    ids.push_back(g_signal_connect(a, "text-caret-moved", G_CALLBACK(Caret), this));
    ids.push_back(g_signal_connect(a, "text-selection-changed", G_CALLBACK(Selected), this));
    ids.push_back(g_signal_connect(a, "notify::accessible-name", G_CALLBACK(Named), this));
  }
  ~Recorder() {
    for (gulong id : ids) g_signal_handler_disconnect(object, id);
  }
  static void Insert(AtkText *, gint p, gint n, gchar *t, Recorder *r) { r->changes.push_back({"insert", p, n, t}); }
  static void Remove(AtkText *, gint p, gint n, gchar *t, Recorder *r) { r->changes.push_back({"remove", p, n, t}); }
  static void Caret(AtkText *, gint p, Recorder *r) { r->carets.push_back(p); }
  static void Selected(AtkText *, Recorder *r) { ++r->selections; }
  static void Named(GObject *, GParamSpec *, Recorder *r) { ++r->names; }

  // The old text with every reported change applied, checking each change's
  // own length and text against where it applies.
  std::string Replay(std::string text) const {
    for (const Change &c : changes) {
      EXPECT_EQ(g_utf8_strlen(c.text.c_str(), -1), c.length);
      const size_t a = At(text, c.position);
      if (c.kind == "insert") {
        text.insert(a, c.text);
      } else {
        const size_t b = At(text, c.position + c.length);
        EXPECT_EQ(text.substr(a, b - a), c.text);
        text.erase(a, b - a);
      }
    }
    return text;
  }
};

void Key(zorWindSpecs *d, int keyCode, int unicode) {
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = keyCode;
  key.m_uniChar = unicode;
  key.SetEventObject(d->m_DrawingWindow);
  d->m_DrawingWindow->GetEventHandler()->ProcessEvent(key);
}

TEST_F(Access, TheThreeWindowsHaveTheirRolesNamesAndStates) {
  for (zor__e_wdt kind : {ZOR_WDT_PRINT, ZOR_WDT_BRAILLE}) {
    for (bool coded : {false, true}) {
      SCOPED_TRACE(std::to_string(kind) + (coded ? " coded" : " formatted"));
      zorWindSpecs *d = Make("Some text", kind, coded);
      ASSERT_TRUE(d && d->m_Editor && d->m_StatusBar && d->m_TranslatedLineWindow);
      AtkObject *area = Atk(d->m_DrawingWindow);
      EXPECT_EQ(atk_object_get_role(area), ATK_ROLE_TEXT);
      EXPECT_STREQ(atk_object_get_name(area), "Document edit area");
      EXPECT_STREQ(atk_object_get_description(area), "Type your text here");
      EXPECT_TRUE(ATK_IS_TEXT(area));
      EXPECT_TRUE(GTK_IS_WIDGET_ACCESSIBLE(area)) << "the toolkit keeps focus and extents";
      AtkStateSet *states = atk_object_ref_state_set(area);
      EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_MULTI_LINE));
      EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_EDITABLE));
      EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_FOCUSABLE));
      g_object_unref(states);

      AtkObject *status = Atk(d->m_StatusBar);
      EXPECT_EQ(atk_object_get_role(status), ATK_ROLE_STATUSBAR);
      wxString shown = *Object(d, ZOR_ACCESS_STATUS)->GetValue();
      EXPECT_FALSE(shown.Trim().empty());
      EXPECT_EQ(atk_object_get_name(status), std::string(shown.utf8_str()));

      AtkObject *line = Atk(d->m_TranslatedLineWindow);
      EXPECT_EQ(atk_object_get_role(line), ATK_ROLE_LABEL);
      EXPECT_EQ(All(line), Expected(*Object(d, ZOR_ACCESS_LINE)->GetValue()));
      zorDestroyDocument(d);
    }
  }
}

// A screen reader may hold on to the text area after its window is gone:
// the object then answers as a defunct one, from nothing of the window.
TEST_F(Access, ATextAreaOutlivingItsWindowIsDefunct) {
  zorWindSpecs *d = Make("Some text", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  AtkObject *area = Atk(d->m_DrawingWindow);
  g_object_ref(area);
  zorDestroyDocument(d);
  for (int i = 0; i < 5; ++i) wxYield();  // windows are deleted when idle
  EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(area)), 0);
  EXPECT_EQ(All(area), "");
  gint x = -1, y = -1, w = -1, h = -1;
  atk_text_get_character_extents(ATK_TEXT(area), 0, &x, &y, &w, &h, ATK_XY_SCREEN);
  EXPECT_EQ(w, 0);
  AtkStateSet *states = atk_object_ref_state_set(area);
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
  g_object_unref(states);
  g_object_unref(area);
}

TEST_F(Access, EditsRefusedMakeTheTextAreaReadOnly) {
  zorWindSpecs *d = Make("Some text", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d && d->m_Editor);
  d->m_ChangeState |= 0x100;
  AtkStateSet *states = atk_object_ref_state_set(Atk(d->m_DrawingWindow));
  EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_EDITABLE));
  EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_READ_ONLY));
  g_object_unref(states);
  d->m_ChangeState &= ~0x100;
}

// The text, characters and lines of each view against its accessible object.
TEST_F(Access, TheTextAndItsLinesAreTheObjectsInCharacters) {
  const std::string texts[] = {
      "",
      "one line",
      Words(40),                                             // wrapped lines
      "Hello \x1C" "es~h1.\x1F" "World\x1C" "ee~h1.\x1F" "!",  // codes
      "first\r\nlast without an end",
  };
  for (const std::string &text : texts) {
    for (zor__e_wdt kind : {ZOR_WDT_PRINT, ZOR_WDT_BRAILLE}) {
      for (bool coded : {false, true}) {
        SCOPED_TRACE("\"" + text.substr(0, 20) + "\" " + std::to_string(kind) + (coded ? " coded" : " formatted"));
        zorWindSpecs *d = Make(text, kind, coded);
        ASSERT_TRUE(d && d->m_Editor);
        zorAccessible *view = Object(d, ZOR_ACCESS_VIEW);
        AtkObject *area = Atk(d->m_DrawingWindow);
        AtkText *t = ATK_TEXT(area);
        const std::string want = Expected(view->GetValue().value_or(wxString()));
        EXPECT_EQ(All(area), want);
        const int n = atk_text_get_character_count(t);
        EXPECT_EQ(n, g_utf8_strlen(want.c_str(), -1));
        EXPECT_EQ(want.find('\x1C'), std::string::npos) << "no code delimiter passes through";
        // Lines follow one another to the end, each the object's line.
        int at = 0, lines = 0;
        std::string joined;
        while (at < n && lines < 1000) {
          gint s = -1, e = -1;
          joined += Take(atk_text_get_string_at_offset(t, at, ATK_TEXT_GRANULARITY_LINE, &s, &e));
          EXPECT_EQ(s, at);
          ASSERT_GT(e, s);
          int row = -1, column = -1, start = -1, length = -1;
          ASSERT_TRUE(view->GetLinePositionForIndex(row, column, at));
          ASSERT_TRUE(view->GetRangeForLine(start, length, row));
          EXPECT_EQ(start, at) << "a line starts where the object's does";
          EXPECT_GE(e - s, length);
          at = e;
          ++lines;
        }
        EXPECT_EQ(joined, want);
        if (text == Words(40)) {
          EXPECT_GT(lines, 1);
        }
        // Characters and words.
        if (n > 3) {
          gint s = -1, e = -1;
          EXPECT_EQ(Take(atk_text_get_string_at_offset(t, 1, ATK_TEXT_GRANULARITY_CHAR, &s, &e)),
                    want.substr(At(want, 1), At(want, 2) - At(want, 1)));
          EXPECT_EQ(s, 1);
          EXPECT_EQ(e, 2);
        }
        zorDestroyDocument(d);
      }
    }
  }
}

TEST_F(Access, WordsAndLinesAroundAnOffset) {
  zorWindSpecs *d = Make("one two three", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  AtkText *t = ATK_TEXT(Atk(d->m_DrawingWindow));
  struct Case {
    int offset;
    AtkTextBoundary boundary;
    int which;  // -1 before, 0 at, 1 after
    std::string want;
  } cases[] = {
      {5, ATK_TEXT_BOUNDARY_WORD_START, 0, "two "},   {5, ATK_TEXT_BOUNDARY_WORD_START, -1, "one "},
      {5, ATK_TEXT_BOUNDARY_WORD_START, 1, "three"},  {0, ATK_TEXT_BOUNDARY_WORD_START, -1, ""},
      {5, ATK_TEXT_BOUNDARY_WORD_END, 0, " two"},     {5, ATK_TEXT_BOUNDARY_CHAR, 0, "w"},
      {5, ATK_TEXT_BOUNDARY_CHAR, 1, "o"},            {5, ATK_TEXT_BOUNDARY_CHAR, -1, "t"},
      {5, ATK_TEXT_BOUNDARY_LINE_START, 0, "one two three"},
  };
  for (const Case &c : cases) {
    gint s = 0, e = 0;
    // The older calls, which screen readers still make.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gchar *got = c.which < 0   ? atk_text_get_text_before_offset(t, c.offset, c.boundary, &s, &e)
                 : c.which > 0 ? atk_text_get_text_after_offset(t, c.offset, c.boundary, &s, &e)
                               : atk_text_get_text_at_offset(t, c.offset, c.boundary, &s, &e);
    G_GNUC_END_IGNORE_DEPRECATIONS
    EXPECT_EQ(Take(got), c.want) << c.offset << " " << c.boundary << " " << c.which;
  }
  gint s = 0, e = 0;
  EXPECT_EQ(Take(atk_text_get_string_at_offset(t, 5, ATK_TEXT_GRANULARITY_WORD, &s, &e)), "two");
}

TEST_F(Access, TheCaretAndTheSelectionAreSetAndReadInCharacters) {
  for (bool coded : {false, true}) {
    SCOPED_TRACE(coded ? "coded" : "formatted");
    zorWindSpecs *d = Make("Hello World", ZOR_WDT_PRINT, coded);
    ASSERT_TRUE(d && d->m_Editor);
    AtkObject *area = Atk(d->m_DrawingWindow);
    AtkText *t = ATK_TEXT(area);
    Recorder r(area);
    EXPECT_EQ(atk_text_get_caret_offset(t), 0);
    EXPECT_TRUE(atk_text_set_caret_offset(t, 6));
    EXPECT_EQ(d->m_Editor->cursor.offset, 6);
    EXPECT_EQ(atk_text_get_caret_offset(t), 6);
    EXPECT_EQ(r.carets, std::vector<int>{6});
    EXPECT_EQ(atk_text_get_n_selections(t), 0);
    EXPECT_EQ(r.selections, 0) << "no selection before or after";
    // The caret is at the selection's moving end.
    EXPECT_TRUE(atk_text_set_selection(t, 0, 6, 11));
    gint s = -1, e = -1;
    EXPECT_EQ(atk_text_get_n_selections(t), 1);
    EXPECT_EQ(Take(atk_text_get_selection(t, 0, &s, &e)), "World");
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 11);
    EXPECT_EQ(atk_text_get_caret_offset(t), 11);
    EXPECT_GE(r.selections, 1);
    const int before = r.selections;
    EXPECT_TRUE(atk_text_remove_selection(t, 0));
    EXPECT_EQ(atk_text_get_n_selections(t), 0);
    EXPECT_GT(r.selections, before) << "a selection that existed is gone";
    zorDestroyDocument(d);
  }
}

// Typing, deleting and switching the view: every report replayed onto the
// text as it was gives the text as it is.
TEST_F(Access, EditsAreReportedAsInsertsAndRemovesThatReplayToTheNewText) {
  for (zor__e_wdt kind : {ZOR_WDT_PRINT, ZOR_WDT_BRAILLE}) {
    for (bool coded : {false, true}) {
      SCOPED_TRACE(std::to_string(kind) + (coded ? " coded" : " formatted"));
      zorWindSpecs *d = Make(Words(30), kind, coded);
      ASSERT_TRUE(d && d->m_Editor);
      AtkObject *area = Atk(d->m_DrawingWindow);
      struct Step {
        const char *what;
        int key, unicode;
        bool codedOnly;  // what the formatted view shows of it waits for the next layout
      } steps[] = {{"a typed key", 'A', 'a', false}, {"another", 'B', 'b', false},
                   {"a backspace", WXK_BACK, 0x7F, false}, {"a delete", WXK_DELETE, 0, false},
                   {"a new line", WXK_RETURN, 13, true}};
      for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.codedOnly && !coded) continue;
        const std::string old = All(area);
        const int caret = atk_text_get_caret_offset(ATK_TEXT(area));
        Recorder r(area);
        Key(d, s.key, s.unicode);
        const std::string now = All(area);
        EXPECT_EQ(now, Expected(Object(d, ZOR_ACCESS_VIEW)->GetValue().value_or(wxString())));
        EXPECT_NE(now, old);
        EXPECT_FALSE(r.changes.empty());
        EXPECT_EQ(r.Replay(old), now);
        if (s.unicode == 'a') {
          // The letter itself, at the caret, however the line's padding moves.
          std::vector<Recorder::Change> inserts;
          for (const Recorder::Change &c : r.changes)
            if (c.kind == "insert") inserts.push_back(c);
          ASSERT_EQ(inserts.size(), 1u);
          EXPECT_EQ(inserts[0].text, kind == ZOR_WDT_PRINT ? "a" : inserts[0].text);
          EXPECT_EQ(inserts[0].length, 1);
          EXPECT_EQ(inserts[0].position, caret);
          EXPECT_EQ(r.carets, std::vector<int>{caret + 1}) << "the caret moves past what was typed";
        }
      }
      // Undo, and a replacement throughout, as their menu commands make them.
      struct Command {
        const char *what;
        std::function<void()> run;
      } commands[] = {
          {"undo", [&] { zorUndo(d); }},
          {"replace", [&] { zorDoAutoReplace(d, "word2", "w2"); }},
      };
      for (const Command &c : commands) {
        SCOPED_TRACE(c.what);
        const std::string old = All(area);
        Recorder r(area);
        if (zorSetChangeFlag(d, ZOR_CHANGE_STRUCTURE)) c.run();
        zorUpdateDocWindow(d);
        EXPECT_NE(All(area), old);
        EXPECT_EQ(r.Replay(old), All(area));
      }
      // Another view: the whole text is replaced.
      const std::string old = All(area);
      Recorder r(area);
      zorSetViewMode(d, coded ? 0 : 1);
      ASSERT_GE(r.changes.size(), 1u);
      EXPECT_EQ(r.changes.front().kind, "remove");
      EXPECT_EQ(r.changes.front().length, g_utf8_strlen(old.c_str(), -1));
      EXPECT_EQ(r.Replay(old), All(area));
      zorDestroyDocument(d);
    }
  }
}

// Edits a screen reader asks for go into the document as typing would,
// and are reported back like typing; a document that takes no edits
// refuses them.
TEST_F(Access, EditsAskedForThroughTheEditableTextChangeTheDocument) {
  for (bool coded : {true, false}) {
    SCOPED_TRACE(coded ? "coded" : "formatted");
    zorWindSpecs *d = Make("Hello World", ZOR_WDT_PRINT, coded);
    ASSERT_TRUE(d && d->m_Editor);
    AtkObject *area = Atk(d->m_DrawingWindow);
    ASSERT_TRUE(ATK_IS_EDITABLE_TEXT(area));
    const std::string old = All(area);
    Recorder r(area);
    gint position = 6;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(area), "big ", 4, &position);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(All(area).substr(0, 15), "Hello big World");
    EXPECT_EQ(r.Replay(old), All(area));
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(area), 0, 6);
    EXPECT_EQ(All(area).substr(0, 9), "big World");
    EXPECT_EQ(r.Replay(old), All(area));
    // Refused edits change nothing.
    d->m_ChangeState |= 0x100;
    const std::string before = All(area);
    position = 0;
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(area), "no", 2, &position);
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(area), 0, 3);
    EXPECT_EQ(All(area), before);
    EXPECT_EQ(position, 0);
    d->m_ChangeState &= ~0x100;
    zorDestroyDocument(d);
  }
  // The translated line is read only.
  zorWindSpecs *d = Make("Hello", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_TranslatedLineWindow);
  EXPECT_FALSE(ATK_IS_EDITABLE_TEXT(Atk(d->m_TranslatedLineWindow)));
}

TEST_F(Access, TheStatusBarIsNamedByWhatItShowsAfterMovesAndEdits) {
  zorWindSpecs *d = Make("Hello World", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  AtkObject *status = Atk(d->m_StatusBar);
  Recorder r(status);
  const std::string first = atk_object_get_name(status);
  Key(d, WXK_RIGHT, 0);
  Key(d, WXK_RIGHT, 0);
  const std::string moved = atk_object_get_name(status);
  EXPECT_NE(moved, first);
  EXPECT_GE(r.names, 1);
  wxString shown = *Object(d, ZOR_ACCESS_STATUS)->GetValue();
  EXPECT_EQ(moved, std::string(shown.Trim().utf8_str()));
  Key(d, 'X', 'x');
  shown = *Object(d, ZOR_ACCESS_STATUS)->GetValue();
  EXPECT_EQ(atk_object_get_name(status), std::string(shown.Trim().utf8_str()));
  // The translated line reads what it shows after the edit.
  EXPECT_EQ(All(Atk(d->m_TranslatedLineWindow)), Expected(*Object(d, ZOR_ACCESS_LINE)->GetValue()));
}

// An announcement reaches ATK twice over: as the announcement signal of the
// main window, and as a notification shown, which is what Orca speaks today.
TEST_F(Access, AnnouncementsAreSignalledAndShownAsANotification) {
  zorWindSpecs *d = Make("x", ZOR_WDT_PRINT, false);
  ASSERT_TRUE(d);
  AtkObject *top = gtk_widget_get_accessible(static_cast<GtkWidget *>(wxTheApp->GetTopWindow()->GetHandle()));
  std::string announced;
  const gulong id = g_signal_connect(top, "announcement", G_CALLBACK(+[](AtkObject *, gchar *text, std::string *out) {
                                       *out = text;
                                     }),
                                     &announced);
  struct Shown {
    std::string name;
    AtkRole role = ATK_ROLE_INVALID;
    AtkObject *parent = nullptr;
  } shown;
  const guint signal = g_signal_lookup("state-change", ATK_TYPE_OBJECT);
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      +[](GSignalInvocationHint *, guint, const GValue *values, gpointer data) -> gboolean {
        auto *object = ATK_OBJECT(g_value_get_object(&values[0]));
        auto *s = static_cast<Shown *>(data);
        if (std::string(g_value_get_string(&values[1])) == "showing" && g_value_get_boolean(&values[2])) {
          s->name = atk_object_get_name(object) ? atk_object_get_name(object) : "";
          s->role = atk_object_get_role(object);
          s->parent = atk_object_get_parent(object);
        }
        return TRUE;
      },
      &shown, nullptr);
  Object(d, ZOR_ACCESS_STATUS)->PostAnnouncementRequest("Document saved", 90);
  g_signal_remove_emission_hook(signal, hook);
  g_signal_handler_disconnect(top, id);
  EXPECT_EQ(announced, "Document saved");
  EXPECT_EQ(shown.name, "Document saved");
  EXPECT_EQ(shown.role, ATK_ROLE_NOTIFICATION);
  EXPECT_EQ(shown.parent, top);
}

TEST_F(Access, CharacterExtentsFindTheirOffsetAgain) {
  zorWindSpecs *d = Make("Hello World", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  d->m_MainWindow->Show();
  wxYield();
  AtkText *t = ATK_TEXT(Atk(d->m_DrawingWindow));
  for (int offset : {0, 4, 6, 10}) {
    gint x = 0, y = 0, w = 0, h = 0;
    atk_text_get_character_extents(t, offset, &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_GT(w, 0) << offset;
    EXPECT_GT(h, 0) << offset;
    EXPECT_EQ(atk_text_get_offset_at_point(t, x + w / 2, y + h / 2, ATK_XY_SCREEN), offset);
  }
}

TEST_F(Access, AViewsCodeIsMarkedInItsRunAttributes) {
  zorWindSpecs *d = Make("Hello \x1C" "es~h1.\x1F" "World", ZOR_WDT_PRINT, true);
  ASSERT_TRUE(d && d->m_Editor);
  AtkText *t = ATK_TEXT(Atk(d->m_DrawingWindow));
  const std::string text = All(ATK_OBJECT(t));
  const int bracket = g_utf8_pointer_to_offset(text.c_str(), text.c_str() + text.find('['));
  ASSERT_GE(bracket, 0);
  gint s = -1, e = -1;
  AtkAttributeSet *set = atk_text_get_run_attributes(t, bracket + 1, &s, &e);
  bool code = false;
  for (GSList *i = set; i; i = i->next)
    code |= std::string(static_cast<AtkAttribute *>(i->data)->name) == "code";
  atk_attribute_set_free(set);
  EXPECT_TRUE(code);
  EXPECT_EQ(s, bracket);
  EXPECT_EQ(text[At(text, e - 1)], ']');
  set = atk_text_get_run_attributes(t, 1, &s, &e);
  for (GSList *i = set; i; i = i->next)
    EXPECT_NE(std::string(static_cast<AtkAttribute *>(i->data)->name), "code");
  atk_attribute_set_free(set);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, bracket);
}

}  // namespace
