// The import layer's hooks into the readers below it; read top to bottom.
#include "import/zorImportWiring.h"

#include "converters/zqwrd_equation.h"
#include "import/zqxmlMathML.h"

void zorWireImport() {
  // The Word reader meets an equation object's MathML in its native data
  // and has no MathML walk of its own.
  zqwrd_mathml_reader = zqxmlMathMLEquationCodes;
}
