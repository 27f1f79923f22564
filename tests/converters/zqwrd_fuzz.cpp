// Fuzz target of the Word reader: open the input as a compound file, read the
// header, the tables and the piece table, walk the text with the cursor and
// look up the properties of every paragraph and run.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "converters/zqwrd.h"
#include "core/zqerr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<unsigned char> copy(data, data + size);
  copy.push_back(0);  // fmemopen wants a buffer of at least one byte
  FILE *file = fmemopen(copy.data(), size ? size : 1, "rb");
  if (!file) return 0;
  zqerr__s_report report;
  zqerr_report_create(&report);
  zqwrd__s_document doc;
  zqwrd_document_create(&doc, &report);
  if (zqwrd_document_activate_fp(&doc, file) == 0 &&
      zqwrd_stream_activate(&doc.main, &doc, zqwrdOLEStreamName) == 0 &&
      zqwrd_read_header(&doc) == 0) {
    uint32_t fc, lcb;
    for (int key = 0; key < 100; key++) zqwrd_fib_fetch_array_fclcb(&doc, key, &fc, &lcb);
    for (int i = 0; i < 30; i++) zqwrd_fib_fetch_array_long(&doc, i);
    zqwrd_table_stream_activate(&doc);
    zqwrd_data_stream_activate(&doc);
    zqwrd_read_chpx_info(&doc);
    zqwrd_read_papx_info(&doc);
    zqwrd_read_sed_info(&doc);
    zqwrd_stsh_activate(&doc);
    zqwrd_dop_activate(&doc);
    for (int istd = 0; istd < 20; istd++) {
      int std_size;
      const uint8_t *std = zqwrd_stsh_find_std(&doc, istd, &std_size);
      zqwrd__s_pap pap;
      zqwrd__s_chp chp;
      zqwrd_pap_initialize(&pap, 1);
      zqwrd_chp_initialize(&chp, 1);
      uint8_t direct = 0;
      zqwrd_stsh_grpprl_apply_pap(&doc, std, std_size, &pap, &direct);
      zqwrd_stsh_grpprl_apply_chp(&doc, std, std_size, &chp, &direct, 0);
      char name[32];
      zqwrd_stsh_std_name(&doc, std, std_size, name, sizeof name);
    }
    if (zqwrd_read_clx_info(&doc) == 0) {
      zqwrd__s_reader cursor;
      if (zqwrd_read_seek_set(&doc, &cursor, 0, doc.ccp_text) == 0) {
        zqwrd__s_paragraph description = {};
        zqwrd_pap_initialize(&description.pap, 1);
        zqwrd_chp_initialize(&description.chp, 1);
        // Bounded: a damaged file may hold many characters.
        for (int step = 0; step < 4000; step++) {
          int r = zqwrd_read(&doc, &cursor);
          if (r < 0) break;
          uint32_t at = static_cast<uint32_t>(cursor.fc);
          zqwrd__s_chp chp;
          zqwrd_chp_initialize(&chp, 1);
          uint8_t direct = 0;
          if (r == ZQWRD_READ_RUN) {
            zqwrd_chpx_sprms_find_chp(&doc, &description, at, &chp, &direct);
          } else if (r == ZQWRD_READ_PARAGRAPH) {
            zqwrd__s_pap pap;
            zqwrd__s_tap tap;
            zqwrd_pap_initialize(&pap, 1);
            zqwrd_tap_initialize(&tap);
            zqwrd_papx_find(&doc, static_cast<uint32_t>(zqwrd_fc_tell(&doc)), &pap, &tap, &direct, nullptr);
            zqwrd__s_reader work;
            zqwrd_read_peek_next(&doc, &description, &cursor, &work, &chp, 6);
            zqwrd_tap_is_row_end(&doc, &cursor, 3, nullptr);
          } else if (step % 64 == 0) {
            zqwrd_tap_is_row_end(&doc, &cursor, 0, nullptr);
          }
          if (zqwrd_cp_starts_section(&doc, static_cast<int32_t>(cursor.cp)))
            zqwrd_sep_process(&doc, static_cast<int32_t>(cursor.cp));
        }
      }
      zqwrd_cp_to_fc(&doc, 0);
      zqwrd_cp_to_fc(&doc, doc.ccp_text / 2);
    }
    zqwrd_stream_deactivate(&doc.main, &doc);
  }
  if (doc.open) zqwrd_document_deactivate(&doc);
  zqwrd_document_destroy(&doc);
  fclose(file);
  return 0;
}
