// Contraction sets, courses, groups, the region filter and favorites, and
// their XML files.
#include "dialogs/select_contractions.h"

#include "base/zorFolders.h"
#include "import/zqxmlPackage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

struct XmlDocFree {
  void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
typedef std::unique_ptr<xmlDoc, XmlDocFree> XmlDocPtr;

bool Named(const xmlNode *node, const char *name) {
  return node && node->type == XML_ELEMENT_NODE && node->name &&
         std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// The first element among node and its following siblings.
const xmlNode *Element(const xmlNode *node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}
const xmlNode *FirstChild(const xmlNode *node) { return node ? Element(node->children) : nullptr; }
const xmlNode *Next(const xmlNode *node) { return Element(node->next); }

// An absent attribute reads as empty.
wxString Attribute(const xmlNode *node, const char *name) {
  xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
  if (!value) return wxString();
  wxString text = wxString::FromUTF8(reinterpret_cast<const char *>(value));
  xmlFree(value);
  return text;
}

wxString Content(const xmlNode *node) {
  xmlChar *value = xmlNodeGetContent(node);
  if (!value) return wxString();
  wxString text = wxString::FromUTF8(reinterpret_cast<const char *>(value));
  xmlFree(value);
  return text;
}

// Whitespace-only text nodes are dropped, as the files are indented.
XmlDocPtr Parse(const char *bytes, size_t length) {
  return XmlDocPtr(zqxml_parse_memory(bytes, length, XML_PARSE_NOBLANKS));
}

bool ReadWhole(const wxString &path, std::string *out) {
  std::ifstream in(static_cast<const char *>(path.fn_str()), std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// ---- Contractions ----

int zorContraction::CompareForSort(const zorContraction *const &first, const zorContraction *const &second) {
  int category = first->m_Category.compare(second->m_Category);
  if (category != 0) return category < 0 ? -1 : 1;
  if (first->m_Name.StartsWith(second->m_Name)) return -1;
  if (second->m_Name.StartsWith(first->m_Name)) return 1;
  int name = first->m_Name.compare(second->m_Name);
  return name < 0 ? -1 : (name > 0 ? 1 : 0);
}

zorContractionSet &zorContractionSet::operator=(const zorContractionSet &other) {
  if (this == &other) return *this;
  zorContractionSetBase::operator=(other);
  m_Name = other.m_Name;
  m_ContractionList.clear();   // it pointed into the old map
  return *this;
}

void zorContractionSet::Add(const _xmlNode *element) {
  if (!Named(element, "contraction")) return;
  wxString name = Attribute(element, "name");
  (*this)[name] = zorContraction(name, Attribute(element, "category"), Content(element));
}

void zorContractionSet::Add(const zorContractionSet &other) {
  for (const auto &entry : other) (*this)[entry.first] = entry.second;
}

const zorContractionList &zorContractionSet::GetSortedList() {
  if (m_ContractionList.size() != size()) {
    m_ContractionList.clear();
    for (const auto &entry : *this) m_ContractionList.push_back(&entry.second);
    std::sort(m_ContractionList.begin(), m_ContractionList.end(),
              [](const zorContraction *a, const zorContraction *b) {
                // One name is never before itself, whatever the rule says of equal names.
                return a != b && zorContraction::CompareForSort(a, b) < 0;
              });
  }
  return m_ContractionList;
}

// ---- Courses ----

void zorCourse::AddLevel(const _xmlNode *element) {
  auto level = std::make_unique<zorContractionSet>(Attribute(element, "name"));
  for (const xmlNode *child = FirstChild(element); child; child = Next(child)) level->Add(child);
  push_back(std::move(level));
}

void zorCourses::Add(const _xmlNode *element) {
  if (!Named(element, "course")) return;
  wxString name = Attribute(element, "name");
  auto course = std::make_unique<zorCourse>(name);
  for (const xmlNode *child = FirstChild(element); child; child = Next(child))
    if (Named(child, "level")) course->AddLevel(child);
  zorCourse *&slot = (*this)[name];
  delete slot;
  slot = course.release();
}

void zorCourses::Clear() {
  for (auto &entry : *this) delete entry.second;
  clear();
}

const zorCourse *zorCourses::Find(const wxString &name) const {
  const_iterator it = find(name);
  return it == end() ? nullptr : it->second;
}

// ---- The region filter ----

zorLanguageFilter &zorLanguageFilter::Get(bool repopulate) {
  static zorLanguageFilter *filter = new zorLanguageFilter;   // lives to the end of the program
  if (repopulate) {
    filter->clear();
    filter->m_SortedList.clear();
    filter->Populate();
  }
  return *filter;
}

void zorLanguageFilter::Populate() {
  (*this)[wxGetTranslation("Favorite and Custom translations")] = 0;
  (*this)[wxGetTranslation("Western Hemisphere languages")] = 1;
  (*this)[wxGetTranslation("European languages")] = 2;
  (*this)[wxGetTranslation("Asian languages")] = 4;
  (*this)[wxGetTranslation("African languages")] = 8;
  (*this)[wxGetTranslation("Pacific languages")] = 16;
  (*this)[wxGetTranslation("All languages")] = -1;
}

const wxArrayString &zorLanguageFilter::GetSortedList() {
  if (m_SortedList.size() != size()) {
    m_SortedList.clear();
    for (const auto &entry : *this) m_SortedList.push_back(entry.first);
    std::sort(m_SortedList.begin(), m_SortedList.end(),
              [this](const wxString &a, const wxString &b) { return CompareForSort(a, b) < 0; });
  }
  return m_SortedList;
}

int zorLanguageFilter::CompareForSort(const wxString &first, const wxString &second) const {
  const_iterator a = find(first), b = find(second);
  if (a == end() || b == end()) return 0;
  // Two labels of one mask never meet: each mask is entered once.
  if (a->second == b->second) return 0;
  if (a->second == -1) return 1;
  if (a->second == 0) return -1;
  if (b->second == -1) return -1;
  if (b->second == 0) return 1;
  int plain = first.compare(second);
  return plain < 0 ? -1 : (plain > 0 ? 1 : 0);
}

// ---- Favorites ----

void zorFavorite::Clear() {
  m_DisplayName.clear();
  m_Language.clear();
  m_Series.clear();
  m_Level.clear();
  m_Contractions.clear();
}

wxString zorFavorite::GetContraction(size_t index) const {
  return index < m_Contractions.size() ? m_Contractions[index] : wxString();
}

void zorFavorite::AddContraction(const wxString &name) {
  if (m_Contractions.Index(name, true) == wxNOT_FOUND) m_Contractions.push_back(name);
}

void zorFavorite::RemoveContraction(const wxString &name) {
  int at = m_Contractions.Index(name, true);
  if (at != wxNOT_FOUND) m_Contractions.RemoveAt(static_cast<size_t>(at));
}

// ---- Contraction-set files ----
//
//   <any root>
//     <courses>                       empties the courses first
//       <course name="...">
//         <level name="...">
//           <contraction name="..." category="...">text</contraction> ...
//     <groups>
//       <group name="...">            the next page of the file
//         <any name="category"/> ...  a category on that page
//     <contractions>
//       <contraction name="..." category="...">text</contraction> ...
//
// Sections come in any order and number; other elements are skipped.

void zorLoadCourses(const _xmlNode *node, zorCourses &courses) {
  courses.Clear();
  for (const xmlNode *child = FirstChild(node); child; child = Next(child)) courses.Add(child);
}

void zorLoadContractions(const _xmlNode *node, zorContractionSet &master) {
  for (const xmlNode *child = FirstChild(node); child; child = Next(child)) master.Add(child);
}

void zorLoadContractionGroups(const _xmlNode *node, wxArrayString &groupNames, zorGroupIndexMap &groups) {
  for (const xmlNode *child = FirstChild(node); child; child = Next(child))
    if (Named(child, "group")) zorLoadContractionGroup(child, groupNames, groups);
}

void zorLoadContractionGroup(const _xmlNode *group, wxArrayString &groupNames, zorGroupIndexMap &groups) {
  unsigned index = static_cast<unsigned>(groupNames.size());
  groupNames.push_back(Attribute(group, "name"));
  for (const xmlNode *child = FirstChild(group); child; child = Next(child))
    groups[Attribute(child, "name")] = index;
}

bool zorReadContractionSet(const char *bytes, size_t length, zorContractionSetData &data) {
  XmlDocPtr doc = Parse(bytes, length);
  if (!doc) return false;
  const xmlNode *root = xmlDocGetRootElement(doc.get());
  for (const xmlNode *child = FirstChild(root); child; child = Next(child)) {
    if (Named(child, "courses")) zorLoadCourses(child, data.courses);
    else if (Named(child, "groups")) zorLoadContractionGroups(child, data.groupNames, data.groups);
    else if (Named(child, "contractions")) zorLoadContractions(child, data.master);
  }
  return true;
}

bool zorReadContractionSetFile(const wxString &path, zorContractionSetData &data) {
  data.groupNames.clear();
  std::string bytes;
  return ReadWhole(path, &bytes) && zorReadContractionSet(bytes.data(), bytes.size(), data);
}

// ---- Favorite files ----
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <Favorites>                      any root name is read
//     <Name>shown name</Name>
//     <Language>catalogue display name</Language>
//     <Series>course</Series>
//     <Level>level</Level>
//     <Contractions>
//       <Contraction>name</Contraction> ...   any child name is read
//     </Contractions>
//   </Favorites>

bool zorReadFavorite(const char *bytes, size_t length, zorFavorite &favorite) {
  XmlDocPtr doc = Parse(bytes, length);
  if (!doc) return false;
  const xmlNode *root = xmlDocGetRootElement(doc.get());
  for (const xmlNode *child = FirstChild(root); child; child = Next(child)) {
    if (Named(child, "Name")) favorite.SetDisplayName(Content(child));
    else if (Named(child, "Language")) favorite.SetLanguage(Content(child));
    else if (Named(child, "Series")) favorite.SetSeries(Content(child));
    else if (Named(child, "Level")) favorite.SetLevel(Content(child));
    else if (Named(child, "Contractions"))
      for (const xmlNode *name = FirstChild(child); name; name = Next(name)) favorite.AddContraction(Content(name));
  }
  return true;
}

bool zorReadFavoriteFile(const wxString &path, zorFavorite &favorite) {
  std::string bytes;
  return ReadWhole(path, &bytes) && zorReadFavorite(bytes.data(), bytes.size(), favorite);
}

wxString zorGetNameFromFavorite(const char *bytes, size_t length) {
  XmlDocPtr doc = Parse(bytes, length);
  if (!doc) return wxString();
  for (const xmlNode *child = FirstChild(xmlDocGetRootElement(doc.get())); child; child = Next(child))
    if (Named(child, "Name")) return Content(child);
  return wxString();
}

wxString zorGetNameFromFavoriteFile(const wxString &path) {
  std::string bytes;
  if (!ReadWhole(path, &bytes)) return wxString();
  return zorGetNameFromFavorite(bytes.data(), bytes.size());
}

namespace {

wxXmlNode *TextElement(const wxString &name, const wxString &text) {
  auto *element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
  // Written even when empty, so that every field has its element and text.
  element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
  return element;
}

bool WriteBytes(wxFFile &file, void *data) {
  const std::string &text = *static_cast<const std::string *>(data);
  return file.Write(text.data(), text.size()) == text.size();
}

}  // namespace

std::string zorFavoriteFileText(const zorFavorite &favorite) {
  wxXmlDocument doc;
  doc.SetFileEncoding("utf-8");
  auto *root = new wxXmlNode(wxXML_ELEMENT_NODE, "Favorites");
  doc.SetRoot(root);
  // AddChild appends, so the children stand in this order.
  root->AddChild(TextElement("Name", favorite.GetDisplayName()));
  root->AddChild(TextElement("Language", favorite.GetLanguage()));
  root->AddChild(TextElement("Series", favorite.GetSeries()));
  root->AddChild(TextElement("Level", favorite.GetLevel()));
  auto *list = new wxXmlNode(wxXML_ELEMENT_NODE, "Contractions");
  root->AddChild(list);
  for (size_t i = 0; i < favorite.GetContractionCount(); i++)
    list->AddChild(TextElement("Contraction", favorite.GetContraction(i)));
  wxMemoryOutputStream out;
  if (!doc.Save(out, 2)) return std::string();
  std::string text(out.GetLength(), '\0');
  out.CopyTo(&text[0], text.size());
  return text;
}

bool zorWriteFavoriteFile(const wxString &path, const zorFavorite &favorite) {
  std::string text = zorFavoriteFileText(favorite);
  if (text.empty()) return false;
  return zorSaveFileWith(path, WriteBytes, &text);
}

std::vector<wxString> zorListXmlFiles(const wxString &folder) {
  std::vector<wxString> names;
  wxDir dir;
  {
    wxLogNull quiet;   // a folder that cannot be listed lists nothing
    if (!wxDirExists(folder) || !dir.Open(folder)) return names;
  }
  wxString name;
  for (bool more = dir.GetFirst(&name, "*.xml", wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    names.push_back(name);
  std::sort(names.begin(), names.end(), [](const wxString &a, const wxString &b) { return a.compare(b) < 0; });
  return names;
}
