// The services behind the document layer's opening hooks.
#include "app/zorOpenServices.h"

#include "documents/zorDocHooks.h"
#include "documents/zorWindSpecs.h"
#include "import/zorFixups.h"
#include "import/zqxmlHyperlinks.h"

void zorInstallOpenServices() {
  zor_open_hooks.fix_notes = zorFixNotes;
  zor_open_hooks.fix_hard_space_codes = zorFixHardSpaceCodes;
  zor_open_hooks.fix_assisted_hyphen_codes = zorFixAssistedHyphenCodes;
  zor_open_hooks.process_hyperlinks = [](zqios__s_stream *input, zqios__s_stream *output, int action,
                                         int removeDuplicates, int tagging) {
    return zqxml_process_hyperlinks(output, input, action, removeDuplicates, tagging);
  };
  // The model asks one option: the table names of the document.
  zor_open_hooks.option_string = [](void *document, const char *, char *buffer, int size) {
    return size > 0 ? zorGetRoruRoriOptionString(static_cast<zorWindSpecs *>(document), buffer,
                                                 static_cast<size_t>(size))
                    : -1;
  };
}
