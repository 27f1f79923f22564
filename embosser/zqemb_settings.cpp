// The embosser library's settings file.
//
// Layout of "Embosser[ tag].conf":
//   [Configurations]            Installed=1 once Emb_Is_Installed has run
//   [Configurations/<name>]     one stored configuration's settings
//   [Configurations/<name>/WriteLock]  PID=<writer's process id>, while written
//   SuppressFeedPrompts, DebugCapturePath, DebugLog at the root
#include "embosser/zqemb_settings.h"

#include <wx/convauto.h>
#include <wx/log.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "core/zqtxt.h"
#include "platform/zqpaths.h"

namespace {

wxString g_user_folder, g_all_users_folder;  // overrides; empty: the platform's

wxString folder_of(ZQEMB_WHERE where) {
  if (where == ZQEMB_ALL_USERS)
    return g_all_users_folder.empty() ? zqpf_system_config_dir() : g_all_users_folder;
  return g_user_folder.empty() ? zqpf_user_config_dir() : g_user_folder;
}

// A configuration name is one group below "Configurations": a name that is a
// path (or would climb out of the group) would read and write another
// configuration's settings, or the root's.
bool is_group_name(const wxString &name) {
  return !name.empty() && name != "." && name != ".." && !name.Contains("/");
}

// Writes the file, quietly: the all-users store is read-only for most users,
// and a library must not pop up the framework's error box over it.
bool quiet_flush(wxFileConfig &store) {
  wxLogNull quiet;
  return store.Flush();
}

}  // namespace

wxString get_product_name(const char *tag) {
  wxString name = "Embosser";
  if (tag && *tag) name += " " + wxString(tag, wxConvLibc);
  return name;
}

wxString zqembConfig::FileName(ZQEMB_WHERE where, const char *tag) {
  return folder_of(where) + zqpf_settings_file_name(get_product_name(tag));
}

void zqembConfig::SetFolders(const char *user, const char *all_users) {
  g_user_folder = user ? wxString(user, wxConvLibc) : wxString();
  g_all_users_folder = all_users ? wxString(all_users, wxConvLibc) : wxString();
}

zqembConfig::zqembConfig(ZQEMB_WHERE where, const char *tag, int mode)
    : wxFileConfig(get_product_name(tag), "zindle", FileName(where, tag), wxEmptyString,
                   wxCONFIG_USE_LOCAL_FILE, wxConvAuto()),
      m_mode(mode), m_usable(true), m_file(FileName(where, tag)) {
  SetExpandEnvVars(false);  // a stored path holding '$' must come back as stored
  if (where == ZQEMB_USER && mode != ZQEMB_READ) zqpf_make_dirs(folder_of(where));
}

zqembConfig::zqembConfig(ZQEMB_WHERE where, const char *tag, const char *name, int mode)
    : zqembConfig(where, tag, mode) {
  m_usable = false;
  wxString group = name ? wxString(name, wxConvLibc) : wxString();
  if (!is_group_name(group)) return;
  m_group = "/Configurations/" + group;
  if (mode == ZQEMB_READ) {
    m_usable = !HeldByLivingWriter();
  } else if (mode == ZQEMB_WRITE && !HeldByLivingWriter()) {
    const long pid = static_cast<long>(getpid());
    bool ok = Write(m_group + "/WriteLock/PID", pid) && quiet_flush(*this);
    if (ok) {
      // The lock counts only once it is in the file another writer would read.
      wxLogNull quiet;
      wxFileConfig check(wxEmptyString, wxEmptyString, m_file, wxEmptyString,
                         wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
      long found = 0;
      ok = check.Read(m_group + "/WriteLock/PID", &found) && found == pid;
    }
    m_usable = ok;
    if (!ok) DeleteGroup(m_group + "/WriteLock");
  }
  if (m_usable) SetPath(m_group);
}

zqembConfig::~zqembConfig() {
  if (m_mode == ZQEMB_WRITE && m_usable && !m_group.empty()) DeleteGroup(m_group + "/WriteLock");
  // Written here, quietly, rather than by the base class, which would report
  // a read-only all-users file through the framework's error box.
  quiet_flush(*this);
  DisableAutoSave();
}

// A lock whose writer has gone (the program ended while writing) no longer
// holds: without this check one crash would lock the configuration for good.
bool zqembConfig::HeldByLivingWriter() {
  const wxString lock = m_group + "/WriteLock";
  if (!HasGroup(lock)) return false;
  long pid = 0;
  if (!Read(lock + "/PID", &pid) || pid <= 1) return false;
  if (pid == static_cast<long>(getpid())) return true;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

extern "C" int Emb_Is_Installed(ZQEMB_WHERE where, const char *tag) {
  zqembConfig store(where, tag, ZQEMB_PLAIN);
  int installed = store.HasGroup("/Configurations") ? 1 : 0;
  store.Write("/Configurations/Installed", 1L);
  quiet_flush(store);
  return installed;
}

extern "C" int Emb_SuppressFeedPrompts(const char *tag) {
  zqembConfig store(ZQEMB_USER, tag, ZQEMB_READ);
  long value = 0;
  store.Read("/SuppressFeedPrompts", &value, 0L);
  return static_cast<int>(value);
}

bool Emb_DebugCapturePath(const char *tag, char *out, unsigned long size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  zqembConfig store(ZQEMB_ALL_USERS, tag, ZQEMB_READ);
  return Emb_Load_String(&store, "/DebugCapturePath", out, size) == 0;
}

FILE *Emb_Debug_LogFile(const char *tag, const char *mode) {
  if (!mode) return nullptr;
  zqembConfig store(ZQEMB_ALL_USERS, tag, ZQEMB_READ);
  wxString path;
  if (!store.Read("/DebugLog", &path) || path.empty()) return nullptr;
  return fopen(path.fn_str(), mode);
}

int Emb_Load_Int(wxFileConfig *store, const char *key, int *out) {
  if (!store || !key || !out) return -1;
  long value = 0;
  if (!store->HasEntry(key) || !store->Read(key, &value)) return -1;
  *out = static_cast<int>(value);
  return 0;
}

int Emb_Load_String(wxFileConfig *store, const char *key, char *out, unsigned long size) {
  if (!store || !key || !out || size == 0) return -1;
  wxString value;
  if (!store->Read(key, &value)) return -1;
  wxCharBuffer local = value.mb_str(wxConvLibc);
  strcpx(out, local.data() ? local.data() : "", size);
  return 0;
}
