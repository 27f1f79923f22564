// The embosser configuration record: reset, copy, comparison, items with
// their clamps, the default form, model lookup and the Index generations.
#include "embosser/zqemb_config.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>
#include <wx/intl.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/zqtxt.h"
#include "embosser/zqemb_driver.h"
#include "embosser/zqemb_form.h"
#include "embosser/zqemb_job.h"
#include "embosser/zqemb_printer.h"

namespace {

const char kIndexDriver[] = "Emb_IndexEmbosserDriver";
const char kBrailloDriver[] = "Emb_BrailloEmbosserDriver";

bool valid(const Emb_Configuration__struct *c) { return c && c->valid == EMB_CONFIG_VALID; }

bool is_index(const Emb_Configuration__struct *c) {
  return c->model && strcmp(c->model->Driver, kIndexDriver) == 0;
}

// The automated-setup rule shared by the margin items and the form check:
// the embosser takes its margins and sides from escape codes we send.
bool automated(const Emb_Configuration__struct *c) {
  if (c->defaults.ETCAllowEscapeCodes) return true;
  if (!c->model) return false;
  return c->model->UsingEscapeCodes || (is_index(c) && c->defaults.IndexModel > 3);
}

// The configuration's own integer fields, by item; null for other items.
int32_t *config_int(Emb_Configuration__struct *c, int item) {
  Emb_Model_Defaults &d = c->defaults;
  switch (item) {
    case EMB_ITEM_Handshaking: return &d.Handshaking;
    case EMB_ITEM_PortType: return &c->PortType;
    case EMB_ITEM_MaximumLines: return &c->MaximumLines;
    case EMB_ITEM_RightMostProg: return &c->RightMostProg;
    case EMB_ITEM_Baud: return &d.Baud;
    case EMB_ITEM_StopBits: return &d.StopBits;
    case EMB_ITEM_DataBits: return &d.DataBits;
    case EMB_ITEM_Parity: return &c->Parity;
    case EMB_ITEM_BracketsCurly: return &d.BracketsCurly;
    case EMB_ITEM_LettersUpperCase: return &d.LettersUpperCase;
    case EMB_ITEM_CrMac: return &d.CrMac;
    case EMB_ITEM_LfUnix: return &d.LfUnix;
    case EMB_ITEM_LinesPadded: return &d.LinesPadded;
    case EMB_ITEM_LineWrap: return &d.LineWrap;
    case EMB_ITEM_EndofPage: return &d.EndofPage;
    case EMB_ITEM_PromptNewPage: return &d.PromptNewPage;
    case EMB_ITEM_ETCAllowEscapeCodes: return &d.ETCAllowEscapeCodes;
    case EMB_ITEM_PageWrap: return &d.PageWrap;
    case EMB_ITEM_ControlZ: return &d.ControlZ;
    case EMB_ITEM_AdditionalDelay: return &d.AdditionalDelay;
    case EMB_ITEM_ControlDelay: return &d.ControlDelay;
    case EMB_ITEM_OneByOne: return &d.OneByOne;
    case EMB_ITEM_IndexModel: return &d.IndexModel;
    case EMB_ITEM_TigerLegacy: return &d.TigerLegacyMode;
    case EMB_ITEM_Interline: return &d.Interline;
    case EMB_ITEM_Customize: return &d.Customize;
    case EMB_ITEM_BrailloPage1Down: return &d.BrailloPage1Down;
    case EMB_ITEM_SerialSkipInit: return &c->SerialSkipInit;
    case EMB_ITEM_ControlD: return &d.ControlD;
    case EMB_ITEM_SeparateGraphics: return &d.SeparateGraphics;
    case EMB_ITEM_UseCustomSetup: return &c->UseCustomSetup;
    case EMB_ITEM_VersionMajor: return &c->VersionMajor;
    case EMB_ITEM_VersionMinor: return &c->VersionMinor;
    case EMB_ITEM_BuiltInDefault: return &c->BuiltInDefault;
    case EMB_ITEM_StoreWhere: return &c->StoreWhere;
    case EMB_ITEM_VShift: return &c->VShift;
    case EMB_ITEM_TranSendFontSize: return &c->TranSendFontSize;
    case EMB_ITEM_InterlineInkAdjustV: return &c->InterlineInkAdjustV;
    case EMB_ITEM_InterlineInkAdjustH: return &c->InterlineInkAdjustH;
    case EMB_ITEM_SendSeekTOF: return &c->SendSeekTOF;
    case EMB_ITEM_ETSpeaksOn: return &c->ETSpeaksOn;
    case EMB_ITEM_TranSendSEFilter: return &c->TranSendSEFilter;
    case EMB_ITEM_BrailloSerialNo: return &d.BrailloSerialNo;
    case EMB_ITEM_SignatureSheets: return &d.SignatureSheets;
    case EMB_ITEM_SignatureSheetsTarget: return &d.SignatureSheetsTarget;
    case EMB_ITEM_SignatureSheetsMinimum: return &d.SignatureSheetsMinimum;
    case EMB_ITEM_ETSpeaksManaged: return &c->ETSpeaksManaged;
    case EMB_ITEM_X55Ordering: return &c->X55Ordering;
    case EMB_ITEM_BrailloSepSheet: return &c->BrailloSepSheet;
    case EMB_ITEM_BrailloSpacing: return &c->BrailloSpacing;
    case EMB_ITEM_BrailloDouble: return &c->BrailloDouble;
    default: return nullptr;
  }
}

// The model's integer keywords, by item; null for items a model does not hold.
const int32_t *model_int(const Emb_Model__struct *m, int item) {
  switch (item) {
    case EMB_ITEM_NarrowWarning: return &m->NarrowWarning;
    case EMB_ITEM_CanDoInterpoint: return &m->CanDoInterpoint;
    case EMB_ITEM_SortToTop: return &m->SortToTop;
    case EMB_ITEM_NoSerial: return &m->NoSerial;
    case EMB_ITEM_NoParallel: return &m->NoParallel;
    case EMB_ITEM_YesUSB: return &m->YesUSB;
    case EMB_ITEM_StartLeftMargin: return &m->StartLeftMargin;
    case EMB_ITEM_NoLeftMargin: return &m->NoLeftMargin;
    case EMB_ITEM_NoRightMargin: return &m->NoRightMargin;
    case EMB_ITEM_NoTopMargin: return &m->NoTopMargin;
    case EMB_ITEM_Index16Graphics: return &m->Index16Graphics;
    case EMB_ITEM_Index20Graphics: return &m->Index20Graphics;
    case EMB_ITEM_VPGraphics: return &m->VPGraphics;
    case EMB_ITEM_ETmulti: return &m->ETmulti;
    case EMB_ITEM_IndexMulti: return &m->IndexMulti;
    case EMB_ITEM_VPmulti: return &m->VPmulti;
    case EMB_ITEM_Index: return &m->Index;
    case EMB_ITEM_AbsMaxCells: return &m->AbsMaxCells;
    case EMB_ITEM_AbsMaxLines: return &m->AbsMaxLines;
    case EMB_ITEM_BreakLimits: return &m->BreakLimits;
    case EMB_ITEM_FourSheet: return &m->FourSheet;
    case EMB_ITEM_LessLinesInterpoint: return &m->LessLinesInterpoint;
    case EMB_ITEM_IndexPagemm: return &m->IndexPagemm;
    case EMB_ITEM_IndexPageInch: return &m->IndexPageInch;
    case EMB_ITEM_ManualInterpoint: return &m->ManualInterpoint;
    case EMB_ITEM_IndexVersions: return &m->IndexVersionLow;
    case EMB_ITEM_IndexVersionsHigh: return &m->IndexVersionHigh;
    case EMB_ITEM_ETHighResGraphics: return &m->ETHighResGraphics;
    case EMB_ITEM_ETMediumResGraphics: return &m->ETMediumResGraphics;
    case EMB_ITEM_NoMakeupSides: return &m->NoMakeupSides;
    case EMB_ITEM_BrailloVGapGraphics: return &m->BrailloVGapGraphics;
    case EMB_ITEM_BrailloHGapGraphics: return &m->BrailloHGapGraphics;
    case EMB_ITEM_PlateLoadByte: return &m->PlateLoadByte;
    case EMB_ITEM_RotatePaperSizings: return &m->RotatePaperSizings;
    case EMB_ITEM_LabellerROM: return &m->LabellerROM;
    case EMB_ITEM_AllowSeekTOF: return &m->AllowSeekTOF;
    case EMB_ITEM_ETSpeaks: return &m->ETSpeaks;
    case EMB_ITEM_IndexZfold: return &m->IndexZfold;
    case EMB_ITEM_YesFTDI: return &m->YesFTDI;
    case EMB_ITEM_SubModel: return &m->SubModel;
    default: return nullptr;
  }
}

// A text item and its field size; null for items that are no text.
char *config_text(Emb_Configuration__struct *c, int item, size_t *size) {
  switch (item) {
    case EMB_ITEM_Config_Name: *size = sizeof c->name; return c->name;
    case EMB_ITEM_PortName: *size = sizeof c->PortName; return c->PortName;
    case EMB_ITEM_CodePageTableFile: *size = sizeof c->CodePageTableFile; return c->CodePageTableFile;
    case EMB_ITEM_CodePageTableSection:
      *size = sizeof c->CodePageTableSection;
      return c->CodePageTableSection;
    case EMB_ITEM_CustomSetupStart: *size = sizeof c->CustomSetupStart; return c->CustomSetupStart;
    case EMB_ITEM_CustomSetupEnd: *size = sizeof c->CustomSetupEnd; return c->CustomSetupEnd;
    case EMB_ITEM_DefaultForm: *size = sizeof c->DefaultForm; return c->DefaultForm;
    case EMB_ITEM_TranSendInkPrinter:
      *size = sizeof c->TranSendInkPrinter;
      return c->TranSendInkPrinter;
    case EMB_ITEM_InterlineFont: *size = sizeof c->InterlineFont; return c->InterlineFont;
    default: return nullptr;
  }
}

const char *model_text(const Emb_Model__struct *m, int item) {
  switch (item) {
    case EMB_ITEM_Name: return m->name;
    case EMB_ITEM_Driver: return m->Driver;
    case EMB_ITEM_LocalName: return m->LocalName;
    case EMB_ITEM_WindowsDriverName: return m->WindowsDriverName;
    case EMB_ITEM_StartSeq: return m->StartSeq;
    case EMB_ITEM_IniFile: return m->IniFile;
    case EMB_ITEM_InitSequence: return m->InitSequence;
    case EMB_ITEM_HelpPage: return m->HelpPage;
    case EMB_ITEM_FormNamePrefix: return m->FormNamePrefix;
    default: return nullptr;
  }
}

int put_text(const char *text, char *buffer, int size, int *needed) {
  if (needed) *needed = static_cast<int>(strlen(text)) + 1;
  if (buffer && size > 0) strcpx(buffer, text, static_cast<size_t>(size));
  return 0;
}

bool model_matches(Emb_Model__struct *m, const char *name) {
  return strcic(m->name, name) == 0 || Emb_Model_Find_Alt_Name(m, name) > 0;
}

int create(Emb_Model_Set *set, Emb_Configuration__struct **p, int index, unsigned extra) {
  if (!p || *p || !set || !set->models || set->count <= 0) return -1;
  if (index < 0 || index >= set->count) return -1;
  auto *c = static_cast<Emb_Configuration__struct *>(calloc(1, sizeof **p + extra));
  if (!c) return -1;
  c->extraLength = extra;
  Emb_Configuration_Reset(c, set, &set->models[index]);
  *p = c;
  return 0;
}

}  // namespace

extern "C" int Emb_Version_Number_Major(void) { return EMB_VERSION_MAJOR; }
extern "C" int Emb_Version_Number_Minor(void) { return EMB_VERSION_MINOR; }

int Emb_Configuration_Reset(Emb_Configuration__struct *c, Emb_Model_Set *set,
                            Emb_Model__struct *model) {
  if (!c || !model) return -1;
  const uint32_t extra = c->extraLength;
  memset(c, 0, sizeof *c);  // the caller's area behind the record is left alone
  c->extraLength = extra;
  c->valid = EMB_CONFIG_VALID;
  c->VersionMajor = 2;
  c->VersionMinor = 0;
  c->defaults = model->defaults;
  c->MaximumLines = model->AbsMaxLines;
  c->RightMostProg = model->AbsMaxCells;
  c->Interpoint = model->CanDoInterpoint;
  if (model->codePages) {
    strcpx(c->CodePageTableFile, model->codePages->file, sizeof c->CodePageTableFile);
    strcpx(c->CodePageTableSection, model->codePages->table, sizeof c->CodePageTableSection);
  }
  c->PortType = 1;
  c->model = model;
  c->set = set;
  Emb_Configuration_GetDefaultDefaultForm(c);
  strcpy(c->InterlineFont, "Arial");
  c->BrailloSpacing = 16;
  return 0;
}

extern "C" int Emb_Configuration_Create(Emb_Model_Set *set, Emb_Configuration__struct **p,
                                        unsigned extra) {
  return create(set, p, 0, extra);
}

extern "C" int Emb_Configuration_Create_Specific_Model(Emb_Model_Set *set,
                                                       Emb_Configuration__struct **p, int index,
                                                       unsigned extra) {
  return create(set, p, index, extra);
}

extern "C" int Emb_Configuration_LoadDefault(Emb_Model_Set *set, Emb_Configuration__struct *c) {
  if (!set || !set->models || set->count <= 0) return -1;
  return Emb_Configuration_Reset(c, set, &set->models[0]);
}

extern "C" int Emb_Configuration_Destroy(void **p) {
  if (!p || !*p) return -1;
  free(*p);
  *p = nullptr;
  return 0;
}

extern "C" int Emb_Configuration_Copy(Emb_Configuration__struct *to,
                                      const Emb_Configuration__struct *from) {
  if (!to || !from) return -1;
  if (to == from) return 0;
  const uint32_t extra = to->extraLength;
  memcpy(to, from, sizeof *to);
  to->extraLength = extra;
  if (extra == from->extraLength && extra > 0) memcpy(to + 1, from + 1, extra);
  return 0;
}

extern "C" void *Emb_Configuration_ExtraBytes(Emb_Configuration__struct *c, int *length) {
  if (!c || c->extraLength == 0) {
    if (length) *length = 0;
    return nullptr;
  }
  if (length) *length = static_cast<int>(c->extraLength);
  return c + 1;
}

Emb_Model__struct *Emb_Configuration_Model(const Emb_Configuration__struct *c) {
  return valid(c) ? c->model : nullptr;
}

int Emb_Configuration_IsFormDefined(const Emb_Configuration__struct *c, const char *name) {
  if (!c || !name || !c->model) return 0;
  return zqemb_model_find_form(c->model, name, true) ? 1 : 0;
}

void Emb_Configuration_GetDefaultDefaultForm(Emb_Configuration__struct *c) {
  assert(c);
  const char *chosen = "";
  if (c->model) {
    for (const char *name : {"11_w", "11_n", "10_n"}) {
      if (zqemb_model_find_form(c->model, name, true)) {
        chosen = name;
        break;
      }
    }
    if (!*chosen && c->model->forms) chosen = c->model->forms->name;
  }
  strcpx(c->DefaultForm, chosen, sizeof c->DefaultForm);
}

int Emb_Configuration_ValidateDefaultForm(Emb_Configuration__struct *c) {
  if (!c) return 0;
  if (Emb_Configuration_IsFormDefined(c, c->DefaultForm)) return 1;
  Emb_Configuration_GetDefaultDefaultForm(c);
  return 0;
}

int Emb_Config_GetVShiftEffective(const Emb_Configuration__struct *c) {
  if (c->VShift >= 1 && c->VShift <= 4) return c->VShift - 1;
  // Automatic: the shift moves on every month, so that the dots of one
  // paper stack do not always fall on the same worn pins.
  return static_cast<int>(wxDateTime::Now().GetMonth()) % 4;
}

int Emb_Configuration_GetTranSendSESupportLevel(const Emb_Configuration__struct *c) {
  if (!c || !c->TranSendInkPrinter[0]) return 0;
  wxArrayString supported, compatible;
  Emb_Transend_Read_List(c->set, supported, compatible);
  wxString driver = Emb_GetDriverName(wxString(c->TranSendInkPrinter, wxConvLibc));
  if (Emb_Transend_Match_To_List(driver, supported, false)) return 0;
  if (Emb_Transend_Match_To_List(driver, compatible, true)) return 1;
  return 2;
}

int Emb_Configuration_And_Model_GetInt(Emb_Configuration__struct *c,
                                       const Emb_Model__struct *model, int item, long *value) {
  if (!valid(c) || !value) return -1;
  const Emb_Model__struct *own = c->model;
  const bool with_model = model && model == own;
  long v = 0;
  switch (item) {
    case EMB_ITEM_LeftProg:
    case EMB_ITEM_TopProg:
      v = automated(c) ? 0 : (item == EMB_ITEM_LeftProg ? c->LeftProg : c->TopProg);
      break;
    case EMB_ITEM_Interpoint: v = c->Interpoint && own && own->CanDoInterpoint; break;
    case EMB_ITEM_SetForZfold: v = c->SetForZfold && own && own->IndexZfold; break;
    case EMB_ITEM_VShiftEffective: v = Emb_Config_GetVShiftEffective(c); break;
    case EMB_ITEM_TranSendSESupportLevel: v = Emb_Configuration_GetTranSendSESupportLevel(c); break;
    case EMB_ITEM_UsingEscapeCodes:
      if (!with_model) return -1;
      v = own->UsingEscapeCodes || c->defaults.ETCAllowEscapeCodes;
      break;
    case EMB_ITEM_UsesOSPrinterModel:
      if (!with_model) return -1;
      v = Emb_Driver_Get_UseDC(c);
      break;
    case EMB_ITEM_TranSend:
      if (!with_model) return -1;
      v = own->TranSend && c->TranSendInkPrinter[0];
      break;
    default: {
      if (const int32_t *field = config_int(c, item)) {
        v = *field;
      } else if (const int32_t *kw = with_model ? model_int(own, item) : nullptr) {
        v = *kw;
      } else {
        return -1;
      }
    }
  }
  *value = v;
  return 0;
}

int Emb_Configuration_And_Model_GetString(Emb_Configuration__struct *c,
                                          const Emb_Model__struct *model, int item, char *buffer,
                                          int size, int *needed) {
  if (!valid(c)) return -1;
  if (item == EMB_ITEM_Print55Path) return put_text("", buffer, size, needed);
  size_t field_size = 0;
  if (const char *text = config_text(c, item, &field_size)) return put_text(text, buffer, size, needed);
  if (model && model == c->model) {
    if (const char *text = model_text(model, item)) return put_text(text, buffer, size, needed);
  }
  return -1;
}

extern "C" int Emb_Configuration_GetInt(Emb_Configuration__struct *c, int item, long *value) {
  return Emb_Configuration_And_Model_GetInt(c, valid(c) ? c->model : nullptr, item, value);
}

extern "C" int Emb_Configuration_GetString(Emb_Configuration__struct *c, int item, char *buffer,
                                           int size, int *needed) {
  return Emb_Configuration_And_Model_GetString(c, valid(c) ? c->model : nullptr, item, buffer, size,
                                               needed);
}

extern "C" int Emb_Configuration_SetInt(Emb_Configuration__struct *c, int item, int value) {
  if (!valid(c)) return -1;
  int32_t *field = nullptr;
  int v = value;
  switch (item) {
    // Stored as given: rates, delays and offsets may be anything.
    case EMB_ITEM_PortType: case EMB_ITEM_Baud:
    case EMB_ITEM_EndofPage: case EMB_ITEM_AdditionalDelay: case EMB_ITEM_ControlDelay:
    case EMB_ITEM_Customize: case EMB_ITEM_InterlineInkAdjustV: case EMB_ITEM_InterlineInkAdjustH:
      field = config_int(c, item);
      break;
    // The programmed margins lie within the model's page: a margin beyond it
    // would be a page of blanks (or of line ends) the embosser has no room
    // for. The nearest value that fits is stored, and the call says so.
    case EMB_ITEM_RightMostProg:
      field = &c->RightMostProg;
      if (c->model) v = Emb_Clamp(value, 1, std::max(c->model->AbsMaxCells, 1));
      break;
    case EMB_ITEM_LeftProg:
      field = &c->LeftProg;
      v = Emb_Clamp(value, 0, std::max(c->RightMostProg - 1, 0));
      break;
    case EMB_ITEM_TopProg:
      field = &c->TopProg;
      if (c->model) v = Emb_Clamp(value, 0, std::max(c->model->AbsMaxLines - 1, 0));
      break;
    // Switches.
    case EMB_ITEM_BracketsCurly: case EMB_ITEM_LettersUpperCase: case EMB_ITEM_CrMac:
    case EMB_ITEM_LfUnix: case EMB_ITEM_LinesPadded: case EMB_ITEM_LineWrap:
    case EMB_ITEM_PromptNewPage: case EMB_ITEM_ETCAllowEscapeCodes: case EMB_ITEM_PageWrap:
    case EMB_ITEM_OneByOne: case EMB_ITEM_TigerLegacy: case EMB_ITEM_Interline:
    case EMB_ITEM_BrailloPage1Down: case EMB_ITEM_SerialSkipInit: case EMB_ITEM_UseCustomSetup:
    case EMB_ITEM_BuiltInDefault: case EMB_ITEM_SendSeekTOF: case EMB_ITEM_ETSpeaksOn:
    case EMB_ITEM_BrailloSerialNo: case EMB_ITEM_SignatureSheets: case EMB_ITEM_ETSpeaksManaged:
    case EMB_ITEM_X55Ordering: case EMB_ITEM_BrailloSepSheet: case EMB_ITEM_BrailloDouble:
      field = config_int(c, item);
      v = Emb_Bin(value);
      break;
    case EMB_ITEM_Interpoint: field = &c->Interpoint; v = Emb_Bin(value); break;
    case EMB_ITEM_SetForZfold: field = &c->SetForZfold; v = Emb_Bin(value); break;
    // Ranges.
    case EMB_ITEM_Handshaking: case EMB_ITEM_StopBits: case EMB_ITEM_TranSendSEFilter:
      field = config_int(c, item);
      v = Emb_Clamp(value, 0, 2);
      break;
    case EMB_ITEM_Parity: case EMB_ITEM_SeparateGraphics: case EMB_ITEM_TranSendFontSize:
      field = config_int(c, item);
      v = Emb_Clamp(value, 0, 3);
      break;
    case EMB_ITEM_VShift: field = &c->VShift; v = Emb_Clamp(value, 0, 4); break;
    case EMB_ITEM_IndexModel: field = &c->defaults.IndexModel; v = Emb_Clamp(value, 0, 6); break;
    case EMB_ITEM_DataBits: field = &c->defaults.DataBits; v = Emb_Clamp(value, 7, 8); break;
    case EMB_ITEM_BrailloSpacing: field = &c->BrailloSpacing; v = Emb_Clamp(value, 1, 16); break;
    case EMB_ITEM_SignatureSheetsTarget:
      field = &c->defaults.SignatureSheetsTarget;
      v = Emb_Clamp(value, 2, 99);
      break;
    case EMB_ITEM_SignatureSheetsMinimum:
      field = &c->defaults.SignatureSheetsMinimum;
      v = value < 2 ? 2 : (value < c->defaults.SignatureSheetsTarget ? value
                                                                    : c->defaults.SignatureSheetsTarget);
      break;
    default: return -1;
  }
  assert(field && "every writable item has a field");
  *field = v;
  const bool margin = item == EMB_ITEM_RightMostProg || item == EMB_ITEM_LeftProg || item == EMB_ITEM_TopProg;
  return margin && v != value ? -1 : 0;
}

extern "C" int Emb_Configuration_SetString(Emb_Configuration__struct *c, int item,
                                           const char *text) {
  if (!valid(c) || !text) return -1;
  if (item == EMB_ITEM_Print55Path) return 0;
  if (item == EMB_ITEM_DefaultForm && !Emb_Configuration_IsFormDefined(c, text)) return -1;
  size_t size = 0;
  char *field = config_text(c, item, &size);
  if (!field) return -1;
  strcpx(field, text, size);
  return 0;
}

extern "C" int Emb_Configuration_Equal(Emb_Configuration__struct *a, Emb_Configuration__struct *b,
                                       unsigned flags) {
  if (!a && !b) return 1;
  const Emb_Model__struct *model = nullptr;
  if (flags & EMB_EQUAL_MODEL) {
    const Emb_Model__struct *ma = valid(a) ? a->model : nullptr;
    const Emb_Model__struct *mb = valid(b) ? b->model : nullptr;
    if (ma != mb) return 0;
    model = ma;
  }
  char ta[1025], tb[1025];
  for (int item = 0; item < EMB_ITEM_COUNT; item++) {
    const bool wanted = item == EMB_ITEM_Config_Name ? (flags & EMB_EQUAL_NAME) != 0
                                                     : (flags & EMB_EQUAL_ITEMS) != 0;
    if (!wanted) continue;
    // 99 on both sides, so that an item neither reader serves compares equal.
    long va = 99, vb = 99;
    if (Emb_Configuration_And_Model_GetInt(a, model, item, &va) !=
            Emb_Configuration_And_Model_GetInt(b, model, item, &vb) ||
        va != vb)
      return 0;
    ta[0] = tb[0] = '\0';
    if (Emb_Configuration_And_Model_GetString(a, model, item, ta, sizeof ta, nullptr) !=
            Emb_Configuration_And_Model_GetString(b, model, item, tb, sizeof tb, nullptr) ||
        strcmp(ta, tb) != 0)
      return 0;
  }
  return 1;
}

extern "C" int Emb_Configuration_IsSetupAutomated(Emb_Configuration__struct *c, int check) {
  if (!valid(c) || !c->model) return 0;
  switch (check) {
    case EMB_AUTOMATED_MARGINS:
    case EMB_AUTOMATED_ANY: return automated(c) ? 1 : 0;
    case EMB_AUTOMATED_INTERPOINT:
      // The Braillo 270 takes its sides from its panel, whatever we send.
      if (strcmp(c->model->Driver, kBrailloDriver) == 0 && strstr(c->model->name, "270")) return 0;
      return automated(c) ? 1 : 0;
    default: return 0;
  }
}

int Emb_Find_Model(const Emb_Model_Set *set, const char *name, int generation,
                   const Emb_Model__struct **found) {
  if (!found || !set || !set->models || set->count <= 0 || !name) return -1;
  const Emb_Model__struct *answer = nullptr;
  for (int i = 0; i < set->count; i++) {
    Emb_Model__struct *m = &set->models[i];
    if (!model_matches(m, name)) continue;
    if (m->IndexVersionHigh == 0 || generation == 0 ||
        (generation >= m->IndexVersionLow && generation <= m->IndexVersionHigh))
      answer = m;  // the last one taken wins
  }
  if (!answer) return -1;
  *found = answer;
  return 0;
}

int Emb_GetAllIndexVersions(const Emb_Model_Set *set, const Emb_Configuration__struct *c,
                            long *lowest, long *highest) {
  if (!set || !set->models || !c || !c->model) return -1;
  bool any = false;
  long low = 0, high = 0;
  for (int i = 0; i < set->count; i++) {
    const Emb_Model__struct &m = set->models[i];
    if (strcic(m.name, c->model->name) != 0) continue;
    if (!any || m.IndexVersionLow < low) low = m.IndexVersionLow;
    if (!any || m.IndexVersionHigh > high) high = m.IndexVersionHigh;
    any = true;
  }
  if (!any) return -1;
  if (lowest) *lowest = low;
  if (highest) *highest = high;
  return 0;
}

int Emb_ROM_Index3OrNewer(const Emb_Configuration__struct *c, int allowThree) {
  if (!valid(c) || !is_index(c)) return 0;
  return c->defaults.IndexModel >= (allowThree ? 3 : 4) ? 1 : 0;
}

int Emb_ROM_Index4OrNewer(const Emb_Configuration__struct *c) {
  if (!valid(c) || !is_index(c)) return 0;
  return c->defaults.IndexModel > 4 ? 1 : 0;
}

extern "C" int Emb_Model_GetString(Emb_Model_Set *set, int index, int item, char *buffer, int size,
                                   int *needed) {
  if (!set || !set->models || index < 0 || index >= set->count) return -1;
  const Emb_Model__struct &m = set->models[index];
  switch (item) {
    case EMB_ITEM_Driver: case EMB_ITEM_LocalName: case EMB_ITEM_WindowsDriverName:
    case EMB_ITEM_IniFile:
      return put_text(model_text(&m, item), buffer, size, needed);
    default: return -1;
  }
}

extern "C" int Emb_Model_GetInt(Emb_Model_Set *set, int index, int item, long *value) {
  if (!set || !set->models || index < 0 || index >= set->count || !value) return -1;
  const Emb_Model__struct &m = set->models[index];
  switch (item) {
    case EMB_ITEM_SortToTop: case EMB_ITEM_IndexVersions: case EMB_ITEM_IndexVersionsHigh:
      *value = *model_int(&m, item);
      return 0;
    default: return -1;
  }
}

extern "C" int Emb_DoManualInterpoint(Emb_Job__struct *job) {
  if (!job || !valid(job->configuration) || !job->configuration->model) return 0;
  return job->configuration->model->ManualInterpoint && job->interpoint &&
                 (job->options & EMB_JOB_MANUAL_INTERPOINT)
             ? 1
             : 0;
}

extern "C" int Emb_Configuration_WarnIfTranSendSEInkUnsupported(Emb_Configuration__struct *c,
                                                                int withCancel, int once) {
  if (!valid(c)) return 0;
  if (once && c->tranSendWarned) return 0;
  if (Emb_Configuration_GetTranSendSESupportLevel(c) < 1) return 0;
  c->tranSendWarned = 1;
  int answer = wxMessageBox(
      _("The printer selected for ink ouptut is not supported. Enabling Technologies cannot "
        "provide any Technical Support on unsupported printers."),
      _("RizuRedi RA"), withCancel ? (wxOK | wxCANCEL) : wxOK);
  return answer == wxOK ? 0 : 1;
}

extern "C" Emb_Form_Paper__struct *Emb_Configuration_GetFirstForm(Emb_Configuration__struct *c) {
  Emb_Model__struct *m = Emb_Configuration_Model(c);
  return m ? m->forms : nullptr;
}

extern "C" Emb_Form_Paper__struct *Emb_Configuration_GetNextForm(Emb_Configuration__struct *,
                                                                 Emb_Form_Paper__struct *form) {
  return form ? form->next : nullptr;
}

extern "C" int zqemb_form_get_names(Emb_Configuration__struct *c, char *buffer,
                                    unsigned long *size) {
  if (!size || !c) return -1;
  Emb_Model__struct *m = Emb_Configuration_Model(c);
  if (!m) return -1;
  return zqemb_model_form_names(m, buffer, size);
}

extern "C" int zqemb_form_validate_settings(Emb_Configuration__struct *c,
                                            const s__zqemb_braille_dim *dim, int *request,
                                            int *lines, int *cells, int *default_lines,
                                            int *default_cells) {
  Emb_FormValidateSettings_fn check = Emb_Driver_Get_FormValidateSettings(c);
  if (!check) return -1;
  return check(c, dim, request, lines, cells, default_lines, default_cells);
}

namespace {

// A value outside low..high becomes fallback and is described in *report;
// low > high leaves it.
struct Fitter {
  std::string *report;
  bool withUsed;
  int moved = 0;
  void operator()(const char *key, int32_t *field, int low, int high, int fallback) {
    if (low > high || (*field >= low && *field <= high)) return;
    if (report) {
      if (!report->empty()) *report += "; ";
      *report += std::string(key) + "=" + std::to_string(*field) + " is outside " + std::to_string(low) + " to " +
                 std::to_string(high);
      if (withUsed) *report += "; " + std::to_string(fallback) + " is used";
    }
    *field = fallback;
    moved++;
  }
};

// A margin beyond the page would make every line of a job a run of blanks
// (or every page a run of line ends) the embosser has no room for.
void fit_margins(Emb_Configuration__struct *c, Fitter &fit) {
  const Emb_Model__struct *m = c->model;
  fit("RightMostProg", &c->RightMostProg, 1, m->AbsMaxCells, m->AbsMaxCells);
  fit("LeftProg", &c->LeftProg, 0, c->RightMostProg - 1, 0);
  fit("TopProg", &c->TopProg, 0, m->AbsMaxLines - 1, 0);
}

}  // namespace

int Emb_Configuration_FitMargins(Emb_Configuration__struct *c, std::string *report, bool withUsed) {
  if (!c || !c->model) return 0;
  Fitter fit{report, withUsed};
  fit_margins(c, fit);
  return fit.moved;
}

int Emb_Configuration_FitStored(Emb_Configuration__struct *c, std::string *report, bool withUsed) {
  if (!c || !c->model) return 0;
  const Emb_Model__struct *m = c->model;
  Fitter fit{report, withUsed};
  fit_margins(c, fit);
  fit("PortType", &c->PortType, 0, 2, 1);
  fit("VShift", &c->VShift, 0, 4, 0);
  fit("TranSendFontSize", &c->TranSendFontSize, 0, 3, 0);
  fit("BrailloSpacing", &c->BrailloSpacing, 1, 16, 16);
  fit("Parity", &c->Parity, 0, 3, 0);
  fit("DataBits", &c->defaults.DataBits, 7, 8,
      m->defaults.DataBits >= 7 && m->defaults.DataBits <= 8 ? m->defaults.DataBits : 8);
  fit("StopBits", &c->defaults.StopBits, 0, 2,
      m->defaults.StopBits >= 0 && m->defaults.StopBits <= 2 ? m->defaults.StopBits : 1);
  fit("IndexModel", &c->defaults.IndexModel, 0, 6, 0);
  fit("SignatureSheetsTarget", &c->defaults.SignatureSheetsTarget, 2, 99, 3);
  fit("SignatureSheetsMinimum", &c->defaults.SignatureSheetsMinimum, 2, c->defaults.SignatureSheetsTarget, 2);
  return fit.moved;
}
