// Key code names and the text of accelerators in menu labels.
#include "framework/zqwxXVTKeys.h"

#include <wx/accel.h>
#include <wx/translation.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

struct KeyName {
  int code;            // the toolkit's key code
  const char *name;    // untranslated message text
};

// Keys without an agreed short name show wx's constant between question
// marks, a message key for the translators to fill. Sorted by code.
const KeyName kKeyNames[] = {
    {8, wxTRANSLATE("?WXK_BACK?")},
    {9, wxTRANSLATE("?WXK_TAB?")},
    {13, wxTRANSLATE("Enter")},
    {27, wxTRANSLATE("?WXK_ESCAPE?")},
    {32, wxTRANSLATE("?WXK_SPACE?")},
    {127, wxTRANSLATE("Del")},
    {300, wxTRANSLATE("?WXK_START?")},
    {301, wxTRANSLATE("?WXK_LBUTTON?")},
    {302, wxTRANSLATE("?WXK_RBUTTON?")},
    {303, wxTRANSLATE("?WXK_CANCEL?")},
    {304, wxTRANSLATE("?WXK_MBUTTON?")},
    {305, wxTRANSLATE("?WXK_CLEAR?")},
    {306, wxTRANSLATE("?WXK_SHIFT?")},
    {307, wxTRANSLATE("?WXK_ALT?")},
    {308, wxTRANSLATE("?WXK_COMMAND?")},
    {309, wxTRANSLATE("?WXK_MENU?")},
    {310, wxTRANSLATE("?WXK_PAUSE?")},
    {311, wxTRANSLATE("?WXK_CAPITAL?")},
    {312, wxTRANSLATE("End")},
    {313, wxTRANSLATE("Home")},
    {314, wxTRANSLATE("Left")},
    {315, wxTRANSLATE("Up")},
    {316, wxTRANSLATE("Right")},
    {317, wxTRANSLATE("Down")},
    {318, wxTRANSLATE("?WXK_SELECT?")},
    {319, wxTRANSLATE("?WXK_PRINT?")},
    {320, wxTRANSLATE("?WXK_EXECUTE?")},
    {321, wxTRANSLATE("?WXK_SNAPSHOT?")},
    {322, wxTRANSLATE("?WXK_INSERT?")},
    {323, wxTRANSLATE("?WXK_HELP?")},
    {324, wxTRANSLATE("?WXK_NUMPAD0?")},
    {325, wxTRANSLATE("?WXK_NUMPAD1?")},
    {326, wxTRANSLATE("?WXK_NUMPAD2?")},
    {327, wxTRANSLATE("?WXK_NUMPAD3?")},
    {328, wxTRANSLATE("?WXK_NUMPAD4?")},
    {329, wxTRANSLATE("?WXK_NUMPAD5?")},
    {330, wxTRANSLATE("?WXK_NUMPAD6?")},
    {331, wxTRANSLATE("?WXK_NUMPAD7?")},
    {332, wxTRANSLATE("?WXK_NUMPAD8?")},
    {333, wxTRANSLATE("?WXK_NUMPAD9?")},
    {334, wxTRANSLATE("?WXK_MULTIPLY?")},
    {335, wxTRANSLATE("?WXK_ADD?")},
    {336, wxTRANSLATE("?WXK_SEPARATOR?")},
    {337, wxTRANSLATE("?WXK_SUBTRACT?")},
    {338, wxTRANSLATE("?WXK_DECIMAL?")},
    {339, wxTRANSLATE("?WXK_DIVIDE?")},
    {340, wxTRANSLATE("F1")},
    {341, wxTRANSLATE("F2")},
    {342, wxTRANSLATE("F3")},
    {343, wxTRANSLATE("F4")},
    {344, wxTRANSLATE("F5")},
    {345, wxTRANSLATE("F6")},
    {346, wxTRANSLATE("F7")},
    {347, wxTRANSLATE("F8")},
    {348, wxTRANSLATE("F9")},
    {349, wxTRANSLATE("F10")},
    {350, wxTRANSLATE("F11")},
    {351, wxTRANSLATE("F12")},
    {352, wxTRANSLATE("F13")},
    {353, wxTRANSLATE("F14")},
    {354, wxTRANSLATE("F15")},
    {355, wxTRANSLATE("F16")},
    {356, wxTRANSLATE("F17")},
    {357, wxTRANSLATE("F18")},
    {358, wxTRANSLATE("F19")},
    {359, wxTRANSLATE("F20")},
    {360, wxTRANSLATE("F21")},
    {361, wxTRANSLATE("F22")},
    {362, wxTRANSLATE("F23")},
    {363, wxTRANSLATE("F24")},
    {364, wxTRANSLATE("?WXK_NUMLOCK?")},
    {365, wxTRANSLATE("?WXK_SCROLL?")},
    {366, wxTRANSLATE("?WXK_PAGEUP?")},
    {367, wxTRANSLATE("?WXK_PAGEDOWN?")},
    {368, wxTRANSLATE("?WXK_NUMPAD_SPACE?")},
    {369, wxTRANSLATE("?WXK_NUMPAD_TAB?")},
    {370, wxTRANSLATE("?WXK_NUMPAD_ENTER?")},
    {371, wxTRANSLATE("?WXK_NUMPAD_F1?")},
    {372, wxTRANSLATE("?WXK_NUMPAD_F2?")},
    {373, wxTRANSLATE("?WXK_NUMPAD_F3?")},
    {374, wxTRANSLATE("?WXK_NUMPAD_F4?")},
    {375, wxTRANSLATE("?WXK_NUMPAD_HOME?")},
    {376, wxTRANSLATE("?WXK_NUMPAD_LEFT?")},
    {377, wxTRANSLATE("?WXK_NUMPAD_UP?")},
    {378, wxTRANSLATE("?WXK_NUMPAD_RIGHT?")},
    {379, wxTRANSLATE("?WXK_NUMPAD_DOWN?")},
    {380, wxTRANSLATE("?WXK_NUMPAD_PAGEUP?")},
    {381, wxTRANSLATE("?WXK_NUMPAD_PAGEDOWN?")},
    {382, wxTRANSLATE("?WXK_NUMPAD_END?")},
    {383, wxTRANSLATE("?WXK_NUMPAD_BEGIN?")},
    {384, wxTRANSLATE("?WXK_NUMPAD_INSERT?")},
    {385, wxTRANSLATE("?WXK_NUMPAD_DELETE?")},
    {386, wxTRANSLATE("?WXK_NUMPAD_EQUAL?")},
    {387, wxTRANSLATE("?WXK_NUMPAD_MULTIPLY?")},
    {388, wxTRANSLATE("?WXK_NUMPAD_ADD?")},
    {389, wxTRANSLATE("?WXK_NUMPAD_SEPARATOR?")},
    {390, wxTRANSLATE("?WXK_NUMPAD_SUBTRACT?")},
    {391, wxTRANSLATE("?WXK_NUMPAD_DECIMAL?")},
    {392, wxTRANSLATE("?WXK_NUMPAD_DIVIDE?")},
    {393, wxTRANSLATE("?WXK_WINDOWS_LEFT?")},
    {394, wxTRANSLATE("?WXK_WINDOWS_RIGHT?")},
    {395, wxTRANSLATE("?WXK_WINDOWS_MENU?")},
    {396, wxTRANSLATE("?WXK_RAW_CONTROL?")},
    {397, wxTRANSLATE("?WXK_SPECIAL1?")},
    {398, wxTRANSLATE("?WXK_SPECIAL2?")},
    {399, wxTRANSLATE("?WXK_SPECIAL3?")},
    {400, wxTRANSLATE("?WXK_SPECIAL4?")},
    {401, wxTRANSLATE("?WXK_SPECIAL5?")},
    {402, wxTRANSLATE("?WXK_SPECIAL6?")},
    {403, wxTRANSLATE("?WXK_SPECIAL7?")},
    {404, wxTRANSLATE("?WXK_SPECIAL8?")},
    {405, wxTRANSLATE("?WXK_SPECIAL9?")},
    {406, wxTRANSLATE("?WXK_SPECIAL10?")},
    {407, wxTRANSLATE("?WXK_SPECIAL11?")},
    {408, wxTRANSLATE("?WXK_SPECIAL12?")},
    {409, wxTRANSLATE("?WXK_SPECIAL13?")},
    {410, wxTRANSLATE("?WXK_SPECIAL14?")},
    {411, wxTRANSLATE("?WXK_SPECIAL15?")},
    {412, wxTRANSLATE("?WXK_SPECIAL16?")},
    {413, wxTRANSLATE("?WXK_SPECIAL17?")},
    {414, wxTRANSLATE("?WXK_SPECIAL18?")},
    {415, wxTRANSLATE("?WXK_SPECIAL19?")},
    {416, wxTRANSLATE("?WXK_SPECIAL20?")},
};
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 123, "one row per named key code");

}  // namespace

wxString zqwxGetKeyCodeName(int keyCode) {
  const KeyName *end = std::end(kKeyNames);
  const KeyName *row = std::lower_bound(std::begin(kKeyNames), end, keyCode,
                                        [](const KeyName &k, int code) { return k.code < code; });
  if (row != end && row->code == keyCode) return wxGetTranslation(row->name);
  // Printable characters of the C locale name themselves (isprint of the C
  // locale is plain ASCII 0x20 to 0x7E).
  if (keyCode >= 0x20 && keyCode < 0x7F) return wxString(static_cast<wchar_t>(keyCode));
  return wxString::Format("?{U+%04X}?", static_cast<unsigned>(keyCode));
}

wxString zqwxGetStringFromAccel(const wxAcceleratorEntry &accel) {
  int flags = accel.GetFlags();
  wxString text;
  // Command is Ctrl here, and wx's accelerator flag for both is one bit: one
  // "Ctrl-" keeps the label readable by wx when a menu tree is put back.
  if (flags & wxACCEL_CTRL) text += "Ctrl-";
  if (flags & wxACCEL_SHIFT) text += "Shift-";
  if (flags & wxACCEL_ALT) text += "Alt-";
  return text + zqwxGetKeyCodeName(accel.GetKeyCode());
}
