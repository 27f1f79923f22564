// The translation-setup dialog: a language from the catalogue or a saved
// favorite, a course and level of a language taught in steps, single
// contractions switched on or off, favorites saved, listed, deleted and
// reported.
#pragma once

#include "dialogs/select_contractions.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <vector>

class wxButton;
class wxChoice;
class wxCheckBox;
class wxListBox;
class wxNotebook;
class wxBookCtrlEvent;
class wxPanel;
class wxXmlResource;
class zorWindSpecs;
struct zorLanguageSpec;

// A text field that keyboard navigation reaches even when it is read-only.
class zorReadOnlyTextCtrl : public wxTextCtrl {
 public:
  zorReadOnlyTextCtrl(wxWindow *parent, wxWindowID id, const wxString &value = wxString(),
                      const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize, long style = 0,
                      const wxValidator &validator = wxDefaultValidator,
                      const wxString &name = wxTextCtrlNameStr)
      : wxTextCtrl(parent, id, value, pos, size, style, validator, name) {}
  bool AcceptsFocusFromKeyboard() const override { return true; }
};

// Shows the dialog for document (may be null) from "zor.xrc" of the
// interface-language folder; 0 always, also when nothing could be shown.
int zorShowSelectContractionsDialog(zorWindSpecs *document);

class zorSelectContractionsDialog : public wxDialog {
 public:
  explicit zorSelectContractionsDialog(zorWindSpecs *document);
  ~zorSelectContractionsDialog() override;

  int ShowModal() override { return wxDialog::ShowModal(); }
  void EndModal(int code) override { wxDialog::EndModal(code); }

  // Loads the resource's dialog into this object; false when it or one of
  // the notebook, filter choice and the three lists is missing.
  bool LoadFromResource(wxXmlResource &resource);
  // The filter, the languages and every contraction-set file.
  void PrepareForDisplay();

  void LoadContractionSetFile(const wxString &path);
  void CreateControls();
  void CreateControlsForGroup(unsigned group, wxPanel *page);
  void DisplayFilteredLanguages();
  void UpdateUIElements();
  void UpdateUIForFavorite();
  void UpdateFavoriteContractionStates();
  void PopulateFavorites();
  void PopulateLanguageFilter();
  void PopulateLevels(const wxString &course);
  wxString GetContractionSetDescription() const;
  wxString ContractionReport() const;
  // Whether the selected level's own set (not the levels before it) holds name.
  bool ContractionExists(const wxString &name) const;
  bool ContractionsAreModifiable() const;
  bool IsFavoriteRegion() const;
  static bool IsLanguageUEB(const zorLanguageSpec *language);
  bool IsLanguageModifiable() const;
  static bool IsLanguageInFavorites(const zorLanguageSpec *language);
  bool LoadFavoriteFile(const wxString &path);
  static wxString GetNameFromFavoriteFile(const wxString &path);
  // An empty name part asks for one; the file goes into the favorites folder.
  void SaveFavoriteFile(const wxString &fileName);
  // Unchecks the master set's boxes, then checks those of set.
  void OnLevelSelected(const zorContractionSet &set);

  // The favorite being shown or edited.
  const zorFavorite &GetFavorite() const { return m_Favorite; }
  const zorLanguageSpec *GetSelectedLanguage() const { return m_SelectedLanguage; }
  // The file each favorites-list entry was read from, in list order.
  const std::vector<wxString> &GetFavoriteFiles() const { return m_FavoriteFiles; }

 private:
  void OnLanguageFilterSelected(wxCommandEvent &event);
  void OnLanguageSelected(wxCommandEvent &event);
  void OnAddFavoriteLanguage(wxCommandEvent &event);
  void OnRemoveFavoriteLanguage(wxCommandEvent &event);
  void OnOK(wxCommandEvent &event);
  void OnCancel(wxCommandEvent &event);
  void OnCheckBoxIndividualControl(wxCommandEvent &event);
  void OnCourseSelected(wxCommandEvent &event);
  void OnLevelSelected(wxCommandEvent &event);
  void OnAddFavoriteCourse(wxCommandEvent &event);
  void OnShowContractionCustomizations(wxCommandEvent &event);
  void OnSave(wxCommandEvent &event);
  void OnSaveAs(wxCommandEvent &event);
  void OnContractionToggle(wxCommandEvent &event);
  void OnPageChanged(wxBookCtrlEvent &event);

  // The favorite file name of the display name, or empty when the name is
  // no plain file name and the user must be asked.
  wxString FileNameOfDisplayName() const;
  void EnableButton(const char *name, bool enable);

  zorContractionSetData m_Data;            // group names, group index map, master set, courses
  zorReadOnlyTextCtrl *m_Description;      // of the group page built last; none before
  zorWindSpecs *m_Document;                // may be none
  const zorLanguageSpec *m_SelectedLanguage;
  wxNotebook *m_Notebook;
  wxString m_CoursePageTitle;              // page 1's title in the resource
  wxPanel *m_CoursePanel;                  // owned by the dialog while off the notebook
  wxChoice *m_FilterChoice;
  wxListBox *m_LanguageList;
  wxListBox *m_CourseList;
  wxListBox *m_LevelList;
  zorFavorite m_Favorite;
  std::vector<wxString> m_FavoriteFiles;   // parallel to the favorites list

  wxDECLARE_EVENT_TABLE();
};

// The report of a favorite's changes: a read-only text and OK.
class zorModifiedContractionsDialog : public wxDialog {
 public:
  zorModifiedContractionsDialog(const wxString &title, const wxString &text, const wxPoint &pos,
                                const wxSize &size);
  zorReadOnlyTextCtrl *GetText() const { return m_Text; }

 private:
  void OnOK(wxCommandEvent &event);

  zorReadOnlyTextCtrl *m_Text;
  wxButton *m_OK;

  wxDECLARE_EVENT_TABLE();
};
