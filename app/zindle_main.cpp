// The process entry of the program zindle.
#include "app/zorApp.h"
#include "app/zorMenuCommands.h"
#include "devices/zorPrintJob.h"
#include "dialogs/zorGlobalMenuDialogs.h"
#include "dialogs/zorCodesListDialog.h"
#include "dialogs/zorFileImportDialog.h"
#include "dialogs/zorFindDialogs.h"
#include "dialogs/zorHeadFootDialogs.h"
#include "dialogs/zorJobDialogs.h"
#include "dialogs/zorStyleDialogs.h"
#include "dialogs/select_contractions_dialog.h"
#include "dialogs/zorNewDocDialogs.h"
#include "dialogs/zorPageDialogs.h"
#include "files/zorTocCommands.h"

#include <wx/app.h>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(zorXVTApp);

int main(int argc, char **argv) {
  // The dialogs sit above the shell: the program joins them here.
  zorRunJobDialog = zorRunJobDialogRes;
  zorGlobalDialogHook = zorRunGlobalDialog;
  zorAskMultipleTranslateHook = zorAskMultipleTranslate;
  zorInstallFindDialogs();
  zorInstallHeadFootDialogs();
  zorInstallCodesListDialog();
  zorInstallStyleDialogs();
  zorSelectContractionsHook = zorShowSelectContractionsDialog;
  zorInstallNewDocDialogs();
  // Create Template offers the contents options of the document it is made from.
  zorTocOptionsHook = zorTOCSetOptions;
  zorInstallPageDialogs();
  zorInstallFileImportDialog();
  zorInstallTocDialog();
  return zorExitCode(wxEntry(argc, argv));
}
