// Equations of the outside equation editor: result codes, failure texts and
// the first failure of a document.
#include "converters/zqwrd_equation.h"

#include "converters/zqmathtype.h"
#include "converters/zqmavis.h"
#include "core/zqios.h"
#include "core/zqios_series.h"
#include "core/zqios_text.h"
#include "core/zqutf.h"
#include "engines/zqscb.h"
#include "platform/zqeqlink.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

zqwrd_mathml_reader_fn zqwrd_mathml_reader = nullptr;

namespace {

struct Named {
  int code;
  const char *name;
};

const Named kNames[] = {
    {-19999, "Exception"},
    {-19997, "mtMISSING_SYMBOL"},
    {-19996, "mtCANNOT_LOAD"},
    {-19995, "mtMT_NOT_FOUND"},
    {-19994, "mtCONNECTION_FAIL"},
    {-19993, "mtTRANSLOAD_FAIL"},
    {-9999, "mtERROR"},
    {-18, "mtFILE_WRITE_ERROR"},
    {-17, "mtFILE_ACCESS"},
    {-16, "mtBAD_PATH"},
    {-15, "mtPREFERENCE_ERROR"},
    {-14, "mtTRANSLATOR_ERROR"},
    {-13, "mtSUBSTITUTION_ERROR"},
    {-12, "mtTOO_MANY_SESSIONS"},
    {-11, "mtDATA_NOT_FOUND"},
    {-10, "mtBAD_FILE"},
    {-9, "mtMEMORY"},
    {-8, "mtFILE_NOT_FOUND"},
    {-7, "mtNOT_EQUATION"},
    {-6, "mtRUN_TIMEOUT"},
    {-5, "mtMT_NOT_RUNNING"},
    {-4, "mtMT_IN_USE"},
    {-3, "mtMT_BAD_VERSION"},
    {-2, "mtMT_CANT_RUN"},
    {-1, "mtMT_NOT_FOUND (API-generated)"},
};

}  // namespace

char *zqwrd_mathtype_failure_text(int code, char *buffer, size_t size) {
  if (!buffer || !size) return buffer;
  for (const Named &n : kNames)
    if (n.code == code) {
      snprintf(buffer, size, "[MathType Conversion Error: %s]", n.name);
      return buffer;
    }
  snprintf(buffer, size, "[MathType Conversion Error: mt%d]", code);
  return buffer;
}

namespace {

const char kOwnTranslator[] = "Quorvane LaTeX.tdl";

bool IsFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The program's own translator when it is installed in either folder.
std::string TranslatorName() {
  for (int index : {1, 0})
    if (IsFile(zqpf_mathtype_translator_folder(index) + "/" + kOwnTranslator)) return kOwnTranslator;
  return "LaTeX.tdl";
}

// The streams and the engine of one conversion chain, released however it ends.
struct Chain {
  zqios__s_stream text;
  zqios__s_series series;
  zqscb__s_engine engine;
  explicit Chain(zqerr__s_report *report) {
    zqios_stream_create(&text, report);
    zqios_series_create(&series, report, nullptr);
    zqscb_engine_create(&engine, report);
  }
  ~Chain() {
    zqscb_engine_destroy(&engine);
    if (series.active) zqios_series_deactivate(&series);
    zqios_series_destroy(&series);
    zqios_stream_destroy(&text);
  }
};

int Convert(const void *data, size_t length, zqios__s_stream *out, int options) {
  const std::string companion = zqpf_executable_folder() + "/../Helpers/eqlink";
  MathTypeShim *shim = MathTypeShim::Get(companion, TranslatorName());
  std::string latex;
  latex.reserve(1024);
  int rc = shim->XFormEqn(data, length, latex);
  if (rc != 0) return rc;
  // Only the last pass writes into the caller's stream, so a failing pass
  // leaves nothing of the equation there.
  Chain c(out ? out->report : nullptr);
  rc = zqios_series_activate_ram(&c.series, 4096, 4096);
  if (!rc) rc = zqios_stream_activate_buf(&c.text, ZQIOS_READ_BINARY, &latex[0], std::strlen(latex.c_str()));
  if (!rc) rc = zqscb_engine_activate_tablename(&c.engine, "mtlpp.sbt");
  if (!rc) rc = zqscb_engine_process(&c.engine, c.series.output, &c.text);
  if (!rc) rc = zqscb_engine_deactivate(&c.engine);
  if (!rc) rc = zqios_stream_deactivate(&c.text, nullptr);
  if (!rc) rc = zqios_series_step(&c.series, ZQIOS_WRITE_BINARY, ZQIOS_READ_BINARY);
  if (!rc) rc = zqmavis_convert(c.series.output, c.series.input, nullptr, options);
  if (!rc) rc = zqios_series_step(&c.series, ZQIOS_WRITE_BINARY, ZQIOS_READ_BINARY);
  if (!rc) rc = zqscb_engine_activate_tablename(&c.engine, "mtltxx.sbt");
  if (!rc) rc = zqscb_engine_process(&c.engine, out, c.series.input);
  return rc;
}

}  // namespace

int zqwrd_write_buf_as_equation(const void *data, size_t length, zqios__s_stream *out, const wchar_t *,
                                int options) {
  try {
    return Convert(data, length, out, options);
  } catch (const std::bad_alloc &) {
    return ZQWRD_MT_EXCEPTION;
  }
}

int zqwrd_convert_equation_mathtype(zqwrd_failure_info *failure, zqios__s_stream *out,
                                    const void *data, size_t length, const wchar_t *texPath,
                                    int options) {
  int code = zqwrd_write_buf_as_equation(data, length, out, texPath, options);
  if (code == ZQWRD_MT_EXCEPTION && failure)
    zqwrd_record_processor_exception(failure, 2, "mathtype", 420);
  if (code != 0 && failure && failure->first_failure == 0) failure->first_failure = code;
  return code;
}

void zqwrd_write_equation_note(zqios__s_stream *out, int number) {
  if (!out) return;
  zqios_stream_printf(out, "\x1C" "es~note\x1F" "Equation %d could not be read.\x1C" "ee~note\x1F", number);
}

int zqwrd_write_stream_as_equation_mathtype(zqwrd_failure_info *failure, zqios__s_stream *out,
                                            const void *data, size_t length, const wchar_t *texPath,
                                            int options) {
  int code = zqwrd_convert_equation_mathtype(failure, out, data, length, texPath, options);
  if (code == 0) return 0;
  char text[96];
  if (out) zqios_stream_printf(out, "%s", zqwrd_mathtype_failure_text(code, text, sizeof text));
  return code;
}

int zqwrd_mathtype_get_translator_path(wchar_t *buffer, size_t capacity) {
  for (int index : {0, 1}) {
    const std::string folder = zqpf_mathtype_translator_folder(index);
    if (!IsFolder(folder)) continue;
    if (buffer && capacity) {
      std::vector<uint32_t> units(folder.size() + 1);
      const unsigned char *from = reinterpret_cast<const unsigned char *>(folder.data());
      uint32_t *to = units.data();
      ConvertUTF8toUCS2(&from, from + folder.size(), &to, units.data() + units.size());
      size_t n = 0;
      for (const uint32_t *u = units.data(); u < to && n + 1 < capacity; u++) buffer[n++] = static_cast<wchar_t>(*u);
      buffer[n] = L'\0';
    }
    return 1;
  }
  return 0;
}

int zqwrd_mathtype_log(zqwrd__s_document *, const char *, ...) { return 0; }
