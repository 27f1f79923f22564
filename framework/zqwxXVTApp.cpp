// The window layer's application class.
#include "framework/zqwxXVTApp.h"
#include "framework/zqwxXVTList.h"

#include "framework/zqwxXVTMaps.h"
#include "framework/zqwxXVTTaskWin.h"

#include <wx/log.h>
#include <wx/cmdline.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <string>

ZQWX_IMPLEMENT_DYNAMIC_CLASS(zqwxXVTApp, zqwxApp)

zqwxXVTApp::zqwxXVTApp() : zqwxApp(nullptr, nullptr) {}

zqwxXVTApp *zqwxXVTApp::GetXVTApp() { return dynamic_cast<zqwxXVTApp *>(zqwxApp::GetApp()); }

static void AddImageHandler(wxImageHandler *handler) {
  if (wxImage::FindHandler(handler->GetName())) delete handler;
  else wxImage::AddHandler(handler);
}

bool zqwxXVTApp::OnInit() {
  // (The macOS automatic Window menu has no counterpart on GTK.)
  AddImageHandler(new wxXPMHandler);
  AddImageHandler(new wxPNGHandler);
  AddImageHandler(new wxJPEGHandler);
  AddImageHandler(new wxGIFHandler);
  if (!zqwxApp::OnInit(true)) return false;

  m_wideArgs.clear();
  m_wideArgv.clear();
  for (int i = 0; i < argc; i++) m_wideArgs.push_back(argv[i]);
  for (const wxString &a : m_wideArgs) m_wideArgv.push_back(a.wc_str());
  m_wideArgv.push_back(nullptr);
  main(argc, m_wideArgv.data());
  return m_run != 0;
}

namespace {

// The toolkit's own log, without the debugging and trace messages, which it
// would print on the console.
class QuietLogGui : public wxLogGui {
 protected:
  void DoLogRecord(wxLogLevel level, const wxString &msg, const wxLogRecordInfo &info) override {
    if (level == wxLOG_Debug || level == wxLOG_Trace) return;
    wxLogGui::DoLogRecord(level, msg, info);
  }
};

}  // namespace

void zqwxXVTApp::OnInitCmdLine(wxCmdLineParser &parser) {
  // A desktop program says nothing on its console unless "--debug" asks.
  // A log target that its host put in place (a test's) stays.
  bool debug = false;
  for (int i = 1; i < argc; i++) debug = debug || argv[i] == "--debug";
  wxLog *current = wxLog::GetActiveTarget();
  if (!debug && (!current || dynamic_cast<wxLogGui *>(current))) delete wxLog::SetActiveTarget(new QuietLogGui);
  parser.AddParam("", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
  // The program reads its own switches from the arguments (with values
  // after ":" or "=", abbreviations, "--stderr"), which wx would print as
  // unknown options. Behind "--" wx takes every argument for a parameter.
  std::vector<std::wstring> args = {argc > 0 ? argv[0].ToStdWstring() : std::wstring(), L"--"};
  for (int i = 1; i < argc; i++) args.push_back(argv[i].ToStdWstring());
  std::vector<wchar_t *> list;
  for (std::wstring &a : args) list.push_back(&a[0]);
  list.push_back(nullptr);
  parser.SetCmdLine(static_cast<int>(args.size()), list.data());
}

bool zqwxXVTApp::OnCmdLineParsed(wxCmdLineParser &) { return true; }

void zqwxXVTApp::OnDialogLoaded(int, zqwxDialog *) {}

int zqwxXVTApp::main(int, const wchar_t **) { return 0; }

void zqwxXVTApp::MapMenuItemIDs(wxMenuItem *item) {
  if (!item) return;
  if (wxMenu *sub = item->GetSubMenu()) MapMenuIDs(sub);
  auto it = gZQWXXVTReverseMenuItemIDMap.find(item->GetId());
  if (it != gZQWXXVTReverseMenuItemIDMap.end()) item->SetId(it->second);
}

namespace {

std::vector<wxAcceleratorEntry> &ExtraShortcutList() {
  static std::vector<wxAcceleratorEntry> extras;
  return extras;
}

void KeepExtraShortcuts(wxMenu *menu) {
  std::vector<wxAcceleratorEntry> &extras = ExtraShortcutList();
  for (wxMenuItem *item : menu->GetMenuItems()) {
    if (wxMenu *sub = item->GetSubMenu()) KeepExtraShortcuts(sub);
    for (const wxAcceleratorEntry &extra : item->GetExtraAccels()) {
      wxAcceleratorEntry entry(extra.GetFlags(), extra.GetKeyCode(), item->GetId());
      bool known = false;
      for (const wxAcceleratorEntry &e : extras) known = known || e == entry;
      if (!known) extras.push_back(entry);
    }
  }
}

}  // namespace

void zqwxXVTApp::MapMenuIDs(wxMenu *menu) {
  if (!menu) return;
  for (wxMenuItem *item : menu->GetMenuItems()) MapMenuItemIDs(item);
}

wxMenuBar *zqwxXVTApp::LoadMenuBarForTaskWin() { return xvt_menu_build_bar(xvt_res_menu_tree()); }

wxMenuBar *zqwxXVTApp::LoadResourceMenuBar(const wxString &name) {
  if (name.empty()) return nullptr;
  zqwxXVTApp *app = GetXVTApp();
  wxMenuBar *bar = LoadMenuBar(app ? app->m_taskWin : nullptr, name);
  if (!bar) return nullptr;
  for (size_t i = 0; i < bar->GetMenuCount(); i++) MapMenuIDs(bar->GetMenu(i));
  for (size_t i = 0; i < bar->GetMenuCount(); i++) KeepExtraShortcuts(bar->GetMenu(i));
  return bar;
}

const std::vector<wxAcceleratorEntry> &zqwxXVTApp::ExtraShortcuts() { return ExtraShortcutList(); }
