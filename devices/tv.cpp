// The TactileView editor's launcher and the locale-identifier table.
#include "devices/tv.h"

lcidHelper globalLcidHelper;

wxString tv::GetPath() { return wxString(); }

long tv::Execute() { return 0; }

unsigned long tv::FindWindow(unsigned long id, bool launch) {
  if (id == 0 && launch) Execute();
  return 0;
}

long tv::Insert(zorWindSpecs *, const wxString &) {
  Execute();
  return 0;
}

bool zorTactileViewIsInstalled() { return !tv::GetPath().empty(); }

void lcidHelper::Init() { globalLcidHelper.m_ready = true; }

wxLanguage lcidHelper::lcidToLanguage(uint16_t lcid) {
  if (!globalLcidHelper.m_ready) Init();
  auto found = globalLcidHelper.m_map.find(lcid);
  if (found != globalLcidHelper.m_map.end()) return found->second;
  globalLcidHelper.m_map[lcid] = wxLANGUAGE_DEFAULT;
  return wxLANGUAGE_DEFAULT;
}
