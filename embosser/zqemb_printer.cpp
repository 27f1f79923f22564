// The system's print queues, read from CUPS.
#include "embosser/zqemb_printer.h"

#include "platform/zqprint.h"

int zqembPrinterDriver::Compare(zqembPrinterDriver *a, zqembPrinterDriver *b) {
  return a->GetName().compare(b->GetName());
}

zqembPrinterDriverList::zqembPrinterDriverList(const wxString &)
    : m_list(zqembPrinterDriver::Compare) {
  std::vector<std::string> queues;
  zqpf_list_printers(&queues);
  for (const std::string &queue : queues) {
    wxString name = wxString::FromUTF8(queue);
    if (name.empty()) continue;  // not valid UTF-8
    Add(name);
  }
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
  return wxString::FromUTF8(zqpf_printer_make_and_model(printer.utf8_str()));
}
