#include "docdata/zorJobHelpers.h"

#include <strings.h>

#include <cstring>

#include "docdata/zorEmbosser.h"
#include "docdata/zorWindSpecs.h"
#include "embosser/zqemb_config.h"
#include "embosser/zqemb_form.h"

namespace {

const char kEnabling[] = "Emb_EnablingEmbosserDriver";

long Item(Emb_Configuration__struct *c, int item) {
  long value = 0;
  return c && Emb_Configuration_GetInt(c, item, &value) == 0 ? value : 0;
}

// The driver name, or false when it cannot be read.
bool Driver(Emb_Configuration__struct *c, char (&name)[128]) {
  name[0] = '\0';
  return c && Emb_Configuration_GetString(c, EMB_ITEM_Driver, name, sizeof name, nullptr) == 0;
}

bool EnablingSubModel(Emb_Configuration__struct *c, bool withCase) {
  char name[128];
  long sub = 0;
  if (!Driver(c, name) || Emb_Configuration_GetInt(c, EMB_ITEM_SubModel, &sub) != 0) return false;
  bool same = withCase ? std::strcmp(name, kEnabling) == 0 : strcasecmp(name, kEnabling) == 0;
  return same && (sub == 1 || sub == 2);
}

Emb_Configuration__struct *ConfigOf(const zorWindSpecs *d) {
  return d ? d->m_EmbosserConfiguration : nullptr;
}

// Forms keep tenths of an inch; the division is in doubles so that an
// 8.5-inch form stays 8.5 inches.
double FormValue(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim, int id, long fallback) {
  if (!c || !dim) return fallback / 10.0;
  for (Emb_Form_Paper__struct *f = Emb_Configuration_GetFirstForm(c); f; f = Emb_Configuration_GetNextForm(c, f)) {
    char name[16] = "";
    if (Emb_Form_GetString(f, 0, name, sizeof name, nullptr, 0) != 0) continue;
    if (std::strncmp(name, dim->Form, sizeof dim->Form) != 0) continue;
    long value = 0;
    if (Emb_Form_GetInt(f, id, &value) == 0) return value / 10.0;
    break;
  }
  return fallback / 10.0;
}

}  // namespace

bool zorDocWillInterpoint(const zorWindSpecs *document) {
  if (!document || document->m_Kind != ZOR_WDT_BRAILLE) return false;
  Emb_Configuration__struct *c = ConfigOf(document);
  ZOR_BRAILLE_DIM *dim = zorEmbosserBrailleDim(c);
  return dim && dim->Interpoint && Item(c, EMB_ITEM_Interpoint) != 0;
}

int zorDocRequiresSeparateGraphics(const zorWindSpecs *document) {
  if (!document) return 0;
  Emb_Configuration__struct *c = ConfigOf(document);
  int result = document->m_Kind == ZOR_WDT_BRAILLE ? static_cast<int>(Item(c, EMB_ITEM_SeparateGraphics)) : 0;
  if (EnablingSubModel(c, true)) result |= 4;
  return result;
}

int zorDocGraphicsLineCountSlop(const zorWindSpecs *document) {
  char name[128];
  return Driver(ConfigOf(document), name) && std::strcmp(name, "Emb_IndexEmbosserDriver") == 0 ? 1 : 0;
}

int zorGetGraphicsUse(const zorWindSpecs *document, int value) {
  return document && value >= 20 && EnablingSubModel(ConfigOf(document), false) ? 2 : 1;
}

bool zorEmbosserSupports_1_0_MM_Graphics(Emb_Configuration__struct *c) { return EnablingSubModel(c, false); }

bool zorEmbosserSupports_1_3_MM_Graphics(Emb_Configuration__struct *c) {
  char name[128];
  return EnablingSubModel(c, false) ||
         (Driver(c, name) && strcasecmp(name, "Emb_TigerEmbosserDriver") == 0);
}

bool zorEmbosserSupports_1_6_MM_Graphics(Emb_Configuration__struct *c) {
  return Item(c, EMB_ITEM_Index16Graphics) != 0 || Item(c, EMB_ITEM_ETHighResGraphics) != 0;
}

bool zorEmbosserSupports_2_0_MM_Graphics(Emb_Configuration__struct *c) {
  return Item(c, EMB_ITEM_Index20Graphics) != 0 || Item(c, EMB_ITEM_ETMediumResGraphics) != 0;
}

int zorEmbosserSupports_2_5_MM_Graphics(Emb_Configuration__struct *c) {
  return static_cast<int>(Item(c, EMB_ITEM_VPGraphics));
}

double zorBraillePageLength(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim) {
  return FormValue(c, dim, EMB_FORM_LENGTH, 110);
}

double zorBraillePageWidth(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim) {
  return FormValue(c, dim, EMB_FORM_WIDTH, 115);
}
