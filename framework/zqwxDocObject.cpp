// The document-object marker.
#include "framework/zqwxDocObject.h"

ZQWX_IMPLEMENT_ABSTRACT_CLASS(zqwxDocObject, wxObject)
