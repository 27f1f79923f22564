// The translation-table catalogue "tollip.tlq".
#include "docdata/zorTollip.h"

#include "base/zorDebugFile.h"
#include "core/zqios.h"
#include "core/zqmem.h"
#include "core/zqslistr.h"

#include "docdata/zorWindSpecs.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

zorLanguageSpec zorLanguageDefinition[ZOR_MAX_LANGUAGES];
int zorMaximumLanguageIndex = 0;
s_zq_slistr_sl_def *zorLanguageDisplayNames = nullptr;
zorDesignatorHash gDesignatorHash(101);

namespace {

// The languages whose display names the message catalogue translates: the
// catalogue's "LANG_X" names the key LANGUAGE_X.
const char *const kLangId[] = {
  "AFRIKAANS",
  "AFRIKAANS_PREUNIFIED",
  "ALBANIAN",
  "AMHARIC",
  "ARABIC",
  "ARABIC_PRE2002",
  "ARMENIAN",
  "ARMENIAN_WESTERN",
  "ASSAMESE",
  "AWADHI",
  "AZERBAIJANI",
  "BASHKIR",
  "BASQUE",
  "BELARUSIAN",
  "BENGALI",
  "BENGALI_BANGLADESH",
  "BHOJPURI",
  "BIBLICAL",
  "BOSNIAN",
  "BULGARIAN_UNCONTRACTED",
  "BURMESE",
  "CATALAN",
  "CEBUANO",
  "CHEWA",
  "CHINESE_MANDARIN",
  "CHINESE_TAIWAN",
  "CHINESE_YUE",
  "CHITTAGONIAN",
  "CHUVASH",
  "CROATIAN",
  "CZECH",
  "DANISH",
  "DANISH_1993",
  "DARI",
  "DHIVEHI",
  "DUTCH",
  "DZONGKHA",
  "EBU_PHARMA",
  "ENGLISH_AMERICAN",
  "ENGLISH_AMERICAN_TEXTBOOK",
  "ENGLISH_AMERICAN_TEXTBOOK_EMPHASES",
  "ENGLISH_AUSTRALIAN",
  "ENGLISH_BRITISH",
  "ENGLISH_BRITISH_CAPITALS",
  "ENGLISH_MOON_CAPITALS",
  "ENGLISH_SOUTH_AFRICAN",
  "ENGLISH_UNIFIED",
  "ESPERANTO",
  "ESTONIAN",
  "EWE",
  "FAROESE",
  "FARSI",
  "FILIPINO",
  "FINNISH_UNCONTRACTED",
  "FRENCH",
  "FRENCH_QUEBEC",
  "FRENCH_UNIFIED",
  "FULA",
  "GAELIC_CAPITALS",
  "GAELIC_PRE_UIB",
  "GALICIAN",
  "GEORGIAN",
  "GERMAN",
  "GREEK_CLASSICAL_AMERICAN",
  "GREEK_MODERN_UNCONTRACTED",
  "GREENLANDIC",
  "GUARANI",
  "GUJARATI",
  "HAITIAN_CREOLE",
  "HARYANVI",
  "HAUSA",
  "HEBREW_AMERICAN_UNCONTRACTED",
  "HEBREW_ISRAELI_UNCONTRACTED",
  "HILIGAYNON",
  "HINDI",
  "HMONG_RPA",
  "HUNGARIAN",
  "ICELANDIC",
  "IGBO",
  "ILOCANO",
  "INDONESIAN",
  "INGUSH",
  "INUPIAQ",
  "IPA",
  "ITALIAN_UNCONTRACTED",
  "JAPANESE",
  "JAVANESE",
  "KALANGA",
  "KANNADA",
  "KAZAKH",
  "KHASI",
  "KHAKAS",
  "KHMER",
  "KIKONGO",
  "KINYARWANDA",
  "KIRGHIZ",
  "KIRUNDI",
  "KITUBA",
  "KOREAN",
  "KURDISH",
  "KURUX",
  "LAO",
  "LATIN_SCRIPT",
  "LATIN_UNCONTRACTED",
  "LATVIAN",
  "LEB_LANGO",
  "LISU",
  "LITHUANIAN",
  "LUBA_KASAI",
  "LUXEMBOURGISH",
  "MACEDONIAN",
  "MADURESE",
  "MAGAHI",
  "MAITHILI",
  "MALAGASY",
  "MALAY",
  "MALAYALAM",
  "MALTESE",
  "MARATHI",
  "MATH_ARABIC",
  "MATH_DUTCH",
  "MATH_ESTONIAN",
  "MATH_FINNISH",
  "MATH_GERMAN",
  "MATH_ISRAELI",
  "MATH_ITALIAN",
  "MATH_NEMETH72M",
  "MATH_PORTUGUESE",
  "MATH_QUEBEC",
  "MATH_RUSSIAN",
  "MATH_SPANISH",
  "MATH_SWEDISH",
  "MATH_TURKISH",
  "MEITEI",
  "MIKMAW",
  "MONGOLIAN",
  "MONTENEGRIN",
  "NAVAJO",
  "NDEBELE",
  "NEPALI",
  "NGUNI",
  "NORWEGIAN",
  "ORIYA",
  "OROMO",
  "PANJABI",
  "PAPIAMENTO",
  "POLISH",
  "PORTUGUESE_BRAZILIAN",
  "PUSHTO",
  "QUECHUA",
  "ROMANIAN",
  "RUSSIAN_UNCONTRACTED",
  "SADRI",
  "SANSKRIT",
  "SANTALI",
  "SEMITIC",
  "SERBIAN",
  "SHONA",
  "SINDHI",
  "SINHALA",
  "SLOVAK",
  "SLOVENIAN",
  "SOMALI",
  "SOTHO",
  "SPANISH",
  "SPANISH_REDUCIDA",
  "SUNDANESE",
  "SWAHILI",
  "SWATI",
  "SWEDISH_UNCONTRACTED_CAPITALS",
  "SYLHETI",
  "TAGALOG",
  "TAJIK",
  "TAMIL",
  "TATAR",
  "TELUGU",
  "THAI",
  "TIBETAN",
  "TIGRINYA",
  "TONGA",
  "TSONGA",
  "TSWANA",
  "TURKISH",
  "TURKMEN",
  "UDMURT",
  "UKRAINIAN",
  "UMBUNDU",
  "UNICODE",
  "URDU",
  "URDU_PAKISTANI",
  "UZBEK",
  "VENDA",
  "VIETNAMESE_UNCONTRACTED",
  "WELSH_CAPITALS",
  "WELSH_PRE_2015",
  "WEST_AFRICAN",
  "XHOSA",
  "YORUBA",
  "ZULU",
};

// Parse states of a reading.
enum { ST_NONE = 0, ST_REGION = 1, ST_DESIGNATOR = 2, ST_LANGUAGE = 3 };

struct ReadState {
  int state = ST_NONE;
  wchar_t displayName[50] = L"";   // of the language being read
  char designators[30] = "";
  zorLanguageSpec lang{};          // the language being read
  int next = 0;                    // the next free language index
  FILE *dump = nullptr;            // "languages.html" while debugging, else null
};

// The regions of a mask as the dump names them.
std::string RegionNames(int mask) {
  if (mask == -1) return "(All)";
  static const char *const kNames[] = {"America", "Europe", "Asia", "Africa", "Pacific"};
  std::string names;
  for (int bit = 0; bit < 5; bit++) {
    if (!(mask & (1 << bit))) continue;
    if (!names.empty()) names += ", ";
    names += kNames[bit];
  }
  return names.empty() ? "(None)" : names;
}

void DumpStart(FILE *f) {
  if (!f) return;
  fputs("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html>\n<body>\n<table>\n<thead>\n<tr>\n"
        "<td>Region</td><td>Table Designator</td><td>Language</td>\n</tr>\n</thead>\n<tbody>\n",
        f);
}

void DumpEnd(FILE *f) {
  if (f) fputs("</tbody>\n</table>\n</body>\n</html>\n", f);
}

wxString FromFile(const char *text) {
  wxString s = wxString::FromUTF8(text);
  return s.empty() && *text ? wxString(text, wxConvISO8859_1) : s;
}

void Copy(char *out, size_t size, const char *from, size_t n) {
  if (n >= size) n = size - 1;
  memcpy(out, from, n);
  out[n] = '\0';
}

// A table name: leading blanks skipped, up to the separator, trailing blanks
// dropped, at most 8 characters.
void TableName(char *out, const char *from, const char *end) {
  while (from < end && isspace(static_cast<unsigned char>(*from))) from++;
  while (end > from && isspace(static_cast<unsigned char>(end[-1]))) end--;
  Copy(out, 9, from, end - from);
}

// The name with double quotes removed and "\x" taken as x, then the
// catalogue's translation of its LANGUAGE_ key when it has one.
void DisplayName(const char *name, wchar_t *out) {
  char plain[100];
  size_t n = 0;
  for (const char *p = name; *p && n < sizeof plain - 1; p++) {
    if (*p == '"') continue;
    if (*p == '\\' && p[1]) p++;
    plain[n++] = *p;
  }
  plain[n] = '\0';
  wxString shown = FromFile(plain);
  if (strncasecmp(plain, "LANG_", 5) == 0) {
    for (const char *id : kLangId) {
      if (strcasecmp(plain + 5, id) != 0) continue;
      wxString key = wxString("LANGUAGE_") + id;
      const wxString *t = wxTranslations::Get() ? wxTranslations::Get()->GetTranslatedString(key) : nullptr;
      if (t && !t->empty()) shown = *t;
      break;
    }
  }
  wcsncpy(out, shown.wc_str(), 49);
  out[49] = L'\0';
}

// A list whose record the list code owns (destroying it frees the record).
s_zq_slistr_sl_def *NewList(bool wide, int dataSize) {
  auto *list = static_cast<s_zq_slistr_sl_def *>(zqc_alloc(sizeof(s_zq_slistr_sl_def)));
  if (!list) return nullptr;
  return wide ? zq_xvtr_swlist_init(list, ZQ_SLIST_OWNED | dataSize) : zq_xvtr_slist_init(list, ZQ_SLIST_OWNED | dataSize);
}

void FreeSteps(zorLanguageSpec &lang) {
  if (lang.stepDescriptions) zq_xvtr_swlist_destroy(lang.stepDescriptions);
  if (lang.stepTables) zq_xvtr_slist_destroy(lang.stepTables);
  lang.stepDescriptions = lang.stepTables = nullptr;
}

// Takes the next index for the language read; a language without a first
// table name takes one but stores nothing.
int Complete(ReadState &rs) {
  int index = rs.next;
  if (index >= ZOR_MAX_LANGUAGES) {
    FreeSteps(rs.lang);
    return ERRSTR_TQ_TOO_MANY_LANGUAGES;
  }
  rs.next++;
  if (rs.lang.tables[0][0]) {
    if (!zq_xvtr_swlist_add_sorted(zorLanguageDisplayNames, rs.displayName, index, 0, 0)) {
      FreeSteps(rs.lang);
      return ERRSTR_TQ_CANT_ADD_STRING;
    }
    zorLanguageDefinition[index] = rs.lang;   // the step lists move with it
    for (char *d = rs.designators;;) {
      char *semi = strchr(d, ';');
      if (semi) *semi = '\0';
      gDesignatorHash[FromFile(d)] = index;
      if (!semi) break;
      d = semi + 1;
    }
  } else {
    FreeSteps(rs.lang);
  }
  zorMaximumLanguageIndex = rs.next;
  // Each language starts without a help page, so that one that names none
  // never points at another language's page.
  rs.lang = zorLanguageSpec{};
  rs.displayName[0] = L'\0';
  rs.designators[0] = '\0';
  return 0;
}

int RegionMask(const char *line) {
  static const struct {
    const char *word;
    int bit;
  } kWords[] = {{"america", ZOR_REGION_AMERICA}, {"europe", ZOR_REGION_EUROPE}, {"asia", ZOR_REGION_ASIA},
                {"africa", ZOR_REGION_AFRICA},   {"pacific", ZOR_REGION_PACIFIC}, {"debug", ZOR_REGION_DEBUG}};
  int mask = 0;
  for (const auto &w : kWords)
    if (strcasestr(line, w.word)) mask |= w.bit;
  return mask;
}

int Line(ReadState &rs, char *line) {
  const char *text = line;
  while (isspace(static_cast<unsigned char>(*text))) text++;
  // Designator line: "/", "+", "/", "+" in this order.
  const char *s1 = strchr(text, '/');
  const char *p1 = s1 ? strchr(s1 + 1, '+') : nullptr;
  const char *s2 = p1 ? strchr(p1 + 1, '/') : nullptr;
  const char *p2 = s2 ? strchr(s2 + 1, '+') : nullptr;
  if (p2) {
    if (rs.state == ST_NONE) return ERRSTR_TQ_NO_SECTION;
    if (rs.state == ST_REGION) return ERRSTR_TQ_NO_REGIONS;
    if (rs.state == ST_LANGUAGE) return ERRSTR_TQ_DUPLICATE_TABLENAMES;
    Copy(rs.designators, sizeof rs.designators, text, s1 - text);
    TableName(rs.lang.tables[0], s1 + 1, p1);
    TableName(rs.lang.tables[1], p1 + 1, s2);
    TableName(rs.lang.tables[2], s2 + 1, p2);
    TableName(rs.lang.tables[3], p2 + 1, text + strlen(text));
    DisplayName(rs.lang.name, rs.displayName);
    if (rs.dump) {
      fprintf(rs.dump, "<tr>\n<td>%s</td>\n<td>%s</td>\n<td><a href = \"%s\">%s</td>\n</tr>\n",
              RegionNames(rs.lang.regionMask).c_str(), rs.designators, rs.lang.helpPage,
              wxString(rs.displayName).utf8_str().data());
    }
    rs.state = ST_LANGUAGE;
    return 0;
  }
  if (strcasestr(line, ".htm")) {
    Copy(rs.lang.helpPage, sizeof rs.lang.helpPage, line, strlen(line));
    return 0;
  }
  if (const char *colon = strchr(text, ':')) {
    if (rs.state == ST_NONE) return ERRSTR_TQ_NO_SECTION;
    if (rs.state == ST_REGION) return ERRSTR_TQ_NO_REGIONS;
    if (rs.state == ST_DESIGNATOR) return ERRSTR_TQ_NO_TABLENAMES;
    if (!rs.lang.tables[0][0]) return 0;
    char table[100];
    Copy(table, sizeof table, text, colon - text);
    const char *desc = colon + 1;
    while (isspace(static_cast<unsigned char>(*desc))) desc++;
    if (!rs.lang.stepTables) {
      rs.lang.stepTables = NewList(false, 0);
      rs.lang.stepDescriptions = NewList(true, 0);
      if (!rs.lang.stepTables || !rs.lang.stepDescriptions) return ERRSTR_TQ_CANT_CREATE_LIST;
    }
    if (!zq_xvtr_slist_add_at_elt(rs.lang.stepTables, nullptr, table, 0) ||
        !zq_xvtr_swlist_add_at_elt(rs.lang.stepDescriptions, nullptr, FromFile(desc).wc_str(), 0))
      return ERRSTR_TQ_CANT_ADD_STRING;
    return 0;
  }
  if (rs.state == ST_REGION) {
    int mask = RegionMask(line);
    if (!mask) return ERRSTR_TQ_NO_REGIONS;
    rs.lang.regionMask = mask;
    rs.state = ST_DESIGNATOR;
    return 0;
  }
  if (rs.state == ST_DESIGNATOR) return ERRSTR_TQ_SECTION_EMPTY;
  if (rs.state == ST_LANGUAGE) {
    if (int rc = Complete(rs)) return rc;
  } else if (rs.state != ST_NONE) {
    return ERRSTR_TQ_UNKNOWN_STATE;
  }
  Copy(rs.lang.name, sizeof rs.lang.name, line, strlen(line));
  rs.state = ST_REGION;
  return 0;
}

// Reads lines of at most 99 characters ("\r" dropped; a longer line is read
// as several), each cut at its first "| " and stripped of trailing blanks.
int ReadFile(FILE *f, int *lineCount) {
  ReadState rs;
  rs.dump = zorOpenDebugFile("languages.html");
  DumpStart(rs.dump);
  char line[100];
  int rc = 0, count = 0;
  size_t n = 0;
  bool more = true;
  while (more && rc == 0) {
    int c = fgetc(f);
    if (c == '\r') continue;
    bool end = c == EOF || c == '\n' || n == sizeof line - 1;
    if (!end) {
      line[n++] = static_cast<char>(c);
      continue;
    }
    if (c == EOF) more = false;
    if (c == EOF && n == 0) break;
    if (c != EOF && c != '\n') ungetc(c, f);   // a long line goes on as the next line
    line[n] = '\0';
    n = 0;
    count++;
    if (char *bar = strstr(line, "| ")) *bar = '\0';
    size_t len = strlen(line);
    while (len && isspace(static_cast<unsigned char>(line[len - 1]))) line[--len] = '\0';
    if (!len) continue;
    rc = Line(rs, line);
  }
  if (rc == 0) {
    if (rs.state == ST_LANGUAGE) rc = Complete(rs);
    else if (rs.state == ST_REGION || rs.state == ST_DESIGNATOR) rc = ERRSTR_TQ_SECTION_EMPTY;
    else if (rs.next == 0) rc = ERRSTR_TQ_FILE_EMPTY;
  } else {
    FreeSteps(rs.lang);
  }
  if (lineCount) *lineCount = count;
  DumpEnd(rs.dump);
  zorCloseDebugFile(rs.dump);
  return rc;
}

}  // namespace

void zorFreeLanguageList() {
  if (zorLanguageDisplayNames) zq_xvtr_swlist_destroy(zorLanguageDisplayNames);
  zorLanguageDisplayNames = nullptr;
  for (zorLanguageSpec &lang : zorLanguageDefinition) {
    FreeSteps(lang);
    lang = zorLanguageSpec{};
  }
  zorMaximumLanguageIndex = 0;
  gDesignatorHash.clear();
}

int zorReadLanguageFile(const char *path, int *line) {
  zorFreeLanguageList();
  if (line) *line = 0;
  FILE *f = path ? fopen(path, "rb") : nullptr;
  if (!f) return ERRSTR_TQ_CANT_OPEN_FILE;
  zorLanguageDisplayNames = NewList(true, 8);
  int rc = zorLanguageDisplayNames ? ReadFile(f, line) : ERRSTR_TQ_CANT_CREATE_LIST;
  fclose(f);
  return rc;
}

int zorReadLanguageList(int *line) {
  char found[512];
  FILE *f = zqios_search_fopen("tollip.tlq", found, sizeof found, "rb", ZQIOS_BY_PREFIX);
  if (!f) {
    zorFreeLanguageList();
    if (line) *line = 0;
    return ERRSTR_TQ_CANT_OPEN_FILE;
  }
  fclose(f);
  return zorReadLanguageFile(found, line);
}

int zorTollipCountSteps(int language) {
  if (language < 0 || language >= ZOR_MAX_LANGUAGES) return 0;
  return zq_xvtr_slist_count(zorLanguageDefinition[language].stepTables);
}


int zorFindRegionMask(const zorTranslationSpec *wanted) {
  if (!wanted) return -1;
  const char (*names)[ZOR_TRANSLATION_NAME_SIZE] = *wanted;
  for (int i = 0; i < zorMaximumLanguageIndex && i < ZOR_MAX_LANGUAGES; i++) {
    const zorLanguageSpec &lang = zorLanguageDefinition[i];
    if (lang.tables[0][0] == '\0') continue;   // an index taken, nothing stored
    bool same = true;
    for (int t = 1; t < 4 && same; t++) same = strncasecmp(lang.tables[t], names[t], ZOR_TRANSLATION_NAME_SIZE) == 0;
    if (!same) continue;
    // The first table may also be one of the language's teaching steps.
    if (strncasecmp(lang.tables[0], names[0], ZOR_TRANSLATION_NAME_SIZE) == 0) return lang.regionMask;
    for (zq_slistr_elt *e = zq_xvtr_slist_get_first(lang.stepTables); e;
         e = zq_xvtr_slist_get_next(lang.stepTables, e))
      if (strncasecmp(zq_xvtr_slist_get(lang.stepTables, e, nullptr), names[0], ZOR_TRANSLATION_NAME_SIZE) == 0)
        return lang.regionMask;
  }
  return -1;
}

int zorLocalizeLanguageList(int *line) { return zorReadLanguageList(line); }

int zorTollipGetBTBSCT(void *document, const char *designator, char *btb, unsigned long btbSize, char *sct,
                       unsigned long sctSize) {
  if (!designator || !btb || !sct || btbSize == 0 || sctSize == 0) return 0;
  char name[30];
  snprintf(name, sizeof name, "%s", designator);
  const char *rules = nullptr;
  if (char *comma = strchr(name, ',')) {
    *comma = '\0';
    rules = comma + 1;
  }
  auto found = gDesignatorHash.find(FromFile(name));
  if (found == gDesignatorHash.end()) return 0;
  int index = found->second;
  if (index < 0 || index >= ZOR_MAX_LANGUAGES) return 0;
  const zorLanguageSpec &lang = zorLanguageDefinition[index];
  const auto *d = static_cast<const zorWindSpecsBase *>(static_cast<zorWindSpecs *>(document));
  bool print = !d || d->m_Kind == ZOR_WDT_PRINT;
  const char *first = print ? lang.tables[0] : lang.tables[2];
  const char *second = print ? lang.tables[1] : lang.tables[3];
  if (print && rules && *rules) first = rules;
  snprintf(sct, sctSize, "%s.sct", second);
  snprintf(btb, btbSize, "%s.btb", first);
  return 1;
}
