// Fuzz target of the embedded-object collection's reader: the input is the
// zip archive of a document's objects.
#include <cstdint>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "editor/pgiobj.h"
#include "framework/zqwxZipInputStream.h"

namespace {

// An object that reads a height and its labels, as real objects do.
class pgiFuzzObject : public pgiEmbeddedObject {
  wxDECLARE_DYNAMIC_CLASS(pgiFuzzObject);

 public:
  bool Load(wxXmlNode *element, const wxString &, zqwxZipInputStream &zip) override {
    element->GetAttribute("height").ToCDouble(&height_);
    zip.OpenEntry("objects/" + name + "/data.bin", nullptr);
    return LoadLabels(element);
  }
  bool Save(wxXmlNode *element, wxZipOutputStream &) override { return SaveLabels(element); }
  void MillimeterSize(double *w, double *h) const override {
    *w = 0;
    *h = height_;
  }

 private:
  double height_ = 0;
};
wxIMPLEMENT_DYNAMIC_CLASS(pgiFuzzObject, pgiEmbeddedObject);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static wxInitializer init;
  static bool allowed = (pgiEmbeddedObjectCollection::AllowObjectClass("pgiFuzzObject"), true);
  (void)allowed;
  wxLogNull quiet;  // the XML parser reports its errors through the log
  wxMemoryInputStream in(data, size);
  zqwxZipInputStream zip(in, wxConvLocal);
  pgiEmbeddedObjectCollection objects;
  objects.Load(zip);
  objects.ResetReferenceCounts();
  if (pgiEmbeddedObject *o = objects.Find("plan")) pgiEmbeddedObject::LineCount(o);
  objects.PurgeUnreferenced();
  return 0;
}
