// Equations of the outside equation editor: result codes, failure texts and
// the first failure of a document.
#include "converters/zqwrd_equation.h"

#include "core/zqios.h"
#include "core/zqios_text.h"

#include <cstdio>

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

int zqwrd_write_buf_as_equation(const void *, size_t, zqios__s_stream *, const wchar_t *, int) {
  // The equation editor translates its own data; no editor or companion
  // program can be reached in this build, so no translator is ever
  // selected, as when the companion does not answer.
  return ZQWRD_MT_TRANSLOAD_FAIL;
}

int zqwrd_write_stream_as_equation_mathtype(zqwrd_failure_info *failure, zqios__s_stream *out,
                                            const void *data, size_t length, const wchar_t *texPath,
                                            int options) {
  int code = zqwrd_write_buf_as_equation(data, length, out, texPath, options);
  if (code == ZQWRD_MT_EXCEPTION && failure)
    zqwrd_record_processor_exception(failure, 2, "mathtype", 420);
  if (code == 0) return 0;
  if (failure && failure->first_failure == 0) failure->first_failure = code;
  char text[96];
  if (out) zqios_stream_printf(out, "%s", zqwrd_mathtype_failure_text(code, text, sizeof text));
  return code;
}
