// The framework's text control over GTK's rich text view.
#include "framework/zqwxTextCtrl.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstring>

// Keeps formatted text in a GTK text view and converts it between three forms: raw text with
// control characters around codes, a zqwxAttributedString with attribute bits per character, and
// named tags in the view's buffer. Setting raw text parses it, replaces the buffer's text and then
// tags it; reading gathers the tags into bits and turns delimiters back into control characters.
// The tags are therefore data, not only decoration. One-line fields are multi-line views too, with
// line breaks stripped and Enter handled here. A resource handler creates the controls from dialog
// descriptions.
ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxTextCtrl, wxTextCtrl)

namespace {

// In raw text a code stands between these two control characters, so brackets in ordinary text
// need no escaping.
const wxUniChar kCodeStart = 0x1C;
const wxUniChar kCodeEnd = 0x1F;

// These sets are compared for equality, not tested bit by bit. A bracket that also turns italic,
// or lacks its marker bit, is plain text to AttributedStringToRawText and a stray to
// FixAttributes.
const unsigned kStartSet = ZQWX_ATTR_BOLD | ZQWX_ATTR_CODE_FONT | ZQWX_ATTR_CODE_START;
const unsigned kEndSet = ZQWX_ATTR_BOLD | ZQWX_ATTR_CODE_FONT | ZQWX_ATTR_CODE_END;

// The tags that carry our attributes in a GTK text buffer. The two marker
// tags change nothing on screen: they exist so that a bracket is a delimiter
// by its tags alone, and no bold "[" typed or pasted becomes one.
struct TagDef {
  unsigned attr;
  const char *name;
};
const TagDef kTags[] = {
    {ZQWX_ATTR_BOLD, "zqwx-bold"},           {ZQWX_ATTR_ITALIC, "zqwx-italic"},
    {ZQWX_ATTR_UNDERLINE, "zqwx-underline"}, {ZQWX_ATTR_CODE_FONT, "zqwx-code-font"},
    {ZQWX_ATTR_CODE_START, "zqwx-code-start"}, {ZQWX_ATTR_CODE_END, "zqwx-code-end"},
};
const int kTagCount = sizeof kTags / sizeof kTags[0];

// The buffer's tags in kTags order, created on first use.
struct Tags {
  GtkTextTag *tag[kTagCount];
};

// Looking the tags up by name makes repeated calls return the same objects, which lets AttrsAt
// compare pointers. The tag table owns them, so callers release nothing.
Tags BufferTags(GtkTextBuffer *buf) {
  Tags t;
  GtkTextTagTable *table = gtk_text_buffer_get_tag_table(buf);
  for (int i = 0; i < kTagCount; ++i) {
    t.tag[i] = gtk_text_tag_table_lookup(table, kTags[i].name);
    if (t.tag[i]) continue;
    t.tag[i] = gtk_text_buffer_create_tag(buf, kTags[i].name, nullptr);
    switch (kTags[i].attr) {
      case ZQWX_ATTR_BOLD: g_object_set(t.tag[i], "weight", PANGO_WEIGHT_BOLD, nullptr); break;
      case ZQWX_ATTR_ITALIC: g_object_set(t.tag[i], "style", PANGO_STYLE_ITALIC, nullptr); break;
      case ZQWX_ATTR_UNDERLINE:
        g_object_set(t.tag[i], "underline", PANGO_UNDERLINE_SINGLE, nullptr);
        break;
      case ZQWX_ATTR_CODE_FONT: g_object_set(t.tag[i], "size-points", 14.0, nullptr); break;
      default: break;
    }
  }
  return t;
}

// An untagged character gives 0. A tag outside t is reported as ZQWX_ATTR_FOREIGN instead of being
// ignored, so that FixAttributes can find formatting that came from elsewhere.
unsigned AttrsAt(const Tags &t, const GtkTextIter *it) {
  unsigned attrs = 0;
  GSList *list = gtk_text_iter_get_tags(it);
  for (GSList *l = list; l; l = l->next) {
    unsigned bit = ZQWX_ATTR_FOREIGN;
    for (int i = 0; i < kTagCount; ++i)
      if (l->data == t.tag[i]) bit = kTags[i].attr;
    attrs |= bit;
  }
  // Only the list belongs to the caller; the tags in it carry no extra reference.
  g_slist_free(list);
  return attrs;
}

// Gives the characters of buf from offset on the attributes of display.
void ApplyAttrs(GtkTextBuffer *buf, int offset, const zqwxAttributedString &display) {
  Tags t = BufferTags(buf);
  size_t n = display.attrs.size();
  // Equal neighbours are tagged as one range: attributes {A, A, 0} at offset 10 give the ranges 10
  // to 12 and 12 to 13, and the last gets no tag. Tags are only added here, so text that may carry
  // old ones must be cleared first, and the characters must already be in the buffer.
  for (size_t run = 0; run < n;) {
    size_t end = run + 1;
    while (end < n && display.attrs[end] == display.attrs[run]) ++end;
    GtkTextIter s, e;
    gtk_text_buffer_get_iter_at_offset(buf, &s, offset + static_cast<int>(run));
    gtk_text_buffer_get_iter_at_offset(buf, &e, offset + static_cast<int>(end));
    for (int i = 0; i < kTagCount; ++i)
      if (display.attrs[run] & kTags[i].attr) gtk_text_buffer_apply_tag(buf, t.tag[i], &s, &e);
    run = end;
  }
}

// Text and attributes grow by the same count, which keeps one entry per character; the index-based
// loops depend on that.
void Append(zqwxAttributedString &target, const wxString &text, unsigned attrs) {
  target.text += text;
  target.attrs.insert(target.attrs.end(), text.length(), attrs);
}

// The four delimiters, built once.
struct Delimiters {
  // Square and angle delimiters share their attribute sets, so the character alone tells a plain
  // code from a style code.
  zqwxAttributedString open, close, openStyle, closeStyle;  // "[", "]", "<", ">"
};
const Delimiters &TheDelimiters() {
  static const Delimiters d = [] {
    Delimiters r;
    Append(r.open, "[", kStartSet);
    Append(r.close, "]", kEndSet);
    Append(r.openStyle, "<", kStartSet);
    Append(r.closeStyle, ">", kEndSet);
    return r;
  }();
  return d;
}

// What a one-line field can hold: the text without its line breaks.
zqwxAttributedString OneLine(const zqwxAttributedString &display) {
  zqwxAttributedString out;
  for (size_t i = 0; i < display.text.length(); ++i) {
    wxUniChar c = display.text[i];
    if (c == '\n' || c == '\r') continue;
    out.text += c;
    // Missing attributes count as 0, so the result has exactly one entry for each character kept.
    out.attrs.push_back(i < display.attrs.size() ? display.attrs[i] : 0);
  }
  return out;
}

void AppendString(zqwxAttributedString &target, const zqwxAttributedString &s) {
  target.text += s.text;
  target.attrs.insert(target.attrs.end(), s.attrs.begin(), s.attrs.end());
}

GtkTextBuffer *BufferOf(const zqwxTextCtrl *ctrl) {
  GtkWidget *view = const_cast<zqwxTextCtrl *>(ctrl)->GetConnectWidget();
  if (!view || !GTK_IS_TEXT_VIEW(view)) return nullptr;
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
}

// A one-line field takes pasted text without its line breaks: the insertion
// is made again without them, and the original one is stopped.
void OnInsertText(GtkTextBuffer *buf, GtkTextIter *location, gchar *text, gint len, gpointer) {
  if (len < 0) len = static_cast<gint>(std::strlen(text));
  // The insertion made below emits this signal again. Its text has no line breaks, so it leaves
  // here and goes on to GTK's own handler; without this test the function would call itself
  // endlessly.
  if (!memchr(text, '\n', len) && !memchr(text, '\r', len)) return;
  std::string kept;
  for (gint i = 0; i < len; ++i)
    if (text[i] != '\n' && text[i] != '\r') kept += text[i];
  g_signal_stop_emission_by_name(buf, "insert-text");
  // Pasting "a\r\nb" inserts "ab". The nested insertion also brings location up to date for the
  // code that emitted the signal; when nothing is kept, the buffer is unchanged and location is
  // still valid.
  if (!kept.empty()) gtk_text_buffer_insert(buf, location, kept.data(), static_cast<gint>(kept.size()));
}

}  // namespace

void AppendDisplayString(zqwxAttributedString &target, const wxString &text) { Append(target, text, 0); }

zqwxTextCtrl::zqwxTextCtrl() {}

zqwxTextCtrl::zqwxTextCtrl(wxWindow *parent, wxWindowID id, const wxString &value, const wxPoint &pos,
                           const wxSize &size, long style, const wxValidator &validator,
                           const wxString &name) {
  Create(parent, id, value, pos, size, style, validator, name);
}

// Everything but the style is taken from existing, which must not be null. Its value arrives as
// plain text, without formatting.
zqwxTextCtrl::zqwxTextCtrl(wxTextCtrl *existing, long style) {
  Create(existing->GetParent(), existing->GetId(), existing->GetValue(), existing->GetPosition(),
         existing->GetSize(), style, wxDefaultValidator, existing->GetName());
  zqwxApp::TODO_ForAFutureVersion(
      L"Following code should be done for completeness, but causes access violation; obviously the "
      L"form of it is wrong");
}

bool zqwxTextCtrl::Create(wxWindow *parent, wxWindowID id, const wxString &value, const wxPoint &pos,
                          const wxSize &size, long style, const wxValidator &validator,
                          const wxString &name) {
  // This has to be read from the caller's style before wxTE_MULTILINE is forced on below. The flag
  // is forced because wx would otherwise make a GTK entry, which has no text buffer to hold tags.
  m_singleLine = !(style & wxTE_MULTILINE);
  long rich = style | wxTE_MULTILINE | wxTE_RICH2;
  if (m_singleLine) rich |= wxTE_DONTWRAP | wxTE_NO_VSCROLL;
  if (!wxTextCtrl::Create(parent, id, value, pos, size, rich, validator, name)) return false;
  Init();
  return true;
}

void zqwxTextCtrl::Init() {
  if (!m_singleLine) return;
  if (GtkTextBuffer *buf = BufferOf(this))
    g_signal_connect(buf, "insert-text", G_CALLBACK(OnInsertText), nullptr);
  // One line shows no scroll bars; the view still scrolls to the caret.
  if (m_widget && GTK_IS_SCROLLED_WINDOW(m_widget))
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_widget), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
  Bind(wxEVT_CHAR, &zqwxTextCtrl::OnCharSingleLine, this);
}

wxSize zqwxTextCtrl::DoGetBestSize() const {
  wxSize best = wxTextCtrl::DoGetBestSize();
  if (!m_singleLine) return best;
  // The height an entry of the current theme asks for, measured once.
  static int entryHeight = [] {
    GtkWidget *entry = gtk_entry_new();
    // A new widget has a floating reference; sinking it makes the later unref destroy the entry.
    g_object_ref_sink(entry);
    gtk_widget_show(entry);  // a hidden widget asks for nothing
    int natural = 0;
    gtk_widget_get_preferred_height(entry, nullptr, &natural);
    g_object_unref(entry);
    return natural;
  }();
  // Only the height is replaced, since a multi-line view would ask for several lines. With an
  // entry height of 34 and characters 17 high the result is 34; with characters 40 high it is 44,
  // so large fonts still fit.
  if (entryHeight > 0) best.y = std::max(entryHeight, GetCharHeight() + 4);
  return best;
}

// Enter in a one-line field does what it does in a GTK entry: the field's
// own enter event when it asks for one, else the dialog's default button.
void zqwxTextCtrl::OnCharSingleLine(wxKeyEvent &event) {
  int code = event.GetKeyCode();
  // Other keys are skipped on to the view. Enter never is, so it types no line break even when
  // there is no enabled default button to press.
  if (code != WXK_RETURN && code != WXK_NUMPAD_ENTER) {
    event.Skip();
    return;
  }
  if (HasFlag(wxTE_PROCESS_ENTER)) {
    wxCommandEvent enter(wxEVT_TEXT_ENTER, GetId());
    enter.SetEventObject(this);
    enter.SetString(GetValue());
    HandleWindowEvent(enter);
    return;
  }
  wxTopLevelWindow *top = dynamic_cast<wxTopLevelWindow *>(wxGetTopLevelParent(this));
  wxButton *button = top ? dynamic_cast<wxButton *>(top->GetDefaultItem()) : nullptr;
  if (button && button->IsEnabled()) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
  }
}

// Plain text, then 0x1C, a code and 0x1F become text and delimiters: the code "x" shows as [x],
// "es~x" as <x> and "ee~x" as </x>. An end character with no start before it stays in the text as
// it is.
zqwxAttributedString zqwxTextCtrl::RawTextToAttributedString(const wxString &raw) {
  const Delimiters &d = TheDelimiters();
  zqwxAttributedString out;
  wxString rest = raw;
  for (;;) {
    int start = rest.Find(kCodeStart);
    if (start == wxNOT_FOUND) break;
    if (start > 0) {
      AppendDisplayString(out, rest.Left(start));
      rest.erase(0, start);
    }
    int end = rest.Find(kCodeEnd);
    // The start character is now at index 0. For the code "bold" the end is at 5, so Mid(1, 4)
    // takes just the name. Without an end character the code runs to the end of the text and still
    // gets a closing delimiter.
    wxString code = end == wxNOT_FOUND ? rest.Mid(1) : rest.Mid(1, end - 1);
    if (code.StartsWith("es~")) {
      AppendString(out, d.openStyle);
      Append(out, code.Mid(3), ZQWX_ATTR_CODE_FONT);
      AppendString(out, d.closeStyle);
    } else if (code.StartsWith("ee~")) {
      AppendString(out, d.openStyle);
      Append(out, "/" + code.Mid(3), ZQWX_ATTR_CODE_FONT);
      AppendString(out, d.closeStyle);
    } else {
      AppendString(out, d.open);
      Append(out, code, ZQWX_ATTR_CODE_FONT);
      AppendString(out, d.close);
    }
    if (end == wxNOT_FOUND) {
      rest.clear();
      break;
    }
    rest.erase(0, end + 1);
  }
  AppendDisplayString(out, rest);
  return out;
}

wxString zqwxTextCtrl::AttributedStringToRawText(const zqwxAttributedString &display) {
  const Delimiters &d = TheDelimiters();
  const unsigned start = d.open.attrs[0], end = d.close.attrs[0];
  wxString raw;
  size_t n = display.text.length();
  for (size_t i = 0; i < n; ++i) {
    wxUniChar c = display.text[i];
    unsigned a = i < display.attrs.size() ? display.attrs[i] : 0;
    // The decision rests on attributes, so a typed "[" with no tags is copied as an ordinary
    // character.
    if (a == start) {
      raw += kCodeStart;
      if (c == '<' && i + 1 < n && display.text[i + 1] == '/') {
        // The slash is part of the delimiter and not of the name, so it is stepped over: </x>
        // gives "ee~x" between the control characters.
        raw += "ee~";
        ++i;
      } else if (c == '<') {
        raw += "es~";
      }
    } else if (a == end) {
      raw += kCodeEnd;
    } else {
      raw += c;
    }
  }
  return raw;
}

void zqwxTextCtrl::SetRawText(const wxString &raw) { SetAttributedString(RawTextToAttributedString(raw)); }

wxString zqwxTextCtrl::GetRawText() const { return AttributedStringToRawText(GetAttributedString()); }

void zqwxTextCtrl::SetAttributedString(const zqwxAttributedString &given) {
  GtkTextBuffer *buf = BufferOf(this);
  if (!buf) return;
  // Line breaks are dropped together with their attributes. Left to OnInsertText, they would
  // vanish from the text alone and shift the later tags.
  zqwxAttributedString display = m_singleLine ? OneLine(given) : given;
  // ChangeValue, unlike SetValue, sends no text event.
  ChangeValue(display.text);
  // wx keeps the buffer when the text is unchanged, and with it the old tags.
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(buf, &s, &e);
  gtk_text_buffer_remove_all_tags(buf, &s, &e);
  ApplyAttrs(buf, 0, display);
}

zqwxAttributedString zqwxTextCtrl::GetAttributedString() const {
  zqwxAttributedString out;
  GtkTextBuffer *buf = BufferOf(this);
  if (!buf) return out;
  GtkTextIter it, end;
  gtk_text_buffer_get_bounds(buf, &it, &end);
  // TRUE includes invisible text, so that the string and the iterator below advance over the same
  // characters.
  gchar *utf8 = gtk_text_buffer_get_text(buf, &it, &end, TRUE);
  out.text = wxString::FromUTF8(utf8);
  g_free(utf8);
  Tags t = BufferTags(buf);
  out.attrs.reserve(out.text.length());
  for (size_t i = 0; i < out.text.length(); ++i) {
    out.attrs.push_back(AttrsAt(t, &it));
    gtk_text_iter_forward_char(&it);
  }
  return out;
}

void zqwxTextCtrl::InsertAsCode(const wxString &text) {
  GtkTextBuffer *buf = BufferOf(this);
  if (!buf) return;
  // Going through the parser means that text beginning with "es~" or "ee~" is inserted as a style
  // code.
  zqwxAttributedString code = RawTextToAttributedString(wxString(kCodeStart) + text + kCodeEnd);
  if (m_singleLine) code = OneLine(code);
  gtk_text_buffer_begin_user_action(buf);
  // The selection goes first, so that the insertion point read next is already the final one.
  gtk_text_buffer_delete_selection(buf, FALSE, TRUE);
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_mark(buf, &at, gtk_text_buffer_get_insert(buf));
  // The insertion moves the iterator past the new text, so the start is remembered as an offset
  // for ApplyAttrs.
  int offset = gtk_text_iter_get_offset(&at);
  wxScopedCharBuffer utf8 = code.text.utf8_str();
  // One insertion, so one change notice; the marks follow it.
  gtk_text_buffer_insert(buf, &at, utf8.data(), static_cast<gint>(utf8.length()));
  ApplyAttrs(buf, offset, code);
  gtk_text_buffer_end_user_action(buf);
}

void zqwxTextCtrl::FixAttributes() {
  // Removing tags can notify listeners; a call that arrives from one of them while the loop runs
  // returns at once.
  if (m_fixing) return;
  m_fixing = true;
  GtkTextBuffer *buf = BufferOf(this);
  if (buf) {
    Tags t = BufferTags(buf);
    const unsigned typing = 0;  // GTK inserts typed text without tags
    GtkTextIter it;
    gtk_text_buffer_get_start_iter(buf, &it);
    // Offsets, not iterators, survive the buffer changes made on the way.
    int run = -1;
    int offset = 0;
    for (;; ++offset) {
      bool atEnd = gtk_text_iter_is_end(&it);
      unsigned a = atEnd ? typing : AttrsAt(t, &it);
      bool stray = !atEnd && a != kStartSet && a != kEndSet && a != typing;
      if (stray && run < 0) run = offset;
      // A run is cleared at the first character that is not stray: strays at 3, 4 and 5 set run to
      // 3, and offset 6 clears the range from 3 up to 6. The end of the buffer counts as not
      // stray, so a run that reaches it is cleared before the loop ends.
      if (!stray && run >= 0) {
        GtkTextIter s, e;
        gtk_text_buffer_get_iter_at_offset(buf, &s, run);
        gtk_text_buffer_get_iter_at_offset(buf, &e, offset);
        gtk_text_buffer_remove_all_tags(buf, &s, &e);
        run = -1;
      }
      if (atEnd) break;
      gtk_text_buffer_get_iter_at_offset(buf, &it, offset + 1);
    }
  }
  m_fixing = false;
}

// False means only that there is no text view. Unreadable input empties the control and still
// returns true.
bool zqwxTextCtrl::SetRtf(const wxString &rtf) {
  GtkWidget *view = GetConnectWidget();
  if (!view || !GTK_IS_TEXT_VIEW(view)) return false;
  zqwxAttributedString display;
  wxScopedCharBuffer utf8 = rtf.utf8_str();
  zqwxReadRtf(utf8.data(), utf8.length(), &display);  // unreadable: empty
  if (m_singleLine) display = OneLine(display);
  GtkTextView *tv = GTK_TEXT_VIEW(view);
  GtkTextBuffer *buf = gtk_text_view_get_buffer(tv);
  gboolean editable = gtk_text_view_get_editable(tv);
  gtk_text_view_set_editable(tv, TRUE);
  GtkTextIter s, e;
  gtk_text_buffer_get_bounds(buf, &s, &e);
  // Deleting the text takes its tags with it, so the new text needs no clearing before ApplyAttrs.
  gtk_text_buffer_delete(buf, &s, &e);
  gtk_text_buffer_get_start_iter(buf, &s);
  wxScopedCharBuffer text = display.text.utf8_str();
  gtk_text_buffer_insert(buf, &s, text.data(), static_cast<gint>(text.length()));
  ApplyAttrs(buf, 0, display);
  gtk_text_view_set_editable(tv, editable);
  gtk_text_buffer_get_start_iter(buf, &s);
  gtk_text_buffer_place_cursor(buf, &s);
  if (GtkAdjustment *v = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view))) gtk_adjustment_set_value(v, 0);
  if (GtkAdjustment *h = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(view))) gtk_adjustment_set_value(h, 0);
  return true;
}

// ---- Creation from dialog resources ----

namespace {

const char *const kOurClasses[] = {"zqwxTextCtrl", "zqwxChordingTextCtrl", "zqwxCodesTextCtrl"};

// The framework's own classes, and any class of the program registered as
// one of them, so that areas above the framework can add text controls.
bool IsOurs(const wxString &name) {
  for (const char *c : kOurClasses)
    if (name == c) return true;
  // Classes outside the list qualify through wx's run-time class information, which requires them
  // to be registered and derived from zqwxTextCtrl.
  const wxClassInfo *info = name.empty() ? nullptr : wxClassInfo::FindClass(name);
  return info && info->IsKindOf(wxCLASSINFO(zqwxTextCtrl));
}

class zqwxTextCtrlXmlHandler : public wxXmlResourceHandler {
 public:
  // A style name in a resource is understood only when it is registered here; GetStyle turns the
  // names into bits.
  zqwxTextCtrlXmlHandler() {
    XRC_ADD_STYLE(wxTE_NO_VSCROLL);
    XRC_ADD_STYLE(wxTE_PROCESS_ENTER);
    XRC_ADD_STYLE(wxTE_PROCESS_TAB);
    XRC_ADD_STYLE(wxTE_MULTILINE);
    XRC_ADD_STYLE(wxTE_PASSWORD);
    XRC_ADD_STYLE(wxTE_READONLY);
    XRC_ADD_STYLE(wxHSCROLL);
    XRC_ADD_STYLE(wxTE_RICH);
    XRC_ADD_STYLE(wxTE_RICH2);
    XRC_ADD_STYLE(wxTE_AUTO_URL);
    XRC_ADD_STYLE(wxTE_NOHIDESEL);
    XRC_ADD_STYLE(wxTE_LEFT);
    XRC_ADD_STYLE(wxTE_CENTRE);
    XRC_ADD_STYLE(wxTE_RIGHT);
    XRC_ADD_STYLE(wxTE_DONTWRAP);
    XRC_ADD_STYLE(wxTE_CHARWRAP);
    XRC_ADD_STYLE(wxTE_WORDWRAP);
    AddWindowStyles();
  }

  bool CanHandle(wxXmlNode *node) override {
    wxString cls = node->GetAttribute("class");
    // A wxTextCtrl node is claimed only when its subclass is one of ours, leaving plain text
    // controls to the standard handler.
    return IsOurs(cls) || (cls == "wxTextCtrl" && IsOurs(node->GetAttribute("subclass")));
  }

  wxObject *DoCreateResource() override {
    zqwxTextCtrl *text = dynamic_cast<zqwxTextCtrl *>(m_instance);
    if (!text) {
      wxString cls = m_node->GetAttribute("class");
      if (cls == "wxTextCtrl") cls = m_node->GetAttribute("subclass");
      wxObject *made = wxCreateDynamicObject(cls);
      text = dynamic_cast<zqwxTextCtrl *>(made);
      // A class that can be created but is not a zqwxTextCtrl is of no use here and has no other
      // owner, so it is deleted.
      if (!text) delete made;
    }
    if (!text) return nullptr;
    // Hiding comes before Create, so that a hidden control does not appear first.
    if (GetBool("hidden", 0)) text->Hide();
    text->Create(m_parentAsWindow, GetID(), GetText("value"), GetPosition(), GetSize(), GetStyle(),
                 wxDefaultValidator, GetName());
    // The limit applies to the native widget and so has to follow Create.
    if (HasParam("maxlength")) text->SetMaxLength(GetLong("maxlength"));
    SetupWindow(text);
    return text;
  }
};

}  // namespace

void zqwxTextCtrlAddXmlHandler(wxXmlResource *resource) {
  // The handler goes in front of those already registered, so it is asked before the standard one
  // about wxTextCtrl nodes. The resource object takes ownership of it.
  if (resource) resource->InsertHandler(new zqwxTextCtrlXmlHandler);
}
