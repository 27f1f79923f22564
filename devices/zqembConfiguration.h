// Reads of an embosser configuration for the wx-based code: names as wx
// strings and numbers with a fallback, and the model's name as the
// TactileView tactile-graphics editor knows it. Keeps no state.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include "framework/zqwxApp.h"

struct Emb_Configuration__struct;

// String items are read into this many bytes, terminator included.
enum { ZQEMB_CONFIG_STRING_SIZE = 100 };

class zqembConfiguration : public wxObject {
 public:
  // Items 3, 4, 5 and 7; empty without a configuration or a readable item.
  static wxString GetConfigName(Emb_Configuration__struct *configuration);
  static wxString GetModelName(Emb_Configuration__struct *configuration);
  static wxString GetDriverName(Emb_Configuration__struct *configuration);
  static wxString GetPortName(Emb_Configuration__struct *configuration);
  static wxString GetConfigString(Emb_Configuration__struct *configuration, int item,
                                  const wxString &fallback);
  static long GetConfigInt(Emb_Configuration__struct *configuration, int item, long fallback);
  // Items 91 and 8, or -1.
  static long GetSubModel(Emb_Configuration__struct *configuration);
  static long GetPortType(Emb_Configuration__struct *configuration);
  // The Index generation (item 52), one lower above 3; -1 when unreadable.
  static long GetIndexVersion(Emb_Configuration__struct *configuration);
  // The right side of the first line of "tvemm.txt" in the resources folder
  // whose left side is the model name; the model name itself otherwise.
  static wxString GetTactileViewModelName(Emb_Configuration__struct *configuration);
  // The same lookup in the model file at path.
  static wxString LookupTactileViewModelName(const wxString &path, const wxString &model);
  // The lookup in the text of a model file.
  static wxString LookupTactileViewModelNameInText(const wxString &text, const wxString &model);

 private:
  ZQWX_DECLARE_DYNAMIC_CLASS(zqembConfiguration);
};
