// Non-re-entrancy flag: guards work that must not start again while it is
// still on the stack (an event handler re-entering a conversion).
#pragma once

struct zqerr__s_report;

struct zqcrt__s_section {
  int held;                  // 1 while the guarded work runs
  zqerr__s_report *report;   // where misuse is recorded under "zqcrt"; not owned
};

void zqcrt_section_create(zqcrt__s_section *section, zqerr__s_report *report);
// 0 and held; -1 (recorded) when already held.
int zqcrt_section_activate(zqcrt__s_section *section);
// 0 and released; -2 (recorded) when not held.
int zqcrt_section_deactivate(zqcrt__s_section *section);
