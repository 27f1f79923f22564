// The template choice that the New Document and file import dialogs share:
// one list of templates with its Set Default, Hide, Show and Region buttons
// and its show-all box, each dialog with its own control numbers.
#pragma once

class wxWindow;

struct zorTemplateChoiceIds {
  int list;         // the template list (several may be selected)
  int setDefault;   // makes the selected template "DefaultTemplate"
  int hide;         // hides the selected templates
  int show;         // shows the selected hidden templates again
  int region;       // the region filter dialog
  int all;          // check box: hidden templates are listed too
};

// Refills the list (all templates, or those not hidden when the box is
// off) and selects name, the current selection with a null name, else the
// first item; then refresh_enable_button.
void refresh_view(wxWindow *dialog, const zorTemplateChoiceIds &ids, const wchar_t *name);
// OK and Set Default only for exactly one selected template; Show instead of
// Hide when every selected template is hidden.
void refresh_enable_button(wxWindow *dialog, const zorTemplateChoiceIds &ids);
// The control events of the template controls; false for any other control.
bool zorTemplateChoiceControl(wxWindow *dialog, const zorTemplateChoiceIds &ids, int control);
