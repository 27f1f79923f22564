// The application class of the window layer: image handlers, the hidden
// task window and the hand-over to the application's own main.
#pragma once

#include "framework/zqwxApp.h"

#include <wx/accel.h>

#include <vector>

class wxMenu;
class wxMenuBar;
class wxMenuItem;
class zqwxDialog;

class zqwxXVTApp : public zqwxApp {
 public:
  zqwxXVTApp();

  // Image handlers, the framework's start-up, then main. False when the
  // start-up failed or main cleared the run flag.
  bool OnInit() override;
  void OnInitCmdLine(wxCmdLineParser &parser) override;
  bool OnCmdLineParsed(wxCmdLineParser &parser) override;

  // Called after a dialog was built from its resource, before its layout.
  virtual void OnDialogLoaded(int dialogId, zqwxDialog *dialog);
  // The application's main program, called once from OnInit; it creates the
  // task window with xvt_app_create. The result is not used.
  virtual int main(int argc, const wchar_t **argv);

  static zqwxXVTApp *GetXVTApp();

  // Replace the wx ids of loaded menu items by the application's numbers
  // (gZQWXXVTReverseMenuItemIDMap); a submenu's items before its own item.
  static void MapMenuIDs(wxMenu *menu);
  static void MapMenuItemIDs(wxMenuItem *item);
  // A new menu bar of the task window's configuration, bound to the task
  // window's menu handler; null without a task window or resource. Built
  // from the tree the resources were read into once (xvt_res_menu_tree).
  static wxMenuBar *LoadMenuBarForTaskWin();
  // The resources' menu bar of that name read afresh, its items mapped to
  // the application's numbers; null without it.
  static wxMenuBar *LoadResourceMenuBar(const wxString &name);
  // The second shortcuts of the menu items that the resource menu bars
  // loaded so far give (Ctrl+Shift+Z beside Ctrl+Y), by command: a menu bar
  // shows one shortcut an item, and the document frames answer these.
  static const std::vector<wxAcceleratorEntry> &ExtraShortcuts();

  unsigned long m_appFlags = 0;        // flags of xvt_app_create; nothing reads them
  wxWindow *m_taskWin = nullptr;       // the hidden task window, once created
  int m_run = 1;                       // cleared by xvt_app_destroy and a fatal message

 private:
  std::vector<wxString> m_wideArgs;          // wx's arguments, converted once
  std::vector<const wchar_t *> m_wideArgv;   // null-terminated pointers into them

  ZQWX_DECLARE_DYNAMIC_CLASS(zqwxXVTApp);
};
