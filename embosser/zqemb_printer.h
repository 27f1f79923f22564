// Print queues for the embosser setup, and the RizuRedi RA printer-driver
// lists: which ink printers are supported or compatible for interline print.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/string.h>

struct Emb_Model_Set;

// One print queue of the system.
class zqembPrinterDriver : public wxObject {
 public:
  explicit zqembPrinterDriver(const wxString &name) : m_name(name) {}
  ~zqembPrinterDriver() override = default;
  const wxString &GetName() const { return m_name; }
  // Ordinal, case-sensitive order of the names.
  static int Compare(zqembPrinterDriver *a, zqembPrinterDriver *b);

 private:
  wxString m_name;
};

WX_DEFINE_SORTED_ARRAY(zqembPrinterDriver *, zqembPrinterDriverArray);

// The system's print queues, sorted by name; equal names may occur twice.
// The list owns its entries. An unreadable queue list gives an empty list.
class zqembPrinterDriverList {
 public:
  // The queues CUPS knows (cupsGetDests); the argument is not used.
  explicit zqembPrinterDriverList(const wxString &unused);
  // The given names, for callers that already hold them (and for tests).
  explicit zqembPrinterDriverList(const wxArrayString &names);
  ~zqembPrinterDriverList();
  zqembPrinterDriverList(const zqembPrinterDriverList &) = delete;
  zqembPrinterDriverList &operator=(const zqembPrinterDriverList &) = delete;

  // The names, in list order, for which filter answers true (all without one).
  wxArrayString GetNames(bool (*filter)(void *, zqembPrinterDriver *), void *data) const;
  // The first entry of exactly that name, or null.
  zqembPrinterDriver *Find(const wxString &name) const;
  size_t GetCount() const { return m_list.GetCount(); }

 private:
  void Add(const wxString &name);
  zqembPrinterDriverArray m_list;
};

// The driver name of a print queue: its CUPS make and model, "" when unknown.
wxString Emb_GetDriverName(const wxString &printer);

// The regular form of a driver name: upper case, blanks removed, then every
// "ESC/P2" and every "ESC/P" removed; at most 255 characters and cut to size.
// out and name may be the same buffer.
void Emb_Regularize_TranSendSE_DriverName(char *out, const char *name, unsigned long size);

// Appends the regular forms of the "Supported:" and "Compatible:" names of
// "tsedrvrs.txt" in the set's definitions folder; a missing or malformed file
// adds nothing.
void Emb_Transend_Read_List(const Emb_Model_Set *set, wxArrayString &supported,
                            wxArrayString &compatible);

// True when the regular form of name matches an entry of list: equal ignoring
// case, or with versioned the same base and a version not below the entry's.
bool Emb_Transend_Match_To_List(wxString name, wxArrayString &list, bool versioned);

// The versioned form: every run of digits in base becomes one "#"; all the
// digits, read as one number, are added to *version (set to 0 by the caller).
void parse_printer_driver_name(const wxString &name, wxString &base, int *version);
