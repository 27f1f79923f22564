// The process entry of the program zindle.
#include "app/zorApp.h"

#include <wx/app.h>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(zorXVTApp);

int main(int argc, char **argv) { return zorExitCode(wxEntry(argc, argv)); }
