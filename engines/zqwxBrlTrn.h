// Client of the outside braille translation library: the wrapper that
// loads the library and resolves its BRLTRN_ functions, the XML manifest
// of its languages and their table files, and the translator that creates
// the library's engines for a language.
//
// The library is outside code run inside the program, so it is loaded only
// from an absolute path (the installation's, see InstalledPath), never by a
// bare name that the dynamic loader would look up on its search path.
#pragma once

#include <wx/dynlib.h>
#include <wx/hashmap.h>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>

class wxXmlNode;

// The library's functions as the client calls them; each returns 0 for
// success. Wide strings are zero-terminated wchar_t.
extern "C" {
typedef uint16_t (*BRLTRN_Version_fn)(uint16_t *major, uint16_t *minor);
typedef uint16_t (*BRLTRN_CreateA_fn)(const char *btb, const char *sct, void **handle,
                                      const char *extra, const char *chitab);
typedef uint16_t (*BRLTRN_CreateW_fn)(const wchar_t *btb, const wchar_t *sct, void **handle,
                                      const wchar_t *extra, const wchar_t *chitab);
typedef uint16_t (*BRLTRN_Destroy_fn)(void **handle);
typedef uint16_t (*BRLTRN_TranslateString_fn)(void *handle, const wchar_t *input,
                                              wchar_t *output, uint16_t a, uint16_t b, void *c);
typedef uint16_t (*BRLTRN_AddScrub_fn)(void *handle, const wchar_t *sbt, int a, int b);
typedef uint16_t (*BRLTRN_AddSecondaryTranslator_fn)(void *handle, const wchar_t *btb,
                                                     const wchar_t *sct);
}

enum {
  ZQWX_BRLTRN_MAJOR = 8,          // the one version the client speaks
  ZQWX_BRLTRN_MINOR = 1,
  ZQWX_BRLTRN_NOT_LOADED = 0xFFFF,  // Translate without a library
};

class zqwxBrlTrnLib {
 public:
  zqwxBrlTrnLib() { Init(); }
  ~zqwxBrlTrnLib() { Unload(); }
  zqwxBrlTrnLib(const zqwxBrlTrnLib &) = delete;
  zqwxBrlTrnLib &operator=(const zqwxBrlTrnLib &) = delete;

  // Loads the library at the absolute path name and resolves its seven
  // functions; it stays loaded only when all are there and it reports
  // version 8.1. False (nothing loaded) otherwise, and for a relative name.
  bool Load(const wxString &name, int flags = wxDL_DEFAULT);
  void Unload();
  // Clears the version and the entry points only.
  void Init();
  bool IsLoaded() const { return m_library.IsLoaded(); }
  // The installed library: <prefix>/lib/zindle/libbrltrn.so beside the
  // program's <prefix>/bin (exeDir is the executable's folder).
  static wxString InstalledPath(const wxString &exeDir);

  uint16_t Translate(void *engine, const wchar_t *input, wchar_t *output, unsigned a, unsigned b,
                     void *c) const;

  wxDynamicLibrary m_library;
  uint16_t m_major, m_minor;
  BRLTRN_Version_fn m_Version;
  BRLTRN_CreateA_fn m_CreateA;
  BRLTRN_CreateW_fn m_CreateW;
  BRLTRN_Destroy_fn m_Destroy;
  BRLTRN_TranslateString_fn m_TranslateString;
  void *m_unused;
  BRLTRN_AddScrub_fn m_AddScrub;
  BRLTRN_AddSecondaryTranslator_fn m_AddSecondaryTranslator;
};

// The tables of one direction; names without extension.
struct zqwxBrlTrnTablePair {
  bool valid = false;  // both a rule table and an input table are named
  wxString btb, sct, sbt, secondaryBtb, secondarySct;
  // Reads the five attributes of element; returns valid.
  bool Parse(const wxXmlNode *element);
};

struct zqwxBrlTrnLanguage {
  wxString name, prefix;
  zqwxBrlTrnTablePair printToBraille, brailleToPrint;
  wxString sampleText;
};

WX_DECLARE_STRING_HASH_MAP(zqwxBrlTrnLanguage *, zqwxBrlTrnLanguageCollectionBase);

// Owns its languages.
class zqwxBrlTrnLanguageCollection : public zqwxBrlTrnLanguageCollectionBase {
 public:
  zqwxBrlTrnLanguageCollection() = default;
  ~zqwxBrlTrnLanguageCollection() { Empty(); }
  zqwxBrlTrnLanguageCollection(const zqwxBrlTrnLanguageCollection &) = delete;
  zqwxBrlTrnLanguageCollection &operator=(const zqwxBrlTrnLanguageCollection &) = delete;
  // Reads the manifest at path; a file that does not parse leaves the
  // collection as it was (and logs "Cannot parse").
  void ParseManifest(const wxString &path);
  // The names of all languages, sorted.
  wxArrayString GetNames() const;
  void Empty();
};

class zqwxBrlTrnTranslator {
 public:
  explicit zqwxBrlTrnTranslator(zqwxBrlTrnLib &library) : m_library(library) {}
  ~zqwxBrlTrnTranslator();
  zqwxBrlTrnTranslator(const zqwxBrlTrnTranslator &) = delete;
  zqwxBrlTrnTranslator &operator=(const zqwxBrlTrnTranslator &) = delete;

  // Makes language current and creates its two engines from the tables in
  // folder; the engines of the previous language are destroyed first.
  void SetLanguage(const zqwxBrlTrnLanguage *language, const wxString &folder,
                   const wxString &extra);
  // One engine for a table pair; null when the pair is incomplete or the
  // library refuses a step (a handle made on the way is destroyed).
  void *CreateEngine(const zqwxBrlTrnTablePair &pair, const wxString &folder,
                     const wxString &extra);
  static wxString PathToTable(const wxString &folder, const wxString &name);

  const zqwxBrlTrnLanguage *m_language = nullptr;
  void *m_printToBraille = nullptr;
  void *m_brailleToPrint = nullptr;

 private:
  void DestroyEngine(void **handle);
  zqwxBrlTrnLib &m_library;
};
