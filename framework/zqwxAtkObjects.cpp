// The ATK objects of self-drawn windows. GTK asks a widget's class for its
// accessible object; the drawing widget's class answers with a container
// that knows no text, so its get_accessible is replaced once and hands the
// windows that have an accessibility object one of ours instead. Ours
// derive from GtkWidgetAccessible, which keeps the focus, showing and extent
// states, and add the text a screen reader reads.
//
// The accessibility objects count offsets in 16-bit units; ATK counts
// characters. A copy of the text as last reported maps between the two and
// is what a change is measured against when only "the value changed" is known.
#include "framework/zqwxAtkObjects.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/zqwxAccessibility.h"

namespace {

// ---- The text as characters ----

struct Text {
  std::u32string chars;
  std::vector<int> units{0};     // units[i]: the 16-bit offset of character i; one more than chars
  std::vector<char> code;        // inside a code, its delimiters included
  int Length() const { return static_cast<int>(chars.size()); }
  int Units() const { return units.back(); }
  // The character at or after a unit offset.
  int CharOf(int unit) const {
    return static_cast<int>(std::lower_bound(units.begin(), units.end(), unit) - units.begin());
  }
  int UnitOf(int offset) const { return units[static_cast<size_t>(std::clamp(offset, 0, Length()))]; }
  std::string Utf8(int start, int end) const {
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, start, Length());
    std::string out;
    for (int i = start; i < end; ++i) {
      gchar buf[8];
      out.append(buf, static_cast<size_t>(g_unichar_to_utf8(static_cast<gunichar>(chars[static_cast<size_t>(i)]), buf)));
    }
    return out;
  }
};

// A code's delimiters are control characters a screen reader would pass
// over or spell out; they are read as brackets, and marked as a code.
bool IsCodeStart(char32_t c) { return c == 0x1C || c == 0x1A; }
bool IsCodeEnd(char32_t c) { return c == 0x1F || c == 0x1B; }

Text Decode(const wxString &s) {
  Text t;
  const wchar_t *p = s.wc_str();
  const size_t n = s.length();
  t.chars.reserve(n);
  t.code.reserve(n);
  t.units.reserve(n + 1);
  bool inCode = false;
  int unit = 0;
  for (size_t i = 0; i < n;) {
    char32_t c = static_cast<char32_t>(p[i]);
    size_t used = 1;
    int units = c > 0xFFFF ? 2 : 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
      const char32_t low = static_cast<char32_t>(p[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        used = 2;
        units = 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;  // an unpaired half
    bool code = inCode;
    if (IsCodeStart(c)) {
      inCode = code = true;
      c = '[';
    } else if (IsCodeEnd(c) && inCode) {
      inCode = false;
      c = ']';
    }
    t.chars.push_back(c);
    t.code.push_back(code);
    unit += units;
    t.units.push_back(unit);
    i += used;
  }
  return t;
}

bool IsWordChar(char32_t c) { return g_unichar_isalnum(static_cast<gunichar>(c)) || c == '\'' || c == 0x2019; }

// ---- The objects ----

struct State {
  const wxWindow *window = nullptr;
  zqwxAccessibility::Kind kind = zqwxAccessibility::kPlain;
  Text text;
  const void *source = nullptr;  // what the copy was taken from
  bool taken = false;
  int caret = -1, selStart = 0, selEnd = 0;
  std::string name, description;
};

struct ZqwxAtkWidget {
  GtkWidgetAccessible parent;
  State *state;
};
struct ZqwxAtkWidgetClass {
  GtkWidgetAccessibleClass parent_class;
};

GType zqwx_atk_widget_get_type();
GType zqwx_atk_text_get_type();

State *StateOf(gpointer object) { return reinterpret_cast<ZqwxAtkWidget *>(object)->state; }

// The accessibility object answering for the accessible object; none once
// its window or widget is gone.
zqwxAccessibility *Source(AtkObject *object) {
  if (!gtk_accessible_get_widget(GTK_ACCESSIBLE(object))) return nullptr;
  return zqwxAccessibility::For(StateOf(object)->window);
}

std::string Utf8(const wxString &s) { return std::string(s.utf8_str()); }

// The text afresh from the accessibility object.
Text Read(zqwxAccessibility *source) {
  wxString value;
  if (!source || !source->GetValue(value)) return Text();
  return Decode(value);
}

const Text &Current(AtkObject *object) {
  State *st = StateOf(object);
  zqwxAccessibility *source = Source(object);
  const void *from = source ? source->GetSource() : nullptr;
  if (!st->taken || st->source != from) {
    st->text = Read(source);
    st->source = from;
    st->taken = true;
  }
  return st->text;
}

// ---- Lines and words ----

struct Range {
  int start, end;
};

// The line holding a character, as the accessibility object breaks lines;
// it reaches to where the next line starts.
Range LineAt(AtkObject *object, int offset) {
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  const int total = t.Units();
  const int unit = t.UnitOf(offset);
  int line = 0, column = 0, start = 0, length = 0;
  if (!source || !source->GetDocPositionForIndex(line, column, unit) || !source->GetRangeForLine(start, length, line))
    return {0, t.Length()};
  start = std::min(start, unit);
  int end = std::max(start + length, unit);
  for (; end < total; ++end) {
    int l = 0, c = 0;
    if (!source->GetDocPositionForIndex(l, c, end) || l != line) break;
  }
  if (end == unit && end < total) ++end;  // a character is on some line
  return {t.CharOf(start), t.CharOf(std::min(end, total))};
}

Range WordAt(const Text &t, int offset, bool starts) {
  // Boundaries: where words start (or end); the range runs from the one at
  // or before offset to the next.
  auto boundary = [&](int i) {
    if (i <= 0 || i >= t.Length()) return true;
    const bool before = IsWordChar(t.chars[static_cast<size_t>(i - 1)]), here = IsWordChar(t.chars[static_cast<size_t>(i)]);
    return starts ? (here && !before) : (before && !here);
  };
  int a = std::clamp(offset, 0, t.Length()), b = a;
  while (a > 0 && !boundary(a)) --a;
  if (b < t.Length()) ++b;
  while (b < t.Length() && !boundary(b)) ++b;
  return {a, b};
}

Range Segment(AtkObject *object, int offset, AtkTextBoundary boundary) {
  const Text &t = Current(object);
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: {
      const int a = std::clamp(offset, 0, t.Length());
      return {a, std::min(a + 1, t.Length())};
    }
    case ATK_TEXT_BOUNDARY_WORD_START: return WordAt(t, offset, true);
    case ATK_TEXT_BOUNDARY_WORD_END: return WordAt(t, offset, false);
    default: return LineAt(object, offset);  // sentences and lines alike
  }
}

gchar *Give(AtkObject *object, Range r, gint *start, gint *end) {
  const Text &t = Current(object);
  *start = r.start;
  *end = r.end;
  return g_strdup(t.Utf8(r.start, r.end).c_str());
}

// ---- AtkText ----

gchar *GetText(AtkText *text, gint start, gint end) {
  const Text &t = Current(ATK_OBJECT(text));
  if (end < 0) end = t.Length();
  return g_strdup(t.Utf8(start, end).c_str());
}

gint GetCharacterCount(AtkText *text) { return Current(ATK_OBJECT(text)).Length(); }

gunichar GetCharacterAtOffset(AtkText *text, gint offset) {
  const Text &t = Current(ATK_OBJECT(text));
  return offset >= 0 && offset < t.Length() ? static_cast<gunichar>(t.chars[static_cast<size_t>(offset)]) : 0;
}

gint GetCaretOffset(AtkText *text) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  int unit = 0;
  if (!source || !source->GetCaretOffset(unit)) return 0;
  return t.CharOf(unit);
}

gboolean SetCaretOffset(AtkText *text, gint offset) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  return source && source->SetSelectedTextRange(t.UnitOf(offset), 0);
}

bool Selection(AtkObject *object, int &start, int &end) {
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  int a = 0, length = 0;
  if (!source || !source->GetSelectedTextRange(a, length) || length <= 0) return false;
  start = t.CharOf(a);
  end = t.CharOf(a + length);
  return end > start;
}

gint GetNSelections(AtkText *text) {
  int a = 0, b = 0;
  return Selection(ATK_OBJECT(text), a, b) ? 1 : 0;
}

gchar *GetSelection(AtkText *text, gint n, gint *start, gint *end) {
  int a = 0, b = 0;
  *start = *end = 0;
  if (n != 0 || !Selection(ATK_OBJECT(text), a, b)) return nullptr;
  return Give(ATK_OBJECT(text), {a, b}, start, end);
}

gboolean SetSelection(AtkText *text, gint n, gint start, gint end) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  if (n != 0 || !source) return FALSE;
  const int a = t.UnitOf(std::min(start, end)), b = t.UnitOf(std::max(start, end));
  return source->SetSelectedTextRange(a, b - a);
}

gboolean AddSelection(AtkText *text, gint start, gint end) { return SetSelection(text, 0, start, end); }

gboolean RemoveSelection(AtkText *text, gint n) {
  if (n != 0) return FALSE;
  return SetCaretOffset(text, GetCaretOffset(text));
}

gchar *GetStringAtOffset(AtkText *text, gint offset, AtkTextGranularity granularity, gint *start, gint *end) {
  AtkObject *object = ATK_OBJECT(text);
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR: return Give(object, Segment(object, offset, ATK_TEXT_BOUNDARY_CHAR), start, end);
    case ATK_TEXT_GRANULARITY_WORD: {
      // The word itself, without the spaces after it.
      const Text &t = Current(object);
      Range r = WordAt(t, offset, true);
      int e = r.start;
      while (e < r.end && IsWordChar(t.chars[static_cast<size_t>(e)])) ++e;
      if (e == r.start) e = r.end;
      return Give(object, {r.start, e}, start, end);
    }
    default: return Give(object, LineAt(object, offset), start, end);
  }
}

gchar *GetTextAtOffset(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  AtkObject *object = ATK_OBJECT(text);
  return Give(object, Segment(object, offset, boundary), start, end);
}

gchar *GetTextBeforeOffset(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  AtkObject *object = ATK_OBJECT(text);
  const Range here = Segment(object, offset, boundary);
  if (here.start <= 0) return Give(object, {0, 0}, start, end);
  return Give(object, Segment(object, here.start - 1, boundary), start, end);
}

gchar *GetTextAfterOffset(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  AtkObject *object = ATK_OBJECT(text);
  const Range here = Segment(object, offset, boundary);
  const int length = Current(object).Length();
  if (here.end >= length) return Give(object, {length, length}, start, end);
  return Give(object, Segment(object, here.end, boundary), start, end);
}

// The origin of the widget's client area in the coordinates asked for.
void Origin(AtkObject *object, AtkCoordType coords, int &x, int &y) {
  x = y = 0;
  GtkWidget *widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
  GdkWindow *window = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!window) return;
  gdk_window_get_origin(window, &x, &y);
  if (coords == ATK_XY_WINDOW) {
    int tx = 0, ty = 0;
    gdk_window_get_origin(gdk_window_get_toplevel(window), &tx, &ty);
    x -= tx;
    y -= ty;
  }
}

bool Frame(AtkObject *object, int start, int end, wxRect &frame) {
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  const int a = t.UnitOf(start), b = t.UnitOf(std::max(end, start + 1));
  return source && source->GetFrameForRange(frame, a, b - a);
}

void GetCharacterExtents(AtkText *text, gint offset, gint *x, gint *y, gint *width, gint *height, AtkCoordType coords) {
  AtkObject *object = ATK_OBJECT(text);
  *x = *y = *width = *height = 0;
  wxRect frame;
  if (!Frame(object, offset, offset + 1, frame)) return;
  int ox = 0, oy = 0;
  Origin(object, coords, ox, oy);
  *x = frame.x + ox;
  *y = frame.y + oy;
  *width = frame.width;
  *height = frame.height;
}

void GetRangeExtents(AtkText *text, gint start, gint end, AtkCoordType coords, AtkTextRectangle *rect) {
  AtkObject *object = ATK_OBJECT(text);
  rect->x = rect->y = rect->width = rect->height = 0;
  wxRect frame;
  if (!Frame(object, start, end, frame)) return;
  int ox = 0, oy = 0;
  Origin(object, coords, ox, oy);
  rect->x = frame.x + ox;
  rect->y = frame.y + oy;
  rect->width = frame.width;
  rect->height = frame.height;
}

gint GetOffsetAtPoint(AtkText *text, gint x, gint y, AtkCoordType coords) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  int ox = 0, oy = 0;
  Origin(object, coords, ox, oy);
  x -= ox;
  y -= oy;
  int first = 0, count = 0;
  if (!source || !source->GetVisibleCharacterRange(first, count)) return -1;
  // Line by line through what is shown, then along the line found.
  for (int at = t.CharOf(first), last = t.CharOf(first + count); at < last;) {
    const Range line = LineAt(object, at);
    wxRect frame;
    if (Frame(object, line.start, line.start + 1, frame) && y >= frame.y && y < frame.y + frame.height) {
      for (int i = line.start; i < line.end; ++i)
        if (Frame(object, i, i + 1, frame) && x >= frame.x && x < frame.x + std::max(frame.width, 1)) return i;
      return std::max(line.start, line.end - 1);
    }
    if (line.end <= at) break;
    at = line.end;
  }
  return -1;
}

AtkAttributeSet *Attribute(AtkAttributeSet *set, const char *name, const std::string &value) {
  auto *a = static_cast<AtkAttribute *>(g_malloc(sizeof(AtkAttribute)));
  a->name = g_strdup(name);
  a->value = g_strdup(value.c_str());
  return g_slist_prepend(set, a);
}

AtkAttributeSet *GetRunAttributes(AtkText *text, gint offset, gint *start, gint *end) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  *start = *end = 0;
  if (offset < 0 || offset > t.Length()) return nullptr;
  // A run: a code, or the text between codes.
  const size_t at = static_cast<size_t>(std::min(offset, std::max(t.Length() - 1, 0)));
  const bool code = at < t.code.size() && t.code[at];
  size_t a = at, b = at;
  while (a > 0 && t.code[a - 1] == code) --a;
  while (b < t.code.size() && t.code[b] == code) ++b;
  *start = static_cast<int>(a);
  *end = static_cast<int>(b);
  AtkAttributeSet *set = nullptr;
  wxString style;
  if (source && source->GetStyleName(t.UnitOf(offset), style) && !style.empty())
    set = Attribute(set, "style-name", Utf8(style));
  if (code) set = Attribute(set, "code", "true");
  return set;
}

void TextInterfaceInit(gpointer g, gpointer) {
  auto *iface = static_cast<AtkTextIface *>(g);
  iface->get_text = GetText;
  iface->get_character_count = GetCharacterCount;
  iface->get_character_at_offset = GetCharacterAtOffset;
  iface->get_caret_offset = GetCaretOffset;
  iface->set_caret_offset = SetCaretOffset;
  iface->get_n_selections = GetNSelections;
  iface->get_selection = GetSelection;
  iface->add_selection = AddSelection;
  iface->remove_selection = RemoveSelection;
  iface->set_selection = SetSelection;
  iface->get_string_at_offset = GetStringAtOffset;
  iface->get_text_at_offset = GetTextAtOffset;
  iface->get_text_before_offset = GetTextBeforeOffset;
  iface->get_text_after_offset = GetTextAfterOffset;
  iface->get_character_extents = GetCharacterExtents;
  iface->get_range_extents = GetRangeExtents;
  iface->get_offset_at_point = GetOffsetAtPoint;
  iface->get_run_attributes = GetRunAttributes;
}

// ---- AtkEditableText ----

void InsertText(AtkEditableText *text, const gchar *string, gint length, gint *position) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  if (!source || !string || !position) return;
  const wxString inserted = wxString::FromUTF8(string, length < 0 ? strlen(string) : static_cast<size_t>(length));
  if (inserted.empty() || !source->InsertText(t.UnitOf(*position), inserted)) return;
  *position += static_cast<gint>(Decode(inserted).Length());
}

void DeleteText(AtkEditableText *text, gint start, gint end) {
  AtkObject *object = ATK_OBJECT(text);
  const Text &t = Current(object);
  zqwxAccessibility *source = Source(object);
  if (!source || end <= start) return;
  const int a = t.UnitOf(start), b = t.UnitOf(end);
  source->DeleteText(a, b - a);
}

void EditableInterfaceInit(gpointer g, gpointer) {
  auto *iface = static_cast<AtkEditableTextIface *>(g);
  iface->insert_text = InsertText;
  iface->delete_text = DeleteText;
}

// ---- AtkObject ----

GtkWidgetAccessibleClass *ParentClass() {
  return static_cast<GtkWidgetAccessibleClass *>(g_type_class_peek(GTK_TYPE_WIDGET_ACCESSIBLE));
}

const gchar *GetName(AtkObject *object) {
  State *st = StateOf(object);
  zqwxAccessibility *source = Source(object);
  wxString name;
  if (source && source->GetName(name)) {
    st->name = Utf8(name);
    return st->name.c_str();
  }
  return ATK_OBJECT_CLASS(ParentClass())->get_name(object);
}

const gchar *GetDescription(AtkObject *object) {
  State *st = StateOf(object);
  zqwxAccessibility *source = Source(object);
  wxString description;
  if (source && source->GetDescription(description)) {
    st->description = Utf8(description);
    return st->description.c_str();
  }
  return ATK_OBJECT_CLASS(ParentClass())->get_description(object);
}

AtkStateSet *RefStateSet(AtkObject *object) {
  AtkStateSet *set = ATK_OBJECT_CLASS(ParentClass())->ref_state_set(object);
  State *st = StateOf(object);
  zqwxAccessibility *source = Source(object);
  if (!source) return set;
  if (st->kind == zqwxAccessibility::kTextArea) {
    atk_state_set_add_state(set, ATK_STATE_MULTI_LINE);
    bool enabled = true;
    if (!source->GetEnabled(enabled) || enabled) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
    else atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
  } else if (st->kind == zqwxAccessibility::kLabel) {
    atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
  }
  return set;
}

void Finalize(GObject *object) {
  delete StateOf(object);
  G_OBJECT_CLASS(ParentClass())->finalize(object);
}

void WidgetInit(GTypeInstance *self, gpointer) { reinterpret_cast<ZqwxAtkWidget *>(self)->state = new State; }

void WidgetClassInit(gpointer klass, gpointer) {
  AtkObjectClass *atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_description = GetDescription;
  atk->ref_state_set = RefStateSet;
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

GType zqwx_atk_widget_get_type() {
  static GType type = 0;
  if (!type) {
    GTypeInfo info{};
    info.class_size = sizeof(ZqwxAtkWidgetClass);
    info.class_init = WidgetClassInit;
    info.instance_size = sizeof(ZqwxAtkWidget);
    info.instance_init = WidgetInit;
    type = g_type_register_static(GTK_TYPE_WIDGET_ACCESSIBLE, "ZqwxAtkWidget", &info, GTypeFlags(0));
  }
  return type;
}

// The same with the text: the text area and the translated line.
GType zqwx_atk_text_get_type() {
  static GType type = 0;
  if (!type) {
    GTypeInfo info{};
    info.class_size = sizeof(ZqwxAtkWidgetClass);
    info.instance_size = sizeof(ZqwxAtkWidget);
    type = g_type_register_static(zqwx_atk_widget_get_type(), "ZqwxAtkText", &info, GTypeFlags(0));
    GInterfaceInfo text{TextInterfaceInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_TEXT, &text);
  }
  return type;
}

// The same, editable: the text area.
GType zqwx_atk_editable_get_type() {
  static GType type = 0;
  if (!type) {
    GTypeInfo info{};
    info.class_size = sizeof(ZqwxAtkWidgetClass);
    info.instance_size = sizeof(ZqwxAtkWidget);
    type = g_type_register_static(zqwx_atk_text_get_type(), "ZqwxAtkEditable", &info, GTypeFlags(0));
    GInterfaceInfo editable{EditableInterfaceInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_EDITABLE_TEXT, &editable);
  }
  return type;
}

// ---- The widgets ----

typedef AtkObject *(*GetAccessibleFn)(GtkWidget *);

struct Windows {
  std::map<GtkWidget *, const wxWindow *> byWidget;
  std::map<const wxWindow *, GtkWidget *> byWindow;
  std::map<GtkWidgetClass *, GetAccessibleFn> replaced;  // each class's own get_accessible
};

Windows &Known() {
  static auto *known = new Windows;  // used from widgets destroyed at exit
  return *known;
}

GQuark Quark() {
  static GQuark quark = g_quark_from_static_string("zqwx-atk-object");
  return quark;
}

GtkWidget *WidgetOf(const wxWindow *window) {
  if (!window) return nullptr;
  GtkWidget *client = window->m_wxwindow ? window->m_wxwindow : window->m_widget;
  return client;
}

AtkObject *Existing(GtkWidget *widget) {
  return widget ? static_cast<AtkObject *>(g_object_get_qdata(G_OBJECT(widget), Quark())) : nullptr;
}

GetAccessibleFn Original(GtkWidget *widget) {
  for (GType t = G_OBJECT_TYPE(widget); t; t = g_type_parent(t)) {
    auto it = Known().replaced.find(static_cast<GtkWidgetClass *>(g_type_class_peek(t)));
    if (it != Known().replaced.end()) return it->second;
  }
  return nullptr;
}

AtkObject *GetAccessible(GtkWidget *widget) {
  if (AtkObject *mine = Existing(widget)) return mine;
  auto it = Known().byWidget.find(widget);
  zqwxAccessibility *source = it == Known().byWidget.end() ? nullptr : zqwxAccessibility::For(it->second);
  const zqwxAccessibility::Kind kind = source ? source->GetKind() : zqwxAccessibility::kPlain;
  if (kind == zqwxAccessibility::kPlain) {
    GetAccessibleFn original = Original(widget);
    return original ? original(widget) : nullptr;
  }
  const GType type = kind == zqwxAccessibility::kStatusBar ? zqwx_atk_widget_get_type()
                     : kind == zqwxAccessibility::kTextArea ? zqwx_atk_editable_get_type()
                                                             : zqwx_atk_text_get_type();
  AtkObject *object = ATK_OBJECT(g_object_new(type, "widget", widget, nullptr));
  State *st = StateOf(object);
  st->window = it->second;
  st->kind = kind;
  atk_object_initialize(object, widget);
  switch (kind) {
    case zqwxAccessibility::kTextArea: object->role = ATK_ROLE_TEXT; break;
    case zqwxAccessibility::kStatusBar: object->role = ATK_ROLE_STATUSBAR; break;
    default: object->role = ATK_ROLE_LABEL; break;
  }
  if (kind != zqwxAccessibility::kStatusBar) {
    Current(object);  // what later changes are measured against
    st->caret = GetCaretOffset(ATK_TEXT(object));
    Selection(object, st->selStart, st->selEnd);
  } else {
    GetName(object);
  }
  g_object_set_qdata_full(G_OBJECT(widget), Quark(), object, g_object_unref);
  return object;
}

void Forget(GtkWidget *widget, gpointer) {
  // GTK lets go of the accessible objects it made itself; ours lets go of
  // the widget here, so that a screen reader still holding it asks nothing
  // of a widget that is gone.
  if (AtkObject *mine = Existing(widget)) {
    gtk_accessible_set_widget(GTK_ACCESSIBLE(mine), nullptr);
    atk_object_notify_state_change(mine, ATK_STATE_DEFUNCT, TRUE);
  }
  auto it = Known().byWidget.find(widget);
  if (it == Known().byWidget.end()) return;
  Known().byWindow.erase(it->second);
  Known().byWidget.erase(it);
}

// ---- Telling what changed ----

void Emit(AtkObject *object, const char *signal, const Text &t, int start, int end) {
  if (end <= start) return;
  const std::string s = t.Utf8(start, end);
  g_signal_emit_by_name(object, signal, start, end - start, s.c_str());
}

// The pieces that changed between two texts, each as the range it had in
// the old text and the range it has in the new one, in order.
struct Hunk {
  int oldStart, oldEnd, newStart, newEnd;
};

// The fewest edits that make b of a (Myers's walk), when there are no more
// than kMost; otherwise the whole of both as one piece. A key typed into a
// line that is padded to a page number is two edits, the letter and a
// padding blank, not the line replaced.
std::vector<Hunk> Differences(const char32_t *a, int n, const char32_t *b, int m) {
  const int kMost = 64;
  if (n == 0 || m == 0) return {{0, n, 0, m}};
  const int most = std::min(kMost, n + m);
  const int offset = most + 1;
  std::vector<int> v(static_cast<size_t>(2 * offset + 1), 0);
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= most && found < 0; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[static_cast<size_t>(offset + k - 1)] < v[static_cast<size_t>(offset + k + 1)]))
                  ? v[static_cast<size_t>(offset + k + 1)]
                  : v[static_cast<size_t>(offset + k - 1)] + 1;
      int y = x - k;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      v[static_cast<size_t>(offset + k)] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return {{0, n, 0, m}};
  // Back from the end: each step is one removal or one insertion.
  std::vector<std::pair<int, int>> points;  // (x, y) after each step, last first
  int x = n, y = m;
  for (int d = found; d > 0; --d) {
    const std::vector<int> &pv = trace[static_cast<size_t>(d)];
    const int k = x - y;
    const bool down = k == -d || (k != d && pv[static_cast<size_t>(offset + k - 1)] < pv[static_cast<size_t>(offset + k + 1)]);
    const int pk = down ? k + 1 : k - 1;
    const int px = pv[static_cast<size_t>(offset + pk)], py = px - pk;
    // From (px, py) one step to (sx, sy), then along the diagonal to (x, y).
    const int sx = down ? px : px + 1, sy = down ? py + 1 : py;
    points.push_back({sx, sy});
    points.push_back({px, py});
    x = px;
    y = py;
  }
  std::vector<Hunk> hunks;
  for (size_t i = points.size(); i >= 2; i -= 2) {
    const auto from = points[i - 1], to = points[i - 2];
    if (!hunks.empty() && hunks.back().oldEnd == from.first && hunks.back().newEnd == from.second) {
      hunks.back().oldEnd = to.first;
      hunks.back().newEnd = to.second;
    } else {
      hunks.push_back({from.first, to.first, from.second, to.second});
    }
  }
  return hunks;
}

void TextChanged(AtkObject *object) {
  State *st = StateOf(object);
  const Text before = std::move(st->text);
  const void *from = st->source;
  st->taken = false;
  const Text &after = Current(object);
  if (from != st->source) {
    // Another view: all of one text gives way to all of the other.
    Emit(object, "text-remove", before, 0, before.Length());
    Emit(object, "text-insert", after, 0, after.Length());
    return;
  }
  int head = 0;
  const int n = std::min(before.Length(), after.Length());
  while (head < n && before.chars[static_cast<size_t>(head)] == after.chars[static_cast<size_t>(head)]) ++head;
  int tail = 0;
  while (tail < n - head && before.chars[static_cast<size_t>(before.Length() - 1 - tail)] ==
                                after.chars[static_cast<size_t>(after.Length() - 1 - tail)])
    ++tail;
  const std::vector<Hunk> hunks = Differences(before.chars.data() + head, before.Length() - tail - head,
                                              after.chars.data() + head, after.Length() - tail - head);
  // Last piece first: what comes before a piece is still the old text, so
  // every position holds when the changes are applied in the order told.
  for (auto h = hunks.rbegin(); h != hunks.rend(); ++h) {
    Emit(object, "text-remove", before, head + h->oldStart, head + h->oldEnd);
    Text piece;
    piece.chars = after.chars.substr(static_cast<size_t>(head + h->newStart), static_cast<size_t>(h->newEnd - h->newStart));
    const std::string s = piece.Utf8(0, static_cast<int>(piece.chars.size()));
    if (!piece.chars.empty())
      g_signal_emit_by_name(object, "text-insert", head + h->oldStart, static_cast<int>(piece.chars.size()), s.c_str());
  }
}

void CaretChanged(AtkObject *object) {
  State *st = StateOf(object);
  const int caret = GetCaretOffset(ATK_TEXT(object));
  int a = 0, b = 0;
  const bool selected = Selection(object, a, b);
  const bool had = st->selEnd > st->selStart;
  const bool moved = caret != st->caret;
  const bool reselected = selected ? (a != st->selStart || b != st->selEnd) : had;
  st->caret = caret;
  st->selStart = selected ? a : 0;
  st->selEnd = selected ? b : 0;
  if (moved) g_signal_emit_by_name(object, "text-caret-moved", caret);
  if ((selected || had) && (reselected || moved)) g_signal_emit_by_name(object, "text-selection-changed");
}

void NameChanged(AtkObject *object) {
  State *st = StateOf(object);
  const std::string before = st->name;
  GetName(object);
  if (st->name != before) g_object_notify(G_OBJECT(object), "accessible-name");
}

// The notice a screen reader speaks when it is shown, for those that do
// not hear the announcement signal.
struct ZqwxAtkNotice {
  AtkObject parent;
};
struct ZqwxAtkNoticeClass {
  AtkObjectClass parent_class;
};

AtkStateSet *NoticeStates(AtkObject *) {
  AtkStateSet *set = atk_state_set_new();
  atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  atk_state_set_add_state(set, ATK_STATE_SHOWING);
  return set;
}

void NoticeClassInit(gpointer klass, gpointer) { ATK_OBJECT_CLASS(klass)->ref_state_set = NoticeStates; }

GType NoticeType() {
  static GType type = 0;
  if (!type) {
    GTypeInfo info{};
    info.class_size = sizeof(ZqwxAtkNoticeClass);
    info.class_init = NoticeClassInit;
    info.instance_size = sizeof(ZqwxAtkNotice);
    type = g_type_register_static(ATK_TYPE_OBJECT, "ZqwxAtkNotice", &info, GTypeFlags(0));
  }
  return type;
}

}  // namespace

void zqwxAtkAttach(const wxWindow *window) {
  GtkWidget *widget = WidgetOf(window);
  if (!widget) return;
  Windows &known = Known();
  auto *klass = GTK_WIDGET_GET_CLASS(widget);
  if (klass->get_accessible != GetAccessible) {
    known.replaced[klass] = klass->get_accessible;
    klass->get_accessible = GetAccessible;
  }
  if (!known.byWidget.count(widget)) g_signal_connect(widget, "destroy", G_CALLBACK(Forget), nullptr);
  known.byWidget[widget] = window;
  known.byWindow[window] = widget;
}

void zqwxAtkDetach(const wxWindow *window) {
  auto it = Known().byWindow.find(window);
  if (it == Known().byWindow.end()) return;
  // The widget keeps its object, which answers nothing from now on.
  Known().byWidget.erase(it->second);
  Known().byWindow.erase(it);
}

void zqwxAccessibility::NotifyChanged(const wxWindow *window, bool value) {
  auto it = Known().byWindow.find(window);
  AtkObject *object = it == Known().byWindow.end() ? nullptr : Existing(it->second);
  if (!object) return;  // no one has asked for it: no one to tell
  State *st = StateOf(object);
  if (st->kind == zqwxAccessibility::kStatusBar) {
    NameChanged(object);
    return;
  }
  if (value || st->source != (Source(object) ? Source(object)->GetSource() : nullptr)) TextChanged(object);
  CaretChanged(object);
  if (st->kind == zqwxAccessibility::kLabel) NameChanged(object);
}

void zqwxAccessibility::Announce(const wxString &text) {
  wxWindow *top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  GtkWidget *widget = top ? static_cast<GtkWidget *>(top->GetHandle()) : nullptr;
  AtkObject *parent = widget ? gtk_widget_get_accessible(widget) : nullptr;
  if (!parent || text.empty()) return;
  const std::string s = Utf8(text);
  if (g_signal_lookup("announcement", ATK_TYPE_OBJECT)) g_signal_emit_by_name(parent, "announcement", s.c_str());
  // The notice lives until the next one.
  static AtkObject *notice = nullptr;
  if (notice) g_object_unref(notice);
  notice = ATK_OBJECT(g_object_new(NoticeType(), nullptr));
  notice->role = ATK_ROLE_NOTIFICATION;
  atk_object_set_name(notice, s.c_str());
  atk_object_set_parent(notice, parent);
  atk_object_notify_state_change(notice, ATK_STATE_SHOWING, TRUE);
}
