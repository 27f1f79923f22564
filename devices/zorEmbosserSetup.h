// The embosser setup dialog: choosing, adding, changing and removing
// embosser configurations and setting the page of the chosen one, for one
// document or for the whole program. Main thread only.
#pragma once

#include "core/zqslistr.h"
#include "docdata/zorEmbosser.h"

class wxWindow;
struct s_event;
struct Emb_Configuration__struct;

// The dialog's record, on the stack of zorPostEmbosserSetup.
struct zorEmbosserDialog {
  Emb_Configuration__struct *configuration;   // the document's; null program-wide
  ZOR_BRAILLE_DIM initial;                    // the record the dialog started from
  ZOR_BRAILLE_DIM working;                    // used while the selection has no record of its own
  wxWindow *window;
  s_zq_slistr_sl_def *configurations;         // entry 0 the default; data: the configuration
  int selection;
  s_zq_slistr_sl_def *forms;                  // descriptions, sorted; data: the form name
  char formNames[1024];
  int programWide;
  int accepted;
  // Stored configurations that could not be loaded (data: their store):
  // they are not in the list, and the clean-up after OK must not take them
  // for removed ones.
  s_zq_slistr_sl_def *unloaded;
};

// Dialog 1032 for the document's configuration, or over the stored
// configurations when it is null; 1 when it ended with OK.
int zorPostEmbosserSetup(Emb_Configuration__struct *configuration);
long DLG_BRSETUP_eh(wxWindow *window, s_event *ev);

// The library's configuration editor under the program's help topics: 0
// when the user confirmed it. A confirmed configuration is marked edited; a
// new one gets the page of its form.
int ZOREmb_Configuration_Edit(Emb_Model_Set *set, Emb_Configuration__struct *configuration,
                              wxWindow *parent, int (*nameExists)(const char *, void *),
                              void *data, int newConfiguration);
// 1 when an entry of the list (a s_zq_slistr_sl_def) has that name, without case.
int config_name_exists(const char *name, void *list);
// The help topic of the editor's page.
void on_panel_change(int panel, void *window);
