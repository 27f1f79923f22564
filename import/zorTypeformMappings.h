// The Word importer's typeform rules as the Word package stylesheet uses
// them: each placeholder call of the stylesheet becomes the call of its
// rule with the rule's value as a string literal; the values are also
// passed as string parameters.
#pragma once

#include <wx/string.h>

class zqxmlTransformParams;

// The placeholder of slot k (0 to 5, typeform S, 1 ... 5): "ftss()", "fts1()" ...
wxString zorTypeformPlaceholder(int slot);
// The parameter that carries slot k's value: "typeform_s", "typeform_1" ...
wxString zorTypeformParamName(int slot);
// Rewrites the stylesheet text with the program's rules: true when a
// placeholder was replaced. A rule "name:value" becomes "name('value')",
// the value one XPath string literal escaped for the stylesheet's XML; a
// rule "name" becomes "name()" (the stylesheet writes the prefix); a rule
// whose name is not letters and digits is left out, so that settings can
// never make the stylesheet do more than call one of its own functions.
bool zorImporterApplyTypeformMappingsToXSL(wxString &text);
// The same over given rules (six narrow texts), for callers with their own.
bool zorApplyTypeformRules(wxString &text, const char *const rules[6]);
// Adds the six value parameters (empty for a slot without value) as quoted
// string parameters, and "typeforms", true when any slot holds a rule.
void zorAddTypeformParams(zqxmlTransformParams &params);
