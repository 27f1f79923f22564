// The translation-setup dialog and the report of a favorite's changes.
#include "dialogs/select_contractions_dialog.h"

#include "base/zorFolders.h"
#include "core/zqslistr.h"
#include "docdata/zorTemplates.h"
#include "docdata/zorTollip.h"
#include "docdata/zorWindSpecs.h"
#include "framework/zqwxXVTFile.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Check boxes in one column of a category box.
enum { kColumnBoxes = 16 };
// Pixels between two category boxes of a page.
enum { kBoxSpacer = 8 };

static_assert(sizeof(zorWindSpecsBase::m_TableNames) == sizeof(zorLanguageSpec::tables),
              "a language's table names are copied over the document's whole");

wxString PathIn(const DIRECTORY &dir, const wxString &name) { return wxString(dir.path) + "/" + name; }

wxString Selected(const wxListBox *list) {
  return list && list->GetSelection() != wxNOT_FOUND ? list->GetStringSelection() : wxString();
}
bool HasSelection(const wxListBox *list) { return list && list->GetSelection() != wxNOT_FOUND; }

// The first table name, lower-cased; its bytes need not be terminated.
std::string FirstTable(const zorLanguageSpec *language) {
  std::string name(language->tables[0], strnlen(language->tables[0], sizeof language->tables[0]));
  for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Calls visit(display name, catalogue entry) for every catalogue language.
template <class F>
void ForEachLanguage(F visit) {
  for (auto *e = zq_xvtr_slist_get_first(zorLanguageDisplayNames); e;
       e = zq_xvtr_slist_get_next(zorLanguageDisplayNames, e)) {
    int64_t index = 0;
    const wchar_t *text = zq_xvtr_swlist_get(zorLanguageDisplayNames, e, &index);
    if (!text || index < 0 || index >= ZOR_MAX_LANGUAGES) continue;
    visit(wxString(text), &zorLanguageDefinition[index]);
  }
}

}  // namespace

// ---- The entry ----

int zorShowSelectContractionsDialog(zorWindSpecs *document) {
  DIRECTORY dir;
  if (!zorGetInternationalUIDir(&dir, 0)) zorGetDefaultDir(&dir, L"en", 0);
  wxXmlResource resource(wxXRC_USE_LOCALE, wxString());
  resource.InitAllHandlers();
  zorSelectContractionsDialog dialog(document);
  {
    wxLogNull quiet;   // a missing or broken resource shows nothing
    if (!resource.Load(PathIn(dir, "zor.xrc")) || !dialog.LoadFromResource(resource)) return 0;
  }
  dialog.PrepareForDisplay();
  dialog.Centre(wxBOTH);
  dialog.ShowModal();
  return 0;
}

wxBEGIN_EVENT_TABLE(zorSelectContractionsDialog, wxDialog)
  EVT_CHOICE(XRCID("zorID_CHOICE_LANGUAGE_FILTER"), zorSelectContractionsDialog::OnLanguageFilterSelected)
  EVT_LISTBOX(XRCID("zorID_LISTBOX_LANGUAGE"), zorSelectContractionsDialog::OnLanguageSelected)
  EVT_BUTTON(XRCID("zorID_BUTTON_ADD_FAVORITE_LANGUAGE"), zorSelectContractionsDialog::OnAddFavoriteLanguage)
  EVT_BUTTON(XRCID("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE"), zorSelectContractionsDialog::OnRemoveFavoriteLanguage)
  EVT_BUTTON(wxID_OK, zorSelectContractionsDialog::OnOK)
  EVT_BUTTON(wxID_CANCEL, zorSelectContractionsDialog::OnCancel)
  EVT_CHECKBOX(XRCID("zorID_CHECKBOX_INDIVIDUAL_CONTROL"), zorSelectContractionsDialog::OnCheckBoxIndividualControl)
  EVT_LISTBOX(XRCID("zorID_LISTBOX_COURSE"), zorSelectContractionsDialog::OnCourseSelected)
  EVT_LISTBOX(XRCID("zorID_LISTBOX_LEVEL"), zorSelectContractionsDialog::OnLevelSelected)
  EVT_BUTTON(XRCID("zorID_BUTTON_ADD_FAVORITE_COURSE"), zorSelectContractionsDialog::OnAddFavoriteCourse)
  EVT_BUTTON(XRCID("zorID_SHOW_CONTRACTION_CUSTOMIZATIONS"),
             zorSelectContractionsDialog::OnShowContractionCustomizations)
  EVT_BUTTON(XRCID("zorID_SAVE"), zorSelectContractionsDialog::OnSave)
  EVT_BUTTON(XRCID("zorID_SAVE_AS"), zorSelectContractionsDialog::OnSaveAs)
  EVT_CHECKBOX(XRCID("zorID_CONTRACTION_TOGGLE"), zorSelectContractionsDialog::OnContractionToggle)
  EVT_NOTEBOOK_PAGE_CHANGED(XRCID("ID_NOTEBOOK"), zorSelectContractionsDialog::OnPageChanged)
wxEND_EVENT_TABLE()

zorSelectContractionsDialog::zorSelectContractionsDialog(zorWindSpecs *document)
    : m_Description(nullptr),
      m_Document(document),
      m_SelectedLanguage(nullptr),
      m_Notebook(nullptr),
      m_CoursePanel(nullptr),
      m_FilterChoice(nullptr),
      m_LanguageList(nullptr),
      m_CourseList(nullptr),
      m_LevelList(nullptr) {}

zorSelectContractionsDialog::~zorSelectContractionsDialog() = default;

bool zorSelectContractionsDialog::LoadFromResource(wxXmlResource &resource) {
  if (!resource.LoadDialog(this, nullptr, "zorID_DIALOG_TRANSLATION_SETUP")) return false;
  m_Notebook = dynamic_cast<wxNotebook *>(FindWindow("ID_NOTEBOOK"));
  m_FilterChoice = dynamic_cast<wxChoice *>(FindWindow("zorID_CHOICE_LANGUAGE_FILTER"));
  m_LanguageList = dynamic_cast<wxListBox *>(FindWindow("zorID_LISTBOX_LANGUAGE"));
  m_CoursePanel = dynamic_cast<wxPanel *>(FindWindow("ID_PANEL_COURSE"));
  m_CourseList = dynamic_cast<wxListBox *>(FindWindow("zorID_LISTBOX_COURSE"));
  m_LevelList = dynamic_cast<wxListBox *>(FindWindow("zorID_LISTBOX_LEVEL"));
  if (m_Notebook && m_Notebook->GetPageCount() > 1) m_CoursePageTitle = m_Notebook->GetPageText(1);
  return m_Notebook && m_FilterChoice && m_LanguageList && m_CourseList && m_LevelList;
}

void zorSelectContractionsDialog::PrepareForDisplay() {
  PopulateLanguageFilter();
  DisplayFilteredLanguages();
  DIRECTORY dir;
  if (!zorGetContractionSetsDir(&dir, 1)) return;
  for (const wxString &name : zorListXmlFiles(dir.path)) LoadContractionSetFile(PathIn(dir, name));
  Fit();
  UpdateUIElements();
  UpdateUIForFavorite();
}

void zorSelectContractionsDialog::PopulateLanguageFilter() {
  if (!m_FilterChoice) return;
  m_FilterChoice->Clear();
  const wxArrayString &labels = zorLanguageFilter::Get(true).GetSortedList();
  if (!labels.empty()) m_FilterChoice->Append(labels);
  m_FilterChoice->SetSelection(0);
}

// ---- Contraction-set files and the group pages ----

void zorSelectContractionsDialog::LoadContractionSetFile(const wxString &path) {
  if (!zorReadContractionSetFile(path, m_Data)) return;
  CreateControls();
  if (!m_CourseList) return;
  m_CourseList->Clear();
  wxArrayString names;
  for (const auto &entry : m_Data.courses) names.push_back(entry.first);
  std::sort(names.begin(), names.end(), [](const wxString &a, const wxString &b) { return a.compare(b) < 0; });
  if (!names.empty()) m_CourseList->Append(names);
}

void zorSelectContractionsDialog::CreateControls() {
  for (size_t i = 0; i < m_Data.groupNames.size(); i++) {
    auto *page = new wxPanel(m_Notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_Notebook->AddPage(page, m_Data.groupNames[i], false);
    CreateControlsForGroup(static_cast<unsigned>(i), page);
  }
}

void zorSelectContractionsDialog::CreateControlsForGroup(unsigned group, wxPanel *page) {
  auto *top = new wxBoxSizer(wxVERTICAL);
  auto *head = new wxBoxSizer(wxVERTICAL);
  auto *row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(head, 0, 0, 0);
  top->Add(row, 0, 0, 0);

  auto *description = new zorReadOnlyTextCtrl(page, XRCID("zorID_CONTRACTION_SET_DESCRIPTION"),
                                               GetContractionSetDescription(), wxDefaultPosition, wxDefaultSize,
                                               wxTE_READONLY);
  head->Add(description, 0, wxEXPAND, 0);
  auto *buttons = new wxGridSizer(3, 0, 0);
  buttons->Add(new wxButton(page, XRCID("zorID_SHOW_CONTRACTION_CUSTOMIZATIONS"), "Show..."), 0, wxEXPAND | wxALL, 2);
  buttons->Add(new wxButton(page, XRCID("zorID_SAVE"), "Save"), 0, wxEXPAND | wxALL, 2);
  buttons->Add(new wxButton(page, XRCID("zorID_SAVE_AS"), "Save As..."), 0, wxEXPAND | wxALL, 2);
  head->Add(buttons, 0, 0, 0);
  m_Description = description;

  wxStaticBoxSizer *box = nullptr;
  wxBoxSizer *column = nullptr;
  int inColumn = 0;
  wxString category;
  for (const zorContraction *c : m_Data.master.GetSortedList()) {
    if (m_Data.groups[c->m_Category] != group) continue;
    if (!box || c->m_Category != category) {
      if (box) row->AddSpacer(kBoxSpacer);
      box = new wxStaticBoxSizer(wxHORIZONTAL, page, c->m_Category);
      row->Add(box, 0, 0, 0);
      page->SetBackgroundColour(*wxWHITE);
      column = nullptr;
      category = c->m_Category;
    }
    if (!column || inColumn == kColumnBoxes) {
      column = new wxBoxSizer(wxVERTICAL);
      box->Add(column, 0, 0, 0);
      inColumn = 0;
    }
    auto *check = new wxCheckBox(box->GetStaticBox(), XRCID("zorID_CONTRACTION_TOGGLE"), c->m_Name, wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, c->m_Name);
    column->Add(check, 0, 0, 0);
    inColumn++;
  }
  page->SetSizer(top);
  page->Layout();
}

// ---- Languages and favorites ----

void zorSelectContractionsDialog::DisplayFilteredLanguages() {
  if (!m_LanguageList || !m_FilterChoice) return;
  m_LanguageList->Freeze();
  m_LanguageList->Clear();
  m_FavoriteFiles.clear();
  m_Favorite.Clear();
  m_SelectedLanguage = nullptr;
  if (IsFavoriteRegion()) PopulateFavorites();
  int mask = zorLanguageFilter::Get(false)[m_FilterChoice->GetStringSelection()];
  ForEachLanguage([&](const wxString &name, const zorLanguageSpec *language) {
    if (mask & language->regionMask) m_LanguageList->Append(name);
  });
  m_LanguageList->Thaw();
}

void zorSelectContractionsDialog::PopulateFavorites() {
  if (!m_LanguageList) return;
  m_LanguageList->Clear();
  m_FavoriteFiles.clear();
  DIRECTORY dir;
  if (!zorGetUserFavoritesDir(&dir, 1)) return;
  for (const wxString &name : zorListXmlFiles(dir.path)) {
    // The file itself is kept: its "Name" need not be its file name.
    wxString path = PathIn(dir, name);
    m_LanguageList->Append(GetNameFromFavoriteFile(path));
    m_FavoriteFiles.push_back(path);
  }
}

void zorSelectContractionsDialog::EnableButton(const char *name, bool enable) {
  if (auto *button = dynamic_cast<wxButton *>(FindWindow(name))) button->Enable(enable);
}

void zorSelectContractionsDialog::UpdateUIElements() {
  if (!m_Notebook) return;
  if (IsLanguageModifiable()) {
    if (m_Notebook->GetPageCount() <= 1 && m_CoursePanel)
      m_Notebook->AddPage(m_CoursePanel, m_CoursePageTitle, false);
    // Group pages of an earlier reading stay: reading again would add a
    // second set of boxes of the same names.
    size_t fixedPages = m_CoursePanel ? 2 : 1;
    DIRECTORY dir;
    if (IsLanguageUEB(m_SelectedLanguage) && m_Notebook->GetPageCount() <= fixedPages &&
        zorGetContractionSetsDir(&dir, 1))
      LoadContractionSetFile(PathIn(dir, "ueb.xml"));
  } else {
    while (m_Notebook->GetPageCount() >= 3) m_Notebook->DeletePage(2);
    m_Description = nullptr;   // it went with its page; a page change must not reach it
    while (m_Notebook->GetPageCount() >= 2) m_Notebook->RemovePage(1);
  }
  if (HasSelection(m_LanguageList)) {
    EnableButton("zorID_BUTTON_ADD_FAVORITE_LANGUAGE", true);
    if (IsFavoriteRegion()) EnableButton("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE", true);
  } else {
    EnableButton("zorID_BUTTON_ADD_FAVORITE_LANGUAGE", false);
    EnableButton("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE", false);
    if (m_CourseList) m_CourseList->Clear();
    if (m_LevelList) m_LevelList->Clear();
  }
}

void zorSelectContractionsDialog::OnLanguageFilterSelected(wxCommandEvent &) {
  DisplayFilteredLanguages();
  if (!IsFavoriteRegion()) m_Favorite.Clear();
  UpdateUIElements();
}

void zorSelectContractionsDialog::OnLanguageSelected(wxCommandEvent &event) {
  if (m_LanguageList && m_FilterChoice) {
    wxString lookup = event.GetString();
    if (IsFavoriteRegion()) {
      // Each favorite starts from an empty record, so that no other
      // favorite's changes are saved with it.
      m_Favorite.Clear();
      DIRECTORY dir;
      if (zorGetUserFavoritesDir(&dir, 1)) {
        int at = event.GetSelection();
        if (at >= 0 && static_cast<size_t>(at) < m_FavoriteFiles.size()) LoadFavoriteFile(m_FavoriteFiles[at]);
        lookup = m_Favorite.GetLanguage();
      }
    }
    ForEachLanguage([&](const wxString &name, const zorLanguageSpec *language) {
      if (name != lookup) return;
      m_SelectedLanguage = language;
      if (m_Document) std::memcpy(m_Document->m_TableNames, language->tables, sizeof m_Document->m_TableNames);
    });
  }
  UpdateUIElements();
  UpdateUIForFavorite();
}

void zorSelectContractionsDialog::UpdateUIForFavorite() {
  if (m_Favorite.GetDisplayName().empty() || m_Favorite.GetSeries().empty()) return;
  if (m_CourseList) m_CourseList->SetSelection(m_CourseList->FindString(m_Favorite.GetSeries(), false));
  if (m_LevelList) {
    m_LevelList->Clear();
    if (const zorCourse *course = m_Data.courses.Find(m_Favorite.GetSeries()))
      for (const auto &level : *course) m_LevelList->Append(level->GetName());
    if (!m_Favorite.GetLevel().empty()) {
      int at = m_LevelList->FindString(m_Favorite.GetLevel(), false);
      if (at != wxNOT_FOUND) m_LevelList->SetSelection(at);
    }
  }
  UpdateFavoriteContractionStates();
}

void zorSelectContractionsDialog::UpdateFavoriteContractionStates() {
  for (size_t i = 0; i < m_Favorite.GetContractionCount(); i++) {
    auto *box = dynamic_cast<wxCheckBox *>(FindWindow(m_Favorite.GetContraction(i)));
    if (box) box->SetValue(!ContractionExists(box->GetLabel()));
  }
}

bool zorSelectContractionsDialog::LoadFavoriteFile(const wxString &path) { return zorReadFavoriteFile(path, m_Favorite); }

wxString zorSelectContractionsDialog::GetNameFromFavoriteFile(const wxString &path) {
  return zorGetNameFromFavoriteFile(path);
}

// ---- Courses, levels and single contractions ----

void zorSelectContractionsDialog::OnCourseSelected(wxCommandEvent &event) { PopulateLevels(event.GetString()); }

void zorSelectContractionsDialog::PopulateLevels(const wxString &name) {
  if (!m_LevelList) return;
  m_LevelList->Clear();
  if (const zorCourse *course = m_Data.courses.Find(name))
    for (const auto &level : *course) m_LevelList->Append(level->GetName());
}

void zorSelectContractionsDialog::OnLevelSelected(wxCommandEvent &event) {
  if (!m_CourseList) return;
  const zorCourse *course = m_Data.courses.Find(Selected(m_CourseList));
  if (!course) return;
  // A level brings every level before it in the course.
  zorContractionSet set(event.GetString());
  for (const auto &level : *course) {
    set.Add(*level);
    if (level->GetName() == event.GetString()) OnLevelSelected(set);
  }
}

void zorSelectContractionsDialog::OnLevelSelected(const zorContractionSet &set) {
  for (const auto &entry : m_Data.master)
    if (auto *box = dynamic_cast<wxCheckBox *>(FindWindow(entry.first))) box->SetValue(false);
  for (const auto &entry : set)
    if (auto *box = dynamic_cast<wxCheckBox *>(FindWindow(entry.first))) box->SetValue(true);
}

bool zorSelectContractionsDialog::ContractionExists(const wxString &name) const {
  if (!m_CourseList) return false;
  const zorCourse *course = m_Data.courses.Find(Selected(m_CourseList));
  if (!course) return false;
  wxString chosen = Selected(m_LevelList);
  zorContractionSet own;
  for (const auto &level : *course)
    if (level->GetName() == chosen) own.Add(*level);
  return own.find(name) != own.end();
}

bool zorSelectContractionsDialog::ContractionsAreModifiable() const {
  auto *box = dynamic_cast<wxCheckBox *>(FindWindow("zorID_CHECKBOX_INDIVIDUAL_CONTROL"));
  return box && box->GetValue();
}

void zorSelectContractionsDialog::OnContractionToggle(wxCommandEvent &event) {
  auto *box = dynamic_cast<wxCheckBox *>(event.GetEventObject());
  if (!box) return;
  bool checked = event.IsChecked();
  if (!ContractionsAreModifiable()) {
    box->SetValue(!checked);
    return;
  }
  wxString name = box->GetLabel();
  // Recorded exactly while the box differs from the level's own set.
  bool record = ContractionExists(name) ? !checked : checked;
  if (!record) {
    m_Favorite.RemoveContraction(name);
    return;
  }
  if (m_Favorite.GetDisplayName().empty()) {
    m_Favorite.SetLanguage(Selected(m_LanguageList));
    m_Favorite.SetSeries(Selected(m_CourseList));
    m_Favorite.SetLevel(Selected(m_LevelList));
  }
  m_Favorite.AddContraction(name);
}

void zorSelectContractionsDialog::OnCheckBoxIndividualControl(wxCommandEvent &) {}

// ---- Small tests ----

bool zorSelectContractionsDialog::IsFavoriteRegion() const {
  if (!m_FilterChoice) return false;
  return zorLanguageFilter::Get(false)[m_FilterChoice->GetStringSelection()] == 0;
}

bool zorSelectContractionsDialog::IsLanguageModifiable() const {
  return m_SelectedLanguage && zq_xvtr_slist_get_first(m_SelectedLanguage->stepDescriptions) != nullptr;
}

bool zorSelectContractionsDialog::IsLanguageUEB(const zorLanguageSpec *language) {
  if (!language) return false;
  // "enuncp" names the UEB tables of older catalogues; the tables we ship
  // are "ueb1", "ueb2" and their teaching steps.
  std::string first = FirstTable(language);
  return first.find("enuncp") != std::string::npos || first.find("ueb") != std::string::npos;
}

bool zorSelectContractionsDialog::IsLanguageInFavorites(const zorLanguageSpec *language) {
  return language && FirstTable(language).find("enu") != std::string::npos;
}

// ---- Saving and removing favorites ----

wxString zorSelectContractionsDialog::FileNameOfDisplayName() const {
  // Only a plain file name is used as it stands; anything else could name
  // a file outside the favorites folder, so the user is asked instead.
  wxString name = m_Favorite.GetDisplayName();
  if (name.empty() || name == "." || name == ".." || name.Find('/') != wxNOT_FOUND) return wxString();
  return name + ".xml";
}

void zorSelectContractionsDialog::OnAddFavoriteLanguage(wxCommandEvent &) { SaveFavoriteFile(wxString()); }
void zorSelectContractionsDialog::OnSaveAs(wxCommandEvent &) { SaveFavoriteFile(wxString()); }
void zorSelectContractionsDialog::OnSave(wxCommandEvent &) { SaveFavoriteFile(FileNameOfDisplayName()); }
void zorSelectContractionsDialog::OnAddFavoriteCourse(wxCommandEvent &) { SaveFavoriteFile(FileNameOfDisplayName()); }

void zorSelectContractionsDialog::SaveFavoriteFile(const wxString &fileName) {
  DIRECTORY dir;
  if (!zorGetUserFavoritesDir(&dir, 1)) return;
  wxFileName file(fileName);
  if (file.GetName().empty()) {
    wxFileDialog ask(this, "Save favorites and customizations", dir.path, wxString(), "Favorites files (*.xml)|*.xml",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (ask.ShowModal() != wxID_OK) return;
    file = wxFileName(ask.GetPath());
    if (file.GetName().empty()) return;
  }
  zorFavorite out;
  if (!m_Favorite.GetDisplayName().empty()) {
    out.SetDisplayName(m_Favorite.GetDisplayName());
    out.SetLanguage(m_Favorite.GetLanguage());
    out.SetSeries(m_Favorite.GetSeries());
    out.SetLevel(m_Favorite.GetLevel());
  } else {
    wxString name = file.GetName();
    out.SetDisplayName(name.Left(1).Upper() + name.Mid(1).Lower());
    out.SetLanguage(Selected(m_LanguageList));
    out.SetSeries(Selected(m_CourseList));
    out.SetLevel(Selected(m_LevelList));
  }
  for (size_t i = 0; i < m_Favorite.GetContractionCount(); i++) out.AddContraction(m_Favorite.GetContraction(i));
  // Always into the favorites folder, whichever folder the user chose.
  zorWriteFavoriteFile(PathIn(dir, file.GetFullName()), out);
}

void zorSelectContractionsDialog::OnRemoveFavoriteLanguage(wxCommandEvent &) {
  if (!m_LanguageList || !m_FilterChoice || !IsFavoriteRegion()) return;
  int at = m_LanguageList->GetSelection();
  if (at == wxNOT_FOUND || static_cast<size_t>(at) >= m_FavoriteFiles.size()) return;
  wxMessageDialog ask(this, "Do you really want to delete your favorite definition: " + m_LanguageList->GetString(at) + "?",
                      "Delete Favorite", wxYES_NO | wxICON_QUESTION);
  if (ask.ShowModal() != wxID_YES) return;
  DIRECTORY dir;
  if (!zorGetUserFavoritesDir(&dir, 1)) return;
  // The file the entry was read from, not one named after its "Name".
  wxString path = m_FavoriteFiles[at];
  bool removed;
  {
    wxLogNull quiet;   // the failure has a message of its own
    removed = wxRemoveFile(path);
  }
  if (!removed) {
    wxMessageBox(wxGetTranslation("Unable to remove your favorite: ") + path, wxGetTranslation("Delete Favorite"),
                 wxOK | wxICON_ERROR, this);
    return;
  }
  PopulateFavorites();
  if (m_LanguageList->IsEmpty()) {
    EnableButton("zorID_BUTTON_REMOVE_FAVORITE_LANGUAGE", false);
    m_FilterChoice->SetFocus();
  }
}

// ---- Pages, texts and the report ----

void zorSelectContractionsDialog::OnPageChanged(wxBookCtrlEvent &event) {
  event.Skip();
  if (!m_Description) return;
  m_Description->SetValue(GetContractionSetDescription());
  m_Description->Refresh(true);
}

wxString zorSelectContractionsDialog::GetContractionSetDescription() const {
  if (IsFavoriteRegion())
    return "Favorite: " + m_Favorite.GetDisplayName() + ", using Contraction Set " + m_Favorite.GetLanguage() +
           ", Based on " + m_Favorite.GetSeries() + ", " + m_Favorite.GetLevel();
  wxString text = "Contraction Set " + Selected(m_LanguageList);
  if (!HasSelection(m_CourseList)) return text;
  text += ", Based on " + Selected(m_CourseList);
  if (HasSelection(m_LevelList)) text += ", " + Selected(m_LevelList);
  return text + " Without Modifications";
}

wxString zorSelectContractionsDialog::ContractionReport() const {
  const wxString based = wxGetTranslation(" based on ");
  wxString text;
  if (!m_Favorite.GetDisplayName().empty()) {
    text = wxGetTranslation("Favorite: ") + m_Favorite.GetDisplayName() + wxGetTranslation(" is ") + based +
           m_Favorite.GetLanguage();
    if (!m_Favorite.GetSeries().empty())
      text += wxGetTranslation(", ") + m_Favorite.GetSeries() + wxGetTranslation(", ") + m_Favorite.GetLevel();
  } else {
    text = wxGetTranslation("These unsaved changes are") + based + Selected(m_LanguageList);
    if (HasSelection(m_CourseList)) {
      text += wxGetTranslation(", ") + Selected(m_CourseList);
      if (HasSelection(m_LevelList)) text += wxGetTranslation(", ") + Selected(m_LevelList);
    }
  }
  wxString lines;
  for (size_t i = 0; i < m_Favorite.GetContractionCount(); i++) {
    wxString name = m_Favorite.GetContraction(i);
    lines += "\"" + name;
    if (ContractionExists(name))
      lines += wxGetTranslation("\" is disabled in this favorite, but enabled in the original series/level");
    else
      lines += wxGetTranslation("\" is enabled in this favorite, but disabled in the original series/level");
    lines += "\n";
  }
  if (lines.empty()) return text + wxGetTranslation(" with no modifications.");
  return text + wxGetTranslation(" with the following modifications:\n\n") + lines;
}

void zorSelectContractionsDialog::OnShowContractionCustomizations(wxCommandEvent &) {
  zorModifiedContractionsDialog report(wxGetTranslation("Contractions Modified From Language Definition"),
                                       ContractionReport(), wxPoint(70, 70), wxSize(400, 200));
  report.ShowModal();
}

void zorSelectContractionsDialog::OnOK(wxCommandEvent &) { EndModal(wxID_OK); }
void zorSelectContractionsDialog::OnCancel(wxCommandEvent &) { EndModal(wxID_CANCEL); }

// ---- The report dialog ----

wxBEGIN_EVENT_TABLE(zorModifiedContractionsDialog, wxDialog)
  EVT_BUTTON(wxID_OK, zorModifiedContractionsDialog::OnOK)
wxEND_EVENT_TABLE()

zorModifiedContractionsDialog::zorModifiedContractionsDialog(const wxString &title, const wxString &text,
                                                             const wxPoint &pos, const wxSize &size)
    : wxDialog(nullptr, wxID_ANY, title, pos, size, 0, wxString()) {
  auto *panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  auto *sizer = new wxBoxSizer(wxHORIZONTAL);
  m_Text = new zorReadOnlyTextCtrl(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY);
  m_OK = new wxButton(panel, wxID_OK, wxString());
  sizer->Add(m_Text, 0, 0, 0);
  sizer->Add(m_OK, 0, 0, 0);
  panel->SetSizerAndFit(sizer);
}

void zorModifiedContractionsDialog::OnOK(wxCommandEvent &) { EndModal(wxID_OK); }
