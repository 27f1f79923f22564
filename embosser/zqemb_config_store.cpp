// Stored configurations: loading and saving a record, the upgrade of old
// records, the list over both stores, and the configuration text.
//
// Stored form: group "Configurations/<name>" of the library's settings file,
// one entry per key of kKeys, written in that order.
//
// Configuration text, one record per configuration:
//   <length of name> ";" <name> ";"     the name, by its byte length
//   <key> "=" <number> ";"              an integer entry ("%d", may be negative)
//   <key> "=" <length> "," <text> ";"   a text entry; the text may hold ';' and '='
//   "eof=0;"                            end of the record
#include "embosser/zqemb_config.h"

#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <pthread.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/zqtxt.h"
#include "embosser/zqemb_settings.h"

namespace {

typedef std::map<std::string, std::string> KeyTable;

// Where a load reads from: kind 0 a store, kind 1 a table of key texts.
struct CONFIG_READ_DATA {
  int kind;
  const KeyTable *table;
  wxFileConfig *store;
};

// Where a save writes to: kind 0 a store, kind 1 a text being built.
struct CONFIG_WRITE_DATA {
  int kind;
  std::string *text;
  wxFileConfig *store;
};

// A decimal number, with an optional minus sign, and nothing else.
bool parse_int(const std::string &s, int *out) {
  size_t i = s[0] == '-' ? 1 : 0;
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); i++) {
    if (!isdigit(static_cast<unsigned char>(s[i]))) return false;
    v = v * 10 + (s[i] - '0');
    if (v > INT_MAX) return false;
  }
  *out = static_cast<int>(s[0] == '-' ? -v : v);
  return true;
}

int load_int(const CONFIG_READ_DATA *r, const char *key, int *out) {
  if (r->kind == 0) return Emb_Load_Int(r->store, key, out);
  if (r->kind != 1 || !r->table) return -1;
  auto it = r->table->find(key);
  return it != r->table->end() && parse_int(it->second, out) ? 0 : -1;
}

int load_string(const CONFIG_READ_DATA *r, const char *key, char *out, size_t size) {
  if (r->kind == 0) return Emb_Load_String(r->store, key, out, size);
  if (r->kind != 1 || !r->table) return -1;
  auto it = r->table->find(key);
  if (it == r->table->end()) return -1;
  strcpx(out, it->second.c_str(), size);
  return 0;
}

int set_int(CONFIG_WRITE_DATA *w, const char *key, int value) {
  if (w->kind == 0) return w->store && w->store->Write(key, static_cast<long>(value)) ? 0 : -1;
  if (w->kind != 1 || !w->text) return -1;
  *w->text += std::string(key) + "=" + std::to_string(value) + ";";
  return 0;
}

int set_string(CONFIG_WRITE_DATA *w, const char *key, const char *value) {
  if (w->kind == 0)
    return w->store && w->store->Write(key, wxString(value, wxConvLibc)) ? 0 : -1;
  if (w->kind != 1 || !w->text) return -1;
  *w->text += std::string(key) + "=" + std::to_string(strlen(value)) + "," + value + ";";
  return 0;
}

// The stored keys in their order, each with its field. "Model" and the
// version come first and are read by hand.
struct Key {
  const char *key;
  size_t offset;  // of the field in the record
  size_t size;    // text field size; 0 for an integer
};
#define INT_KEY(k, field) {k, offsetof(Emb_Configuration__struct, field), 0}
#define TEXT_KEY(k, field) \
  {k, offsetof(Emb_Configuration__struct, field), sizeof(static_cast<Emb_Configuration__struct *>(nullptr)->field)}
const Key kKeys[] = {
    TEXT_KEY("PortName", PortName),
    INT_KEY("PortType", PortType),
    INT_KEY("VersionMajor", VersionMajor),
    INT_KEY("VersionMinor", VersionMinor),
    TEXT_KEY("CodePageTableFile", CodePageTableFile),
    TEXT_KEY("CodePageTableSection", CodePageTableSection),
    TEXT_KEY("CustomSetupStart", CustomSetupStart),
    TEXT_KEY("CustomSetupEnd", CustomSetupEnd),
    TEXT_KEY("Print55Location", defaults.Print55Location),
    TEXT_KEY("DefaultForm", DefaultForm),
    INT_KEY("VShift", VShift),
    INT_KEY("SeparateGraphics", defaults.SeparateGraphics),
    INT_KEY("LeftProg", LeftProg),
    INT_KEY("RightMostProg", RightMostProg),
    INT_KEY("TopProg", TopProg),
    INT_KEY("SerialSkipInit", SerialSkipInit),
    INT_KEY("Baud", defaults.Baud),
    INT_KEY("IndexModel", defaults.IndexModel),
    INT_KEY("TigerLegacyMode", defaults.TigerLegacyMode),
    INT_KEY("Interline", defaults.Interline),
    INT_KEY("PromptNewPage", defaults.PromptNewPage),
    INT_KEY("ETCAllowEscapeCodes", defaults.ETCAllowEscapeCodes),
    INT_KEY("BrailloPage1Down", defaults.BrailloPage1Down),
    INT_KEY("BrailloSerialNo", defaults.BrailloSerialNo),
    INT_KEY("SignatureSheets", defaults.SignatureSheets),
    INT_KEY("SignatureSheetsTarget", defaults.SignatureSheetsTarget),
    INT_KEY("SignatureSheetsMinimum", defaults.SignatureSheetsMinimum),
    INT_KEY("X55Ordering", X55Ordering),
    INT_KEY("BrailloSepSheet", BrailloSepSheet),
    INT_KEY("BrailloSpacing", BrailloSpacing),
    INT_KEY("BrailloDouble", BrailloDouble),
    INT_KEY("StopBits", defaults.StopBits),
    INT_KEY("DataBits", defaults.DataBits),
    INT_KEY("Parity", Parity),
    INT_KEY("BracketsCurly", defaults.BracketsCurly),
    INT_KEY("LettersUpperCase", defaults.LettersUpperCase),
    INT_KEY("CrMac", defaults.CrMac),
    INT_KEY("LfUnix", defaults.LfUnix),
    INT_KEY("LinesPadded", defaults.LinesPadded),
    INT_KEY("LineWrap", defaults.LineWrap),
    INT_KEY("EndofPage", defaults.EndofPage),
    INT_KEY("PageWrap", defaults.PageWrap),
    INT_KEY("AdditionalDelay", defaults.AdditionalDelay),
    INT_KEY("ControlDelay", defaults.ControlDelay),
    INT_KEY("OneByOne", defaults.OneByOne),
    INT_KEY("Customize", defaults.Customize),
    INT_KEY("Interpoint", Interpoint),
    INT_KEY("SetForZfold", SetForZfold),
    INT_KEY("UseCustomSetup", UseCustomSetup),
    INT_KEY("Handshaking", defaults.Handshaking),
    TEXT_KEY("TranSendInkPrinter", TranSendInkPrinter),
    TEXT_KEY("InterlineFont", InterlineFont),
    INT_KEY("TranSendFontSize", TranSendFontSize),
    INT_KEY("InterlineInkAdjustV", InterlineInkAdjustV),
    INT_KEY("InterlineInkAdjustH", InterlineInkAdjustH),
    INT_KEY("SendSeekTOF", SendSeekTOF),
    INT_KEY("ETSpeaksManaged", ETSpeaksManaged),
    INT_KEY("ETSpeaksOn", ETSpeaksOn),
    INT_KEY("TranSendSEFilter", TranSendSEFilter),
};
#undef INT_KEY
#undef TEXT_KEY

char *field_of(Emb_Configuration__struct *c, const Key &k) {
  return reinterpret_cast<char *>(c) + k.offset;
}
int32_t *int_of(Emb_Configuration__struct *c, const Key &k) {
  return reinterpret_cast<int32_t *>(field_of(c, k));
}

struct FreeRecord {
  void operator()(Emb_Configuration__struct *c) const { free(c); }
};
typedef std::unique_ptr<Emb_Configuration__struct, FreeRecord> Record;

// A record of the set's first model, without an extra area; null when the
// set is empty or memory runs out.
Record first_model_record(Emb_Model_Set *set) {
  Emb_Configuration__struct *c = nullptr;
  if (Emb_Configuration_Create(set, &c, 0) != 0) return Record();
  return Record(c);
}

int load_configuration_helper(Emb_Model_Set *set, Emb_Configuration__struct *c, const char *name,
                              const CONFIG_READ_DATA *r) {
  if (!c || !name || !set || !set->models || set->count <= 0) return -1;
  Record temp = first_model_record(set);
  if (!temp) return -1;
  int major = 1, minor = 0;
  if (load_int(r, "VersionMajor", &major) != 0) major = 1;
  if (load_int(r, "VersionMinor", &minor) != 0) minor = 0;
  const bool old_record = major == 1 && minor == 0;
  char model_name[100];
  if (load_string(r, "Model", model_name, sizeof model_name) != 0) return -1;

  // The generation picks among the models defined once per Index generation;
  // records of 1.0 counted generations from 0.
  int generation = 0;
  if (load_int(r, "IndexModel", &generation) == 0) {
    if (old_record) generation++;
  } else {
    generation = 0;
  }
  if (strncmp(model_name, "Enabling ", 9) == 0 && generation <= 5) generation = 6;
  const Emb_Model__struct *model = nullptr;
  if (Emb_Find_Model(set, model_name, generation, &model) != 0) return -1;

  Emb_Configuration__struct *t = temp.get();
  Emb_Configuration_Reset(t, set, const_cast<Emb_Model__struct *>(model));
  t->VersionMajor = major;
  t->VersionMinor = minor;
  strcpx(t->name, name, sizeof t->name);
  if (generation) t->defaults.IndexModel = generation;

  const Key *port_name = nullptr, *port_type = nullptr;
  for (const Key &k : kKeys) {
    if (strcmp(k.key, "PortName") == 0) { port_name = &k; continue; }
    if (strcmp(k.key, "PortType") == 0) { port_type = &k; continue; }
    if (strncmp(k.key, "Version", 7) == 0) continue;
    int rc = k.size ? load_string(r, k.key, field_of(t, k), k.size)
                    : load_int(r, k.key, int_of(t, k));
    if (rc != 0) {
      t->incompleteLoad = 1;
      if (strcmp(k.key, "IndexModel") == 0) t->defaults.IndexModel = generation;
    }
  }
  if (load_int(r, port_type->key, int_of(t, *port_type)) != 0) t->incompleteLoad = 1;
  if (old_record) {
    // 1.0 records knew no page-end choice for Index embossers, and their
    // generation numbers meant nothing on other machines.
    if (strcmp(model->Driver, "Emb_IndexEmbosserDriver") == 0) {
      if (t->defaults.EndofPage == 0) t->defaults.EndofPage = 1;
    } else {
      t->defaults.IndexModel = 0;
    }
    t->VersionMinor = 1;
  }
  if (load_string(r, port_name->key, field_of(t, *port_name), port_name->size) != 0)
    t->incompleteLoad = 1;

  // A stored value the field cannot hold (a hand-edited or damaged store)
  // is put back and said, rather than sending megabytes of margin or
  // hanging a job.
  std::string outside;
  if (Emb_Configuration_FitStored(t, &outside) > 0)
    wxLogWarning("The embosser configuration \"%s\" holds values out of range: %s.", name, outside.c_str());
  Emb_Configuration_ValidateDefaultForm(t);
  const uint32_t extra = c->extraLength;
  memcpy(c, t, sizeof *c);
  c->extraLength = extra;
  return 0;
}

int save_configuration_helper(Emb_Configuration__struct *c, CONFIG_WRITE_DATA *w) {
  int rc = set_string(w, "Model", c->model ? c->model->name : "");
  for (const Key &k : kKeys) {
    int one = k.size ? set_string(w, k.key, field_of(c, k)) : set_int(w, k.key, *int_of(c, k));
    if (one != 0) rc = -1;  // the others are still written
  }
  return rc;
}

bool quiet_flush(wxFileConfig &store) {
  wxLogNull quiet;
  return store.Flush();
}

// A name that is one group below "Configurations" (the store's own rule).
bool is_config_name(const char *name) {
  return name && *name && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && !strchr(name, '/');
}

struct ListEntry {
  char name[EMB_CONFIG_NAME_SIZE];
  int where;
};
typedef std::vector<ListEntry> ConfigList;

void add_names_to_list(ConfigList &list, ZQEMB_WHERE where, const char *tag) {
  zqembConfig store(where, tag, ZQEMB_READ);
  if (!store.HasGroup("/Configurations")) return;
  store.SetPath("/Configurations");
  wxString group;
  long cookie = 0;
  for (bool more = store.GetFirstGroup(group, cookie); more;
       more = store.GetNextGroup(group, cookie)) {
    wxCharBuffer local = group.mb_str(wxConvLibc);
    if (!local.data()) continue;
    bool listed = false;
    for (const ListEntry &e : list) listed = listed || strcic(e.name, local.data()) == 0;
    if (listed) continue;  // a per-user configuration hides an all-users one
    ListEntry e{};
    strcpx(e.name, local.data(), sizeof e.name);
    e.where = where;
    list.push_back(e);
  }
}

ConfigList build_list(const char *tag) {
  ConfigList list;
  add_names_to_list(list, ZQEMB_USER, tag);
  add_names_to_list(list, ZQEMB_ALL_USERS, tag);
  return list;
}

int g_sys_error = 0;  // the kept system error

}  // namespace

extern "C" int Emb_Configuration_Load_Specific(Emb_Model_Set *set, Emb_Configuration__struct *c,
                                               const char *name, ZQEMB_WHERE where) {
  // Nothing loads for a missing or overlong name, and that is a failure: the
  // caller would otherwise go on with a record it believes was loaded.
  if (!name || strlen(name) >= EMB_CONFIG_NAME_SIZE || !set) return -1;
  zqembConfig store(where, set->tag, name, ZQEMB_READ);
  if (!store.IsUsable()) return -1;
  CONFIG_READ_DATA r{0, nullptr, &store};
  if (load_configuration_helper(set, c, name, &r) != 0) return -1;
  c->StoreWhere = where;
  return 0;
}

extern "C" int Emb_Configuration_Load(Emb_Model_Set *set, Emb_Configuration__struct *c,
                                      const char *name) {
  if (Emb_Configuration_Load_Specific(set, c, name, ZQEMB_USER) == 0) return 0;
  return Emb_Configuration_Load_Specific(set, c, name, ZQEMB_ALL_USERS);
}

extern "C" int Emb_Configuration_Save(Emb_Configuration__struct *c) {
  if (!c || c->valid != EMB_CONFIG_VALID) return -1;
  zqembConfig store(c->StoreWhere, c->set ? c->set->tag : nullptr, c->name, ZQEMB_WRITE);
  if (!store.IsUsable()) return -1;
  CONFIG_WRITE_DATA w{0, nullptr, &store};
  int rc = save_configuration_helper(c, &w);
  // Entries only count once they are in the file.
  if (!quiet_flush(store)) rc = -1;
  return rc;
}

extern "C" int Emb_Configuration_Reg_To_Buf_CustomLoad(
    int (*loader)(void *, Emb_Model_Set *, Emb_Configuration__struct *, const char *), void *data,
    Emb_Model_Set *set, const char *tag, char **text) {
  if (!text) return -1;
  *text = nullptr;
  std::string out;
  long count = 0;
  if (Emb_ConfigList_Count(tag, &count) != 0) count = 0;
  for (int pos = 1; pos <= count; pos++) {
    char name[100];
    if (Emb_ConfigList_GetName(tag, pos, name, sizeof name) != 0) continue;
    Record c = first_model_record(set);
    if (!c) continue;
    int rc = loader ? loader(data, set, c.get(), name)
                    : Emb_Configuration_Load_Specific(set, c.get(), name, ZQEMB_ALL_USERS);
    if (rc != 0 || c->valid != EMB_CONFIG_VALID) continue;
    out += std::to_string(strlen(name)) + ";" + name + ";";
    Emb_DebugLog("  Saving configuration %s to buffer\n", name);
    CONFIG_WRITE_DATA w{1, &out, nullptr};
    save_configuration_helper(c.get(), &w);
    out += "eof=0;";
  }
  *text = strdup(out.c_str());
  return *text ? 0 : -1;
}

extern "C" int Emb_Configuration_Reg_To_Buf(Emb_Model_Set *set, const char *tag, char **text) {
  return Emb_Configuration_Reg_To_Buf_CustomLoad(nullptr, nullptr, set, tag, text);
}

extern "C" int Emb_Configuration_Buf_To_Reg(Emb_Model_Set *set, const char *text) {
  if (!text) return 0;
  KeyTable table;  // one table for the whole text
  const char *p = text;
  const char *const end = text + strlen(text);
  auto read_number = [&](long long *v, bool allow_minus) -> bool {
    bool negative = allow_minus && *p == '-';
    if (negative) p++;
    long long n = 0;
    bool any = false;
    while (isdigit(static_cast<unsigned char>(*p))) {
      if (n < INT_MAX) n = n * 10 + (*p - '0');
      p++;
      any = true;
    }
    *v = negative ? -n : n;
    return any || !negative;
  };
  while (*p) {
    long long name_length = 0;
    read_number(&name_length, false);
    if (*p != ';' && *p != ',') break;
    p++;
    const size_t take = static_cast<size_t>(std::min<long long>(name_length, end - p));
    std::string name(p, take);
    p += take;
    if (name.size() > 99) name.resize(99);
    if (*p != ';') break;
    p++;
    Record c = first_model_record(set);
    if (!c) break;

    bool at_eof = false;
    for (;;) {
      const char *eq = strchr(p, '=');
      if (!eq) break;
      std::string key(p, static_cast<size_t>(eq - p));
      p = eq + 1;
      if (strcic(key.c_str(), "eof") == 0) {
        const char *semi = strchr(p, ';');
        p = semi ? semi + 1 : end;
        at_eof = true;
        break;
      }
      long long value = 0;
      if (!read_number(&value, true)) break;
      if (*p == ';') {
        table[key] = std::to_string(value);
        p++;
      } else if (*p == ',' && value >= 0) {
        p++;
        const size_t n = static_cast<size_t>(std::min<long long>(value, end - p));
        std::string value_text(p, n);
        p += n;
        if (*p != ';' && *p != '=') break;  // a text cut short is not taken
        table[key] = value_text;
        p++;
      } else {
        break;
      }
    }
    CONFIG_READ_DATA r{1, &table, nullptr};
    if (load_configuration_helper(set, c.get(), name.c_str(), &r) == 0) {
      c->StoreWhere = ZQEMB_ALL_USERS;
      Emb_Configuration_Save(c.get());
    }
    if (!at_eof) break;
  }
  return 0;
}

extern "C" int Emb_ConfigList_Count(const char *tag, long *count) {
  ConfigList list = build_list(tag);
  if (list.empty()) return -1;
  if (count) *count = static_cast<long>(list.size());
  return 0;
}

extern "C" int Emb_ConfigList_GetName(const char *tag, int position, char *buffer, unsigned size) {
  ConfigList list = build_list(tag);
  if (position < 1 || static_cast<size_t>(position) > list.size()) return -1;
  if (buffer && size > 0) strcpx(buffer, list[position - 1].name, size);
  return 0;
}

extern "C" int Emb_ConfigList_GetWhere(const char *tag, int position, int *where) {
  ConfigList list = build_list(tag);
  if (position < 1 || static_cast<size_t>(position) > list.size()) return -1;
  if (where) *where = list[position - 1].where;
  return 0;
}

extern "C" int Emb_ConfigList_Delete_Specific(const char *tag, const char *name,
                                              ZQEMB_WHERE where) {
  if (!is_config_name(name)) return -1;  // never a group above or beside the configuration
  zqembConfig store(where, tag, ZQEMB_PLAIN);
  if (!store.DeleteGroup("/Configurations/" + wxString(name, wxConvLibc))) return -1;
  return quiet_flush(store) ? 0 : -1;
}

extern "C" int Emb_ConfigList_Delete(const char *tag, const char *name) {
  if (Emb_ConfigList_Delete_Specific(tag, name, ZQEMB_USER) == 0) return 0;
  return Emb_ConfigList_Delete_Specific(tag, name, ZQEMB_ALL_USERS);
}

extern "C" int Emb_ConfigList_Is_Writable(ZQEMB_WHERE where, const char *tag, int *writable) {
  if (writable) *writable = 0;
  zqembConfig store(where, tag, ZQEMB_PLAIN);
  const wxString group =
      wxString::Format("/_TEST_CONFIG_WRITE_%08lX_%08lX", static_cast<unsigned long>(getpid()),
                       static_cast<unsigned long>(pthread_self()));
  bool ok = store.Write(group + "/TestWrite", 0L) && quiet_flush(store);
  store.DeleteGroup(group);
  if (ok) quiet_flush(store);
  if (writable) *writable = ok ? 1 : 0;
  return 0;
}

int Emb_StoreSysError(int error) {
  if (error) g_sys_error = error;
  return error;
}

extern "C" int Emb_GetSysError(void) { return g_sys_error; }

extern "C" void Emb_DebugLog(const char *format, ...) {
  if (!format) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  wxLogDebug("%s", wxString(line, wxConvLibc));
}
