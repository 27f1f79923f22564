#include "embosser/zqemb_config_dialog.h"

#include "embosser/zqemb_codepage.h"
#include "embosser/zqemb_device.h"
#include "embosser/zqemb_driver_braillo.h"
#include "embosser/zqemb_driver_ebt.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_printer.h"
#include "platform/zqpaths.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstring>

namespace {

// The resource collection of the library, kept for the process.
wxXmlResource *g_resource = nullptr;

void default_message(const wxString &text) {
  wxMessageBox(text, "Message", wxOK | wxCENTRE);
}
void (*g_message)(const wxString &) = default_message;

wxArrayString cups_queues() { return zqembPrinterDriverList(wxString()).GetNames(nullptr, nullptr); }
wxArrayString (*g_queues)() = cups_queues;

// Control names, short.
#define C_NAME L"ZQEMB_DLG_GENERAL_EDIT_CONFIG"
#define C_MODEL L"ZQEMB_CONFIG_GENERAL_MODEL"
#define C_RB_QUEUE L"ZQEMB_DLG_GENERAL_RB_WINDRIVER"
#define C_RB_PORT L"ZQEMB_DLG_GENERAL_RB_PORT"
#define C_RB_FILE L"ZQEMB_DLG_GENERAL_RB_FILE"
#define C_QUEUES L"ZQEMB_DLG_GENERAL_LISTBUTTON_WINDRIVER"
#define C_PORTS L"ZQEMB_DLG_GENERAL_LISTBUTTON_PORT"
#define C_FILE L"ZQEMB_DLG_GENERAL_EDIT_FILENAME"
#define C_FILE_NOTE L"ZQEMB_DLG_GENERAL_EDIT_FILENAME_NOTE"
#define C_SERIAL_INIT L"ZQEMB_DLG_GENERAL_SERIAL_INITIALIZE"
#define C_BAUD L"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_BAUD"
#define C_DATA_BITS L"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_DATA_BITS"
#define C_STOP_BITS L"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_STOP_BITS"
#define C_PARITY L"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_PARITY"
#define C_HANDSHAKING L"ZQEMB_DLG_GENERAL_SERIAL_LISTBUTTON_HANDSHAKING"
#define C_WHERE_LABEL L"ZQEMB_DLG_GENERAL_GROUP_WHERE"
#define C_WHERE L"ZQEMB_DLG_GENERAL_LISTBUTTON_WHERE"
#define C_FORM_LABEL L"ZQEMB_DLG_GENERAL_LABEL_DEFAULT_FORM"
#define C_FORM L"ZQEMB_DLG_GENERAL_LISTBUTTON_DEFAULT_FORM"
#define C_ROM L"ZQEMB_DLG_DEVICE_SETTINGS_LISTBUTTON_ROM"
#define C_ESCAPE L"ZQEMB_DLG_DEVICE_SETTINGS_ALLOW_ESCAPE_CODES"
#define C_INTERPOINT L"ZQEMB_DLG_DEVICE_SETTINGS_INTERPOINT"
#define C_ZFOLD L"ZQEMB_DLG_DEVICE_SETTINGS_ZFOLD"
#define C_TIGER L"ZQEMB_DLG_DEVICE_SETTINGS_TIGER_LEGACY"
#define C_SIGNATURE L"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE"
#define C_SIG_TARGET L"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE_SHEETS_TARGET"
#define C_SIG_MINIMUM L"ZQEMB_DLG_DEVICE_SETTINGS_SIGNATURE_SHEETS_MINIMUM"
#define C_SPACING L"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_SPACING"
#define C_SEP_SHEET L"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_SEP_SHEET"
#define C_ENCODING L"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_OUTPUT"
#define C_CASE_LABEL L"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LABEL_LETTERCASE"
#define C_CASE L"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_LETTERCASE"
#define C_PUNCT_LABEL L"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LABEL_PUNCTUATION"
#define C_PUNCT L"ZQEMB_DLG_DEVICE_SETTINGS_ENCODING_LISTBUTTON_PUNCTUATION"
#define C_PRINT55 L"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_PRINT55"
#define C_X55 L"ZQEMB_DLG_DEVICE_SETTINGS_X55_PAGE_REVERSE"
#define C_LEFT_LABEL L"ZQEMB_DLG_DEVICE_SETTINGS_LABEL_LEFT_MARGIN"
#define C_LEFT L"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_LEFT_MARGIN"
#define C_LEFT_RANGE L"ZQEMB_DLG_DEVICE_SETTINGS_RANGE_LEFT_MARGIN"
#define C_RIGHT_LABEL L"ZQEMB_DLG_DEVICE_SETTINGS_LABEL_RIGHT_MARGIN_OFFSET"
#define C_RIGHT L"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_RIGHT_MARGIN_OFFSET"
#define C_RIGHT_RANGE L"ZQEMB_DLG_DEVICE_SETTINGS_RANGE_RIGHT_MARGIN_OFFSET"
#define C_TOP_LABEL L"ZQEMB_DLG_DEVICE_SETTINGS_LABEL_TOP_MARGIN"
#define C_TOP L"ZQEMB_DLG_DEVICE_SETTINGS_EDIT_TOP_MARGIN"
#define C_TS_FILTER L"ZQEMB_DLG_TRANSEND_PRINTER_FILTER"
#define C_TS_PRINTER L"ZQEMB_DLG_TRANSEND_PRINTER"
#define C_TS_FONT L"ZQEMB_DLG_TRANSEND_FONT"
#define C_TS_FONTSIZE L"ZQEMB_DLG_TRANSEND_FONTSIZE"
#define C_TS_ADJUST_H L"ZQEMB_DLG_TRANSEND_ADJUST_H"
#define C_TS_ADJUST_V L"ZQEMB_DLG_TRANSEND_ADJUST_V"
#define C_JOB_CUSTOM L"ZQEMB_DLG_ADVANCED_JOB_CUSTOM"
#define C_JOB_START_LABEL L"ZQEMB_DLG_ADVANCED_JOB_START_LABEL"
#define C_JOB_START L"ZQEMB_DLG_ADVANCED_JOB_START"
#define C_JOB_END_LABEL L"ZQEMB_DLG_ADVANCED_JOB_END_LABEL"
#define C_JOB_END L"ZQEMB_DLG_ADVANCED_JOB_END"
#define C_MANAGE_SPEAKS L"ZQEMB_DLG_DEVICE_SETTINGS_MANAGE_ET_SPEAKS"
#define C_LEAVE_SPEAKS L"ZQEMB_DLG_DEVICE_SETTINGS_LEAVE_ET_SPEAKS_ON"
#define C_SEEK_TOF L"ZQEMB_DLG_DEVICE_SETTINGS_SEND_SEEK_TOF"
#define C_GFX_START L"ZQEMB_DLG_DEVICE_SETTINGS_GRAPHICS_START_PAGE"
#define C_GFX_END L"ZQEMB_DLG_DEVICE_SETTINGS_GRAPHICS_END_PAGE"
#define C_PAGE1_DOWN L"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_PAGE1_DOWN"
#define C_SERIALNO L"ZQEMB_DLG_DEVICE_SETTINGS_SERIALNO"
#define C_DOUBLE L"ZQEMB_DLG_DEVICE_SETTINGS_BRAILLO_DOUBLE"
#define C_VSHIFT L"ZQEMB_DLG_DEVICE_SETTINGS_VSHIFT_LISTBUTTON"
#define C_EOL L"ZQEMB_DLG_ADVANCED_EOL"
#define C_EOL_FULL L"ZQEMB_DLG_ADVANCED_RB_EOL_FULL"
#define C_EOP L"ZQEMB_DLG_ADVANCED_EOP"
#define C_EOP_FULL L"ZQEMB_DLG_ADVANCED_RB_EOP_FULL"
#define C_PAD L"ZQEMB_DLG_ADVANCED_RB_PAD"
#define C_PROMPT L"ZQEMB_DLG_ADVANCED_PROMPT_NEW_PAGE"
#define C_ONE_BY_ONE L"ZQEMB_DLG_ADVANCED_TIMING_RB_1BY1"
#define C_ADD_DELAY_LABEL L"ZQEMB_DLG_ADVANCED_TIMING_LABEL_ADDITIONAL_DELAY"
#define C_ADD_DELAY L"ZQEMB_DLG_ADVANCED_TIMING_EDIT_ADDITIONAL_DELAY"
#define C_SER_DELAY_LABEL L"ZQEMB_DLG_ADVANCED_TIMING_LABEL_SERIAL_DELAY"
#define C_SER_DELAY L"ZQEMB_DLG_ADVANCED_TIMING_EDIT_SERIAL_DELAY"

bool same_no_case(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

// A decimal number filling the whole text.
bool read_long(const wxString &text, long *value) { return text.ToLong(value, 10); }

wxString local_text(const char *text) { return wxString(text, *wxConvCurrent); }
// Texts from controls are stored in the C library's multi-byte encoding.
std::string to_local(const wxString &text) {
  const wxCharBuffer b = text.mb_str(*wxConvCurrent);
  return b.data() ? std::string(b.data()) : std::string();
}

// A serial line on this system: one of the serial devices the device list
// finds, by its path.
bool is_serial_path(const wxString &path) {
  return path.StartsWith("/dev/ttyS") || path.StartsWith("/dev/ttyUSB") ||
         path.StartsWith("/dev/ttyACM");
}

void set_text_quietly(wxTextCtrl *field, const wxString &text) {
  if (field) field->ChangeValue(text);
}

}  // namespace

// ---------------------------------------------------------------------------

zqembModel::zqembModel(Emb_Model__struct *model) : m_model(model) {
  if (model) m_displayName = local_text(model->LocalName);
}

wxString zqembModel::GetDisplayName(bool tag) const {
  if (!m_model) return wxGetTranslation("(Please select a model)");
  return m_displayName + TextOnlyTag(tag);
}

wxString zqembModel::TextOnlyTag(bool tag) const {
  if (tag && !ModelHasGraphics(m_model)) return " " + wxGetTranslation("(Text Only)");
  return wxString();
}

bool zqembModel::ModelHasGraphics(const Emb_Model__struct *m) {
  if (!m) return false;
  return m->VPGraphics || m->Index20Graphics || m->Index16Graphics || m->ETMediumResGraphics ||
         m->ETHighResGraphics || same_no_case(m->Driver, "Emb_TigerEmbosserDriver");
}

// ---------------------------------------------------------------------------

void zqembConfigDialog::SetMessageFunction(void (*show)(const wxString &)) {
  g_message = show ? show : default_message;
}

void zqembConfigDialog::SetPrintQueueFunction(wxArrayString (*queues)()) {
  g_queues = queues ? queues : cups_queues;
}

void zqembConfigDialog::DropResource() {
  delete g_resource;
  g_resource = nullptr;
}

zqembConfigDialog::zqembConfigDialog(wxWindow *parent, Emb_Model_Set *set,
                                     Emb_Configuration__struct *config,
                                     zqembNameExistsFunction nameExists, void *nameData,
                                     zqembPageChangedFunction pageChanged, void *pageData,
                                     int newConfiguration, int options, int language)
    : m_config(config), m_work(*config), m_set(set), m_language(language),
      m_nameExists(nameExists), m_nameData(nameData), m_pageChanged(pageChanged),
      m_pageData(pageData), m_new(newConfiguration != 0), m_options(options) {
  m_startName = local_text(config->name).Left(EMB_CONFIG_NAME_SIZE - 1);
  m_loaded = load_resource(parent, language);
  if (!m_loaded) return;
  build_model_entries();
  m_serial = zqwxDeviceList(ZQWX_DEVICE_SERIAL);
  m_parallel = zqwxDeviceList(ZQWX_DEVICE_PARALLEL);
  m_usb = zqwxDeviceList(ZQWX_DEVICE_USB);
  std::vector<std::string> ftdi;
  if (set) {
    for (const std::string &d : Emb_FtdiList(static_cast<uint32_t>(set->typewriterDevice))) m_ftdi.Add(local_text(d.c_str()));
  }
  if (wxChoice *rom = FindChoice(C_ROM))
    for (unsigned i = 0; i < rom->GetCount(); i++) m_generationTexts.Add(rom->GetString(i));
  Emb_Transend_Read_List(set, m_supported, m_compatible);

  auto bindName = [this](const wchar_t *name, auto type, auto handler) {
    if (wxWindow *w = FindWindowById(name)) w->Bind(type, handler, this);
  };
  Bind(wxEVT_BUTTON, &zqembConfigDialog::OnOK, this, wxID_OK);
  bindName(L"wxID_OK", wxEVT_BUTTON, &zqembConfigDialog::OnOK);
  bindName(L"wxID_Cancel", wxEVT_BUTTON, &zqembConfigDialog::OnCancel);
  Bind(wxEVT_BUTTON, &zqembConfigDialog::OnCancel, this, wxID_CANCEL);
  if (m_notebook) {
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &zqembConfigDialog::OnNotebookPageChanging,
                     this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &zqembConfigDialog::OnNotebookPageChanged,
                     this);
  }
  bindName(C_NAME, wxEVT_TEXT, &zqembConfigDialog::OnConfigName);
  bindName(C_RB_QUEUE, wxEVT_RADIOBUTTON, &zqembConfigDialog::OnPortType);
  bindName(C_RB_PORT, wxEVT_RADIOBUTTON, &zqembConfigDialog::OnPortType);
  bindName(C_RB_FILE, wxEVT_RADIOBUTTON, &zqembConfigDialog::OnPortType);
  bindName(C_MODEL, wxEVT_CHOICE, &zqembConfigDialog::OnComboModel);
  bindName(C_PORTS, wxEVT_CHOICE, &zqembConfigDialog::OnPort);
  bindName(C_QUEUES, wxEVT_CHOICE, &zqembConfigDialog::OnPrinterDriver);
  bindName(C_FILE, wxEVT_TEXT, &zqembConfigDialog::OnFileName);
  bindName(C_SERIAL_INIT, wxEVT_CHECKBOX, &zqembConfigDialog::OnSerialInitialize);
  bindName(C_BAUD, wxEVT_CHOICE, &zqembConfigDialog::OnBaud);
  bindName(C_ROM, wxEVT_CHOICE, &zqembConfigDialog::OnIndexROM);
  bindName(C_ESCAPE, wxEVT_CHECKBOX, &zqembConfigDialog::OnAllowEscapeCodes);
  bindName(C_INTERPOINT, wxEVT_CHECKBOX, &zqembConfigDialog::OnInterpoint);
  bindName(C_ENCODING, wxEVT_CHOICE, &zqembConfigDialog::OnOutputEncoding);
  bindName(C_FORM, wxEVT_CHOICE, &zqembConfigDialog::OnDefaultForm);
  bindName(C_DATA_BITS, wxEVT_CHOICE, &zqembConfigDialog::OnDataBits);
  bindName(C_STOP_BITS, wxEVT_CHOICE, &zqembConfigDialog::OnStopBits);
  bindName(C_PARITY, wxEVT_CHOICE, &zqembConfigDialog::OnParity);
  bindName(C_HANDSHAKING, wxEVT_CHOICE, &zqembConfigDialog::OnHandshaking);
  bindName(C_WHERE, wxEVT_CHOICE, &zqembConfigDialog::OnStoreWhere);
  bindName(C_MANAGE_SPEAKS, wxEVT_CHECKBOX, &zqembConfigDialog::OnManageETSpeaks);
  bindName(C_LEAVE_SPEAKS, wxEVT_CHECKBOX, &zqembConfigDialog::OnLeaveETSpeaksOn);
  bindName(C_SEEK_TOF, wxEVT_CHECKBOX, &zqembConfigDialog::OnSendSeekTOF);
  bindName(C_GFX_START, wxEVT_CHECKBOX, &zqembConfigDialog::OnGraphicsStartPage);
  bindName(C_GFX_END, wxEVT_CHECKBOX, &zqembConfigDialog::OnGraphicsEndPage);
  bindName(C_PAGE1_DOWN, wxEVT_CHECKBOX, &zqembConfigDialog::OnBrailloPage1Down);
  bindName(C_SERIALNO, wxEVT_CHECKBOX, &zqembConfigDialog::OnBrailloSerialNumber);
  bindName(C_DOUBLE, wxEVT_CHOICE, &zqembConfigDialog::OnBrailloDouble);
  bindName(C_TIGER, wxEVT_CHECKBOX, &zqembConfigDialog::OnTigerLegacy);
  bindName(C_ZFOLD, wxEVT_CHECKBOX, &zqembConfigDialog::OnZfold);
  bindName(C_CASE, wxEVT_CHOICE, &zqembConfigDialog::OnLetterCase);
  bindName(C_PUNCT, wxEVT_CHOICE, &zqembConfigDialog::OnPunctuation);
  bindName(C_PRINT55, wxEVT_TEXT, &zqembConfigDialog::OnPrint55);
  bindName(C_X55, wxEVT_CHECKBOX, &zqembConfigDialog::OnX55PageReverse);
  bindName(C_SEP_SHEET, wxEVT_CHECKBOX, &zqembConfigDialog::OnBrailloSepSheet);
  bindName(C_VSHIFT, wxEVT_CHOICE, &zqembConfigDialog::OnVShift);
  bindName(C_JOB_CUSTOM, wxEVT_CHECKBOX, &zqembConfigDialog::OnCustomJobCodes);
  bindName(C_JOB_START, wxEVT_TEXT, &zqembConfigDialog::OnCustomJobStart);
  bindName(C_JOB_END, wxEVT_TEXT, &zqembConfigDialog::OnCustomJobEnd);
  bindName(C_EOL, wxEVT_CHOICE, &zqembConfigDialog::OnEOL);
  bindName(C_EOL_FULL, wxEVT_CHECKBOX, &zqembConfigDialog::OnEOLFull);
  bindName(C_EOP, wxEVT_CHOICE, &zqembConfigDialog::OnEOP);
  bindName(C_EOP_FULL, wxEVT_CHECKBOX, &zqembConfigDialog::OnEOPFull);
  bindName(C_PAD, wxEVT_CHECKBOX, &zqembConfigDialog::OnPad);
  bindName(C_PROMPT, wxEVT_CHECKBOX, &zqembConfigDialog::OnPromptNewPage);
  bindName(C_ONE_BY_ONE, wxEVT_CHECKBOX, &zqembConfigDialog::OnOneByOne);
  bindName(C_ADD_DELAY, wxEVT_TEXT, &zqembConfigDialog::OnCharacterDelay);
  bindName(C_SER_DELAY, wxEVT_TEXT, &zqembConfigDialog::OnControlDelay);
  bindName(C_TS_FILTER, wxEVT_CHOICE, &zqembConfigDialog::OnTranSendDriverFilter);
  bindName(C_TS_PRINTER, wxEVT_LISTBOX, &zqembConfigDialog::OnTranSendDriver);
  bindName(C_TS_FONT, wxEVT_LISTBOX, &zqembConfigDialog::OnTranSendFont);
  bindName(C_TS_FONTSIZE, wxEVT_RADIOBOX, &zqembConfigDialog::OnTranSendFontSize);
  bindName(C_TS_ADJUST_V, wxEVT_SPINCTRL, &zqembConfigDialog::OnInterlineAdjustV);
  bindName(C_TS_ADJUST_H, wxEVT_SPINCTRL, &zqembConfigDialog::OnInterlineAdjustH);
}

zqembConfigDialog::~zqembConfigDialog() {
  if (m_transendPage) m_transendPage->Destroy();
}

bool zqembConfigDialog::load_resource(wxWindow *parent, int language) {
  if (!g_resource) {
    g_resource = new wxXmlResource(wxXRC_NO_SUBCLASSING);
    g_resource->InitAllHandlers();
    wxLogNull quiet;
    const wxLanguageInfo *info = wxLocale::GetLanguageInfo(language);
    wxString canonical = info ? info->CanonicalName : wxString();
    wxString base = zqpf_resources_dir(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    if (!base.EndsWith("/")) base += "/";
    wxArrayString places;
    if (!canonical.empty()) {
      places.Add(base + canonical + "/zqemb.xrc");
      places.Add(base + canonical.BeforeFirst('_') + "/zqemb.xrc");
    }
    places.Add(base + "en/zqemb.xrc");
    places.Add(base + "zqemb.xrc");
    bool loaded = false;
    for (const wxString &place : places)
      if (wxFileName::FileExists(place) && g_resource->Load(place)) {
        loaded = true;
        break;
      }
    if (!loaded) DropResource();
  }
  if (!g_resource || !LoadDialog(parent, g_resource, "ZQEMB_CONFIG_EDIT")) return false;
  m_notebook = wxDynamicCast(FindWindowById(L"ZQEMB_CONFIG_NOTEBOOK"), wxNotebook);
  m_devicePanel = FindPanel(L"ZQEMB_CONFIG_DEVICE_SETTINGS_PANEL");
  return m_notebook && m_devicePanel && FindWindowById(L"wxID_OK");
}

void zqembConfigDialog::build_model_entries() {
  std::vector<std::unique_ptr<zqembModel>> sorted, top;
  for (int i = 0; m_set && m_set->models && i < m_set->count; i++) {
    Emb_Model__struct *m = &m_set->models[i];
    (m->SortToTop ? top : sorted).emplace_back(new zqembModel(m));
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
    return a->GetDisplayName(false).CmpNoCase(b->GetDisplayName(false)) < 0;
  });
  m_models.clear();
  m_models.emplace_back(new zqembModel(nullptr));
  for (auto &m : top) m_models.push_back(std::move(m));
  for (auto &m : sorted) m_models.push_back(std::move(m));
}

int zqembConfigDialog::ShowModal() {
  initialize_dialog();
  return zqwxDialog::ShowModal();
}

void zqembConfigDialog::initialize_dialog() {
  m_title = GetTitle();
  set_dialog_title();
  wxChoice *model = FindChoice(C_MODEL);
  if (model) {
    model->Clear();
    for (auto &entry : m_models) {
      wxString name = entry->GetDisplayName((m_options & 2) != 0);
      if (model->FindString(name, true) != wxNOT_FOUND) continue;
      model->Append(name, entry->GetModel());
    }
    model->SetSelection(0);
  }
  if (wxChoice *where = FindChoice(C_WHERE)) where->SetSelection(m_work.StoreWhere == ZQEMB_ALL_USERS ? 1 : 0);
  set_text_quietly(FindTextCtrl(C_NAME), local_text(m_work.name).Left(100));
  set_text_quietly(FindTextCtrl(C_PRINT55), wxString());
  if (wxCheckBox *x55 = FindCheckBox(C_X55)) x55->SetValue(m_work.X55Ordering != 0);

  bool found = false;
  if (!m_new && m_work.model && model) {
    wxString name = zqembModel(m_work.model).GetDisplayName(false);
    for (unsigned i = 1; i < model->GetCount(); i++) {
      auto *m = static_cast<Emb_Model__struct *>(model->GetClientData(i));
      if (m && zqembModel(m).GetDisplayName(false).CmpNoCase(name) == 0) {
        model->SetSelection(i);
        found = true;
        break;
      }
    }
  }
  if (!found) {
    if (model) model->SetSelection(0);
    m_work.model = nullptr;
  }

  if (wxListBox *fonts = FindListBox(C_TS_FONT)) {
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    fonts->Set(faces);
    int at = fonts->FindString(local_text(m_work.InterlineFont));
    if (at != wxNOT_FOUND) fonts->SetSelection(at);
  }
  if (wxChoice *filter = FindChoice(C_TS_FILTER)) filter->SetSelection(m_work.TranSendSEFilter);
  populate_transend_printer_list();
  if (wxListBox *printers = FindListBox(C_TS_PRINTER))
    if (m_work.TranSendInkPrinter[0]) {
      int at = printers->FindString(local_text(m_work.TranSendInkPrinter));
      if (at != wxNOT_FOUND) printers->SetSelection(at);
    }
  if (wxRadioBox *size = FindRadioBox(C_TS_FONTSIZE)) size->SetSelection(m_work.TranSendFontSize);
  if (wxSpinCtrl *v = FindSpinCtrl(C_TS_ADJUST_V)) v->SetValue(m_work.InterlineInkAdjustV);
  if (wxSpinCtrl *h = FindSpinCtrl(C_TS_ADJUST_H)) h->SetValue(m_work.InterlineInkAdjustH);

  set_dialog_title();
  regenerate_port_list(true);
  on_model_change(false, 0);
  on_port_change(false);
  EnableControls(m_work.UseCustomSetup != 0, C_JOB_START, C_JOB_START_LABEL, C_JOB_END,
                 C_JOB_END_LABEL, nullptr);
  if (model) model->SetFocus();
  bool forms = (m_options & 1) != 0;
  ShowControls(forms, C_FORM_LABEL, C_FORM, nullptr);
  ShowControls(!forms, C_WHERE_LABEL, C_WHERE, nullptr);
  EnableControls(false, C_WHERE, nullptr);
}

bool zqembConfigDialog::driver_is(const char *name) const {
  return m_work.model && same_no_case(m_work.model->Driver, name);
}

bool zqembConfigDialog::uses_os_printer() {
  long v = 0;
  return m_work.model && Emb_Configuration_GetInt(&m_work, EMB_ITEM_UsesOSPrinterModel, &v) == 0 && v;
}

void zqembConfigDialog::show_group(const char *path, bool show) {
  if (wxSizer *group = GetSubsizer(m_devicePanel, path)) group->ShowItems(show);
}

void zqembConfigDialog::take_model(int take) {
  Emb_Model__struct *m = m_work.model;
  if (!m) return;
  if (take & 1) {
    int32_t generation = m_work.defaults.IndexModel;
    m_work.defaults = m->defaults;
    m_work.defaults.IndexModel = generation;
  }
  if (take & 2) m_work.MaximumLines = m->AbsMaxLines - m->LessLinesInterpoint;
  if (take & 4) m_work.RightMostProg = m->AbsMaxCells;
  if (take & 8) m_work.Interpoint = m->CanDoInterpoint;
  if ((take & 16) && m->codePages) {
    snprintf(m_work.CodePageTableFile, sizeof m_work.CodePageTableFile, "%s", m->codePages->file);
    snprintf(m_work.CodePageTableSection, sizeof m_work.CodePageTableSection, "%s",
             m->codePages->table);
  }
}

void zqembConfigDialog::on_model_change(bool regeneratePorts, int take) {
  Emb_Model__struct *m = m_work.model;
  take_model(take);
  set_dialog_title();
  refresh_forms();
  wxChoice *model = FindChoice(C_MODEL);
  if (wxWindow *ok = FindWindowById(L"wxID_OK")) ok->Enable(model && model->GetSelection() > 0);
  if (regeneratePorts) regenerate_port_list(false);
  EnableControls(m != nullptr, C_NAME, C_RB_QUEUE, C_RB_PORT, C_RB_FILE, C_FORM, nullptr);
  EnableControls(false, C_WHERE, nullptr);

  if (!m) {
    for (const char *g : {"3", "1", "4", "0", "2"}) show_group(g, false);
    show_group("6", true);
  } else {
    bool osPrinter = uses_os_printer();
    if (regeneratePorts) EnableControls(!osPrinter, C_RB_PORT, C_RB_FILE, nullptr);
    if (wxCheckBox *init = FindCheckBox(C_SERIAL_INIT)) init->SetValue(!m_work.SerialSkipInit);
    if (wxChoice *baud = FindChoice(C_BAUD))
      baud->SetSelection(baud->FindString(wxString::Format("%d", m_work.defaults.Baud)));
    if (wxChoice *parity = FindChoice(C_PARITY)) parity->SetSelection(m_work.Parity);
    long v = 0;
    if (wxChoice *bits = FindChoice(C_DATA_BITS))
      if (Emb_Configuration_GetInt(&m_work, EMB_ITEM_DataBits, &v) == 0)
        bits->SetSelection(bits->FindString(wxString::Format("%ld", v)));
    if (wxChoice *hs = FindChoice(C_HANDSHAKING))
      if (Emb_Configuration_GetInt(&m_work, EMB_ITEM_Handshaking, &v) == 0) hs->SetSelection(v);
    if (wxChoice *sb = FindChoice(C_STOP_BITS))
      if (Emb_Configuration_GetInt(&m_work, EMB_ITEM_StopBits, &v) == 0) sb->SetSelection(v - 1);

    set_text_quietly(FindTextCtrl(C_LEFT), wxString::Format("%d", m_work.LeftProg + m->StartLeftMargin));
    set_text_quietly(FindTextCtrl(C_RIGHT), wxString::Format("%d", m_work.RightMostProg));
    set_text_quietly(FindTextCtrl(C_TOP), wxString::Format("%d", m_work.TopProg));
    setup_encoding_controls();
    if (wxChoice *lc = FindChoice(C_CASE)) lc->SetSelection(m_work.defaults.LettersUpperCase ? 0 : 1);
    if (wxChoice *pu = FindChoice(C_PUNCT)) pu->SetSelection(m_work.defaults.BracketsCurly ? 0 : 1);
    if (wxCheckBox *ip = FindCheckBox(C_INTERPOINT)) {
      ip->SetValue(m_work.Interpoint != 0);
      ip->Enable(m->CanDoInterpoint != 0);
    }
    if (wxCheckBox *z = FindCheckBox(C_ZFOLD)) {
      z->SetValue(m_work.SetForZfold != 0);
      z->Enable(m->IndexZfold != 0);
    }

    long escape = 0;
    if (Emb_Configuration_GetInt(&m_work, EMB_ITEM_UsingEscapeCodes, &escape) != 0) escape = 0;
    bool groups[7] = {false, false, false, false, false, false, false};
    bool margins = false, interpoint = false;
    if (driver_is("Emb_TigerEmbosserDriver")) {
      if (wxCheckBox *t = FindCheckBox(C_TIGER)) t->SetValue(m_work.defaults.TigerLegacyMode != 0);
      groups[4] = true;
    } else if (driver_is("Emb_IndexEmbosserDriver")) {
      fill_generation_choice();
      groups[3] = groups[6] = true;
      margins = m_work.defaults.IndexModel < 4;
      interpoint = true;
    } else if (driver_is("Emb_ElekulEmbosserDriver")) {
      groups[2] = true;
    } else if (driver_is("Emb_EnablingEmbosserDriver")) {
      if (wxCheckBox *e = FindCheckBox(C_ESCAPE)) e->SetValue(m_work.defaults.ETCAllowEscapeCodes != 0);
      const bool allow = m_work.defaults.ETCAllowEscapeCodes != 0, speaks = m->ETSpeaks != 0;
      const bool managed = m_work.ETSpeaksManaged != 0;
      if (wxCheckBox *b = FindCheckBox(C_MANAGE_SPEAKS)) {
        b->Enable(escape && speaks);
        b->SetValue(escape && speaks && managed);
      }
      if (wxCheckBox *b = FindCheckBox(C_LEAVE_SPEAKS)) {
        b->Enable(escape && speaks && managed);
        b->SetValue(allow && managed && m_work.ETSpeaksOn);
      }
      if (wxCheckBox *b = FindCheckBox(C_SEEK_TOF)) {
        b->Enable(escape && m->AllowSeekTOF);
        b->SetValue(escape && m_work.SendSeekTOF);
      }
      if (wxCheckBox *b = FindCheckBox(C_GFX_START)) {
        b->Enable();
        b->SetValue((m_work.defaults.SeparateGraphics & 1) != 0);
      }
      if (wxCheckBox *b = FindCheckBox(C_GFX_END)) {
        b->Enable();
        b->SetValue((m_work.defaults.SeparateGraphics & 2) != 0);
      }
      groups[0] = groups[6] = true;
      margins = interpoint = !m_work.defaults.ETCAllowEscapeCodes;
    } else if (driver_is("Emb_BrailloEmbosserDriver")) {
      if (wxCheckBox *b = FindCheckBox(C_PAGE1_DOWN)) b->SetValue(m_work.defaults.BrailloPage1Down != 0);
      if (wxCheckBox *b = FindCheckBox(C_SERIALNO)) b->SetValue(m_work.defaults.BrailloSerialNo != 0);
      if (wxChoice *d = FindChoice(C_DOUBLE)) d->SetSelection(m_work.BrailloDouble);
      if (wxCheckBox *s = FindCheckBox(C_SIGNATURE)) s->SetValue(m_work.defaults.SignatureSheets != 0);
      set_text_quietly(FindTextCtrl(C_SPACING), wxString::Format("%d", m_work.BrailloSpacing));
      set_text_quietly(FindTextCtrl(C_SIG_TARGET),
                       wxString::Format("%d", m_work.defaults.SignatureSheetsTarget));
      set_text_quietly(FindTextCtrl(C_SIG_MINIMUM),
                       wxString::Format("%d", m_work.defaults.SignatureSheetsMinimum));
      if (wxCheckBox *sep = FindCheckBox(C_SEP_SHEET)) sep->SetValue(m_work.BrailloSepSheet != 0);
      groups[1] = groups[6] = true;
    } else {
      groups[6] = true;
      margins = interpoint = !escape;
    }
    for (int g : {0, 1, 2, 3, 4, 6}) show_group(wxString::Format("%d", g).c_str(), groups[g]);
    if (groups[1]) {
      // The signature controls are the third item of the group.
      wxSizer *group = GetSubsizer(m_devicePanel, "1");
      wxSizerItem *sig = group && group->GetItemCount() > 2 ? group->GetItem(2) : nullptr;
      if (sig && sig->IsSizer()) sig->GetSizer()->ShowItems(Emb_Braillo_SupportsSignatures(&m_work) != 0);
      ShowControls(Emb_Braillo_SupportsSepSheet(&m_work) != 0, C_SEP_SHEET, nullptr);
    }
    show_group("5", margins);
    if (margins) {
      ShowControls(!m->NoLeftMargin, C_LEFT_LABEL, C_LEFT, C_LEFT_RANGE, nullptr);
      ShowControls(!m->NoRightMargin, C_RIGHT_LABEL, C_RIGHT, C_RIGHT_RANGE, nullptr);
      ShowControls(!m->NoTopMargin, C_TOP_LABEL, C_TOP, nullptr);
    }
    ShowControls(interpoint, C_INTERPOINT, nullptr);

    if (wxCheckBox *cj = FindCheckBox(C_JOB_CUSTOM)) cj->SetValue(m_work.UseCustomSetup != 0);
    set_text_quietly(FindTextCtrl(C_JOB_START), local_text(m_work.CustomSetupStart));
    set_text_quietly(FindTextCtrl(C_JOB_END), local_text(m_work.CustomSetupEnd));
    long cr = 0, lf = 0, end = 0;
    Emb_Configuration_GetInt(&m_work, EMB_ITEM_CrMac, &cr);
    Emb_Configuration_GetInt(&m_work, EMB_ITEM_LfUnix, &lf);
    if (wxChoice *eol = FindChoice(C_EOL)) eol->SetSelection(cr && !lf ? 1 : lf && !cr ? 2 : 0);
    if (wxChoice *eop = FindChoice(C_EOP))
      if (Emb_Configuration_GetInt(&m_work, EMB_ITEM_EndofPage, &end) == 0) eop->SetSelection(end);
    auto boxItem = [&](const wchar_t *name, int item, bool inverted) {
      long value = 0;
      if (wxCheckBox *b = FindCheckBox(name))
        if (Emb_Configuration_GetInt(&m_work, item, &value) == 0) b->SetValue(inverted ? !value : value != 0);
    };
    boxItem(C_EOL_FULL, EMB_ITEM_LineWrap, true);
    boxItem(C_PAD, EMB_ITEM_LinesPadded, false);
    boxItem(C_EOP_FULL, EMB_ITEM_PageWrap, true);
    boxItem(C_PROMPT, EMB_ITEM_PromptNewPage, false);
    long oneByOne = 0, add = 0, control = 0;
    if (Emb_Configuration_GetInt(&m_work, EMB_ITEM_OneByOne, &oneByOne) == 0 &&
        Emb_Configuration_GetInt(&m_work, EMB_ITEM_AdditionalDelay, &add) == 0 &&
        Emb_Configuration_GetInt(&m_work, EMB_ITEM_ControlDelay, &control) == 0) {
      if (wxCheckBox *o = FindCheckBox(C_ONE_BY_ONE)) o->SetValue(oneByOne != 0);
      set_text_quietly(FindTextCtrl(C_ADD_DELAY), wxString::Format("%ld", add));
      set_text_quietly(FindTextCtrl(C_SER_DELAY), wxString::Format("%ld", control));
    }
    if (osPrinter && m_work.PortType != 1) {
      wxChoice *queues = FindChoice(C_QUEUES);
      if (queues && queues->GetSelection() != wxNOT_FOUND)
        snprintf(m_work.PortName, sizeof m_work.PortName, "%s",
                 to_local(queues->GetStringSelection()).c_str());
      on_port_change(false);
    }
    on_device_format_change();
    recompute_timing(true);
    bool delays = (m_work.PortType == 0 || m_work.PortType == 2) && m_work.defaults.OneByOne;
    EnableControls(delays, C_ADD_DELAY_LABEL, C_ADD_DELAY, C_SER_DELAY_LABEL, C_SER_DELAY, nullptr);
    enable_encoding_options();
  }
  put_transend_page((m_options & 4) && m && m->TranSend);
  m_devicePanel->Layout();
  m_notebook->Layout();
  Layout();
  GetSizer() ? GetSizer()->SetSizeHints(this) : void();
  Fit();
  if (regeneratePorts) on_port_change(false);
}

void zqembConfigDialog::fill_generation_choice() {
  long low = 0, high = 0;
  wxChoice *rom = FindChoice(C_ROM);
  if (!rom || Emb_GetAllIndexVersions(m_set, &m_work, &low, &high) != 0) return;
  rom->Clear();
  if (high > low && !m_generationTexts.empty()) rom->Append(m_generationTexts[0]);
  for (long g = low; g <= high; g++)
    if (g >= 0 && g < static_cast<long>(m_generationTexts.size())) rom->Append(m_generationTexts[g]);
  long generation = m_work.defaults.IndexModel;
  rom->SetSelection(generation == 0 || low == high ? 0 : static_cast<int>(generation - low + 1));
}

void zqembConfigDialog::setup_encoding_controls() {
  m_encodingFiles.clear();
  m_encodingSections.clear();
  wxChoice *choice = FindChoice(C_ENCODING);
  if (!choice || !m_work.model) return;
  struct Entry { wxString text; wxString file, section; };
  std::vector<Entry> entries;
  for (Emb_CodePage__struct *cp = m_work.model->codePages; cp; cp = cp->next) {
    char text[200];
    ZQEMB_get_encoding_description(text, cp->file, cp->table, sizeof text, m_language);
    entries.push_back({local_text(text), local_text(cp->file), local_text(cp->table)});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry &a, const Entry &b) { return a.text.CmpNoCase(b.text) < 0; });
  choice->Clear();
  for (const Entry &e : entries) {
    choice->Append(e.text);
    m_encodingFiles.push_back(e.file);
    m_encodingSections.push_back(e.section);
    if (e.file.CmpNoCase(local_text(m_work.CodePageTableFile)) == 0 &&
        e.section.CmpNoCase(local_text(m_work.CodePageTableSection)) == 0)
      choice->SetSelection(choice->GetCount() - 1);
  }
}

void zqembConfigDialog::enable_encoding_options() {
  bool on = same_no_case(m_work.CodePageTableFile, "display.cpt") &&
            same_no_case(m_work.CodePageTableSection, "North American English");
  EnableControls(on, C_CASE_LABEL, C_CASE, C_PUNCT_LABEL, C_PUNCT, nullptr);
}

void zqembConfigDialog::OnOutputEncoding(wxCommandEvent &) {
  wxChoice *choice = FindChoice(C_ENCODING);
  int k = choice ? choice->GetSelection() : wxNOT_FOUND;
  if (k == wxNOT_FOUND || k >= static_cast<int>(m_encodingFiles.size())) return;
  snprintf(m_work.CodePageTableFile, sizeof m_work.CodePageTableFile, "%s",
           to_local(m_encodingFiles[k]).c_str());
  snprintf(m_work.CodePageTableSection, sizeof m_work.CodePageTableSection, "%s",
           to_local(m_encodingSections[k]).c_str());
  enable_encoding_options();
}

void zqembConfigDialog::refresh_forms() {
  wxChoice *choice = FindChoice(C_FORM);
  m_formNames.clear();
  if (!choice) return;
  choice->Clear();
  if (!m_work.model) return;
  char names[1024];
  unsigned long size = sizeof names;
  if (zqemb_form_get_names(&m_work, names, &size) == 0) {
    for (char *p = names; *p;) {
      char *end = strstr(p, "\r\n");
      std::string name = end ? std::string(p, end) : std::string(p);
      char text[300];
      ZQEMB_get_form_description_with_prefix(text, name.c_str(), m_work.model->FormNamePrefix,
                                              sizeof text, m_language);
      choice->Append(local_text(text));
      m_formNames.push_back(local_text(name.c_str()));
      if (!end) break;
      p = end + 2;
    }
  }
  Emb_Configuration_ValidateDefaultForm(&m_work);
  char current[300];
  ZQEMB_get_form_description_with_prefix(current, m_work.DefaultForm, m_work.model->FormNamePrefix,
                                          sizeof current, m_language);
  int at = choice->FindString(local_text(current), false);
  if (choice->GetCount()) choice->SetSelection(at == wxNOT_FOUND ? 0 : at);
}

void zqembConfigDialog::OnDefaultForm(wxCommandEvent &) {
  wxChoice *choice = FindChoice(C_FORM);
  int k = choice ? choice->GetSelection() : wxNOT_FOUND;
  std::string name = k == wxNOT_FOUND || k >= static_cast<int>(m_formNames.size())
                         ? std::string("Invalid Form")
                         : to_local(m_formNames[k]);
  Emb_Configuration_SetString(&m_work, EMB_ITEM_DefaultForm, name.c_str());
}

// ---------------------------------------------------------------------------
// Margins

namespace {
long largest_left(const Emb_Configuration__struct &c) {
  long most = c.RightMostProg - 1;
  return c.model && c.model->BreakLimits ? most : std::min(most, 8L);
}
}  // namespace

void zqembConfigDialog::on_device_format_change() {
  Emb_Model__struct *m = m_work.model;
  if (!m) return;
  long start = m->StartLeftMargin;
  if (wxStaticText *label = FindStaticText(C_LEFT_LABEL))
    label->SetLabel(start ? wxGetTranslation("Left Margin (first cell):")
                          : wxGetTranslation("Left Margin (extra cells):"));
  if (wxStaticText *range = FindStaticText(C_LEFT_RANGE))
    range->SetLabel(wxString::Format("[%ld-%ld]", start, start + largest_left(m_work)));
  if (wxStaticText *range = FindStaticText(C_RIGHT_RANGE))
    range->SetLabel(wxString::Format("[%ld-%ld]", static_cast<long>(m_work.LeftProg) + 1,
                                     static_cast<long>(m->AbsMaxCells)));
}

bool zqembConfigDialog::correct_left_margin() {
  Emb_Model__struct *m = m_work.model;
  wxTextCtrl *field = FindTextCtrl(C_LEFT);
  if (!m || !field) return false;
  long start = m->StartLeftMargin, value = 0;
  bool corrected = false;
  if (!read_long(field->GetValue(), &value) || value < start) {
    value = start;
    corrected = true;
  }
  m_work.LeftProg = static_cast<int32_t>(value - start);
  if (!corrected && m_work.LeftProg > largest_left(m_work)) {
    m_work.LeftProg = static_cast<int32_t>(largest_left(m_work));
    value = m_work.LeftProg + start;
    corrected = true;
  }
  if (corrected) set_text_quietly(field, wxString::Format("%ld", value));
  return corrected && field->IsShown();
}

bool zqembConfigDialog::correct_right_margin() {
  Emb_Model__struct *m = m_work.model;
  wxTextCtrl *field = FindTextCtrl(C_RIGHT);
  if (!m || !field) return false;
  long value = 0;
  bool corrected = false;
  if (!read_long(field->GetValue(), &value) || value < 0 || value > m->AbsMaxCells) {
    value = m->AbsMaxCells;
    corrected = true;
    set_text_quietly(field, wxString::Format("%ld", value));
  }
  m_work.RightMostProg = static_cast<int32_t>(value);
  return corrected && field->IsShown();
}

void zqembConfigDialog::take_top_margin() {
  wxTextCtrl *field = FindTextCtrl(C_TOP);
  if (!field) return;
  long value = 0;
  if (!read_long(field->GetValue(), &value)) value = 0;
  // No more programmed lines than the model's page has: the store would
  // only put it back at the next load.
  if (value < 0) value = 0;
  if (m_work.model && value > m_work.model->AbsMaxLines - 1) value = std::max(m_work.model->AbsMaxLines - 1, 0);
  set_text_quietly(field, wxString::Format("%ld", value));
  m_work.TopProg = static_cast<int32_t>(value);
}

int zqembConfigDialog::Emb_Validate_device_settings() {
  bool reported = correct_left_margin();
  if (!reported) reported = correct_right_margin();
  if (reported) {
    on_device_format_change();
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Ports and timing

void zqembConfigDialog::regenerate_port_list(bool withQueues) {
  wxChoice *queues = FindChoice(C_QUEUES);
  wxChoice *ports = FindChoice(C_PORTS);
  if (withQueues && queues) {
    queues->Clear();
    for (const wxString &q : g_queues()) queues->Append(q);
  }
  Emb_Model__struct *m = m_work.model;
  int kinds = m ? ((m->NoParallel ? 0 : 1) | (m->NoSerial ? 0 : 2) | (m->YesUSB ? 4 : 0) |
                   (m->YesFTDI ? 8 : 0))
                : 0;
  if (ports && kinds != m_portKinds) {
    ports->Clear();
    if (kinds & 1) ports->Append(m_parallel);
    if (kinds & 2) ports->Append(m_serial);
    if (kinds & 4) ports->Append(m_usb);
    if (kinds & 8) ports->Append(m_ftdi);
    m_portKinds = kinds;
  }
  // The whole name: a longer path cut here would be stored as another file.
  wxString name = local_text(m_work.PortName);
  wxTextCtrl *file = FindTextCtrl(C_FILE);
  if (m_work.PortType == 0) {
    if (queues && queues->GetCount()) queues->SetSelection(0);
    int at = ports ? ports->FindString(name, false) : wxNOT_FOUND;
    if (ports && at != wxNOT_FOUND) ports->SetSelection(at);
    else if (ports && ports->GetCount()) {
      ports->SetSelection(0);
      snprintf(m_work.PortName, sizeof m_work.PortName, "%s", to_local(ports->GetString(0)).c_str());
    }
    set_text_quietly(file, wxString());
  } else if (m_work.PortType == 1) {
    int at = queues ? queues->FindString(name, true) : wxNOT_FOUND;
    if (at != wxNOT_FOUND) queues->SetSelection(at);
    if (ports && ports->FindString("LPT1") != wxNOT_FOUND) ports->SetStringSelection("LPT1");
    set_text_quietly(file, wxString());
  } else {
    if (queues && queues->GetCount()) queues->SetSelection(0);
    if (ports && ports->FindString("LPT1") != wxNOT_FOUND) ports->SetStringSelection("LPT1");
    set_text_quietly(file, name);
  }
}

void zqembConfigDialog::OnPortType(wxCommandEvent &event) {
  wxWindow *control = wxDynamicCast(event.GetEventObject(), wxWindow);
  wxString chosen;
  bool file = false;
  auto pick = [](wxChoice *choice) {
    if (!choice) return wxString();
    if (choice->GetSelection() != wxNOT_FOUND) return choice->GetStringSelection();
    return choice->GetCount() ? choice->GetString(0) : wxString();
  };
  if (control == FindWindowById(C_RB_QUEUE)) {
    chosen = pick(FindChoice(C_QUEUES));
    m_work.PortType = 1;
  } else if (control == FindWindowById(C_RB_PORT)) {
    chosen = pick(FindChoice(C_PORTS));
    m_work.PortType = 0;
  } else if (control == FindWindowById(C_RB_FILE)) {
    wxTextCtrl *field = FindTextCtrl(C_FILE);
    chosen = field ? field->GetValue() : wxString();
    m_work.PortType = 2;
    file = true;
  } else {
    on_port_change(false);
    return;
  }
  snprintf(m_work.PortName, sizeof m_work.PortName, "%s", to_local(chosen).c_str());
  on_port_change(file);
}

void zqembConfigDialog::on_port_change(bool fileChosen) {
  int k = m_work.PortType;
  if (fileChosen) k = 2;
  else if (uses_os_printer()) k = 1;
  if (wxRadioButton *r = FindRadioButton(C_RB_QUEUE)) r->SetValue(k == 1);
  if (wxRadioButton *r = FindRadioButton(C_RB_PORT)) r->SetValue(k == 0);
  if (wxRadioButton *r = FindRadioButton(C_RB_FILE)) r->SetValue(k == 2);
  bool model = m_work.model != nullptr;
  EnableControls(model && k == 1, C_QUEUES, nullptr);
  EnableControls(model && k == 0, C_PORTS, nullptr);
  EnableControls(model && k == 2, C_FILE, C_FILE_NOTE, nullptr);
  wxChoice *ports = FindChoice(C_PORTS);
  bool serial = k == 0 && ports && is_serial_path(ports->GetStringSelection());
  EnableControls(serial, C_SERIAL_INIT, nullptr);
  EnableControls(serial && !m_work.SerialSkipInit, C_BAUD, C_PARITY, C_DATA_BITS, C_STOP_BITS,
                 C_HANDSHAKING, nullptr);
  EnableControls(k == 0 || k == 2, C_ONE_BY_ONE, nullptr);
  recompute_timing(true);
  bool delays = (m_work.PortType == 0 || m_work.PortType == 2) && m_work.defaults.OneByOne;
  EnableControls(delays, C_ADD_DELAY_LABEL, C_ADD_DELAY, C_SER_DELAY_LABEL, C_SER_DELAY, nullptr);
}

void zqembConfigDialog::recompute_timing(bool force) {
  if (!driver_is("Emb_OhtsukiEmbosserDriver")) return;
  if (force && (m_work.PortType == 0 || m_work.PortType == 2)) m_work.defaults.OneByOne = 1;
  long control = 0;
  if (!m_work.defaults.OneByOne || Emb_Configuration_GetInt(&m_work, EMB_ITEM_ControlDelay, &control) != 0)
    return;
  const char *name = m_work.PortName;
  bool com = strlen(name) == 4 && strncasecmp(name, "COM", 3) == 0 && name[3] >= '0' && name[3] <= '9';
  // A serial device of this system counts as a numbered COM port would.
  bool serialDevice = m_work.PortType == 0 && is_serial_path(local_text(name));
  long baud = m_work.defaults.Baud;
  if (baud <= 0 || !(com || serialDevice)) return;
  long least = (9600 / baud) * 80;
  if (control < least) {
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_ControlDelay, static_cast<int>(least));
    set_text_quietly(FindTextCtrl(C_SER_DELAY), wxString::Format("%ld", least));
  }
}

void zqembConfigDialog::OnPort(wxCommandEvent &) {
  if (wxChoice *ports = FindChoice(C_PORTS))
    snprintf(m_work.PortName, sizeof m_work.PortName, "%s",
             to_local(ports->GetStringSelection()).c_str());
  on_port_change(false);
}

void zqembConfigDialog::OnPrinterDriver(wxCommandEvent &) {
  if (wxChoice *queues = FindChoice(C_QUEUES))
    snprintf(m_work.PortName, sizeof m_work.PortName, "%s",
             to_local(queues->GetStringSelection()).c_str());
  on_port_change(false);
}

void zqembConfigDialog::OnFileName(wxCommandEvent &) {
  if (wxTextCtrl *file = FindTextCtrl(C_FILE))
    snprintf(m_work.PortName, sizeof m_work.PortName, "%s", to_local(file->GetValue()).c_str());
  on_port_change(true);
}

void zqembConfigDialog::OnSerialInitialize(wxCommandEvent &) {
  wxCheckBox *box = FindCheckBox(C_SERIAL_INIT);
  m_work.SerialSkipInit = box && box->GetValue() ? 0 : 1;
  on_port_change(false);
}

void zqembConfigDialog::OnBaud(wxCommandEvent &) {
  wxChoice *baud = FindChoice(C_BAUD);
  long value = 0;
  if (!baud || !read_long(baud->GetStringSelection(), &value)) {
    wxLogError("Invalid (non-numeric) baud rate selected");
    return;
  }
  Emb_Configuration_SetInt(&m_work, EMB_ITEM_Baud, static_cast<int>(value));
  recompute_timing(true);
}

// ---------------------------------------------------------------------------
// Model, generation, family toggles

void zqembConfigDialog::OnComboModel(wxCommandEvent &) {
  wxChoice *model = FindChoice(C_MODEL);
  int k = model ? model->GetSelection() : wxNOT_FOUND;
  if (k == wxNOT_FOUND) return;
  if (k == 0) {
    if (m_work.model) {
      m_work.model = nullptr;
      on_model_change(true, ~0);
    }
    return;
  }
  auto *chosen = static_cast<Emb_Model__struct *>(model->GetClientData(k));
  if (!chosen) return;
  if (!m_work.model) {
    wxChoice *queues = FindChoice(C_QUEUES);
    bool queue = queues && queues->GetCount();
    wxRadioButton *button = FindRadioButton(queue ? C_RB_QUEUE : C_RB_FILE);
    for (const wchar_t *rb : {C_RB_QUEUE, C_RB_PORT, C_RB_FILE})
      if (wxRadioButton *r = FindRadioButton(rb)) r->SetValue(r == button);
    if (button) {
      wxCommandEvent radio(wxEVT_RADIOBUTTON, button->GetId());
      radio.SetEventObject(button);
      OnPortType(radio);
    }
  }
  if (m_work.model && same_no_case(m_work.model->name, chosen->name)) return;
  const Emb_Model__struct *found = nullptr;
  if (Emb_Find_Model(m_set, chosen->name, 0, &found) != 0 || !found) return;
  m_work.model = const_cast<Emb_Model__struct *>(found);
  m_work.set = m_set;
  long low = 0, high = 0;
  if (Emb_GetAllIndexVersions(m_set, &m_work, &low, &high) == 0 && low == high) {
    m_work.defaults.IndexModel = static_cast<int32_t>(low);
  } else if (Emb_GetAllIndexVersions(m_set, &m_work, &low, &high) != 0 ||
             m_work.defaults.IndexModel < low || m_work.defaults.IndexModel > high) {
    m_work.defaults.IndexModel = 0;
  }
  on_model_change(true, ~0);
}

void zqembConfigDialog::OnIndexROM(wxCommandEvent &) {
  long low = 0, high = 0;
  if (Emb_GetAllIndexVersions(m_set, &m_work, &low, &high) != 0) return;
  wxChoice *rom = FindChoice(C_ROM);
  int item = rom ? rom->GetSelection() : 0;
  long g = low == high ? low : item <= 0 ? 0 : item + low - 1;
  if (g == m_work.defaults.IndexModel) return;
  const Emb_Model__struct *found = nullptr;
  if (Emb_Find_Model(m_set, m_work.model->name, static_cast<int>(g), &found) != 0 || !found) return;
  m_work.model = const_cast<Emb_Model__struct *>(found);
  m_work.defaults.IndexModel = static_cast<int32_t>(g);
  on_model_change(true, ~0);
}

void zqembConfigDialog::OnAllowEscapeCodes(wxCommandEvent &) {
  m_work.defaults.ETCAllowEscapeCodes = !m_work.defaults.ETCAllowEscapeCodes;
  on_model_change(false, 0);
}

void zqembConfigDialog::OnInterpoint(wxCommandEvent &) {
  if (wxCheckBox *box = FindCheckBox(C_INTERPOINT))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_Interpoint, box->GetValue() ? 1 : 0);
  on_device_format_change();
}

// ---------------------------------------------------------------------------
// Handlers that store one control's state

void zqembConfigDialog::OnDataBits(wxCommandEvent &) {
  long value = 0;
  if (wxChoice *c = FindChoice(C_DATA_BITS))
    if (read_long(c->GetStringSelection(), &value))
      Emb_Configuration_SetInt(&m_work, EMB_ITEM_DataBits, static_cast<int>(value));
}

void zqembConfigDialog::OnStopBits(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_STOP_BITS))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_StopBits, c->GetSelection() + 1);
}

void zqembConfigDialog::OnParity(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_PARITY)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_Parity, c->GetSelection());
}

void zqembConfigDialog::OnHandshaking(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_HANDSHAKING))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_Handshaking, c->GetSelection());
}

void zqembConfigDialog::OnStoreWhere(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_WHERE)) m_work.StoreWhere = c->GetSelection() != 0 ? ZQEMB_ALL_USERS : ZQEMB_USER;
}

void zqembConfigDialog::OnOneByOne(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_ONE_BY_ONE))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_OneByOne, b->GetValue() ? 1 : 0);
  recompute_timing(false);
  bool delays = (m_work.PortType == 0 || m_work.PortType == 2) && m_work.defaults.OneByOne;
  EnableControls(delays, C_ADD_DELAY_LABEL, C_ADD_DELAY, C_SER_DELAY_LABEL, C_SER_DELAY, nullptr);
}

void zqembConfigDialog::OnCharacterDelay(wxCommandEvent &) {
  long value = 0;
  if (wxTextCtrl *t = FindTextCtrl(C_ADD_DELAY))
    if (read_long(t->GetValue(), &value))
      Emb_Configuration_SetInt(&m_work, EMB_ITEM_AdditionalDelay, static_cast<int>(value));
}

void zqembConfigDialog::OnControlDelay(wxCommandEvent &) {
  long value = 0;
  if (wxTextCtrl *t = FindTextCtrl(C_SER_DELAY))
    if (read_long(t->GetValue(), &value))
      Emb_Configuration_SetInt(&m_work, EMB_ITEM_ControlDelay, static_cast<int>(value));
}

void zqembConfigDialog::populate_transend_printer_list() {
  wxListBox *printers = FindListBox(C_TS_PRINTER);
  if (!printers) return;
  printers->Clear();
  for (const wxString &q : g_queues()) {
    bool pass = m_work.TranSendSEFilter == 2 ||
                (m_work.TranSendSEFilter == 1 ? Emb_Transend_Match_To_List(q, m_compatible, true)
                                              : Emb_Transend_Match_To_List(q, m_supported, false));
    if (pass) printers->Append(q);
  }
}

void zqembConfigDialog::OnTranSendDriverFilter(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_TS_FILTER))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_TranSendSEFilter, c->GetSelection());
  populate_transend_printer_list();
}

void zqembConfigDialog::OnTranSendDriver(wxCommandEvent &) {
  if (wxListBox *l = FindListBox(C_TS_PRINTER))
    Emb_Configuration_SetString(&m_work, EMB_ITEM_TranSendInkPrinter, to_local(l->GetStringSelection()).c_str());
}

void zqembConfigDialog::OnTranSendFont(wxCommandEvent &) {
  if (wxListBox *l = FindListBox(C_TS_FONT))
    Emb_Configuration_SetString(&m_work, EMB_ITEM_InterlineFont, to_local(l->GetStringSelection()).c_str());
}

void zqembConfigDialog::OnTranSendFontSize(wxCommandEvent &) {
  if (wxRadioBox *r = FindRadioBox(C_TS_FONTSIZE))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_TranSendFontSize, r->GetSelection());
}

void zqembConfigDialog::OnInterlineAdjustV(wxSpinEvent &) {
  if (wxSpinCtrl *s = FindSpinCtrl(C_TS_ADJUST_V))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_InterlineInkAdjustV, s->GetValue());
}

void zqembConfigDialog::OnInterlineAdjustH(wxSpinEvent &) {
  if (wxSpinCtrl *s = FindSpinCtrl(C_TS_ADJUST_H))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_InterlineInkAdjustH, s->GetValue());
}

void zqembConfigDialog::OnCustomJobCodes(wxCommandEvent &) {
  wxCheckBox *b = FindCheckBox(C_JOB_CUSTOM);
  bool on = b && b->GetValue();
  Emb_Configuration_SetInt(&m_work, EMB_ITEM_UseCustomSetup, on ? 1 : 0);
  EnableControls(on, C_JOB_START, C_JOB_START_LABEL, C_JOB_END, C_JOB_END_LABEL, nullptr);
}

void zqembConfigDialog::OnCustomJobStart(wxCommandEvent &) {
  if (wxTextCtrl *t = FindTextCtrl(C_JOB_START))
    Emb_Configuration_SetString(&m_work, EMB_ITEM_CustomSetupStart, to_local(t->GetValue()).c_str());
}

void zqembConfigDialog::OnCustomJobEnd(wxCommandEvent &) {
  if (wxTextCtrl *t = FindTextCtrl(C_JOB_END))
    Emb_Configuration_SetString(&m_work, EMB_ITEM_CustomSetupEnd, to_local(t->GetValue()).c_str());
}

void zqembConfigDialog::OnEOL(wxCommandEvent &) {
  wxChoice *c = FindChoice(C_EOL);
  if (!c) return;
  int s = c->GetSelection();
  Emb_Configuration_SetInt(&m_work, EMB_ITEM_CrMac, s != 2);
  Emb_Configuration_SetInt(&m_work, EMB_ITEM_LfUnix, s != 1);
}

void zqembConfigDialog::OnEOLFull(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_EOL_FULL)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_LineWrap, !b->GetValue());
}

void zqembConfigDialog::OnEOP(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_EOP)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_EndofPage, c->GetSelection());
}

void zqembConfigDialog::OnEOPFull(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_EOP_FULL)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_PageWrap, !b->GetValue());
}

void zqembConfigDialog::OnPad(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_PAD)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_LinesPadded, b->GetValue());
}

void zqembConfigDialog::OnPromptNewPage(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_PROMPT)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_PromptNewPage, b->GetValue());
}

void zqembConfigDialog::OnLetterCase(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_CASE))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_LettersUpperCase, c->GetSelection() == 0);
}

void zqembConfigDialog::OnPunctuation(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_PUNCT)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_BracketsCurly, c->GetSelection() == 0);
}

void zqembConfigDialog::OnTigerLegacy(wxCommandEvent &) {
  m_work.defaults.TigerLegacyMode = !m_work.defaults.TigerLegacyMode;
  on_model_change(false, 0);
}

void zqembConfigDialog::OnManageETSpeaks(wxCommandEvent &) {
  m_work.ETSpeaksManaged = !m_work.ETSpeaksManaged;
  bool codes = m_work.defaults.ETCAllowEscapeCodes != 0;
  EnableControls(m_work.ETSpeaksManaged && codes, C_LEAVE_SPEAKS, nullptr);
  wxCheckBox *leave = FindCheckBox(C_LEAVE_SPEAKS);
  if (m_work.ETSpeaksManaged) {
    m_work.ETSpeaksOn = 1;
    if (leave && codes) leave->SetValue(true);
  } else if (leave) {
    leave->SetValue(false);
  }
}

void zqembConfigDialog::OnLeaveETSpeaksOn(wxCommandEvent &) { m_work.ETSpeaksOn = !m_work.ETSpeaksOn; }
void zqembConfigDialog::OnSendSeekTOF(wxCommandEvent &) { m_work.SendSeekTOF = !m_work.SendSeekTOF; }
void zqembConfigDialog::OnGraphicsStartPage(wxCommandEvent &) { m_work.defaults.SeparateGraphics ^= 1; }
void zqembConfigDialog::OnGraphicsEndPage(wxCommandEvent &) { m_work.defaults.SeparateGraphics ^= 2; }

void zqembConfigDialog::OnBrailloPage1Down(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_PAGE1_DOWN)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_BrailloPage1Down, b->GetValue());
}
void zqembConfigDialog::OnBrailloSerialNumber(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_SERIALNO)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_BrailloSerialNo, b->GetValue());
}
void zqembConfigDialog::OnBrailloDouble(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_DOUBLE)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_BrailloDouble, c->GetSelection());
}
void zqembConfigDialog::OnBrailloSepSheet(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_SEP_SHEET)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_BrailloSepSheet, b->GetValue());
}
void zqembConfigDialog::OnX55PageReverse(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_X55)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_X55Ordering, b->GetValue());
}
void zqembConfigDialog::OnZfold(wxCommandEvent &) {
  if (wxCheckBox *b = FindCheckBox(C_ZFOLD)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_SetForZfold, b->GetValue());
}
void zqembConfigDialog::OnVShift(wxCommandEvent &) {
  if (wxChoice *c = FindChoice(C_VSHIFT)) Emb_Configuration_SetInt(&m_work, EMB_ITEM_VShift, c->GetSelection());
}
void zqembConfigDialog::OnPrint55(wxCommandEvent &) {
  if (wxTextCtrl *t = FindTextCtrl(C_PRINT55))
    Emb_Configuration_SetString(&m_work, EMB_ITEM_Print55Path, to_local(t->GetValue()).c_str());
}

// ---------------------------------------------------------------------------
// RizuRedi RA page

void zqembConfigDialog::put_transend_page(bool in) {
  if (!m_notebook) return;
  if (in && m_transendPage) {
    m_notebook->InsertPage(2, m_transendPage, wxGetTranslation("RizuRedi RA"), false);
    m_transendPage = nullptr;
  } else if (!in && !m_transendPage && m_notebook->GetPageCount() > 3) {
    m_transendPage = m_notebook->GetPage(2);
    m_notebook->RemovePage(2);
    m_transendPage->Hide();
  }
  bool shown = !m_transendPage;
  EnableControls(shown, C_TS_FILTER, C_TS_PRINTER, C_TS_FONT, C_TS_FONTSIZE, C_TS_ADJUST_H,
                 C_TS_ADJUST_V, nullptr);
  ShowControls(shown, L"ZQEMB_DLG_TRANSEND_BLURB_ENABLED", L"ZQEMB_DLG_TRANSEND_CONTACT_ENABLED",
               nullptr);
}

// ---------------------------------------------------------------------------
// Names, title, OK and Cancel

int zqembConfigDialog::create_unique_name(char *buffer, int size) {
  if (!m_work.model || size <= 0) return -1;
  wxString local = local_text(m_work.model->LocalName);
  auto put = [&](const wxString &candidate) {
    snprintf(buffer, size, "%s", to_local(candidate).c_str());
    return local_text(buffer);
  };
  wxString candidate = put(local);
  if (candidate.CmpNoCase(m_startName) == 0 || !m_nameExists || !m_nameExists(buffer, m_nameData))
    return 0;
  for (int n = 2; n < 100; n++) {
    candidate = put(local + " " + wxString::Format(wxGetTranslation("(Copy %d)"), n));
    if (candidate.CmpNoCase(m_startName) == 0 || !m_nameExists(buffer, m_nameData)) return 0;
  }
  return -1;
}

void zqembConfigDialog::set_dialog_title() {
  wxString title = m_title;
  if (m_work.name[0]) title = local_text(m_work.name).Left(99);
  char unique[100];
  if (create_unique_name(unique, sizeof unique) == 0) title = local_text(unique);
  SetTitle(title);
}

bool zqembConfigDialog::duplicate_name(const wxString &name) {
  if (name.CmpNoCase(m_startName) == 0 || !m_nameExists) return false;
  return m_nameExists(to_local(name).c_str(), m_nameData) != 0;
}

void zqembConfigDialog::OnConfigName(wxCommandEvent &) {
  if (wxTextCtrl *field = FindTextCtrl(C_NAME))
    snprintf(m_work.name, sizeof m_work.name, "%s", to_local(field->GetValue()).c_str());
  set_dialog_title();
}

void zqembConfigDialog::message(const wxString &key, const wxString &arg) {
  wxString text = wxGetTranslation(key);
  if (!arg.empty()) text = wxString::Format(text, arg);
  g_message(text);
}

void zqembConfigDialog::OnOK(wxCommandEvent &) {
  long value = 0, target = 0, minimum = 0;
  if (wxCheckBox *sig = FindCheckBox(C_SIGNATURE))
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_SignatureSheets, sig->GetValue() ? 1 : 0);
  if (wxTextCtrl *spacing = FindTextCtrl(C_SPACING))
    if (read_long(spacing->GetValue(), &value))
      Emb_Configuration_SetInt(&m_work, EMB_ITEM_BrailloSpacing, static_cast<int>(value));
  wxTextCtrl *t = FindTextCtrl(C_SIG_TARGET), *mn = FindTextCtrl(C_SIG_MINIMUM);
  if (t && mn && read_long(t->GetValue(), &target) && read_long(mn->GetValue(), &minimum)) {
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_SignatureSheetsTarget, static_cast<int>(target));
    Emb_Configuration_SetInt(&m_work, EMB_ITEM_SignatureSheetsMinimum, static_cast<int>(minimum));
  }
  if (Emb_Configuration_WarnIfTranSendSEInkUnsupported(&m_work, 1, 0)) return;
  if (!m_work.name[0] && create_unique_name(m_work.name, sizeof m_work.name) != 0) {
    message("ZQEMB_ERRSTR_NAME_BLANK");
    return;
  }
  wxString name = local_text(m_work.name);
  if (duplicate_name(name)) {
    message("ZQEMB_ERRSTR_NAME_NOT_UNIQUE", name);
    return;
  }
  if (driver_is("Emb_IndexEmbosserDriver") && m_work.defaults.IndexModel == 0) {
    message("ZQEMB_ERRSTR_NO_INDEX_VERSION");
    if (m_notebook) m_notebook->ChangeSelection(1);
    if (wxWindow *rom = FindWindowById(C_ROM)) rom->SetFocus();
    return;
  }
  *m_config = m_work;
  finish(wxID_OK);
}

void zqembConfigDialog::OnCancel(wxCommandEvent &) { finish(wxID_CANCEL); }

void zqembConfigDialog::finish(int result) {
  if (IsModal()) {
    EndModal(result);
  } else {
    SetReturnCode(result);
    Hide();
  }
}

void zqembConfigDialog::OnNotebookPageChanging(wxBookCtrlEvent &event) {
  int old = event.GetOldSelection();
  if (old == 0) {
    wxChoice *model = FindChoice(C_MODEL);
    if (!model || model->GetSelection() <= 0) event.Veto();
  } else if (old == 1 && m_work.model) {
    if (Emb_Validate_device_settings() != 0) event.Veto();
    else take_top_margin();
  }
}

void zqembConfigDialog::OnNotebookPageChanged(wxBookCtrlEvent &event) {
  if (m_pageChanged && event.GetSelection() >= 0) m_pageChanged(event.GetSelection(), m_pageData);
}

// ---------------------------------------------------------------------------

extern "C" int Emb_Configuration_Edit(Emb_Model_Set *set, Emb_Configuration__struct *config,
                                      void *parent, zqembNameExistsFunction nameExists,
                                      void *nameData, zqembPageChangedFunction pageChanged,
                                      void *pageData, int newConfiguration, int options,
                                      int language) {
  if (!config) return 1;
  wxFrame *frame = parent ? new wxFrame(nullptr, wxID_ANY, wxString()) : nullptr;
  int answer = 1;
  {
    auto *dialog = new zqembConfigDialog(frame, set, config, nameExists, nameData, pageChanged,
                                         pageData, newConfiguration, options, language);
    if (dialog->IsLoaded()) {
      // The caller's window is not one of ours to place the editor over;
      // the middle of the screen is where a caller's own dialogs stand. Its
      // pages settle its size as it opens: placed again once they have.
      dialog->CentreOnScreen();
      dialog->CallAfter([dialog] { dialog->CentreOnScreen(); });
      if (dialog->ShowModal() == wxID_OK) answer = 0;
      dialog->Destroy();
    } else {
      delete dialog;  // never became a window
    }
  }
  if (frame) frame->Destroy();
  return answer;
}
