
#include "base/zorres_ids.h"
// The prompts that three keys of the keystroke dispatcher open: a code
// with its parameters (Control-[ or F9), a style name (Control-<) and a
// character by its hexadecimal Unicode or vemsi value (Control-]); and the
// insertion of single vemsi characters.
#pragma once

#include <wx/string.h>

#include <string>

class zorWindSpecs;
struct s_char;

using zorres::ERRSTR_PARAM_HAS_SPACES;
using zorres::PROMPT_CODE_AND_PARAMETERS;
using zorres::PROMPT_STYLE_NAME;
using zorres::PROMPT_UNICODE_VALUE;
using zorres::PROMPT_VEMSI_VALUE;

// Longest answer of the code and style prompts, and the longest selection
// whose text the code and style prompts offer.
enum { ZOR_PROMPT_TEXT_MAX = 2000, ZOR_CODE_PROMPT_SELECTION = 2000, ZOR_STYLE_PROMPT_SELECTION = 2009 };

// One character-value prompt.
class zorCharacterPrompt {
 public:
  zorCharacterPrompt();
  // Shows PROMPT_VEMSI_VALUE or PROMPT_UNICODE_VALUE with m_Text and reads
  // the answer (empty when cancelled): the validation's result.
  bool Display();
  // The answer's reading: "U+" or "u+" a Unicode value, "D+" or "d+" a
  // vemsi value, without a prefix the kind m_VEMSIEntry says.
  bool ValidateEntry(const wchar_t *text);
  // Exactly 2 or 4 hexadecimal digits: the value, its Quoricode form in
  // m_Lead and m_Byte.
  bool ValidateUnicode(const wchar_t *text);
  // Exactly 2 digits (the byte) or 4 (lead byte, then byte); the Unicode
  // value of that character.
  bool ValidateVEMSI(const wchar_t *text);
  // Ors the digit's value shifted left by shift into *accumulator; false
  // for a non-digit.
  static bool HexValue(wchar_t digit, int *accumulator, int shift);
  // The mapping engine's replacement of m_Unicode, or the character itself
  // when the engine has none or is not usable.
  std::wstring GetMappedUnicode() const;

  bool m_VEMSIEntry;
  char m_Text[50];
  bool m_EnteredAsVEMSI;
  int m_Lead;
  int m_Byte;
  int m_Unicode;
};

// One vemsi character (lead 0 for a one-byte one) at the caret, replacing a
// selection after asking. Checks in order: a lead without the lead-byte flag,
// a byte with it, and (strict) a control byte other than 29 and 30 on page
// 0; a failure shows its message only with report. True when inserted.
bool zorInsertVEMSI(zorWindSpecs *doc, int report, int strict, int lead, int byte);
// Every character of text in its Quoricode form, unchecked and unreported.
void zorInsertUnicode(zorWindSpecs *doc, const wxString &text);

// The prompts, as the dispatcher opens them (it holds the code and style
// prompts' undo chains; the character prompt opens its own).
void zorPromptForCode(zorWindSpecs *doc);
void zorPromptForStyle(zorWindSpecs *doc);
void zorPromptForCharacter(zorWindSpecs *doc);

// The dispatcher's key assignments, for other key handlers.
int zorIsKeyForCodeInsert(const s_char *key);
int zorIsKeyForStyleInsert(const s_char *key);
int zorIsKeyForQuoricodeInsert(const s_char *key);
int zorIsKeyForHardSpace(const s_char *key);
int zorIsKeyForCodeList(const s_char *key);
