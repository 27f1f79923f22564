// The program's wiring: every entry point through which a lower layer
// reaches the program, installed once at start-up, and the list of those
// that may stay empty.
#pragma once

#include <string>
#include <vector>

// Installs every hook the application layer fills, the document layer's
// own among them. Runs first in the application's start, before any
// document, setting or window exists; installing twice changes nothing.
void zorWireApplication();

// One member of a hook table, by name.
struct zorHookSlot {
  const char *name;      // "table.member"
  bool installed;        // the member is not null now
  const char *mayStayEmpty;   // why it may be null, or null when it must be set
};

// Every member of every hook table, as it stands now.
std::vector<zorHookSlot> zorHookSlots();

// The names of the members that are null and may not be.
std::vector<std::string> zorUnwiredHooks();
