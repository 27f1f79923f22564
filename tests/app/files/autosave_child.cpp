// The program with a document edited and autosaved, for the tests that kill
// it: ZQ_CHILD_MODE chooses what it does once started, and it says "ready"
// (or "hooked", stopped inside a pass or a recovery) before it waits to be
// killed. "report" prints the documents that start-up recovered and ends.
#include "app/zorApp.h"
#include "core/zqebw.h"
#include "documents/zorChangeFlags.h"
#include "documents/zorDocCreate.h"
#include "documents/zorFileSpec.h"
#include "documents/zorWindSpecs.h"
#include "editor/doe.h"
#include "files/zorAutoSave.h"
#include "files/zorNativeFile.h"
#include "files/zorSave.h"

#include <wx/app.h>
#include <wx/init.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Mode() {
  const char *m = getenv("ZQ_CHILD_MODE");
  return m ? m : "";
}

[[noreturn]] void Wait(const char *said) {
  printf("%s\n", said);
  fflush(stdout);
  for (;;) pause();
}

// "edit-hook" stops in its second pass, after the first went through whole.
void Hooked(int stage) {
  static int passes = 0;
  if (stage == 1 && Mode() == "edit-hook" && ++passes == 2) Wait("hooked");
  if (stage == 2 && Mode() == "recover-hook") Wait("hooked");
}

void SetText(zorWindSpecs *d, const char *text) {
  ebwh *ebw = d->m_EditBuffer;
  ebwgfb(ebw);
  ebwds(ebw, ebwgel(ebw));
  ebwis(ebw, text);
  if (d->m_Editor) doeInvalidateAll(d->m_Editor);
  zorSetChangeFlag(d, ZOR_CHANGE_TEXT);
}

std::string TextOf(zorWindSpecs *d) {
  std::string s(static_cast<size_t>(ebwgel(d->m_EditBuffer)), '\0');
  ebwget(d->m_EditBuffer, 0, s.data(), s.size());
  return s;
}

}  // namespace

class ChildApp : public zorXVTApp {
 public:
  bool OnInit() override {
    zorAutoSaveStageHook = Hooked;
    return zorXVTApp::OnInit();
  }
  int OnRun() override {
    if (Mode() == "report") {
      for (zorWindSpecs *d = open_docs_first; d; d = d->m_NextDocument)
        printf("doc name=%s native=%d bits=%x text=%s\n", wxString(d->m_FileSpec.name).utf8_str().data(),
               d->m_NativeOpen ? 1 : 0, d->m_ChangeState & ZOR_CHANGE_UNSAVED, TextOf(d).c_str());
      fflush(stdout);
      _exit(0);
    }
    while (open_docs_first) zorDestroyDocument(open_docs_first);
    zorWindSpecs *d = zorCreateDocument(nullptr, 0, L"English (UEB) - basic", nullptr, METHOD_NEW_FROM_TEMPLATE, 0,
                                        nullptr, ZOR_WDT_PRINT, false);
    if (!d) Wait("no document");
    SetText(d, "first");
    std::string path = std::string(getenv("HOME")) + "/doc.zqp";
    fs_from_fullname(&d->m_FileSpec, wxString(path).wc_str());
    if (!zorSaveNativeFile(d, zorGetPreferredFileVersion(d))) Wait("not saved");
    SetText(d, "first edited");
    zorAutoSaveHarness();
    if (Mode() == "edit") Wait("ready");
    SetText(d, "first edited again");
    zorAutoSaveHarness();   // stops at the hook
    Wait("not hooked");
  }
};

wxIMPLEMENT_APP_NO_MAIN(ChildApp);

int main(int argc, char **argv) { return zorExitCode(wxEntry(argc, argv)); }
