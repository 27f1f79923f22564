// Paper forms: reading a form's values, listing a model's form names,
// describing a form in words, and checking page settings against a form.
#pragma once

#include <cstdint>

#include "embosser/zqemb_api.h"

struct Emb_Form_Paper__struct;
struct Emb_Model__struct;

// Form values by id for Emb_Form_GetInt.
enum {
  EMB_FORM_LENGTH = 2,   // page length, tenths of an inch
  EMB_FORM_WIDTH = 3,    // page width, tenths of an inch
  EMB_FORM_FOLIO = 8,    // double-page flag
  EMB_FORM_SHEET = 17,   // sheet number
};

// Buffer size a caller provides for a form description.
enum { EMB_FORM_DESCRIPTION_SIZE = 200 };

// The page dimensions record a configuration carries as its program area.
// The program and the library both read these 48 bytes: the layout is fixed.
struct s__zqemb_braille_dim {
  char Form[10];           // paper form name, at most 9 characters
  char reserved[2];
  int32_t LinesPerPage;
  int32_t TopMargin;       // lines
  int32_t CharsPerLine;
  int32_t BindingMargin;   // cells
  int32_t Interpoint;      // 1 emboss both sides
  int32_t InterlinePrint;  // 0 off, 1 on, 2 on with braille alone chosen
  int32_t DoubleSizePrint;
  int32_t BannerPage;
  int32_t Edited;          // set by the setup editor; not stored
};
static_assert(sizeof(s__zqemb_braille_dim) == 48, "the program area is 48 bytes");

// Bits of the validation results.
enum {
  EMB_REQ_INTERLINE = 1,   // interline or double-size print asked for, not available
  EMB_REQ_INTERPOINT = 4,  // interpoint asked for, not available
  EMB_LIM_ALONE = 1,       // lines (cells) alone exceed the form's maximum
  EMB_LIM_WITH_MARGIN = 2, // margin plus lines (cells) exceed it
  EMB_LIM_MARGIN = 4,      // the margin alone exceeds it
  EMB_LIM_BELOW_PROG = 8,  // the margin is below the device's programmed margin
  EMB_LIM_AT_PROG = 16,    // the margin equals the programmed margin (information)
};

// What the check needs of a configuration, gathered by its caller (the
// configuration code reads these from its record).
struct zqemb_form_check_in {
  int interpointSetting;   // the configuration's "Interpoint"
  int automatedInterpoint; // setup automated for interpoint (kind 1)
  int automatedMargins;    // setup automated for margins (kind 0): programmed margins 0
  int interlineSetting;    // the configuration's "Interline"
  int tranSendPrinter;     // a TranSend ink printer is chosen
  int leftProg;            // "LeftProg"
  int topProg;             // "TopProg"
  int ignoreForm;          // the form-check switch: no form, unlimited
  int lineLimit;           // above 0: the page's line limit, whatever the form and sides
};

extern "C" {
// 0 and the value for the ids above; -1 for a null form or output or another id.
ZQEMB_EXPORT int Emb_Form_GetInt(Emb_Form_Paper__struct *form, int id, long *out);
// Kind 0 the name, kind 1 the description; -1 for a null form or another kind.
ZQEMB_EXPORT int Emb_Form_GetString(Emb_Form_Paper__struct *form, int kind, char *buffer, int size,
                                    int *needed, unsigned short language);
// The description of a form identifier (the identifier itself when it has none).
ZQEMB_EXPORT void ZQEMB_get_form_description(char *out, const char *form, int size, ...);
// The same, first looked up as prefix + "_" + form when a prefix is given.
ZQEMB_EXPORT void ZQEMB_get_form_description_with_prefix(char *out, const char *form,
                                                         const char *prefix, unsigned size, ...);
}

// The model's form names, each followed by CR LF, then a NUL. A name is
// written only while it fits with its CR LF and the NUL; *size becomes the
// full length when that does not fit. -1 for a null size, a null buffer with
// a non-zero size, or a model without forms.
int zqemb_model_form_names(const Emb_Model__struct *model, char *buffer, unsigned long *size);

// The model's form whose name equals name: exactly when exact, else ignoring case.
Emb_Form_Paper__struct *zqemb_model_find_form(const Emb_Model__struct *model, const char *name,
                                              bool exact);

// The generic check of page settings against the model's form; the outputs
// may be null. -1 for a null record or a form the model does not have.
int zqemb_form_check(const Emb_Model__struct *model, const zqemb_form_check_in *in,
                     const s__zqemb_braille_dim *dim, int *request, int *lines, int *cells,
                     int *default_lines, int *default_cells);
