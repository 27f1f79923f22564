// Opening files by plain name through the search prefixes, narrow and wide.
#include "core/zqios.h"

#include "core/zqcini.h"
#include "core/zqerr.h"

#include <wx/strconv.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/stat.h>

namespace {

// Longest prefix + name the prefix method tries; longer ones are skipped,
// never cut, so that a cut path cannot open some other file.
const size_t kPathMax = 254;

zqios__cache_fn g_cache = nullptr;
void *g_cacheParameter = nullptr;

// A folder opens as a FILE on Linux and fails only at the first read; a data
// file is never a folder, so such a match is passed over.
FILE *OpenFile(const char *path, const char *mode) {
  FILE *f = fopen(path, mode);
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(f);
    return nullptr;
  }
  return f;
}

template <typename C>
void CopyFound(C *found, size_t found_size, const std::basic_string<C> &path) {
  if (!found || found_size == 0) return;
  size_t n = path.size() < found_size - 1 ? path.size() : found_size - 1;
  path.copy(found, n);
  found[n] = 0;
}

std::string Narrow(const std::wstring &w) {
  wxCharBuffer b = wxConvUTF8.cWC2MB(w.c_str());
  return b.data() ? std::string(b.data()) : std::string();
}

std::wstring Wide(const char *s) {
  wxWCharBuffer b = wxConvUTF8.cMB2WC(s);
  return b.data() ? std::wstring(b.data()) : std::wstring();
}

template <typename C>
std::basic_string<C> LowerAscii(const C *name) {
  std::basic_string<C> s(name);
  for (C &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<C>(c - 'A' + 'a');
  return s;
}

FILE *TryMethod(int method, const char *name, char *found, size_t found_size, const char *mode) {
  if (method == 1) {
    FILE *f = OpenFile(name, mode);
    if (f) CopyFound(found, found_size, std::string(name));
    return f;
  }
  if (method != 2) return nullptr;
  std::string lower = LowerAscii(name);
  for (const char *p = zqcprl; *p; p += strlen(p) + 1) {
    if (strlen(p) + lower.size() > kPathMax) continue;
    std::string path = std::string(p) + lower;
    if (FILE *f = OpenFile(path.c_str(), mode)) {
      CopyFound(found, found_size, path);
      return f;
    }
  }
  if (found && found_size) found[0] = 0;
  return nullptr;
}

FILE *TryMethodW(int method, const wchar_t *name, wchar_t *found, size_t found_size,
                 const wchar_t *mode) {
  std::string narrowMode = Narrow(mode);
  if (narrowMode.empty() || narrowMode.size() > 20) return nullptr;
  if (method == 1) {
    std::string path = Narrow(name);
    if (path.empty() || path.size() > 256) return nullptr;
    FILE *f = OpenFile(path.c_str(), narrowMode.c_str());
    if (f) CopyFound(found, found_size, std::wstring(name));
    return f;
  }
  if (method != 2) return nullptr;
  std::wstring lower = LowerAscii(name);
  for (const char *p = zqcprl; *p; p += strlen(p) + 1) {
    std::wstring prefix = Wide(p);
    if (prefix.size() > 255 || prefix.size() + lower.size() > kPathMax) continue;
    std::wstring path = prefix + lower;
    std::string bytes = Narrow(path);
    if (bytes.empty() || bytes.size() > 256) continue;
    if (FILE *f = OpenFile(bytes.c_str(), narrowMode.c_str())) {
      CopyFound(found, found_size, path);
      return f;
    }
  }
  if (found && found_size) found[0] = 0;
  return nullptr;
}

int Method(int strategy, int group) { return (strategy >> (8 - 4 * group)) & 0xF; }

}  // namespace

FILE *zqios_search_fopen(const char *name, char *found, size_t found_size,
                         const char *open_mode, int strategy) {
  if (!name || !open_mode) return nullptr;
  for (int g = 0; g < 3; ++g)
    if (FILE *f = TryMethod(Method(strategy, g), name, found, found_size, open_mode)) return f;
  return nullptr;
}

FILE *zqios_search_fopen_w(const wchar_t *name, wchar_t *found, size_t found_size,
                           const wchar_t *open_mode, int strategy) {
  if (!name || !open_mode) return nullptr;
  for (int g = 0; g < 3; ++g)
    if (FILE *f = TryMethodW(Method(strategy, g), name, found, found_size, open_mode)) return f;
  return nullptr;
}

FILE *fopes(const char *name, const char *open_mode, char *found) {
  if (!name || !open_mode) return nullptr;
  if (*name) return zqios_search_fopen(name, found, 255, open_mode, ZQIOS_NAME_THEN_PREFIX);
  if (found) found[0] = '\0';
  return strcmp(open_mode, "w") == 0 || strcmp(open_mode, "wb") == 0 ? stdout : stdin;
}

FILE *fopes_w(const wchar_t *name, const wchar_t *open_mode, wchar_t *found) {
  return zqios_search_fopen_w(name, found, 255, open_mode, ZQIOS_NAME_THEN_PREFIX);
}

FILE *fopes_skip_unprefixed(const char *name, const char *open_mode, char *found) {
  return zqios_search_fopen(name, found, 255, open_mode, ZQIOS_BY_PREFIX);
}

FILE *fopes_skip_unprefixed_w(const wchar_t *name, const wchar_t *open_mode, wchar_t *found) {
  return zqios_search_fopen_w(name, found, 255, open_mode, ZQIOS_BY_PREFIX);
}

// The search of both stream-level openers: one method per group, with the
// cached-stream hook asked before and after each.
template <typename C, typename Open>
static int ActivateBySearch(zqios__s_stream *stream, const C *name, C *found, size_t found_size,
                            int mode, int strategy, Open open) {
  if (stream->active) {
    zqerr_report_activate(stream->report, "zqios", ZQIOS_E_ACTIVE);
    return ZQIOS_E_ACTIVE;
  }
  if (!name || mode < 0 || mode > 3) return ZQIOS_E_NOTFOUND;
  C own[256];
  if (!found) {
    own[0] = 0;
    found = own;
    found_size = 256;
  }
  const int charSize = sizeof(C) == 1 ? 1 : 4;
  for (int g = 0; g < 3 && !stream->active; ++g) {
    int method = Method(strategy, g);
    if (method != 1 && method != 2) continue;
    if (!(strategy & ZQIOS_NO_CACHE) && g_cache) {
      if (g_cache(g_cacheParameter, 0, stream, mode, nullptr, charSize, name, method, found,
                  found_size) == 0)
        continue;  // the hook took charge; the loop ends if it bound the stream
    }
    FILE *f = open(method, name, found, found_size, mode);
    if (g_cache && g_cache(g_cacheParameter, 1, stream, mode, f, charSize, name, method, found,
                           found_size) == 0 &&
        stream->active) {
      if (f) fclose(f);
      break;
    }
    if (f && zqios_stream_activate_fp(stream, f, mode, 1) != 0) fclose(f);
  }
  return stream->active ? 0 : ZQIOS_E_NOTFOUND;
}

int zqios_stream_activate_filename_search(zqios__s_stream *stream, const char *name,
                                          char *found, size_t found_size, int mode,
                                          int strategy) {
  return ActivateBySearch(stream, name, found, found_size, mode, strategy,
                          [](int method, const char *n, char *fd, size_t fs, int m) {
                            return TryMethod(method, n, fd, fs, zqios_fopen_mode(m));
                          });
}

int zqios_stream_activate_filename_search_w(zqios__s_stream *stream, const wchar_t *name,
                                            wchar_t *found, size_t found_size, int mode,
                                            int strategy) {
  return ActivateBySearch(stream, name, found, found_size, mode, strategy,
                          [](int method, const wchar_t *n, wchar_t *fd, size_t fs, int m) {
                            return TryMethodW(method, n, fd, fs, zqios_fopen_mode_w(m));
                          });
}

template <typename C, typename Activate>
static zqios__s_stream *SearchOpen(const C *name, C *found, size_t found_size, int mode,
                                   int strategy, Activate activate) {
  auto *s = static_cast<zqios__s_stream *>(malloc(sizeof(zqios__s_stream)));
  if (!s) return nullptr;
  zqios_stream_create(s, nullptr);
  if (activate(s, name, found, found_size, mode, strategy) != 0) {
    zqios_stream_destroy(s);  // a hook may have bound and failed half-way
    free(s);
    return nullptr;
  }
  return s;
}

zqios__s_stream *zqios_search_open(const char *name, char *found, size_t found_size, int mode,
                                   int strategy) {
  return SearchOpen(name, found, found_size, mode, strategy,
                    zqios_stream_activate_filename_search);
}

zqios__s_stream *zqios_search_open_w(const wchar_t *name, wchar_t *found, size_t found_size,
                                     int mode, int strategy) {
  return SearchOpen(name, found, found_size, mode, strategy,
                    zqios_stream_activate_filename_search_w);
}

int zqios_close(zqios__s_stream *stream) {
  if (!stream) return -1;
  int rc;
  if (stream->active) {
    rc = zqios_stream_deactivate(stream, nullptr) == 0 ? 0 : -1;
  } else {
    zqerr_report_activate(stream->report, "zqios", ZQIOS_E_INACTIVE);
    rc = -1;
  }
  free(stream);
  return rc;
}

int zqios_search_add_cache(zqios__cache_fn hook, void *parameter, zqios__cache_fn *old_hook,
                           void **old_parameter) {
  if (old_hook) *old_hook = g_cache;
  if (old_parameter) *old_parameter = g_cacheParameter;
  g_cache = hook;
  g_cacheParameter = hook ? parameter : nullptr;
  return 0;
}
