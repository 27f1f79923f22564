// The services behind the document layer's opening hooks.
#include "app/zorOpenServices.h"

#include "documents/zorBackTranslator.h"
#include "documents/zorContraction.h"
#include "documents/zorDocHooks.h"
#include "documents/zorTollip.h"
#include "documents/zorTransLine.h"
#include "documents/zorTranslate.h"
#include "documents/zorTranslateStyles.h"
#include "documents/zorWindowUpdate.h"
#include "documents/zorTitleStatus.h"
#include "documents/zorWindSpecs.h"
#include "files/zorSave.h"
#include "files/zorTemplateFinder.h"
#include "files/zorTemplateReader.h"
#include "import/zorExporter.h"
#include "import/zorExternalExporter.h"
#include "import/zorFixups.h"
#include "import/zorImporter.h"
#include "import/zorUDImport.h"
#include "import/zorUEBImporter.h"
#include "import/zqflc.h"
#include "import/zqxmlHyperlinks.h"

namespace {

zorTemplateFinder &Finder() {
  static zorTemplateFinder finder;   // holds nothing of its own
  return finder;
}

// The readers of the native open: the document's file, and the template
// whose styles may replace the file's.
class FileReading final : public zorNativeReading {
 public:
  FileReading() : m_Document(Finder()), m_Template(Finder(), true) {}
  bool OpenDocument(const FILE_SPEC *file) override { return (m_Document.Open(file) & 0xFF) != 0; }
  int ReadDocumentHeader(zorWindSpecsBase *d, char warn, pgiEmbeddedObjectCollection **objects) override {
    return m_Document.ReadHeader(d, warn, objects);
  }
  bool DocumentIsTextTemplate() const override { return m_Document.IsTextTemplate(); }
  int DocumentKind() const override { return m_Document.DocumentKind(); }
  bool DisplaySettingsValid() const override { return m_Document.DisplaySettingsValid(); }
  long ContentSize() override { return m_Document.GetFileSize(); }
  int CopyContent(edch *paged_file) override { return m_Document.CopyContent(paged_file); }
  int ReadDocumentStyles(zorWindSpecsBase *d) override { return m_Document.ReadStyles(d); }
  bool OpenTemplate(const wchar_t *name, int *kind) override {
    return (m_Template.Open(name, kind) & 0xFF) != 0;
  }
  int ReadTemplateHeader(zorWindSpecsBase *d, char warn, pgiEmbeddedObjectCollection **objects) override {
    return m_Template.ReadHeader(d, warn, objects);
  }
  int ReadTemplateStyles(zorWindSpecsBase *d) override { return m_Template.ReadStyles(d); }

 private:
  zorNativeDocumentReader m_Document;
  zorTemplateReader m_Template;
};

}  // namespace

void zorInstallOpenServices() {
  zor_open_hooks.new_native_reading = []() -> zorNativeReading * { return new FileReading; };
  // Detection by content and the recipe importers.
  zor_open_hooks.check_file_type = zqflc_check_file_type;
  zor_open_hooks.importer_exists = [](int32_t method, int32_t *kind) {
    return zorImporterExists(method, kind) ? 1 : 0;
  };
  zor_open_hooks.import_file = zorImportFile;
  zor_open_hooks.import_brf_for_ueb = zorImportBRFforUEB;
  zor_open_hooks.force_doc_type = zorImportForceDocType;
  zor_open_hooks.run_external_importer = zorRunExternalImporter;
  zor_open_hooks.map_user_import_type = zorUDImportMapFileType;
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

  // Translation: whole documents, the grade, the short-text translator's
  // tables, and the callbacks the editor model gets.
  zor_open_hooks.call_trans_functions = [](zorWindSpecs *source, zqios__s_stream *input,
                                           zqios__s_stream *output, char *name, unsigned long size,
                                           bool *) { return zorCallTransFunctions(source, input, output, name, size); };
  zor_open_hooks.copy_trans_doc_items = zorCopyTransDocItems;
  zor_open_hooks.copy_styles = zorCopyStyles;
  zor_open_hooks.set_contraction_level = [](zorWindSpecs *d, int grade, int a, int b) {
    zorSetContractionLevel(d, grade, static_cast<char>(a), static_cast<char>(b));
  };
  zor_open_hooks.init_btm = zorInitBTM;
  zor_open_hooks.lookup_style_name = [](zqc_style *result, void *document, const char *name, int which,
                                        char **found) {
    *result = lookup_style_name(static_cast<const char *>(document), name, which, found);
  };
  zor_open_hooks.table_lookup = [](void *document, const char *designator, char *btb, int btbSize, char *sct,
                                   int sctSize) {
    return btbSize > 0 && sctSize > 0
               ? zorTollipGetBTBSCT(document, designator, btb, static_cast<unsigned long>(btbSize), sct,
                                    static_cast<unsigned long>(sctSize))
               : 0;
  };
  zor_open_hooks.tlwin_create = tlwin_create;
  zor_display_hooks.tlwin_autosize = [](zorWindSpecs *d, wxWindow *statusBar) {
    tlwin_autosize(d, d->m_TranslatedLineWindow, statusBar);
  };
  zor_doc_hooks.compute_language_and_tollip = zorComputeLanguageAndTollipIndices;

  // Save As: the recipe exports and the exporter plug-ins.
  gSaveHooks.exportFile = [](zorWindSpecs *d, int id, int reserved, const wchar_t *path) {
    return zorExportFile(d, id, reserved, path);
  };
  gSaveHooks.runExternalExporter = [](zorWindSpecs *d, const char *name, const wchar_t *path) {
    return zorRunExternalExporter(d, name, 0, path);
  };
  gSaveHooks.setWindowTitle = [](zorWindSpecs *d) { zorSetWindowTitle(d); };
  // The translated line: a worker for the caret's line at each update
  // (forced when the text or settings changed) and when a document opens
  // with the line shown; a view or table change drops the current one.
  zor_display_hooks.back_translate = zorBackTranslateCaretLine;
  zor_open_hooks.start_translated_line = [](zorWindSpecs *d) { zorBackTranslateCaretLine(d, 1); };
  zor_open_hooks.reset_back_translator = zorResetBackTranslator;
}
