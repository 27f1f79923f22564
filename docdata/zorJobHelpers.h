// What a document's embosser can do, asked by the output loops, the page
// formatter and the menus: interpoint, separate graphics, graphics
// resolutions and the page size of the paper form.
#pragma once

struct Emb_Configuration__struct;
struct s__zqemb_braille_dim;
class zorWindSpecs;

// A braille document whose configuration embosses both sides (item 102) and
// whose record asks for it.
bool zorDocWillInterpoint(const zorWindSpecs *document);
// Item 95 for a braille document (0 for print or unreadable), with bit 4 for
// the Enabling driver's sub-models 1 and 2, for either kind.
int zorDocRequiresSeparateGraphics(const zorWindSpecs *document);
// 1 for the Index driver: one more graphics line is allowed.
int zorDocGraphicsLineCountSlop(const zorWindSpecs *document);
// 2 for a value of 20 or more on the Enabling driver's sub-models 1 and 2, else 1.
int zorGetGraphicsUse(const zorWindSpecs *document, int value);

bool zorEmbosserSupports_1_0_MM_Graphics(Emb_Configuration__struct *c);
bool zorEmbosserSupports_1_3_MM_Graphics(Emb_Configuration__struct *c);
bool zorEmbosserSupports_1_6_MM_Graphics(Emb_Configuration__struct *c);
bool zorEmbosserSupports_2_0_MM_Graphics(Emb_Configuration__struct *c);
// Item 46 itself (0 when unreadable).
int zorEmbosserSupports_2_5_MM_Graphics(Emb_Configuration__struct *c);

// The form's page length (default 11.0 inches) and width (11.5), in inches:
// its tenths / 10, the half inch kept.
double zorBraillePageLength(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim);
double zorBraillePageWidth(Emb_Configuration__struct *c, const s__zqemb_braille_dim *dim);
