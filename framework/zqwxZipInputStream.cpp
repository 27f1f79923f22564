// Indexed zip input.
#include "framework/zqwxZipInputStream.h"

#include "core/zqbudget.h"

zqwxZipInputStream::zqwxZipInputStream(wxInputStream &stream, wxMBConv &conv)
    : wxZipInputStream(stream, conv) {
  BuildIndex();
}

zqwxZipInputStream::zqwxZipInputStream(wxInputStream *stream, wxMBConv &conv)
    : wxZipInputStream(stream, conv) {
  BuildIndex();
}

zqwxZipInputStream::~zqwxZipInputStream() { FreeIndexEntries(); }

void zqwxZipInputStream::BuildIndex() {
  // Stops at the first entry the toolkit cannot read: what came before it
  // stays usable, and a stream that is no archive gives an empty index.
  while (wxZipEntry *entry = GetNextEntry()) {
    wxZipEntry *&slot = index[entry->GetName(wxPATH_NATIVE)];
    delete slot;  // a later entry of the same name wins
    slot = entry;
  }
}

void zqwxZipInputStream::FreeIndexEntries() {
  for (auto &item : index) delete item.second;
  index.clear();
}

bool zqwxZipInputStream::OpenEntry(const wxString &name, long long *size) {
  zqwxZipInputStreamIndex::iterator it = index.find(name);
  if (it == index.end() || !it->second) {
    if (size) *size = 0;
    return false;
  }
  if (size) *size = it->second->GetSize();
  entryName = std::string(name.utf8_str());
  return wxZipInputStream::OpenEntry(*it->second);
}

size_t zqwxZipInputStream::OnSysRead(void *buffer, size_t size) {
  size_t got = wxZipInputStream::OnSysRead(buffer, size);
  if (got > 0 && !zqbudget_charge(static_cast<long long>(got), entryName.c_str())) {
    m_lasterror = wxSTREAM_READ_ERROR;
    return 0;
  }
  return got;
}
