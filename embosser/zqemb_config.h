// The embosser configuration: one named embosser setup (model, port, line
// settings, device options), its items by number, and its stored form.
#pragma once

#include <cstdint>
#include <string>

#include "embosser/zqemb_api.h"
#include "embosser/zqemb_model.h"
#include "embosser/zqemb_settings.h"

struct Emb_Form_Paper__struct;
struct Emb_Job__struct;
struct s__zqemb_braille_dim;

// Stamp of a usable record; every operation refuses a record without it.
enum { EMB_CONFIG_VALID = 99 };

// Field sizes, terminator included.
enum {
  EMB_CONFIG_NAME_SIZE = 300,
  EMB_CONFIG_PATH_SIZE = 1025,   // port names, printer names, font faces
  EMB_CONFIG_CPFILE_SIZE = 20,
  EMB_CONFIG_CPSECTION_SIZE = 80,
  EMB_CONFIG_SEQUENCE_SIZE = 100,
  EMB_CONFIG_FORM_SIZE = 10,
};

// Item identifiers. 0 to 95 are the keywords of the definitions file in
// emb_token_list order, so one number names a model keyword and the
// configuration's own copy of it; 96 to 132 belong to configurations only.
enum {
  EMB_ITEM_MemSize = 0, EMB_ITEM_Valid, EMB_ITEM_Handshaking, EMB_ITEM_Config_Name,
  EMB_ITEM_Name, EMB_ITEM_Driver, EMB_ITEM_LocalName, EMB_ITEM_PortName, EMB_ITEM_PortType,
  EMB_ITEM_NarrowWarning, EMB_ITEM_MaximumLines, EMB_ITEM_MaximumCells,
  EMB_ITEM_CanDoInterpoint, EMB_ITEM_LeftProg, EMB_ITEM_RightMostProg, EMB_ITEM_TopProg,
  EMB_ITEM_Baud, EMB_ITEM_StopBits, EMB_ITEM_DataBits, EMB_ITEM_Parity,
  EMB_ITEM_WindowsDriverName, EMB_ITEM_SortToTop, EMB_ITEM_BracketsCurly,
  EMB_ITEM_LettersUpperCase, EMB_ITEM_NoSerial, EMB_ITEM_NoParallel, EMB_ITEM_YesUSB,
  EMB_ITEM_CrMac, EMB_ITEM_LfUnix, EMB_ITEM_LinesPadded, EMB_ITEM_LineWrap,
  EMB_ITEM_EndofPage, EMB_ITEM_PromptNewPage, EMB_ITEM_ETCAllowEscapeCodes,
  EMB_ITEM_UsingEscapeCodes, EMB_ITEM_PageWrap, EMB_ITEM_ControlZ, EMB_ITEM_StartLeftMargin,
  EMB_ITEM_NoLeftMargin, EMB_ITEM_NoRightMargin, EMB_ITEM_NoTopMargin, EMB_ITEM_StartSeq,
  EMB_ITEM_AdditionalDelay, EMB_ITEM_ControlDelay, EMB_ITEM_Index16Graphics,
  EMB_ITEM_Index20Graphics, EMB_ITEM_VPGraphics, EMB_ITEM_ETmulti, EMB_ITEM_IndexMulti,
  EMB_ITEM_VPmulti, EMB_ITEM_OneByOne, EMB_ITEM_Index, EMB_ITEM_IndexModel,
  EMB_ITEM_TigerLegacy, EMB_ITEM_AbsMaxCells, EMB_ITEM_AbsMaxLines, EMB_ITEM_BreakLimits,
  EMB_ITEM_Form, EMB_ITEM_Interline, EMB_ITEM_FourSheet, EMB_ITEM_LessLinesInterpoint,
  EMB_ITEM_IndexPagemm, EMB_ITEM_IndexPageInch, EMB_ITEM_ManualInterpoint,
  EMB_ITEM_Customize, EMB_ITEM_Encoding, EMB_ITEM_IniFile, EMB_ITEM_HardwareDCB,
  EMB_ITEM_SoftwareDCB, EMB_ITEM_IndexVersions, EMB_ITEM_IndexVersionsHigh,
  EMB_ITEM_ETHighResGraphics, EMB_ITEM_ETMediumResGraphics, EMB_ITEM_NoMakeupSides,
  EMB_ITEM_BrailloPage1Down, EMB_ITEM_PortCloseSyncCount, EMB_ITEM_PortCloseSyncByte,
  EMB_ITEM_PortCloseSyncPrompt, EMB_ITEM_UsesOSPrinterModel, EMB_ITEM_SerialSkipInit,
  EMB_ITEM_ControlD, EMB_ITEM_BrailloVGapGraphics, EMB_ITEM_BrailloHGapGraphics,
  EMB_ITEM_PlateLoadByte, EMB_ITEM_TranSend, EMB_ITEM_RotatePaperSizings,
  EMB_ITEM_LabellerROM, EMB_ITEM_AllowSeekTOF, EMB_ITEM_ETSpeaks, EMB_ITEM_IndexZfold,
  EMB_ITEM_YesFTDI, EMB_ITEM_SubModel, EMB_ITEM_InitSequence, EMB_ITEM_HelpPage,
  EMB_ITEM_FormNamePrefix, EMB_ITEM_SeparateGraphics,  // 95
  EMB_ITEM_CodePageTableFile = 100, EMB_ITEM_CodePageTableSection, EMB_ITEM_Interpoint,
  EMB_ITEM_UseCustomSetup, EMB_ITEM_CustomSetupStart, EMB_ITEM_CustomSetupEnd,
  EMB_ITEM_Print55Path, EMB_ITEM_VersionMajor, EMB_ITEM_VersionMinor, EMB_ITEM_DefaultForm,
  EMB_ITEM_BuiltInDefault, EMB_ITEM_StoreWhere, EMB_ITEM_VShift, EMB_ITEM_VShiftEffective,
  EMB_ITEM_TranSendInkPrinter, EMB_ITEM_TranSendFontSize, EMB_ITEM_InterlineFont,
  EMB_ITEM_InterlineInkAdjustV, EMB_ITEM_InterlineInkAdjustH, EMB_ITEM_SendSeekTOF,
  EMB_ITEM_ETSpeaksOn, EMB_ITEM_TranSendSEFilter, EMB_ITEM_TranSendSESupportLevel,
  EMB_ITEM_SetForZfold, EMB_ITEM_BrailloSerialNo, EMB_ITEM_SignatureSheets,
  EMB_ITEM_SignatureSheetsTarget, EMB_ITEM_SignatureSheetsMinimum, EMB_ITEM_ETSpeaksManaged,
  EMB_ITEM_X55Ordering, EMB_ITEM_BrailloSepSheet, EMB_ITEM_BrailloSpacing,
  EMB_ITEM_BrailloDouble,  // 132
  EMB_ITEM_COUNT
};
static_assert(EMB_ITEM_SeparateGraphics == 95, "keyword items follow emb_token_list");
static_assert(EMB_ITEM_BrailloDouble == 132, "configuration items end at 132");

// Flags of Emb_Configuration_Equal.
enum { EMB_EQUAL_NAME = 1, EMB_EQUAL_MODEL = 2, EMB_EQUAL_ITEMS = 4 };

// Kinds of Emb_Configuration_IsSetupAutomated.
enum { EMB_AUTOMATED_MARGINS = 0, EMB_AUTOMATED_INTERPOINT = 1, EMB_AUTOMATED_ANY = 2 };

// One configuration. Allocated zero-filled by Emb_Configuration_Create with
// the caller's extra area (its page dimensions) directly behind it; the
// fields are visible for the drivers and private to the library by agreement.
struct Emb_Configuration__struct {
  int32_t valid;                  // EMB_CONFIG_VALID in every usable record
  int32_t VersionMajor;           // record version (107): 2 after a reset
  int32_t VersionMinor;           // (108): 0 after a reset; 1.1 for upgraded old records
  int32_t incompleteLoad;         // a load missed a key and kept the model's default
  Emb_Model__struct *model;       // the model driven (not owned)
  Emb_Model_Set *set;             // the set it came from (not owned)
  char name[EMB_CONFIG_NAME_SIZE];           // (3)
  int32_t PortType;               // (8) 0 device path, 1 print queue, 2 file
  char PortName[EMB_CONFIG_PATH_SIZE];       // (7)
  int32_t Interpoint;             // (102) stored switch: emboss both sides
  int32_t LeftProg;               // (13) left margin programmed into the embosser, cells
  int32_t RightMostProg;          // (14) right-most cell programmed into the embosser
  int32_t TopProg;                // (15) top margin programmed into the embosser, lines
  int32_t Parity;                 // (19) 0 none, 1 even, 2 odd
  char CodePageTableFile[EMB_CONFIG_CPFILE_SIZE];        // (100) output code page file
  char CodePageTableSection[EMB_CONFIG_CPSECTION_SIZE];  // (101) its section
  int32_t MaximumLines;           // (10) the model's AbsMaxLines at reset; not stored
  int32_t UseCustomSetup;         // (103) send the custom job sequences
  char CustomSetupStart[EMB_CONFIG_SEQUENCE_SIZE];  // (104) sent at job start
  char CustomSetupEnd[EMB_CONFIG_SEQUENCE_SIZE];    // (105) sent at job end
  char DefaultForm[EMB_CONFIG_FORM_SIZE];           // (109) one of the model's forms
  int32_t VShift;                 // (112) 0 automatic, 1 to 4 a fixed dot shift
  Emb_Model_Defaults defaults;    // copied whole from the model at reset
  uint32_t extraLength;           // bytes of the caller's area behind the record
  int32_t StoreWhere;             // (111) ZQEMB_USER or ZQEMB_ALL_USERS
  int32_t BuiltInDefault;         // (110) no stored name: form checks set no limits
  int32_t SerialSkipInit;         // (79) leave the serial line as it is
  char TranSendInkPrinter[EMB_CONFIG_PATH_SIZE];  // (114) ink printer for interline output
  int32_t TranSendFontSize;       // (115) 0 to 3
  char InterlineFont[EMB_CONFIG_PATH_SIZE];       // (116) "Arial" after a reset
  int32_t InterlineInkAdjustV;    // (117) vertical ink offset
  int32_t InterlineInkAdjustH;    // (118) horizontal ink offset
  int32_t SendSeekTOF;            // (119) Enabling family: seek top of form
  int32_t ETSpeaksOn;             // (120) Enabling family: leave speech on
  int32_t ETSpeaksManaged;        // (128) Enabling family: the program manages speech
  int32_t TranSendSEFilter;       // (121) printers offered: 0 supported, 1 compatible, 2 all
  int32_t tranSendWarned;         // the unsupported-printer warning was shown
  int32_t SetForZfold;            // (123)
  int32_t X55Ordering;            // (129) Elekul family: reverse page order
  int32_t BrailloSepSheet;        // (130)
  int32_t BrailloSpacing;         // (131) 1 to 16; 16 after a reset
  int32_t BrailloDouble;          // (132)
};

extern "C" {
// -1 when p is null, *p is already set, the set has no model, or memory runs
// out (then *p stays null).
ZQEMB_EXPORT int Emb_Configuration_Create(Emb_Model_Set *set, Emb_Configuration__struct **p,
                                          unsigned extra);
// The same for the model at index; -1 also for an index outside the set.
ZQEMB_EXPORT int Emb_Configuration_Create_Specific_Model(Emb_Model_Set *set,
                                                         Emb_Configuration__struct **p, int index,
                                                         unsigned extra);
// Resets to the set's first model; -1 when the set has none.
ZQEMB_EXPORT int Emb_Configuration_LoadDefault(Emb_Model_Set *set, Emb_Configuration__struct *c);
// Frees *p and nulls it; -1 when p or *p is null.
ZQEMB_EXPORT int Emb_Configuration_Destroy(void **p);
// The fixed part, and the extra area when both have the same length; -1 for a null record.
ZQEMB_EXPORT int Emb_Configuration_Copy(Emb_Configuration__struct *to,
                                        const Emb_Configuration__struct *from);
// The caller's area and its length; null and 0 without one.
ZQEMB_EXPORT void *Emb_Configuration_ExtraBytes(Emb_Configuration__struct *c, int *length);
// 1 equal under the EMB_EQUAL_ flags, else 0.
ZQEMB_EXPORT int Emb_Configuration_Equal(Emb_Configuration__struct *a,
                                         Emb_Configuration__struct *b, unsigned flags);
// Items read with the configuration's own model; -1 for an invalid record or
// an item not served.
ZQEMB_EXPORT int Emb_Configuration_GetInt(Emb_Configuration__struct *c, int item, long *value);
ZQEMB_EXPORT int Emb_Configuration_GetString(Emb_Configuration__struct *c, int item, char *buffer,
                                             int size, int *needed);
// Items written with their clamps; -1 for an invalid record or an item not
// writable, and for a programmed margin (RightMostProg, LeftProg, TopProg)
// outside the model's page, whose nearest value that fits is stored.
ZQEMB_EXPORT int Emb_Configuration_SetInt(Emb_Configuration__struct *c, int item, int value);
ZQEMB_EXPORT int Emb_Configuration_SetString(Emb_Configuration__struct *c, int item,
                                             const char *text);
// 1 or 0; 0 without a valid record and model.
ZQEMB_EXPORT int Emb_Configuration_IsSetupAutomated(Emb_Configuration__struct *c, int check);
// Model items by index of the set; -1 for a null set, an index outside it or another item.
ZQEMB_EXPORT int Emb_Model_GetString(Emb_Model_Set *set, int index, int item, char *buffer,
                                     int size, int *needed);
ZQEMB_EXPORT int Emb_Model_GetInt(Emb_Model_Set *set, int index, int item, long *value);
// 1 when the job must emboss its two sides in separate passes.
ZQEMB_EXPORT int Emb_DoManualInterpoint(Emb_Job__struct *job);
// 1 when the user cancelled the unsupported-printer warning, else 0.
ZQEMB_EXPORT int Emb_Configuration_WarnIfTranSendSEInkUnsupported(Emb_Configuration__struct *c,
                                                                  int withCancel, int once);
// The model's forms in definition order; null at the end or without a record.
ZQEMB_EXPORT Emb_Form_Paper__struct *Emb_Configuration_GetFirstForm(Emb_Configuration__struct *c);
ZQEMB_EXPORT Emb_Form_Paper__struct *Emb_Configuration_GetNextForm(Emb_Configuration__struct *c,
                                                                   Emb_Form_Paper__struct *form);
// The model's form names, each with CR LF, then a NUL (zqemb_model_form_names);
// -1 also for a null configuration or one without a model.
ZQEMB_EXPORT int zqemb_form_get_names(Emb_Configuration__struct *c, char *buffer,
                                      unsigned long *size);
// The configuration's driver's page-settings check; -1 when it has none.
ZQEMB_EXPORT int zqemb_form_validate_settings(Emb_Configuration__struct *c,
                                              const s__zqemb_braille_dim *dim, int *request,
                                              int *lines, int *cells, int *default_lines,
                                              int *default_cells);

// Stored configurations: the per-user store first, then the all-users one.
ZQEMB_EXPORT int Emb_Configuration_Load(Emb_Model_Set *set, Emb_Configuration__struct *c,
                                        const char *name);
// -1, with the record unchanged, when the store does not yield the name.
ZQEMB_EXPORT int Emb_Configuration_Load_Specific(Emb_Model_Set *set, Emb_Configuration__struct *c,
                                                 const char *name, ZQEMB_WHERE where);
// -1 for an invalid record, a store that refuses the write or a failed entry.
ZQEMB_EXPORT int Emb_Configuration_Save(Emb_Configuration__struct *c);
// The configuration text of every stored configuration, in a buffer the
// caller frees with free(); -1 (and *text null) when memory runs out.
ZQEMB_EXPORT int Emb_Configuration_Reg_To_Buf(Emb_Model_Set *set, const char *tag, char **text);
ZQEMB_EXPORT int Emb_Configuration_Reg_To_Buf_CustomLoad(
    int (*loader)(void *, Emb_Model_Set *, Emb_Configuration__struct *, const char *), void *data,
    Emb_Model_Set *set, const char *tag, char **text);
// Stores every configuration of a configuration text in the all-users store; 0.
ZQEMB_EXPORT int Emb_Configuration_Buf_To_Reg(Emb_Model_Set *set, const char *text);

// The list of stored configurations (positions from 1); names equal but for
// case count once, the per-user one first.
ZQEMB_EXPORT int Emb_ConfigList_Count(const char *tag, long *count);
ZQEMB_EXPORT int Emb_ConfigList_GetName(const char *tag, int position, char *buffer,
                                        unsigned size);
ZQEMB_EXPORT int Emb_ConfigList_GetWhere(const char *tag, int position, int *where);
ZQEMB_EXPORT int Emb_ConfigList_Delete_Specific(const char *tag, const char *name,
                                                ZQEMB_WHERE where);
ZQEMB_EXPORT int Emb_ConfigList_Delete(const char *tag, const char *name);
// *writable 1 when the store takes a write, else 0; answers 0.
ZQEMB_EXPORT int Emb_ConfigList_Is_Writable(ZQEMB_WHERE where, const char *tag, int *writable);

// The kept system error: nothing keeps one, so 0.
ZQEMB_EXPORT int Emb_GetSysError(void);
// A developer's trace line; goes to the debug log.
ZQEMB_EXPORT void Emb_DebugLog(const char *format, ...);
}

// Library-internal operations.
int Emb_Configuration_Reset(Emb_Configuration__struct *c, Emb_Model_Set *set,
                            Emb_Model__struct *model);
int Emb_Configuration_And_Model_GetInt(Emb_Configuration__struct *c,
                                       const Emb_Model__struct *model, int item, long *value);
int Emb_Configuration_And_Model_GetString(Emb_Configuration__struct *c,
                                          const Emb_Model__struct *model, int item, char *buffer,
                                          int size, int *needed);
Emb_Model__struct *Emb_Configuration_Model(const Emb_Configuration__struct *c);
int Emb_Configuration_ValidateDefaultForm(Emb_Configuration__struct *c);
void Emb_Configuration_GetDefaultDefaultForm(Emb_Configuration__struct *c);
int Emb_Configuration_IsFormDefined(const Emb_Configuration__struct *c, const char *name);
int Emb_Find_Model(const Emb_Model_Set *set, const char *name, int generation,
                   const Emb_Model__struct **found);
int Emb_GetAllIndexVersions(const Emb_Model_Set *set, const Emb_Configuration__struct *c,
                            long *lowest, long *highest);
int Emb_ROM_Index3OrNewer(const Emb_Configuration__struct *c, int allowThree);
int Emb_ROM_Index4OrNewer(const Emb_Configuration__struct *c);
int Emb_Config_GetVShiftEffective(const Emb_Configuration__struct *c);
int Emb_Configuration_GetTranSendSESupportLevel(const Emb_Configuration__struct *c);
int Emb_StoreSysError(int error);
inline int Emb_Bin(int v) { return v > 0 ? 1 : 0; }
// Puts every stored value of c that its field cannot hold back to what a
// reset gives: the programmed margins within the model's page (RightMostProg
// 1 to the model's cells, LeftProg below it, TopProg below the model's lines)
// and the ranged settings within their ranges. Each value put back is
// described in *report ("RightMostProg=300000 is outside 1 to 42; 42 is
// used"), joined by "; "; without withUsed, the part after the range is
// left out. The count of values put back.
int Emb_Configuration_FitStored(Emb_Configuration__struct *c, std::string *report, bool withUsed = true);
// The same for the programmed margins alone.
int Emb_Configuration_FitMargins(Emb_Configuration__struct *c, std::string *report, bool withUsed = true);

inline int Emb_Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }
