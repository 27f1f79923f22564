// Helpers of the document-file tests.
#include "tests/files/files_fixture.h"

#include "core/zqslistr.h"
#include "editor/doe.h"
#include "tests/editor/pgitest_doc.h"

namespace filetest {

wxIMPLEMENT_DYNAMIC_CLASS(TestPicture, pgiEmbeddedObject);
bool TestPicture::failSave = false;

std::string Styles(const zorWindSpecsBase *doc) {
  std::string out;
  for (zq_slistr_elt *e = zq_xvtr_slist_get_first(doc->m_StyleNames); e;
       e = zq_xvtr_slist_get_next(doc->m_StyleNames, e)) {
    int64_t pair = 0;
    const char *name = zq_xvtr_slist_get(doc->m_StyleNames, e, &pair);
    const char *start = zq_xvtr_slist_get_elt(doc->m_StyleCodes, static_cast<int>(2 * pair), nullptr);
    const char *end = zq_xvtr_slist_get_elt(doc->m_StyleCodes, static_cast<int>(2 * pair + 1), nullptr);
    out += std::string(name) + "=" + (start ? start : "?") + "|" + (end ? end : "?") + ";";
  }
  return out;
}

ObjectsFor::ObjectsFor(zorWindSpecs *doc) : m_doc(doc) {
  static bool allowed = (pgiEmbeddedObjectCollection::AllowObjectClass("TestPicture"), true);
  (void)allowed;
  auto *handle = new pgitest::Doc;
  auto *model = new doeh{};
  model->formatter = handle->handle;
  m_handle = handle;
  m_model = model;
  doc->m_Editor = model;
}

ObjectsFor::~ObjectsFor() {
  Detach();
  delete static_cast<pgitest::Doc *>(m_handle);
  delete static_cast<doeh *>(m_model);
}

pgiEmbeddedObjectCollection *ObjectsFor::Collection() { return pgiobj(static_cast<pgitest::Doc *>(m_handle)->handle); }

void ObjectsFor::Detach() {
  if (m_doc && m_doc->m_Editor == m_model) m_doc->m_Editor = nullptr;
  m_doc = nullptr;
}

}  // namespace filetest
