// Fuzz target of post-processing: any bytes, as marked XML, go through it
// with a style map of every record kind, tolerant closing on and off, page
// numbers on, and a package so that list numbers are read too. Cell values
// and formats in the bytes reach the number formatter; tables, HTML lists,
// links and pictures reach their writers.
#include "import/zqxmlPostProcess.h"

#include "core/zqerr.h"
#include "core/zqios.h"
#include "import/zqxmlPackage.h"
#include "import/zqxmlStyleMap.h"

#include <cstdint>
#include <vector>

namespace {

const char kMap[] =
    "<m><x element='p' class='x' style='P.' append=' see:'/><x element='b' style='B'/>"
    "<x element='h' style='H.' level='1'/><x element='span' style='%class%' notestyle='N'/>"
    "<x element='p' style='S' continue='c'/><x element='q' role='r' code_start='fts~b' "
    "code_end='fte~b'/><x element='div'/><x element='text'/><pi name='x' style='PI'/>"
    "<x element='ol'/><x element='ul'/><x element='li' style='L.'/><x element='a'/>"
    "<x element='img'/></m>";

const zqxmlStyleMap &Map() {
  static zqxmlStyleMap *map = [] {
    zqxmlStyleMap *m = new zqxmlStyleMap;
    std::vector<char> text(kMap, kMap + sizeof kMap - 1);
    zqios__s_stream in, rules;
    zqios_stream_create(&in, nullptr);
    zqios_stream_create(&rules, nullptr);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, text.data(), text.size());
    zqios_stream_activate_nul(&rules, ZQIOS_WRITE_BINARY);
    m->Load(&in, &rules);
    zqios_stream_destroy(&rules);
    zqios_stream_destroy(&in);
    return m;
  }();
  return *map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static zqxmlPackage package(wxString(), wxFile::read);
  for (char tolerant = 0; tolerant < 2; tolerant++) {
    std::vector<char> copy(data, data + size);
    zqerr__s_report report;
    zqerr_report_create(&report);
    zqios__s_stream in, out;
    zqios_stream_create(&in, &report);
    zqios_stream_create(&out, &report);
    zqios_stream_activate_buf(&in, ZQIOS_READ_BINARY, copy.data(), copy.size());
    zqios_stream_activate_autobuf(&out, ZQIOS_WRITE_BINARY, 1024, 1024);
    zqwrd_failure_info failure = {};
    zqxml_post_process(tolerant ? &package : nullptr, nullptr, tolerant, Map(), &out, &in,
                       tolerant, L"/nonexistent/package.docx", &failure, L"", 1, tolerant);
    zqios_stream_destroy(&out);
    zqios_stream_destroy(&in);
  }
  return 0;
}
