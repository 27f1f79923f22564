// Embedded objects (pictures above all) that the coded text names with a
// "gd~" code, their multilingual labels, and the collection that belongs to
// a document's formatter handle.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class wxMemoryBuffer;
class wxXmlNode;
class wxZipOutputStream;
class zqwxZipInputStream;
class pgiEmbeddedObjectCollection;
struct pgigh;
struct pgich;
struct s__zqemb_braille_dim;

// Texts of one label in several languages, by wxLanguage value.
typedef std::map<int, wxString> pgiEmbeddedObjectLabelTextBase;

// A label placed on an object: print and braille texts per language.
class pgiEmbeddedObjectLabel : public wxObject {
 public:
  pgiEmbeddedObjectLabel() = default;

  // The text in that language; else that of another language the label has
  // (the lowest language value); else empty.
  wxString GetText(int language) const;
  wxString GetBraille(int language) const;
  void SetText(int language, const wxString &text) { print[language] = text; }
  void SetBraille(int language, const wxString &text) { braille[language] = text; }
  void SetPos(const wxPoint &point) { pos = point; }
  void SetWrapSize(int size) { wrap_size = size; }
  // Position 0, 0 and no wrap size; the texts stay.
  void Reset(int flag = 0);

  pgiEmbeddedObjectLabelTextBase print;    // print texts
  pgiEmbeddedObjectLabelTextBase braille;  // braille texts
  wxPoint pos{0, 0};                       // in units of the object's label coordinate base
  int wrap_size = -1;                      // -1 none
};

// The labels of one object, with the languages they are available in.
class pgiEmbeddedObjectLabelArray {
 public:
  // Adds the language's canonical name (en_US) to the available languages
  // unless it is there already (compared without case); false for a
  // language the toolkit has no information on.
  bool AddAvailableLanguage(int language);
  // Sets the current language when current_name names a known language, and
  // the available-languages text.
  void LoadAvailableLanguages(const wxString &current_name, const wxString &available);

  std::vector<std::unique_ptr<pgiEmbeddedObjectLabel>> labels;  // owned
  wxString available;  // canonical names separated by commas
  int current = 0;     // wxLanguage value; 0 none
};

// An object embedded in a document. Concrete classes register with the
// toolkit's dynamic class information, so that a collection can make them
// from the class name stored in a file (only classes on the allow-list of
// pgiEmbeddedObjectCollection::AllowObjectClass).
class pgiEmbeddedObject : public wxObject {
  wxDECLARE_ABSTRACT_CLASS(pgiEmbeddedObject);

 public:
  pgiEmbeddedObject() = default;
  ~pgiEmbeddedObject() override;
  pgiEmbeddedObject(const pgiEmbeddedObject &) = delete;
  pgiEmbeddedObject &operator=(const pgiEmbeddedObject &) = delete;

  virtual bool Edit(pgiEmbeddedObjectCollection *collection, s__zqemb_braille_dim *dim) {
    return false;
  }
  // Takes buffer as the native data, deleting the one held before.
  virtual void SetNative(wxMemoryBuffer *buffer);
  // Reads the object's attributes and entries; false when it cannot.
  virtual bool Load(wxXmlNode *element, const wxString &name, zqwxZipInputStream &zip) = 0;
  // Writes its attributes, children and entries; false when it cannot.
  virtual bool Save(wxXmlNode *element, wxZipOutputStream &zip) = 0;
  virtual void InchSize(double *width, double *height) const;
  virtual void MillimeterSize(double *width, double *height) const;
  // Renders the object for an embosser; the base clears *flag and gives 0.
  virtual int RenderForEmbosser(wxMemoryBuffer &out, const wxString &text,
                                s__zqemb_braille_dim *dim, int *flag);

  // Braille lines the object takes, 10 mm to a line, rounded up to whole
  // hundredths of a line first; 0 for a null object.
  static int LineCount(const pgiEmbeddedObject *object);
  // length * target / label coordinate base, rounded.
  int ScaleTo(int length, int target) const;
  wxPoint ScaleTo(const wxPoint &point, const wxSize &size) const;
  // Read or write the "labels" child of element; subclasses call them from
  // Load and Save.
  bool LoadLabels(wxXmlNode *element);
  bool SaveLabels(wxXmlNode *element) const;

  unsigned char alignment = 'l';  // 'l' left, 'c' centre, 'r' right
  unsigned char flag_a = 0;       // for subclasses
  int label_base = 100;           // label coordinate base
  wxString name;                  // the name the codes use
  int64_t value = 0;              // for subclasses
  wxMemoryBuffer *native = nullptr;  // native data; owned
  unsigned char flag_b = 0;       // for subclasses
  int graphics_kind = 12;         // handed to the document's graphics-use callback
  pgiEmbeddedObjectLabelArray labels;
  int ref_count = 0;              // references met since the counts were reset

 private:
  friend class pgiEmbeddedObjectCollection;
  int holders_ = 0;  // collections holding the object; the last one destroys it
};

// The objects of one document, by name.
class pgiEmbeddedObjectCollection {
 public:
  pgiEmbeddedObjectCollection();
  ~pgiEmbeddedObjectCollection();  // lets go of every object
  pgiEmbeddedObjectCollection(const pgiEmbeddedObjectCollection &) = delete;
  pgiEmbeddedObjectCollection &operator=(const pgiEmbeddedObjectCollection &) = delete;

  // The object of that name, its reference count raised by one; or null.
  pgiEmbeddedObject *Find(const wxString &name);
  // The object that the code at offset names (the text after the code's
  // first "~"), read through the handle; counted as above.
  pgiEmbeddedObject *Find(int64_t offset);
  // Stores object under its own name, replacing an object of that name.
  void Add(pgiEmbeddedObject *object);
  // Attaches the collection to the handle, both ways.
  void SetDoc(pgigh *handle);
  pgigh *Doc() const { return doc_; }
  // The embeddable form of base, made unique with "#2", "#3" ...
  wxString UniqueName(const wxString &base) const;
  // Only the ASCII letters and digits of name, letters in lower case.
  static wxString EmbeddableName(const wxString &name);
  wxString DisplayName(const wxString &name) const { return name; }
  void ResetReferenceCounts();
  void PurgeUnreferenced();
  // Reads the collection's entry and every object it lists. False when the
  // entry is missing or no XML, or when any object could not be made or
  // loaded; the objects that did load stay.
  bool Load(zqwxZipInputStream &zip);
  // Writes every object and then the collection's entry; false at the first
  // failure.
  bool Save(wxZipOutputStream &zip);

  size_t Count() const { return objects_.size(); }
  int Id() const { return id_; }
  // Object classes that Load may construct from a file's "class" attribute.
  // A class must also derive from pgiEmbeddedObject.
  static void AllowObjectClass(const wxString &class_name);

  // The namespace written on the root element; files are read without it.
  static const char *const kNamespace;

 private:
  friend pgiEmbeddedObjectCollection *pgiobj_duplicate(pgigh *, pgigh *);
  void Hold(pgiEmbeddedObject *object);
  static void Release(pgiEmbeddedObject *object);
  pgiEmbeddedObject *Construct(const wxString &class_name) const;

  std::map<wxString, pgiEmbeddedObject *> objects_;  // sorted, so files come out the same
  pgigh *doc_ = nullptr;
  int id_;
};

// ---- What the formatter and the document layer call ----

// The handle's collection, made empty and attached on first use.
pgiEmbeddedObjectCollection *pgiobj(pgigh *handle);
// A collection holding the objects of source's collection, attached to
// handle; null when source has none.
pgiEmbeddedObjectCollection *pgiobj_duplicate(pgigh *handle, pgigh *source);
// Lets go of the handle's collection and clears the pointer.
void pgiobj_release(pgigh *handle);
// *counter + 1; the line count of the object that the cells name (counted
// as referenced), else 0.
int pgiobj_count_lines(pgigh *handle, int *counter, const pgich *cells, int count);
// 1 when a graphic may share the page's graphics mode *state (which it may
// set), 0 when the page must end before it.
int pgiobj_update_graphics_use(pgigh *handle, const pgich *cells, int count, int first,
                               int *state, int object_flag);
// The object name that cells spell: Unicode, lower case.
wxString GetNameFromCode(const pgich *cells, int count);
