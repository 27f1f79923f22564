// A document of the benchmarks: text in a paged file under an editor model
// laid out to its end, without windows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zqchi.h"
#include "core/zqcini.h"
#include "core/zqebw.h"
#include "core/zqedc.h"
#include "core/zqerr.h"
#include "docdata/zorWindSpecs.h"
#include "editor/doe.h"
#include "editor/doepg.h"
#include "editor/pgict.h"

// A document of the kind over text with pages of rows by cells, formatted to
// its end (print pages: printPages 1) and shown from its start when show is
// set; null when the resources or the model cannot be made.
inline zorWindSpecs *NewModelledDocument(const char *resources, const std::string &t, zor__e_wdt kind, int rows,
                                         int cells, int printPages, bool show) {
  if (zqcsp(resources) || chiini(nullptr) || pgicti()) return nullptr;
  auto *d = new zorWindSpecs(nullptr, METHOD_NEW_FROM_TEMPLATE, kind);
  d->m_TempFile = std::tmpfile();
  d->m_PagedFile = edcopn(d->m_TempFile, 0, nullptr);
  edcwr(d->m_PagedFile, 0, t.data(), t.size());
  const int size = 65536;
  d->m_EditBufferText = static_cast<unsigned char *>(std::malloc(size));
  d->m_EditBufferLines = static_cast<int64_t *>(std::calloc(DOE_MARK_SLOTS, sizeof(int64_t)));
  int64_t n = static_cast<int64_t>(t.size());
  d->m_EditBuffer = ebwini(d->m_PagedFile, n, 0, n, d->m_EditBufferText, size, 0, d->m_EditBufferLines,
                           DOE_MARK_SLOTS, 0, 4096);
  zqerr__s_report rep;
  zqerr_report_create(&rep);
  d->m_Editor = doedci(20, 42, 0, 100, 40, 0, 160, 160, &rep, d->m_EditBuffer, 0, rows, cells, 0, nullptr,
                       nullptr, nullptr, nullptr, "none.hct", printPages, 0);
  if (!d->m_Editor || !doePagesGetPageAtEnd(d->m_Editor)) return nullptr;
  if (show) doeUpdateToLoc(d->m_Editor, 0);
  return d;
}
