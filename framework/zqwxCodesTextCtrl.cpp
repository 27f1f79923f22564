// The codes text control and the main-window lookup.
#include "framework/zqwxCodesTextCtrl.h"

#include <gtk/gtk.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxCodesTextCtrl, zqwxTextCtrl)

namespace {

// The quarter-circle corners start and end on the edges: from the top edge
// where the top-left corner ends, clockwise.
void RoundedRectPath(cairo_t *cr, double x, double y, double w, double h, double radius) {
  double r = std::min(radius, std::min(w, h) / 2);
  cairo_new_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// After the view has drawn its text: the box around the text's bounding
// rectangle, in the view's own coordinates.
gboolean DrawBox(GtkWidget *widget, cairo_t *cr, gpointer) {
  GtkTextView *view = GTK_TEXT_VIEW(widget);
  GtkTextBuffer *buf = gtk_text_view_get_buffer(view);
  GtkTextIter it, end;
  gtk_text_buffer_get_bounds(buf, &it, &end);
  if (gtk_text_iter_equal(&it, &end)) return FALSE;  // no glyphs, no box
  GdkRectangle box{0, 0, 0, 0};
  bool any = false;
  for (; !gtk_text_iter_equal(&it, &end); gtk_text_iter_forward_char(&it)) {
    if (gtk_text_iter_ends_line(&it)) continue;
    GdkRectangle r;
    gtk_text_view_get_iter_location(view, &it, &r);
    if (!any) box = r;
    else gdk_rectangle_union(&box, &r, &box);
    any = true;
  }
  if (!any || box.width <= 0 || box.height <= 0) return FALSE;
  int x, y;
  gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, box.x, box.y, &x, &y);
  zqwxCodesTextCtrl::DrawRoundedRect(wxRect(x, y, box.width, box.height), cr);
  return FALSE;
}

}  // namespace

void zqwxCodesTextCtrl::DrawRoundedRect(const wxRect &r, cairo_t *cr) {
  if (!cr) return;
  wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
  cairo_save(cr);
  cairo_set_source_rgb(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0);
  cairo_set_line_width(cr, 1.0);
  // Half a pixel in, so that the straight edges cover whole pixels.
  RoundedRectPath(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1, 5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void zqwxCodesTextCtrl::InstallPlatformHooks() {
  if (m_textView) return;
  GtkWidget *view = GetConnectWidget();
  if (!view || !GTK_IS_TEXT_VIEW(view)) return;
  wxLogDebug("view class = %s", G_OBJECT_TYPE_NAME(view));
  g_signal_connect_after(view, "draw", G_CALLBACK(DrawBox), nullptr);
  m_textView = view;
  gtk_widget_queue_draw(view);
}

wxWindow *zqwxCocoaFindMainWindow() {
  for (wxWindow *w : wxTopLevelWindows) {
    wxTopLevelWindow *top = dynamic_cast<wxTopLevelWindow *>(w);
    if (top && top->IsShown() && top->IsActive()) return top;
  }
  return nullptr;
}
