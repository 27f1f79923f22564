// Client of the outside braille translation library.
#include "engines/zqwxBrlTrn.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

// ---- The library ----

void zqwxBrlTrnLib::Init() {
  m_major = m_minor = 0;
  m_Version = nullptr;
  m_CreateA = nullptr;
  m_CreateW = nullptr;
  m_Destroy = nullptr;
  m_TranslateString = nullptr;
  m_unused = nullptr;
  m_AddScrub = nullptr;
  m_AddSecondaryTranslator = nullptr;
}

void zqwxBrlTrnLib::Unload() {
  if (m_library.IsLoaded()) m_library.Unload();
  Init();
}

wxString zqwxBrlTrnLib::InstalledPath(const wxString &exeDir) {
  wxFileName dir = wxFileName::DirName(exeDir);
  if (dir.GetDirCount() > 0) dir.RemoveLastDir();
  dir.AppendDir("lib");
  dir.AppendDir("zindle");
  return wxFileName(dir.GetPath(), "libbrltrn.so").GetFullPath();
}

bool zqwxBrlTrnLib::Load(const wxString &name, int flags) {
  Unload();
  // A bare or relative name would be resolved by the dynamic loader's search
  // path or the working folder: anyone who controls either could have their
  // code run inside the program.
  if (name.empty() || !wxFileName(name).IsAbsolute()) return false;
  {
    wxLogNull quiet;  // a missing library is an answer, not an error to show
    if (!m_library.Load(name, flags | wxDL_VERBATIM)) return false;
  }
  auto sym = [&](const char *n) {
    wxLogNull quiet;
    return m_library.HasSymbol(n) ? m_library.GetSymbol(n) : nullptr;
  };
  m_Version = reinterpret_cast<BRLTRN_Version_fn>(sym("BRLTRN_Version"));
  m_CreateA = reinterpret_cast<BRLTRN_CreateA_fn>(sym("BRLTRN_CreateA"));
  m_CreateW = reinterpret_cast<BRLTRN_CreateW_fn>(sym("BRLTRN_CreateW"));
  m_Destroy = reinterpret_cast<BRLTRN_Destroy_fn>(sym("BRLTRN_Destroy"));
  m_TranslateString = reinterpret_cast<BRLTRN_TranslateString_fn>(sym("BRLTRN_TranslateString"));
  m_AddScrub = reinterpret_cast<BRLTRN_AddScrub_fn>(sym("BRLTRN_AddScrub"));
  m_AddSecondaryTranslator =
      reinterpret_cast<BRLTRN_AddSecondaryTranslator_fn>(sym("BRLTRN_AddSecondaryTranslator"));
  bool all = m_Version && m_CreateA && m_CreateW && m_Destroy && m_TranslateString && m_AddScrub &&
             m_AddSecondaryTranslator;
  uint16_t major = 0, minor = 0;
  if (!all || m_Version(&major, &minor) != 0 || major != ZQWX_BRLTRN_MAJOR ||
      minor != ZQWX_BRLTRN_MINOR) {
    Unload();
    return false;
  }
  m_major = major;
  m_minor = minor;
  return true;
}

uint16_t zqwxBrlTrnLib::Translate(void *engine, const wchar_t *input, wchar_t *output,
                                  unsigned a, unsigned b, void *c) const {
  if (!m_TranslateString) return ZQWX_BRLTRN_NOT_LOADED;
  return m_TranslateString(engine, input, output, static_cast<uint16_t>(a),
                           static_cast<uint16_t>(b), c);
}

// ---- The manifest ----

bool zqwxBrlTrnTablePair::Parse(const wxXmlNode *element) {
  btb = element->GetAttribute("btb");
  sct = element->GetAttribute("sct");
  sbt = element->GetAttribute("sbt");
  secondaryBtb = element->GetAttribute("secondaryBtb");
  secondarySct = element->GetAttribute("secondarySct");
  valid = !btb.empty() && !sct.empty();
  return valid;
}

void zqwxBrlTrnLanguageCollection::Empty() {
  for (auto &entry : *this) delete entry.second;
  clear();
}

wxArrayString zqwxBrlTrnLanguageCollection::GetNames() const {
  wxArrayString names;
  for (const auto &entry : *this) names.Add(entry.first);
  names.Sort();
  return names;
}

void zqwxBrlTrnLanguageCollection::ParseManifest(const wxString &path) {
  wxXmlDocument doc;
  {
    wxLogNull quiet;  // the parser's own messages; ours follows
    doc.Load(path, "UTF-8");
  }
  if (!doc.IsOk() || !doc.GetRoot()) {
    wxLogError("Cannot parse %s", path);
    return;
  }
  Empty();
  wxLogMessage("Manifest Loaded");
  const wxXmlNode *root = doc.GetRoot();
  if (root->GetName() != "languages") return;
  for (const wxXmlNode *lang = root->GetChildren(); lang; lang = lang->GetNext()) {
    if (lang->GetType() != wxXML_ELEMENT_NODE || lang->GetName() != "language") continue;
    const wxXmlNode *p2b = nullptr, *b2p = nullptr, *sample = nullptr;
    for (const wxXmlNode *n = lang->GetChildren(); n; n = n->GetNext()) {
      if (n->GetType() != wxXML_ELEMENT_NODE) continue;
      const wxXmlNode **slot = n->GetName() == "printToBraille"   ? &p2b
                               : n->GetName() == "brailleToPrint" ? &b2p
                               : n->GetName() == "sampleText"     ? &sample
                                                                  : nullptr;
      if (!slot) continue;
      if (*slot)
        wxLogWarning("Extra %s node ignored at %d", n->GetName(), n->GetLineNumber());
      else
        *slot = n;
    }
    wxString name;
    if (!lang->GetAttribute("name", &name)) {
      wxLogWarning("Unnamed language ignored at %d", lang->GetLineNumber());
      continue;
    }
    auto *language = new zqwxBrlTrnLanguage;
    language->name = name;
    language->prefix = lang->GetAttribute("prefix");
    if (sample) language->sampleText = sample->GetNodeContent();
    if (p2b) language->printToBraille.Parse(p2b);
    if (b2p) language->brailleToPrint.Parse(b2p);
    if (!language->printToBraille.valid && !language->brailleToPrint.valid) {
      wxLogWarning("No translation specified at %d", lang->GetLineNumber());
      delete language;
      continue;
    }
    zqwxBrlTrnLanguage *&entry = (*this)[name];
    delete entry;
    entry = language;
  }
}

// ---- The translator ----

zqwxBrlTrnTranslator::~zqwxBrlTrnTranslator() {
  DestroyEngine(&m_printToBraille);
  DestroyEngine(&m_brailleToPrint);
}

wxString zqwxBrlTrnTranslator::PathToTable(const wxString &folder, const wxString &name) {
  return wxFileName(folder, name).GetFullPath();
}

void zqwxBrlTrnTranslator::DestroyEngine(void **handle) {
  if (*handle && m_library.m_Destroy) m_library.m_Destroy(handle);
  *handle = nullptr;
}

// The engines of the language left behind are destroyed, not given up:
// every change of language would otherwise keep two engines alive in the
// library for the rest of the session.
void zqwxBrlTrnTranslator::SetLanguage(const zqwxBrlTrnLanguage *language,
                                       const wxString &folder, const wxString &extra) {
  DestroyEngine(&m_printToBraille);
  DestroyEngine(&m_brailleToPrint);
  m_language = language;
  if (language && m_library.m_CreateW) {
    m_printToBraille = CreateEngine(language->printToBraille, folder, extra);
    m_brailleToPrint = CreateEngine(language->brailleToPrint, folder, extra);
  }
}

void *zqwxBrlTrnTranslator::CreateEngine(const zqwxBrlTrnTablePair &pair, const wxString &folder,
                                         const wxString &extra) {
  if (pair.btb.empty() || pair.sct.empty() || !m_library.m_CreateW) return nullptr;
  wxLogMessage("Creating translation engine");
  wxString btb = PathToTable(folder, pair.btb + ".btb");
  wxString sct = PathToTable(folder, pair.sct + ".sct");
  wxString chitab = PathToTable(folder, "chitab.txt");
  void *handle = nullptr;
  uint16_t rc = m_library.m_CreateW(btb.wc_str(), sct.wc_str(), &handle, extra.wc_str(),
                                    chitab.wc_str());
  if (rc != 0 || !handle) {
    wxLogError("create(%s,\n%s,\n&handle,\n%s,\n%s) -> 0x%04X", btb, sct, extra, chitab,
               unsigned(rc));
    DestroyEngine(&handle);
    return nullptr;
  }
  if (!pair.secondaryBtb.empty() && !pair.secondarySct.empty()) {
    wxString sbtb = PathToTable(folder, pair.secondaryBtb + ".btb");
    wxString ssct = PathToTable(folder, pair.secondarySct + ".sct");
    rc = m_library.m_AddSecondaryTranslator(handle, sbtb.wc_str(), ssct.wc_str());
    if (rc != 0) {
      wxLogError("m_BrlTrn.addSecondaryTranslator(handle,\n%s,\n%s) -> 0x%04X", sbtb, ssct,
                 unsigned(rc));
      DestroyEngine(&handle);
      return nullptr;
    }
  }
  if (!pair.sbt.empty()) {
    wxString sbt = PathToTable(folder, pair.sbt + ".sbt");
    rc = m_library.m_AddScrub(handle, sbt.wc_str(), 1, 0);
    if (rc != 0) {
      wxLogError("m_BrlTrn.addScrub(handle, \"%s\", 1, 0) -> 0x%04X", sbt, unsigned(rc));
      DestroyEngine(&handle);
      return nullptr;
    }
  }
  return handle;
}
