// The import layer's own wiring: what the readers below it take from the
// import layer, filled in one place at start-up.
#pragma once

// The MathML walk for the equation objects of binary Word documents.
void zorWireImport();
