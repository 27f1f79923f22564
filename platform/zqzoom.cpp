// Screen zoom over the desktop's magnifier setting.
#include "platform/zqzoom.h"

#include <gio/gio.h>

namespace {
zqZoomRequest gLast{};
int gCount = 0;
}  // namespace

bool UAZoomEnabled() {
  // Opening a schema that is not installed ends the process, so the schema
  // is looked up first.
  GSettingsSchemaSource *source = g_settings_schema_source_get_default();
  if (!source) return false;
  GSettingsSchema *schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE);
  if (!schema) return false;
  bool on = false;
  if (g_settings_schema_has_key(schema, "screen-magnifier-enabled")) {
    GSettings *settings = g_settings_new_full(schema, nullptr, nullptr);
    on = g_settings_get_boolean(settings, "screen-magnifier-enabled");
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return on;
}

int UAZoomChangeFocus(const wxRect &window, const wxRect &focus, int type) {
  gLast = zqZoomRequest{window, focus, type};
  ++gCount;
  return 0;
}

const zqZoomRequest &zqZoomLastRequest() { return gLast; }
int zqZoomRequestCount() { return gCount; }
