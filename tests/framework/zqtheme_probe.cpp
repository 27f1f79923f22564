// Starts GTK as the program does, with the empty theme of a run that shows
// no window when the first argument is "unseen", and prints the padding a
// button of a new window gets: the theme in force, as the toolkit applies it.
#include "framework/zqwxUnseenTheme.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "unseen") == 0) zqwxUseUnseenTheme();
  if (!gtk_init_check(&argc, &argv)) return 2;
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget *button = gtk_button_new_with_label("OK");
  gtk_container_add(GTK_CONTAINER(window), button);
  GtkBorder padding;
  GtkStyleContext *style = gtk_widget_get_style_context(button);
  gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
  std::printf("%s %d %d %d %d\n", g_getenv("GTK_THEME") ? g_getenv("GTK_THEME") : "-", padding.left, padding.right,
              padding.top, padding.bottom);
  return 0;
}
