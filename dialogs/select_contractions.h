// Contraction selection: contraction definitions and named sets, courses of
// levels, the grouping of categories onto notebook pages, the language
// region filter, the favorite record, and the XML files they come from.
//
// Every comparison called "plain" is an exact comparison of character codes.
// Main thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

struct _xmlNode;

// ---- Contractions ----

// One contraction: its key (also the label and window name of its check
// box), the category box it is shown in, and the text of its element (kept
// and compared, never shown).
class zorContraction {
 public:
  zorContraction() = default;
  zorContraction(const wxString &name, const wxString &category, const wxString &content)
      : m_Name(name), m_Category(category), m_Content(content) {}
  zorContraction(const zorContraction &) = default;
  zorContraction &operator=(const zorContraction &) = default;
  bool operator==(const zorContraction &other) const {
    return m_Name == other.m_Name && m_Category == other.m_Category && m_Content == other.m_Content;
  }
  bool operator!=(const zorContraction &other) const { return !(*this == other); }

  // Category first; within one, a name sorts before every name it begins
  // with ("ing" before "in"), other names in plain order. -1, 0 or +1.
  static int CompareForSort(const zorContraction *const &first, const zorContraction *const &second);

  wxString m_Name;       // key
  wxString m_Category;   // box, and key into the group index map
  wxString m_Content;    // the element's text content
};

// Name to contraction; a lookup of a missing name enters an empty one.
WX_DECLARE_STRING_HASH_MAP(zorContraction, zorContractionSetBase);
// References into a set's map, in sorted order; owns nothing.
typedef std::vector<const zorContraction *> zorContractionList;

// A named set of contractions (a level's; empty for the dialog's master set).
class zorContractionSet : public zorContractionSetBase {
 public:
  explicit zorContractionSet(const wxString &name = wxString()) : m_Name(name) {}
  // The copy shares nothing with the original: its sorted list starts empty.
  zorContractionSet(const zorContractionSet &other) : zorContractionSetBase(other), m_Name(other.m_Name) {}
  zorContractionSet &operator=(const zorContractionSet &other);

  // An element named "contraction" enters its "name", "category" and text
  // content, replacing a contraction of that name; any other is ignored.
  void Add(const _xmlNode *element);
  // Every contraction of other, replacing those of the same name; the name
  // of this set stays.
  void Add(const zorContractionSet &other);
  // The contractions in CompareForSort order. Rebuilt only when the count
  // changed, so that replacing a contraction keeps the old order.
  const zorContractionList &GetSortedList();

  const wxString &GetName() const { return m_Name; }

 private:
  wxString m_Name;
  zorContractionList m_ContractionList;   // cache of the map
};

// ---- Courses ----

// The levels of a course in file order, each a set named after its level.
typedef std::vector<std::unique_ptr<zorContractionSet>> zorCourseBase;

class zorCourse : public zorCourseBase {
 public:
  explicit zorCourse(const wxString &name) : m_Name(name) {}
  // A set named by the element's "name" gets every child element, and is
  // appended as the last level.
  void AddLevel(const _xmlNode *element);
  const wxString &GetName() const { return m_Name; }

 private:
  wxString m_Name;
};

// Course name to course; a lookup of a missing name enters and yields null.
WX_DECLARE_STRING_HASH_MAP(zorCourse *, zorCoursesBase);

// The courses by name; it owns them, and each course its levels.
class zorCourses : public zorCoursesBase {
 public:
  zorCourses() = default;
  ~zorCourses() { Clear(); }
  zorCourses(const zorCourses &) = delete;
  zorCourses &operator=(const zorCourses &) = delete;

  // An element named "course": a course named by its "name" with a level
  // per child "level", replacing an earlier course of that name.
  void Add(const _xmlNode *element);
  // Frees every course.
  void Clear();
  // The course of that name, or null; enters nothing.
  const zorCourse *Find(const wxString &name) const;
};

// Category to notebook page; a category that no group lists is on page 0.
WX_DECLARE_STRING_HASH_MAP(unsigned, zorGroupIndexMap);

// ---- The region filter ----

// Filter label (as translated) to region mask: 0 lists favorites, -1 every
// language with a region bit.
WX_DECLARE_STRING_HASH_MAP(int, zorLanguageFilterBase);

class zorLanguageFilter : public zorLanguageFilterBase {
 public:
  // The one table, made empty on first use; with repopulate it is emptied
  // and filled anew, so that its labels follow the interface language.
  static zorLanguageFilter &Get(bool repopulate);
  // Enters the seven labels through the message catalogue.
  void Populate();
  // The favorites label, the region labels in plain order, "All languages".
  const wxArrayString &GetSortedList();
  // 0 when either label is not in the table.
  int CompareForSort(const wxString &first, const wxString &second) const;

 private:
  zorLanguageFilter() = default;
  wxArrayString m_SortedList;   // cache of the map's labels
};

// ---- Favorites ----

// A favorite: its shown name, the catalogue language, the course and level
// it starts from, and the contractions whose state differs from that level's.
class zorFavorite {
 public:
  wxString GetDisplayName() const { return m_DisplayName; }
  wxString GetLanguage() const { return m_Language; }
  wxString GetSeries() const { return m_Series; }
  wxString GetLevel() const { return m_Level; }
  void SetDisplayName(const wxString &text) { m_DisplayName = text; }
  void SetLanguage(const wxString &text) { m_Language = text; }
  void SetSeries(const wxString &text) { m_Series = text; }
  void SetLevel(const wxString &text) { m_Level = text; }
  void Clear();
  bool IsEmpty() const { return m_DisplayName.empty(); }
  size_t GetContractionCount() const { return m_Contractions.size(); }
  // Empty for an index out of range.
  wxString GetContraction(size_t index) const;
  // Appends unless present (plain comparison).
  void AddContraction(const wxString &name);
  void RemoveContraction(const wxString &name);

 private:
  wxString m_DisplayName;
  wxString m_Language;
  wxString m_Series;
  wxString m_Level;
  wxArrayString m_Contractions;   // in order of recording, no duplicates
};

// ---- Files ----

// What contraction-set files fill: group names of the file read last, the
// categories' pages, every contraction, and the courses.
struct zorContractionSetData {
  wxArrayString groupNames;   // restarted by every file
  zorGroupIndexMap groups;    // accumulates across files
  zorContractionSet master;   // accumulates across files
  zorCourses courses;         // replaced by every "courses" section
};

// The sections of a contraction-set file, one element each.
void zorLoadCourses(const _xmlNode *node, zorCourses &courses);
void zorLoadContractions(const _xmlNode *node, zorContractionSet &master);
void zorLoadContractionGroups(const _xmlNode *node, wxArrayString &groupNames, zorGroupIndexMap &groups);
void zorLoadContractionGroup(const _xmlNode *group, wxArrayString &groupNames, zorGroupIndexMap &groups);

// Reads a contraction-set file (or its bytes) into data: "courses",
// "groups" and "contractions" children of the root in document order. The
// group-name list is restarted first. False, data untouched apart from the
// restarted list, when the file cannot be read or parsed.
bool zorReadContractionSetFile(const wxString &path, zorContractionSetData &data);
bool zorReadContractionSet(const char *bytes, size_t length, zorContractionSetData &data);

// Reads a favorite file (or its bytes) over favorite, which is not emptied
// first: "Name", "Language", "Series" and "Level" replace their fields, the
// children of "Contractions" are added. False, nothing changed, when it
// cannot be read or parsed.
bool zorReadFavoriteFile(const wxString &path, zorFavorite &favorite);
bool zorReadFavorite(const char *bytes, size_t length, zorFavorite &favorite);
// The text of the first root child "Name"; empty when none or unreadable.
wxString zorGetNameFromFavoriteFile(const wxString &path);
wxString zorGetNameFromFavorite(const char *bytes, size_t length);

// The favorite file text: root "Favorites" with "Name", "Language",
// "Series", "Level" and "Contractions" (one "Contraction" per name), every
// text written even when empty, encoding "utf-8", indentation 2.
std::string zorFavoriteFileText(const zorFavorite &favorite);
// Writes it into path through a new file renamed over it; false, path
// untouched, when it cannot be written.
bool zorWriteFavoriteFile(const wxString &path, const zorFavorite &favorite);

// The files of folder whose names end in ".xml", hidden ones included, in
// plain name order (a listing that does not depend on the file system).
std::vector<wxString> zorListXmlFiles(const wxString &folder);
