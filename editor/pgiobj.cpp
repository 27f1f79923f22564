// Embedded objects, their labels and their collection, with the collection's
// file format (the zip entry "/ObjectCollection.xml").
#include "editor/pgiobj.h"

#include <cassert>
#include <cmath>
#include <climits>

#include <wx/buffer.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "core/zqchi.h"
#include "editor/pgi.h"
#include "framework/zqwxZipInputStream.h"

// The collection's entry:
//
//   <objectCollection xmlns="...">
//     <object class="zorEmbeddedImage" name="mypicture" ...object's own attributes...>
//       ...object's own children...
//       <labels currentLanguage="en_US" languagesAvailable="en_US,fr">
//         <label x="10" y="20" wrapsize="-1">
//           <print><text language="en_US">Door</text></print>
//           <braille><text language="en_US">,door</text></braille>
//         </label>
//       </labels>
//     </object>
//   </objectCollection>
//
// Label positions are in units of the object's label coordinate base.

wxIMPLEMENT_ABSTRACT_CLASS(pgiEmbeddedObject, wxObject);

const char *const pgiEmbeddedObjectCollection::kNamespace = "urn:zindle:embedded-objects";

namespace {

const char kEntry[] = "/ObjectCollection.xml";
const char kEntryNoSlash[] = "ObjectCollection.xml";
// The collection's entry lists its objects, a few hundred bytes each: one
// past this is no collection, and its tree would take gigabytes.
const size_t kEntryMost = 16u << 20;

// A stream that ends in a read error once more than its limit was asked of it.
class LimitedStream : public wxFilterInputStream {
 public:
  LimitedStream(wxInputStream &in, size_t limit) : wxFilterInputStream(in), left(limit) {}

 protected:
  size_t OnSysRead(void *buffer, size_t size) override {
    if (size > left) {
      m_lasterror = wxSTREAM_READ_ERROR;
      return 0;
    }
    m_parent_i_stream->Read(buffer, size);
    size_t got = m_parent_i_stream->LastRead();
    left -= got;
    if (got == 0) {
      wxStreamError e = m_parent_i_stream->GetLastError();
      m_lasterror = e == wxSTREAM_NO_ERROR ? wxSTREAM_EOF : e;
    }
    return got;
  }

 private:
  size_t left;  // bytes it may still give
};

// The canonical name of a language for the file; "0" for language 0, which
// the reader takes back as language 0. Empty for a language without
// information.
wxString LanguageName(int language) {
  if (language == 0) return "0";
  const wxLanguageInfo *info = wxLocale::GetLanguageInfo(language);
  return info ? info->CanonicalName : wxString();
}

// The language a file names: "0..." is language 0; a known canonical name
// its language; anything else -1.
int LanguageFromName(const wxString &name) {
  if (name.StartsWith("0")) return 0;
  if (name.empty()) return -1;
  const wxLanguageInfo *info = wxLocale::FindLanguageInfo(name);
  return info ? info->Language : -1;
}

wxString TextIn(const pgiEmbeddedObjectLabelTextBase &texts, int language) {
  auto it = texts.find(language);
  if (it != texts.end()) return it->second;
  return texts.empty() ? wxString() : texts.begin()->second;
}

bool ParseInt(const wxString &text, int *out) {
  long v = 0;
  if (!text.ToLong(&v) || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

void LoadTexts(wxXmlNode *parent, pgiEmbeddedObjectLabelTextBase *texts) {
  for (wxXmlNode *t = parent->GetChildren(); t; t = t->GetNext()) {
    wxString language;
    if (t->GetType() != wxXML_ELEMENT_NODE || t->GetName() != "text" ||
        !t->GetAttribute("language", &language))
      continue;
    int lang = LanguageFromName(language);
    if (lang >= 0) (*texts)[lang] = t->GetNodeContent();
  }
}

void SaveTexts(wxXmlNode *label, const char *tag, const pgiEmbeddedObjectLabelTextBase &texts) {
  auto *parent = new wxXmlNode(wxXML_ELEMENT_NODE, tag);
  label->AddChild(parent);
  for (const auto &item : texts) {
    auto *text = new wxXmlNode(wxXML_ELEMENT_NODE, "text");
    wxString language = LanguageName(item.first);
    if (!language.empty()) text->AddAttribute("language", language);
    text->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), item.second));
    parent->AddChild(text);
  }
}

std::set<wxString> &AllowedClasses() {
  static std::set<wxString> classes{"zorEmbeddedImage"};
  return classes;
}

int g_next_collection_id = 1;

}  // namespace

// ---- Labels ----

wxString pgiEmbeddedObjectLabel::GetText(int language) const { return TextIn(print, language); }

wxString pgiEmbeddedObjectLabel::GetBraille(int language) const {
  return TextIn(braille, language);
}

void pgiEmbeddedObjectLabel::Reset(int) {
  pos = wxPoint(0, 0);
  wrap_size = -1;
}

bool pgiEmbeddedObjectLabelArray::AddAvailableLanguage(int language) {
  const wxLanguageInfo *info = language > 0 ? wxLocale::GetLanguageInfo(language) : nullptr;
  if (!info) return false;
  wxString name = info->CanonicalName;
  wxStringTokenizer items(available, ",");
  while (items.HasMoreTokens())
    if (items.GetNextToken().CmpNoCase(name) == 0) return true;
  if (!available.empty()) available += ",";
  available += name;
  return true;
}

void pgiEmbeddedObjectLabelArray::LoadAvailableLanguages(const wxString &current_name,
                                                         const wxString &languages) {
  int lang = LanguageFromName(current_name);
  if (lang > 0) current = lang;
  available = languages;
}

// ---- Objects ----

pgiEmbeddedObject::~pgiEmbeddedObject() { delete native; }

void pgiEmbeddedObject::SetNative(wxMemoryBuffer *buffer) {
  if (buffer == native) return;
  delete native;
  native = buffer;
}

void pgiEmbeddedObject::InchSize(double *width, double *height) const {
  *width = 0;
  *height = 0;
}

void pgiEmbeddedObject::MillimeterSize(double *width, double *height) const {
  *width = 0;
  *height = 0;
}

int pgiEmbeddedObject::RenderForEmbosser(wxMemoryBuffer &, const wxString &,
                                         s__zqemb_braille_dim *, int *flag) {
  if (flag) *flag = 0;
  return 0;
}

int pgiEmbeddedObject::LineCount(const pgiEmbeddedObject *object) {
  if (!object) return 0;
  double width = 0, height = 0;
  object->MillimeterSize(&width, &height);
  // A size read from a file may be negative, not a number or absurd; none
  // of those may reach the integer conversion.
  if (!(height > 0)) return 0;
  double hundredths = std::trunc(height + 9.99);
  if (hundredths >= 10.0 * INT_MAX) return INT_MAX;
  return static_cast<int>(hundredths) / 10;
}

int pgiEmbeddedObject::ScaleTo(int length, int target) const {
  if (label_base <= 0) return 0;
  double v = static_cast<double>(length) * target / label_base + 0.5;
  if (!(v > INT_MIN && v < INT_MAX)) return 0;
  return static_cast<int>(v);
}

wxPoint pgiEmbeddedObject::ScaleTo(const wxPoint &point, const wxSize &size) const {
  return wxPoint(ScaleTo(point.x, size.GetWidth()), ScaleTo(point.y, size.GetHeight()));
}

bool pgiEmbeddedObject::LoadLabels(wxXmlNode *element) {
  wxXmlNode *node = element->GetChildren();
  while (node && !(node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "labels"))
    node = node->GetNext();
  if (!node) return true;
  wxString available;
  if (node->GetAttribute("languagesAvailable", &available))
    labels.LoadAvailableLanguages(node->GetAttribute("currentLanguage"), available);
  for (wxXmlNode *l = node->GetChildren(); l; l = l->GetNext()) {
    if (l->GetType() != wxXML_ELEMENT_NODE || l->GetName() != "label") continue;
    labels.labels.push_back(std::make_unique<pgiEmbeddedObjectLabel>());
    pgiEmbeddedObjectLabel *label = labels.labels.back().get();
    int x = 0, y = 0, wrap = 0;
    if (!ParseInt(l->GetAttribute("x"), &x) || !ParseInt(l->GetAttribute("y"), &y) ||
        !ParseInt(l->GetAttribute("wrapsize"), &wrap))
      return false;
    label->SetPos(wxPoint(x, y));
    label->SetWrapSize(wrap);
    for (wxXmlNode *c = l->GetChildren(); c; c = c->GetNext()) {
      if (c->GetType() != wxXML_ELEMENT_NODE) continue;
      if (c->GetName() == "print") LoadTexts(c, &label->print);
      else if (c->GetName() == "braille") LoadTexts(c, &label->braille);
    }
  }
  return true;
}

bool pgiEmbeddedObject::SaveLabels(wxXmlNode *element) const {
  if (labels.labels.empty()) return true;
  auto *node = new wxXmlNode(wxXML_ELEMENT_NODE, "labels");
  if (labels.current > 0) {
    wxString current = LanguageName(labels.current);
    if (!current.empty()) node->AddAttribute("currentLanguage", current);
  }
  if (!labels.available.empty()) node->AddAttribute("languagesAvailable", labels.available);
  for (const auto &label : labels.labels) {
    auto *l = new wxXmlNode(wxXML_ELEMENT_NODE, "label");
    l->AddAttribute("x", wxString::Format("%d", label->pos.x));
    l->AddAttribute("y", wxString::Format("%d", label->pos.y));
    l->AddAttribute("wrapsize", wxString::Format("%d", label->wrap_size));
    SaveTexts(l, "print", label->print);
    SaveTexts(l, "braille", label->braille);
    node->AddChild(l);
  }
  element->AddChild(node);
  return true;
}

// ---- The collection ----

pgiEmbeddedObjectCollection::pgiEmbeddedObjectCollection() : id_(g_next_collection_id++) {}

pgiEmbeddedObjectCollection::~pgiEmbeddedObjectCollection() {
  for (auto &item : objects_) Release(item.second);
}

void pgiEmbeddedObjectCollection::Hold(pgiEmbeddedObject *object) { object->holders_++; }

void pgiEmbeddedObjectCollection::Release(pgiEmbeddedObject *object) {
  assert(object->holders_ > 0 && "released more often than held");
  if (--object->holders_ == 0) delete object;
}

void pgiEmbeddedObjectCollection::AllowObjectClass(const wxString &class_name) {
  AllowedClasses().insert(class_name);
}

pgiEmbeddedObject *pgiEmbeddedObjectCollection::Find(const wxString &name) {
  auto it = objects_.find(name);
  if (it == objects_.end()) return nullptr;
  it->second->ref_count++;
  return it->second;
}

pgiEmbeddedObject *pgiEmbeddedObjectCollection::Find(int64_t offset) {
  if (!doc_ || !doc_->read_char) return nullptr;
  wxString text;
  while (offset >= 0) {
    int64_t next = -1;
    int c = doc_->read_char(doc_->read_data, offset, &next);
    if (c <= 0 || c == 31) break;
    text += static_cast<wchar_t>(chdiu(c));
    offset = next;
  }
  int tilde = text.Find('~');
  return tilde == wxNOT_FOUND ? nullptr : Find(text.Mid(tilde + 1));
}

void pgiEmbeddedObjectCollection::Add(pgiEmbeddedObject *object) {
  assert(object);
  pgiEmbeddedObject *&slot = objects_[object->name];
  if (slot == object) return;
  Hold(object);
  if (slot) Release(slot);
  slot = object;
}

void pgiEmbeddedObjectCollection::SetDoc(pgigh *handle) {
  doc_ = handle;
  if (!handle) return;
  handle->object_collection = this;
}

wxString pgiEmbeddedObjectCollection::EmbeddableName(const wxString &name) {
  wxString out;
  for (wxUniChar c : name) {
    if (c >= 'A' && c <= 'Z') out += wxUniChar(c.GetValue() - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  }
  return out;
}

wxString pgiEmbeddedObjectCollection::UniqueName(const wxString &base) const {
  wxString name = EmbeddableName(base);
  wxString candidate = name;
  for (int n = 2; objects_.count(candidate); n++) candidate = wxString::Format("%s#%d", name, n);
  return candidate;
}

void pgiEmbeddedObjectCollection::ResetReferenceCounts() {
  for (auto &item : objects_) item.second->ref_count = 0;
}

void pgiEmbeddedObjectCollection::PurgeUnreferenced() {
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (it->second->ref_count == 0) {
      Release(it->second);
      it = objects_.erase(it);
    } else {
      ++it;
    }
  }
}

pgiEmbeddedObject *pgiEmbeddedObjectCollection::Construct(const wxString &class_name) const {
  // The class name comes from the file: only classes on the allow-list, and
  // only those that are embedded objects, are ever constructed.
  if (!AllowedClasses().count(class_name)) return nullptr;
  const wxClassInfo *info = wxClassInfo::FindClass(class_name);
  if (!info || !info->IsDynamic() || !info->IsKindOf(wxCLASSINFO(pgiEmbeddedObject)))
    return nullptr;
  wxObject *made = info->CreateObject();
  auto *object = wxDynamicCast(made, pgiEmbeddedObject);
  if (!object) delete made;
  return object;
}

bool pgiEmbeddedObjectCollection::Load(zqwxZipInputStream &zip) {
  if (!zip.OpenEntry(kEntry, nullptr) && !zip.OpenEntry(kEntryNoSlash, nullptr)) return false;
  wxXmlDocument doc;
  bool parsed;
  {
    wxLogNull quiet;  // a damaged collection is the load's failure
    LimitedStream limited(zip, kEntryMost);
    parsed = doc.Load(limited, "UTF-8") && limited.GetLastError() != wxSTREAM_READ_ERROR;
  }
  zip.CloseEntry();
  if (!parsed || !doc.GetRoot()) return false;

  int failures = 0;
  for (wxXmlNode *e = doc.GetRoot()->GetChildren(); e; e = e->GetNext()) {
    wxString class_name, name;
    if (e->GetType() != wxXML_ELEMENT_NODE || e->GetName() != "object" ||
        !e->GetAttribute("class", &class_name) || !e->GetAttribute("name", &name))
      continue;
    pgiEmbeddedObject *object = Construct(class_name);
    if (!object) {
      failures++;
      continue;
    }
    object->name = name;
    if (!object->Load(e, name, zip)) {
      delete object;
      failures++;
      continue;
    }
    Add(object);
  }
  return failures == 0;
}

bool pgiEmbeddedObjectCollection::Save(wxZipOutputStream &zip) {
  auto *root = new wxXmlNode(wxXML_ELEMENT_NODE, "objectCollection");
  root->AddAttribute("xmlns", kNamespace);
  wxXmlDocument doc;
  doc.SetRoot(root);
  for (auto &item : objects_) {
    pgiEmbeddedObject *object = item.second;
    auto *e = new wxXmlNode(wxXML_ELEMENT_NODE, "object");
    e->AddAttribute("class", object->GetClassInfo()->GetClassName());
    e->AddAttribute("name", object->name);
    root->AddChild(e);
    if (!object->Save(e, zip)) return false;
  }
  if (!zip.PutNextEntry(kEntry, wxDateTime::Now())) return false;
  return doc.Save(zip, 2);
}

// ---- C interface ----

pgiEmbeddedObjectCollection *pgiobj(pgigh *handle) {
  assert(handle);
  if (!handle->object_collection) (new pgiEmbeddedObjectCollection)->SetDoc(handle);
  return handle->object_collection;
}

pgiEmbeddedObjectCollection *pgiobj_duplicate(pgigh *handle, pgigh *source) {
  assert(handle && source);
  pgiEmbeddedObjectCollection *from = source->object_collection;
  if (!from) return nullptr;
  auto *copy = new pgiEmbeddedObjectCollection;
  for (auto &item : from->objects_) {
    copy->objects_[item.first] = item.second;
    copy->Hold(item.second);
  }
  pgiobj_release(handle);
  copy->SetDoc(handle);
  return copy;
}

void pgiobj_release(pgigh *handle) {
  if (!handle) return;
  delete handle->object_collection;
  handle->object_collection = nullptr;
}

wxString GetNameFromCode(const pgich *cells, int count) {
  wxString name;
  for (int i = 0; i < count; i++) name += static_cast<wchar_t>(chdiu(static_cast<int>(cells[i].ch)));
  return name.Lower();
}

int pgiobj_count_lines(pgigh *handle, int *counter, const pgich *cells, int count) {
  assert(handle && counter);
  ++*counter;
  pgiEmbeddedObjectCollection *objects = handle->object_collection;
  if (!objects) return 0;
  return pgiEmbeddedObject::LineCount(objects->Find(GetNameFromCode(cells, count)));
}

int pgiobj_update_graphics_use(pgigh *handle, const pgich *cells, int count, int first,
                               int *state, int object_flag) {
  assert(handle && state);
  int use = 1;
  if (object_flag && handle->object_collection) {
    pgiEmbeddedObject *object = handle->object_collection->Find(GetNameFromCode(cells, count));
    if (object && handle->graphics_use)
      use = handle->graphics_use(handle->option_doc, object->graphics_kind);
  }
  if (first || (use == 1 && *state == 0)) {
    *state = use;
    return 1;
  }
  return use == *state ? 1 : 0;
}
