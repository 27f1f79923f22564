#include "dialogs/zorJoinDialogs.h"

#include "app/zorMenuCommands.h"
#include "devices/zorPrintJob.h"
#include "documents/zorDocHooks.h"
#include "dialogs/zorCodesListDialog.h"
#include "dialogs/zorFileImportDialog.h"
#include "dialogs/zorFindDialogs.h"
#include "dialogs/zorGlobalMenuDialogs.h"
#include "dialogs/zorHeadFootDialogs.h"
#include "dialogs/zorJobDialogs.h"
#include "dialogs/zorNewDocDialogs.h"
#include "dialogs/zorPageDialogs.h"
#include "dialogs/zorStyleDialogs.h"
#include "dialogs/select_contractions_dialog.h"
#include "files/zorTocCommands.h"

void zorJoinDialogs() {
  // Opening documents asks for the New Document and import dialogs.
  zor_open_hooks.new_document_dialog = zorNewDocumentDialog;
  zor_open_hooks.import_dialog = zorFileImportDialog;
  // The emboss and print jobs, the Global menu's dialogs, the question
  // before translating several documents, and contraction selection.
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
}
