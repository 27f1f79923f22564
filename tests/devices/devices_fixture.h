// Fixtures of the embosser-settings tests: definitions of the test's own in
// the program's model set, every settings store in a scratch folder, the
// real catalogue, and modal boxes answered by the test.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/zorSettings.h"
#include "core/zqcini.h"
#include "docdata/zorEmbosser.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_settings.h"
#include "tests/support/zqtest.h"
#include "tests/support/zqtest_dialogs.h"

namespace devtest {

// Loads the catalogue and registers the program's string numbers.
void UseCatalogue();

// The package the tests' program settings are bound to.
constexpr const char *kPackage = "zqtest devices";

// A model "Fix" with a form "f25" of 25 lines and 40 cells (and a smaller
// "f20" of 20 lines and 30 cells), "Dup" able to emboss both sides,
// "Formless" without forms, "Send" that sends ink through RizuRedi RA, and
// "Ink" of the Index family, which embosses interline print.
extern const char kElt[];

// Every store in a scratch folder, the definitions loaded into
// gEmbosserModels, and the program's settings bound to kPackage.
class Stores {
 public:
  explicit Stores(const std::string &elt = kElt);
  ~Stores();
  Stores(const Stores &) = delete;
  Stores &operator=(const Stores &) = delete;

  // The program's settings file of a store name.
  std::string SettingsFile(const std::string &store) const;
  // The index of a model by name.
  int Model(const char *name) const;

  int rc = -1;              // of Emb_Initialize
  zqtest::TempDir dir;

 private:
  std::string old_home_;
};

// A configuration with our area over model index; destroyed with the object.
struct Config {
  explicit Config(int model, unsigned extra = ZOR_BRAILLE_DIM_SIZE);
  ~Config();
  Config(const Config &) = delete;
  Config &operator=(const Config &) = delete;
  ZOR_BRAILLE_DIM *dim() const { return zorEmbosserBrailleDim(c); }
  Emb_Configuration__struct *c = nullptr;
};

// Every modal dialog is handed to answer, which says how it ends.
using zqtest::DialogCatcher;

std::vector<wxButton *> ButtonsOf(wxWindow *w);
// The first static text of a dialog, or a message box's message.
std::string TextOf(wxDialog *d);
// Presses the button labelled label once the dialog runs.
void PressLater(wxDialog *d, const std::string &label);

}  // namespace devtest
