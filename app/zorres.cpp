// Registration of the program's resource identifiers and the help page of
// each menu number.
#include "app/zorres.h"

#include "documents/zorTollip.h"
#include "framework/zqwxXVTMaps.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

void zorRegisterResources() {
  // Dialogs with their controls, in list order: a name shared by several
  // dialogs (wxID_OK, wxID_CANCEL) keeps the last reverse entry, whose low
  // 16 bits are the same control number everywhere.
  for (size_t i = 0; i < zorResDialogTableSize; i++) {
    const zorResDialogEntry &e = zorResDialogTable[i];
    if (e.control < 0) zqwxXVTRegisterDialog(e.dialog, e.name);
    else zqwxXVTRegisterControl(e.dialog, e.control, e.name);
  }
  for (size_t i = 0; i < zorResStringTableSize; i++)
    zqwxXVTRegisterString(zorResStringTable[i].number, zorResStringTable[i].name);
  for (size_t i = 0; i < zorResMenuBarTableSize; i++)
    zqwxXVTRegisterMenuBar(zorResMenuBarTable[i].number, zorResMenuBarTable[i].name);
  for (size_t i = 0; i < zorResMenuTableSize; i++)
    zqwxXVTRegisterMenuItem(zorResMenuTable[i].number, zorResMenuTable[i].name);
}

namespace {

struct HelpRange {
  int first, last;     // menu numbers, inclusive
  const char *page;
};

// Help pages by menu number; 1-99 and 1312-1399 are the open documents of
// the View menu, 1115-1119 the recent files of the File menu.
const HelpRange kHelpPages[] = {
    {1, 99, "/the_menus/MENU_VIEW/View_Active_Document.htm"},
    {1100, 1100, "/the_menus/MENU_FILE/file_Menu.htm"},
    {1101, 1101, "/the_menus/MENU_FILE/file_new.htm"},
    {1102, 1102, "/the_menus/MENU_FILE/file_open.htm"},
    {1103, 1103, "/the_menus/MENU_FILE/file_close.htm"},
    {1105, 1105, "/the_menus/MENU_FILE/file_save.htm"},
    {1106, 1106, "/the_menus/MENU_FILE/File_Save_As.htm"},
    {1108, 1108, "/the_menus/MENU_FILE/File_Translate.htm"},
    {1110, 1110, "/the_menus/MENU_FILE/file_print.htm"},
    {1111, 1111, "/the_menus/MENU_FILE/File_Emboss.htm"},
    {1113, 1113, "/the_menus/MENU_FILE/file_exit.htm"},
    {1115, 1119, "/the_menus/MENU_FILE/File_Recently_Used_Files.htm"},
    {1200, 1200, "/the_menus/menu_edit/EDIT_Menu.htm"},
    {1201, 1201, "/the_menus/menu_edit/Edit_Undo.htm"},
    {1203, 1203, "/the_menus/menu_edit/Edit_Cut.htm"},
    {1204, 1204, "/the_menus/menu_edit/Edit_Copy.htm"},
    {1205, 1205, "/the_menus/menu_edit/Edit_Paste.htm"},
    {1206, 1206, "/the_menus/menu_edit/Edit_Clear.htm"},
    {1207, 1207, "/the_menus/menu_edit/Edit_Select_All.htm"},
    {1213, 1213, "/the_menus/menu_edit/Edit_Insert_File.htm"},
    {1215, 1215, "/the_menus/menu_edit/Edit_Goto.htm"},
    {1216, 1216, "/the_menus/menu_edit/edit_find.htm"},
    {1217, 1217, "/the_menus/menu_edit/Edit_Find_Again.htm"},
    {1218, 1218, "/the_menus/menu_edit/edit_replace.htm"},
    {1220, 1220, "/the_menus/menu_edit/edit_spell_check.htm"},
    {1221, 1221, "/the_menus/menu_edit/Edit_Find_Misspelling.htm"},
    {1300, 1300, "/the_menus/MENU_VIEW/VIEW_Menu.htm"},
    {1301, 1301, "/the_menus/MENU_VIEW/view_full_page.htm"},
    {1303, 1303, "/the_menus/MENU_VIEW/View_Print_Font.htm"},
    {1304, 1304, "/the_menus/MENU_VIEW/view_braille_font.htm"},
    {1305, 1305, "/the_menus/MENU_VIEW/View_Pipcell_Font.htm"},
    {1307, 1307, "/the_menus/MENU_VIEW/view_six_key_entry.htm"},
    {1309, 1309, "/the_menus/MENU_VIEW/View_Codes.htm"},
    {1310, 1310, "/the_menus/MENU_VIEW/View_Translated_Line.htm"},
    {1312, 1399, "/the_menus/MENU_VIEW/View_Active_Document.htm"},
    {1400, 1400, "/the_menus/MENU_LAYOUT/layout_menu.htm"},
    {1401, 1401, "/the_menus/MENU_LAYOUT/Layout_Apply_Style.htm"},
    {1402, 1402, "/the_menus/MENU_LAYOUT/Layout_Apply_Last_Style.htm"},
    {1403, 1403, "/the_menus/MENU_LAYOUT/Layout_Style_Level_1.htm"},
    {1404, 1404, "/the_menus/MENU_LAYOUT/Layout_Style_Level_2.htm"},
    {1406, 1406, "/the_menus/MENU_LAYOUT/Layout_Join_Styles.htm"},
    {1407, 1407, "/the_menus/MENU_LAYOUT/Layout_Join_Lines.htm"},
    {1409, 1409, "/the_menus/MENU_LAYOUT/Layout_Set_Page_Number.htm"},
    {1410, 1410, "/the_menus/MENU_LAYOUT/Layout_Header.htm"},
    {1411, 1411, "/the_menus/MENU_LAYOUT/Layout_Footer.htm"},
    {1413, 1413, "/the_menus/MENU_LAYOUT/Layout_Generate_Table_of_Contents.htm"},
    {1416, 1416, "/the_menus/MENU_LAYOUT/Layout_Code_List.htm"},
    {1500, 1500, "/the_menus/menu_table/tables_menu.htm"},
    {1501, 1501, "/the_menus/menu_table/table_create.htm"},
    {1503, 1503, "/the_menus/menu_table/table_properties.htm"},
    {1700, 1700, "/the_menus/MENU_LAYOUT/Layout_Translation_Codes.htm"},
    {1701, 1701, "/the_menus/MENU_LAYOUT/layout_translation_codes_grade_0.htm"},
    {1702, 1702, "/the_menus/MENU_LAYOUT/Layout_Translation_Codes_Grade_1.htm"},
    {1703, 1703, "/the_menus/MENU_LAYOUT/Layout_Translation_Codes_Grade_2.htm"},
    {1704, 1704, "/the_menus/MENU_LAYOUT/Layout_Translation_Codes_CBC_Text.htm"},
    {1705, 1705, "/the_menus/MENU_LAYOUT/Layout_Translation_Codes_Spanish_Text.htm"},
    {1706, 1706, "/the_menus/MENU_LAYOUT/Layout_Translation_Codes_LIFG_Text.htm"},
    {1800, 1800, "/the_menus/MENU_LAYOUT/Layout_Character_Codes.htm"},
    {1801, 1801, "/the_menus/MENU_LAYOUT/Layout_Character_Codes_Letter_Sign.htm"},
    {1802, 1802, "/the_menus/MENU_LAYOUT/Layout_Character_Codes_Termination_Sign.htm"},
    {1803, 1803, "/the_menus/MENU_LAYOUT/Layout_Character_Codes_Hard_Space.htm"},
    {1804, 1804, "/the_menus/MENU_LAYOUT/Layout_Character_Codes_Group.htm"},
    {1900, 1900, "/the_menus/MENU_LAYOUT/Layout_Line_Codes.htm"},
    {1901, 1901, "/the_menus/MENU_LAYOUT/Layout_Line_Codes_New_Line.htm"},
    {1902, 1902, "/the_menus/MENU_LAYOUT/Layout_Line_Codes_Skip_Line.htm"},
    {1903, 1903, "/the_menus/MENU_LAYOUT/Layout_Suppress_Skipped_Line.htm"},
    {1904, 1904, "/the_menus/MENU_LAYOUT/Layout_Line_Codes_Centering.htm"},
    {1905, 1905, "/the_menus/MENU_LAYOUT/layout_line_codes_flush_right.htm"},
    {1906, 1906, "/the_menus/MENU_LAYOUT/layout_line_codes_flush_right_w_leader.htm"},
    {1908, 1908, "/the_menus/MENU_LAYOUT/Layout_Line_Codes_Single_Spacing.htm"},
    {1909, 1909, "/the_menus/MENU_LAYOUT/Layout_Line_Codes_Double_Spacing.htm"},
    {1910, 1910, "/the_menus/MENU_LAYOUT/Layout_Line_Codes_New_Paragraph.htm"},
    {2000, 2009, "/the_menus/MENU_LAYOUT/Layout_Left_Margin.htm"},
    {2100, 2105, "/the_menus/MENU_LAYOUT/Layout_Right_Margin.htm"},
    {2200, 2209, "/the_menus/MENU_LAYOUT/Layout_Runover_Offset.htm"},
    {2300, 2302, "/the_menus/MENU_LAYOUT/Layout_Math_Codes.htm"},
    {2304, 2308, "/the_menus/MENU_LAYOUT/Layout_Math_Codes.htm"},
    {2310, 2312, "/the_menus/MENU_LAYOUT/Layout_Math_Codes.htm"},
    {2314, 2321, "/the_menus/MENU_LAYOUT/Layout_Math_Codes.htm"},
    {2323, 2327, "/the_menus/MENU_LAYOUT/Layout_Math_Codes.htm"},
    {2400, 2400, "/the_menus/MENU_LAYOUT/layout_Page_Codes.htm"},
    {2401, 2401, "/the_menus/MENU_LAYOUT/Layout_Page_Codes_New_Page.htm"},
    {2402, 2402, "/the_menus/MENU_LAYOUT/Layout_Page_Codes_New_Reference_Page.htm"},
    {2403, 2403, "/the_menus/MENU_LAYOUT/layout_page_codes_block_protect.htm"},
    {2500, 2501, "/the_menus/MENU_LAYOUT/Layout_Picture.htm"},
    {2503, 2505, "/the_menus/MENU_LAYOUT/Layout_Picture.htm"},
    {2507, 2509, "/the_menus/MENU_LAYOUT/Layout_Picture.htm"},
    {2600, 2600, "/the_menus/menu_document/document_menu.htm"},
    {2604, 2604, "/the_menus/menu_document/Document_Page_Numbering.htm"},
    {2607, 2607, "/the_menus/menu_document/Document_Add_Style.htm"},
    {2608, 2608, "/the_menus/menu_document/document_modify_style.htm"},
    {2609, 2609, "/the_menus/menu_document/document_delete_style.htm"},
    {2611, 2611, "/the_menus/menu_document/Document_Create_Template.htm"},
    {2612, 2612, "/the_menus/menu_document/Document_Delete_Template.htm"},
    {2700, 2706, "/language_translation_tables/translation_tables.htm"},
    {2800, 2802, "/the_menus/menu_document/document_learning_tables.htm"},
    {2900, 2905, "/the_menus/menu_document/Document_Hyphen_Table.htm"},
    {3000, 3000, "/the_menus/MENU_GLOBAL/GLOBAL_MENU.htm"},
    {3001, 3001, "/the_menus/MENU_GLOBAL/global_embosser_setup.htm"},
    {3002, 3002, "/the_menus/MENU_GLOBAL/Global_Printer_Setup.htm"},
    {3004, 3004, "/the_menus/MENU_GLOBAL/global_autosave_options.htm"},
    {3005, 3005, "/the_menus/MENU_GLOBAL/Global_Default_Views.htm"},
    {3006, 3006, "/the_menus/MENU_GLOBAL/global_internationalization.htm"},
    {3007, 3007, "/the_menus/MENU_GLOBAL/Global_Fonts.htm"},
    {3008, 3008, "/the_menus/MENU_GLOBAL/Global_View_Preferences.htm"},
    {3009, 3009, "/the_menus/MENU_GLOBAL/Global_Shortcut_Preferences.htm"},
    {3012, 3012, "/the_menus/MENU_GLOBAL/global_hyperlink_settings.htm"},
    {3013, 3013, "/the_menus/MENU_GLOBAL/Global_WordPerfect_Importer.htm"},
    {3014, 3014, "/the_menus/MENU_GLOBAL/Global_Word_Importer.htm"},
    {3015, 3015, "/the_menus/MENU_GLOBAL/Global_Formatted_Braille_Importer.htm"},
    {3100, 3100, "/the_menus/MENU_HELP/Help_Menu.htm"},
    {3101, 3101, "/the_menus/MENU_HELP/Help_Help_Topics_Win.htm"},
    {3104, 3104, "/the_menus/MENU_HELP/help_translate.htm"},
    {3106, 3106, "/the_menus/MENU_HELP/help_new_in.htm"},
    {3110, 3110, "/the_menus/MENU_HELP/help_check_for_updates.htm"},
    {3111, 3111, "/the_menus/MENU_HELP/Help_About_ZOR.htm"},
};

const char kNoHelp[] = "/no_help.htm";
const char kLanguagePrefix[] = "/language_translation_tables/";

char zorTranslationTableHelp[512];

// prefix, text and suffix into the shared buffer, cut to its size.
const char *LanguageHelp(const char *text, const char *suffix) {
  std::string page = std::string(kLanguagePrefix) + text + suffix;
  size_t n = std::min(page.size(), sizeof zorTranslationTableHelp - 1);
  memcpy(zorTranslationTableHelp, page.data(), n);
  zorTranslationTableHelp[n] = '\0';
  return zorTranslationTableHelp;
}

}  // namespace

const char *zorMenuItemHelpTopic(int menuNumber, int *) {
  for (const HelpRange &r : kHelpPages)
    if (menuNumber >= r.first && menuNumber <= r.last) return r.page;
  if (menuNumber >= 9000 && menuNumber <= 9399) {
    const zorLanguageSpec &lang = zorLanguageDefinition[menuNumber - 9000];
    if (lang.helpPage[0]) return LanguageHelp(lang.helpPage, "");
    if (strncasecmp(lang.name, "LANG_", 5) == 0) return LanguageHelp(lang.name + 5, ".htm");
    return kNoHelp;
  }
  if (menuNumber >= 9500) return "/the_menus/menu_document/document_learning_tables.htm";
  return kNoHelp;
}
