// Translating documents and short texts with the braille translator.
#include "docdata/zorTranslate.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/zorResStrings.h"
#include "core/zqerr.h"
#include "core/zqios.h"
#include "docdata/zorDocMessages.h"
#include "docdata/zorDocTables.h"
#include "docdata/zorTollip.h"
#include "docdata/zorTranslateStyles.h"
#include "docdata/zorWindSpecs.h"
#include "embosser/zqemb_config.h"
#include "framework/zqwxXVTPrint.h"

char transm_table[256] = "";

namespace {

// The catalogue's designator callback in the translator's form.
char TableCallback(void *document, const char *designator, char *btb, int btbSize, char *sct,
                   int sctSize) {
  if (btbSize <= 0 || sctSize <= 0) return 0;
  return static_cast<char>(zorTollipGetBTBSCT(document, designator, btb, static_cast<unsigned long>(btbSize),
                                               sct, static_cast<unsigned long>(sctSize)));
}

// base (at most 250 characters) followed by extension.
void FileName(char *out, size_t size, const char *base, const char *extension) {
  std::snprintf(out, size, "%.*s%s", static_cast<int>(ZOR_TABLE_BASE_MAX), base ? base : "", extension);
}

void CopyName(char *out, size_t size, const char *name) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", name);
}

// The error text of message into out[size], cut to fit; its length.
int ErrorText(char *out, int size, int message, ...) {
  if (!out || size <= 0) return 0;
  char text[ZOR_MSG_SIZE];
  va_list args;
  va_start(args, message);
  zorMakeErrorStringA(text, message, args);
  va_end(args);
  std::snprintf(out, static_cast<size_t>(size), "%s", text);
  return static_cast<int>(std::strlen(out));
}

}  // namespace

const char *zorGetBTBTable(const zorWindSpecsBase *d) {
  return d->m_TableNames[d->m_Kind == ZOR_WDT_PRINT ? ZOR_TABLE_FORWARD_RULES : ZOR_TABLE_BACKWARD_RULES];
}

const char *zorGetSCTTable(const zorWindSpecsBase *d) {
  return d->m_TableNames[d->m_Kind == ZOR_WDT_PRINT ? ZOR_TABLE_FORWARD_INPUT : ZOR_TABLE_BACKWARD_INPUT];
}

void zorSetupBTBFullName(char *out, const char *name, size_t size) {
  if (!out || size == 0) return;
  if (size < 5) {
    out[0] = '\0';
    return;
  }
  std::snprintf(out, size, "%.*s.BTB", static_cast<int>(size - 5), name ? name : "");
}

int zorCallTransFunctions(zorWindSpecs *d, zqios__s_stream *input, zqios__s_stream *output, char *name,
                          size_t size) {
  char btb[ZOR_TABLE_BASE_MAX + 5], sct[ZOR_TABLE_BASE_MAX + 5];
  FileName(btb, sizeof btb, zorGetBTBTable(d), ".BTB");
  FileName(sct, sizeof sct, zorGetSCTTable(d), ".SCT");

  zqerr__s_report report;
  zqerr_report_create(&report);
  zqbte__s_engine engine;
  zqbte_engine_create(&engine, &report);
  zqios__s_stream *rules = zqios_search_open(btb, nullptr, 0, 1, ZQIOS_BY_PREFIX);
  if (!rules) {
    CopyName(name, size, btb);
    zqbte_engine_destroy(&engine);
    return ERRSTR_CANT_OPEN_BTB_TABLE;
  }
  zqios__s_stream *table = zqios_search_open(sct, nullptr, 0, 0, ZQIOS_BY_PREFIX);
  if (!table) {
    zqios_close(rules);
    CopyName(name, size, sct);
    zqbte_engine_destroy(&engine);
    return ERRSTR_CANT_OPEN_SCT_TABLE;
  }
  int rc = zor_engine_activate(&engine, 2, 3, lookup_style_name, reinterpret_cast<const char *>(d),
                               TableCallback, d, 0, 0, rules, table, 0);
  zqios_close(rules);
  zqios_close(table);
  if (rc != 0) {
    rc = ERRSTR_BTE_ACTIVATE_FAILED;
  } else if (zqbte_engine_process(&engine, input, output, nullptr) != 0) {
    rc = ERRSTR_BTE_PROCESS_FAILED;
  } else {
    zqbte_engine_deactivate(&engine);
  }
  zqbte_engine_destroy(&engine);
  return rc;
}

void zorCopyTransDocItems(zorWindSpecs *d, zorWindSpecs *source) {
  d->m_Kind = source->m_Kind == ZOR_WDT_PRINT ? ZOR_WDT_BRAILLE : ZOR_WDT_PRINT;
  d->m_PageNumbering = source->m_PageNumbering;
  d->m_PageNumbering.m_Owner = d;
  std::memcpy(d->m_TableNames, source->m_TableNames, sizeof d->m_TableNames);
  d->m_Hyphenation = source->m_Hyphenation;
  d->m_LanguageIndex = source->m_LanguageIndex;
  d->m_TollipIndex = source->m_TollipIndex;
  d->m_TranslationMenuId = source->m_TranslationMenuId;
  d->m_TocOptions = source->m_TocOptions;
  d->m_TocOptions.document = d;
  d->m_FileSpec = source->m_FileSpec;
  d->m_NativeOpen = false;
  d->m_PrintLinesPerPage = source->m_PrintLinesPerPage;
  d->m_PrintCharsPerLine = source->m_PrintCharsPerLine;
  if (d->m_EmbosserConfiguration && source->m_EmbosserConfiguration)
    Emb_Configuration_Copy(d->m_EmbosserConfiguration, source->m_EmbosserConfiguration);
  if (d->m_PrintRecord) {
    xvt_print_destroy(d->m_PrintRecord);
    d->m_PrintRecord = nullptr;
  }
  if (source->m_PrintRecord) {
    auto *copy = static_cast<PRINT_RCD *>(std::malloc(sizeof(PRINT_RCD)));
    if (copy) {
      std::memcpy(copy, source->m_PrintRecord, sizeof(PRINT_RCD));
      // The job title and the printer context belong to the source's job.
      copy->title = nullptr;
      copy->printer_dc = nullptr;
      d->m_PrintRecord = copy;
    }
  }
}

void zorInitBTM() { transm_table[0] = '\0'; }

// Whether tables are held is the engine's own state: after zorInitBTM has
// forgotten their name they are still loaded, and an active engine refuses
// to be activated again.
void zorFreeBTM() {
  if (zorTranslateBufEngine.active) zqbte_engine_deactivate(&zorTranslateBufEngine);
  transm_table[0] = '\0';
}

int zorTranslateBuf(zorWindSpecs *d, const char *rules, const char *inputTable, const char *text, int length,
                    char *out, int size) {
  zqc_style initial = lookup_style_name(reinterpret_cast<const char *>(d), "initial", 0, nullptr);
  const char *codes = initial.start ? initial.start : "";
  if (!text) text = "";
  if (length < 0) length = static_cast<int>(std::strlen(text));
  while (length > 0 && *text == ' ') {
    text++;
    length--;
  }
  if (!out || size <= 1) return ErrorText(out, size, ERRSTR_BTE_PROCESS_FAILED);

  zqios__s_stream *in = &zorTranslateBufInStream, *sink = &zorTranslateBufOutStream;
  zqios_stream_destroy(in);
  zqios_stream_destroy(sink);
  zqerr_report_create(&zorTranslateBufError);
  zqbte__s_state state;
  zqbte_state_reset(&state);

  if (!rules) rules = "";
  if (std::strncmp(rules, transm_table, sizeof transm_table - 1) != 0) {
    zorFreeBTM();
    char btb[ZOR_TABLE_BASE_MAX + 5], sct[ZOR_TABLE_BASE_MAX + 5];
    zorSetupBTBFullName(btb, rules, sizeof btb);
    FileName(sct, sizeof sct, inputTable, ".SCT");
    if (zor_engine_activate_tablename(&zorTranslateBufEngine, 0, -1, lookup_style_name,
                                      reinterpret_cast<const char *>(d), TableCallback, d, 0, 0, btb, sct,
                                      0) != 0) {
      transm_table[0] = '\0';
      return ErrorText(out, size, ERRSTR_BTE_ACTIVATE_FAILED);
    }
    std::snprintf(transm_table, sizeof transm_table, "%s", rules);
  }

  // The initial codes only set the translator's state; what they produce
  // is not part of the line.
  if (zqios_stream_activate_buf(in, 0, const_cast<char *>(codes), std::strlen(codes)) != 0 ||
      zqios_stream_activate_nul(sink, 2) != 0)
    return ErrorText(out, size, ERRSTR_IOS_ACTIVATE_FAILURE);
  int rc = zqbte_engine_process(&zorTranslateBufEngine, in, sink, &state);
  zqios_stream_deactivate(in, nullptr);
  zqios_stream_deactivate(sink, nullptr);
  if (rc != 0) return ErrorText(out, size, ERRSTR_BTE_PROCESS_FAILED);

  if (zqios_stream_activate_buf(in, 0, const_cast<char *>(text), static_cast<size_t>(length)) != 0 ||
      zqios_stream_activate_buf(sink, 2, out, static_cast<size_t>(size - 1)) != 0) {
    zqios_stream_destroy(in);
    return ErrorText(out, size, ERRSTR_IOS_ACTIVATE_FAILURE);
  }
  rc = zqbte_engine_process(&zorTranslateBufEngine, in, sink, &state);
  uint64_t written = 0;
  zqios_stream_deactivate(in, nullptr);
  zqios_stream_deactivate(sink, &written);
  if (rc != 0) return ErrorText(out, size, ERRSTR_BTE_PROCESS_FAILED);
  // The output stage ends the text with its line end or blank.
  if (written > 1) written--;
  if (written > static_cast<uint64_t>(size - 1)) written = static_cast<uint64_t>(size - 1);
  out[written] = '\0';
  return static_cast<int>(written);
}

zqerr__s_report zorTranslateBufError;
zqios__s_stream zorTranslateBufInStream;
zqios__s_stream zorTranslateBufOutStream;
zqnin__s_engine zorTranslateBufScanner;
zqbte__s_engine zorTranslateBufEngine;
