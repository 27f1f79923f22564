// The modal dialog in which the user sets one embosser configuration up.
#pragma once

#include "embosser/zqemb_api.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_model.h"
#include "framework/zqwxDialog.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxBookCtrlEvent;
class wxSpinEvent;
class wxNotebook;
class wxXmlResource;

typedef int (*zqembNameExistsFunction)(const char *name, void *data);
typedef void (*zqembPageChangedFunction)(int page, void *data);

extern "C" {
// Edits the configuration in the modal setup dialog: 0 when the user
// confirmed with OK (the configuration then holds the edits), 1 otherwise,
// also when the dialog's resource cannot be found.
ZQEMB_EXPORT int Emb_Configuration_Edit(Emb_Model_Set *set, Emb_Configuration__struct *config,
                                        void *parent, zqembNameExistsFunction nameExists,
                                        void *nameData, zqembPageChangedFunction pageChanged,
                                        void *pageData, int newConfiguration, int options,
                                        int language);
}

// One entry of the model choice; a null model is the placeholder.
class zqembModel {
 public:
  explicit zqembModel(Emb_Model__struct *model);
  Emb_Model__struct *GetModel() const { return m_model; }
  wxString GetDisplayName(bool tag) const;
  wxString TextOnlyTag(bool tag) const;
  static bool ModelHasGraphics(const Emb_Model__struct *model);

 private:
  Emb_Model__struct *m_model;
  wxString m_displayName;
};

class zqembConfigDialog : public zqwxDialog {
 public:
  zqembConfigDialog(wxWindow *parent, Emb_Model_Set *set, Emb_Configuration__struct *config,
                    zqembNameExistsFunction nameExists, void *nameData,
                    zqembPageChangedFunction pageChanged, void *pageData, int newConfiguration,
                    int options, int language);
  ~zqembConfigDialog() override;

  // False when the resource could not be loaded: the dialog is unusable.
  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;
  // Fills the controls from the working copy, as ShowModal does first.
  void initialize_dialog();

  // The working copy; written back to the caller's configuration by OK.
  Emb_Configuration__struct *GetWorkingCopy() { return &m_work; }

  // Where message texts go; a message box unless a test replaces it.
  static void SetMessageFunction(void (*show)(const wxString &text));
  // Where the print-queue names come from; CUPS unless a test replaces it.
  static void SetPrintQueueFunction(wxArrayString (*queues)());
  // Forgets the resource collection, so the next dialog looks for the file
  // anew (for tests that move the resources folder).
  static void DropResource();

  // Margin corrections of leaving page 1: -1 when one was reported.
  int Emb_Validate_device_settings();
  int create_unique_name(char *buffer, int size);
  void set_dialog_title();

 private:
  bool load_resource(wxWindow *parent, int language);
  void build_model_entries();
  void on_model_change(bool regeneratePorts, int take);
  void on_device_format_change();
  bool correct_left_margin();
  bool correct_right_margin();
  void take_top_margin();
  void fill_generation_choice();
  void regenerate_port_list(bool withQueues);
  void on_port_change(bool fileChosen);
  void recompute_timing(bool force);
  void refresh_forms();
  void setup_encoding_controls();
  void enable_encoding_options();
  void put_transend_page(bool in);
  bool duplicate_name(const wxString &name);
  void show_group(const char *path, bool show);
  void message(const wxString &key, const wxString &arg = wxString());
  bool uses_os_printer();
  bool driver_is(const char *name) const;
  void take_model(int take);

  void finish(int result);
  void OnOK(wxCommandEvent &event);
  void OnCancel(wxCommandEvent &event);
  void OnNotebookPageChanging(wxBookCtrlEvent &event);
  void OnNotebookPageChanged(wxBookCtrlEvent &event);
  void OnConfigName(wxCommandEvent &event);
  void OnPortType(wxCommandEvent &event);
  void OnComboModel(wxCommandEvent &event);
  void OnPort(wxCommandEvent &event);
  void OnPrinterDriver(wxCommandEvent &event);
  void OnFileName(wxCommandEvent &event);
  void OnSerialInitialize(wxCommandEvent &event);
  void OnBaud(wxCommandEvent &event);
  void OnIndexROM(wxCommandEvent &event);
  void OnAllowEscapeCodes(wxCommandEvent &event);
  void OnInterpoint(wxCommandEvent &event);
  void OnOutputEncoding(wxCommandEvent &event);
  void OnDefaultForm(wxCommandEvent &event);
  void populate_transend_printer_list();
  void OnDataBits(wxCommandEvent &event);
  void OnStopBits(wxCommandEvent &event);
  void OnParity(wxCommandEvent &event);
  void OnHandshaking(wxCommandEvent &event);
  void OnStoreWhere(wxCommandEvent &event);
  void OnOneByOne(wxCommandEvent &event);
  void OnCharacterDelay(wxCommandEvent &event);
  void OnControlDelay(wxCommandEvent &event);
  void OnTranSendDriverFilter(wxCommandEvent &event);
  void OnTranSendDriver(wxCommandEvent &event);
  void OnTranSendFont(wxCommandEvent &event);
  void OnTranSendFontSize(wxCommandEvent &event);
  void OnInterlineAdjustV(wxSpinEvent &event);
  void OnInterlineAdjustH(wxSpinEvent &event);
  void OnCustomJobCodes(wxCommandEvent &event);
  void OnCustomJobStart(wxCommandEvent &event);
  void OnCustomJobEnd(wxCommandEvent &event);
  void OnEOL(wxCommandEvent &event);
  void OnEOLFull(wxCommandEvent &event);
  void OnEOP(wxCommandEvent &event);
  void OnEOPFull(wxCommandEvent &event);
  void OnPad(wxCommandEvent &event);
  void OnPromptNewPage(wxCommandEvent &event);
  void OnLetterCase(wxCommandEvent &event);
  void OnPunctuation(wxCommandEvent &event);
  void OnTigerLegacy(wxCommandEvent &event);
  void OnManageETSpeaks(wxCommandEvent &event);
  void OnLeaveETSpeaksOn(wxCommandEvent &event);
  void OnSendSeekTOF(wxCommandEvent &event);
  void OnGraphicsStartPage(wxCommandEvent &event);
  void OnGraphicsEndPage(wxCommandEvent &event);
  void OnBrailloPage1Down(wxCommandEvent &event);
  void OnBrailloSerialNumber(wxCommandEvent &event);
  void OnBrailloDouble(wxCommandEvent &event);
  void OnBrailloSepSheet(wxCommandEvent &event);
  void OnX55PageReverse(wxCommandEvent &event);
  void OnZfold(wxCommandEvent &event);
  void OnVShift(wxCommandEvent &event);
  void OnPrint55(wxCommandEvent &event);

  Emb_Configuration__struct *m_config;
  Emb_Configuration__struct m_work;
  Emb_Model_Set *m_set;
  int m_language;
  wxString m_startName;
  zqembNameExistsFunction m_nameExists;
  void *m_nameData;
  zqembPageChangedFunction m_pageChanged;
  void *m_pageData;
  bool m_new;
  int m_options;
  bool m_loaded = false;
  std::vector<std::unique_ptr<zqembModel>> m_models;
  wxArrayString m_serial, m_parallel, m_usb, m_ftdi;
  wxArrayString m_generationTexts;
  wxArrayString m_supported, m_compatible;
  wxWindow *m_transendPage = nullptr;  // owned while out of the notebook
  int m_portKinds = 0;
  wxString m_title;
  std::vector<wxString> m_encodingFiles, m_encodingSections, m_formNames;
  wxNotebook *m_notebook = nullptr;
  wxPanel *m_devicePanel = nullptr;
};
