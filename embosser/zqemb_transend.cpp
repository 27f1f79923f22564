// The RizuRedi RA printer-driver lists of "tsedrvrs.txt".
//
// Format: a line table (the core's line-table reader: "| " comments,
// "||" a bar, "|ddd" a byte) headed "-TranSendSE 1":
//   Supported:        the names after it are supported drivers
//   Compatible:       the names after it are compatible drivers (by version)
//   <driver name>     one name of the current list
//   ***               end of the table
// Section lines are compared in their regular form, so case and blanks do
// not matter.
#include "embosser/zqemb_printer.h"

#include <cstring>
#include <string>

#include "core/zqios.h"
#include "core/zqtbl.h"
#include "core/zqtxt.h"
#include "embosser/zqemb_model.h"

void Emb_Transend_Read_List(const Emb_Model_Set *set, wxArrayString &supported,
                            wxArrayString &compatible) {
  if (!set) return;
  const std::string path = std::string(set->folder) + "tsedrvrs.txt";
  zqios__s_stream *in = zqios_search_open(path.c_str(), nullptr, 0, 0, 0x100);
  if (!in) return;
  zqtbl__s_lintbl table;
  zqtbl_lintbl_create(&table, nullptr);
  if (zqtbl_lintbl_activate(&table, in, "-TranSendSE 1") == 0) {
    wxArrayString *current = nullptr;
    char line[256], regular[256];
    while (zqtbl_lintbl_read(&table, line, sizeof line) == 0) {
      Emb_Regularize_TranSendSE_DriverName(regular, line, sizeof regular);
      // The end line closes the lists too: it is no driver name.
      if (!*regular || strcmp(regular, "***") == 0) break;
      if (strcic(regular, "SUPPORTED:") == 0) current = &supported;
      else if (strcic(regular, "COMPATIBLE:") == 0) current = &compatible;
      else if (current) current->Add(wxString(regular, wxConvLibc));
    }
  }
  zqtbl_lintbl_destroy(&table);
  zqios_close(in);
}
