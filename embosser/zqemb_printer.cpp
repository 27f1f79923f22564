// The system's print queues, read from CUPS.
#include "embosser/zqemb_printer.h"

#include <cups/cups.h>

int zqembPrinterDriver::Compare(zqembPrinterDriver *a, zqembPrinterDriver *b) {
  return a->GetName().compare(b->GetName());
}

zqembPrinterDriverList::zqembPrinterDriverList(const wxString &)
    : m_list(zqembPrinterDriver::Compare) {
  cups_dest_t *dests = nullptr;
  int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; i++) {
    wxString name = wxString::FromUTF8(dests[i].name);
    if (name.empty()) continue;  // not valid UTF-8
    if (dests[i].instance) name += "/" + wxString::FromUTF8(dests[i].instance);
    Add(name);
  }
  cupsFreeDests(n, dests);
}

zqembPrinterDriverList::zqembPrinterDriverList(const wxArrayString &names)
    : m_list(zqembPrinterDriver::Compare) {
  for (const wxString &name : names) Add(name);
}

zqembPrinterDriverList::~zqembPrinterDriverList() {
  for (size_t i = 0; i < m_list.GetCount(); i++) delete m_list[i];
}

void zqembPrinterDriverList::Add(const wxString &name) {
  m_list.Add(new zqembPrinterDriver(name));
}

wxArrayString zqembPrinterDriverList::GetNames(bool (*filter)(void *, zqembPrinterDriver *),
                                               void *data) const {
  wxArrayString names;
  for (size_t i = 0; i < m_list.GetCount(); i++) {
    if (!filter || filter(data, m_list[i])) names.Add(m_list[i]->GetName());
  }
  return names;
}

zqembPrinterDriver *zqembPrinterDriverList::Find(const wxString &name) const {
  for (size_t i = 0; i < m_list.GetCount(); i++) {
    if (m_list[i]->GetName() == name) return m_list[i];
  }
  return nullptr;
}

wxString Emb_GetDriverName(const wxString &printer) {
  wxString result;
  wxString queue = printer.BeforeFirst('/');
  wxString instance = printer.AfterFirst('/');
  cups_dest_t *dests = nullptr;
  int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t *d = cupsGetDest(queue.utf8_str(), instance.empty() ? nullptr : (const char *)instance.utf8_str(),
                               n, dests);
  if (d) {
    const char *model = cupsGetOption("printer-make-and-model", d->num_options, d->options);
    if (model) result = wxString::FromUTF8(model);
  }
  cupsFreeDests(n, dests);
  return result;
}
