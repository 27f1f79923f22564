// The document-object marker: the base of objects that live inside a
// document (the tactile picture, for one). It adds no operations.
#pragma once

#include "framework/zqwxApp.h"

#include <wx/object.h>

class zqwxDocObject : public wxObject {
 public:
  zqwxDocObject() = default;
  ~zqwxDocObject() override = default;

  ZQWX_DECLARE_ABSTRACT_CLASS(zqwxDocObject);
};
