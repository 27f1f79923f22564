// The memory budget of one import. An import opens it on its thread; every
// expansion of the import's input is charged to it as it happens (a part
// inflated out of a package, a stream or section read out of a compound
// file, an object unpacked, a temporary copy written), and so is the growth
// of the XML library's heap since the import began, where the trees built
// from that input live. Past its limit the budget is spent: the readers stop
// at their next charge, and the import ends with the program's "not enough
// memory" message naming the part it was reading.
#pragma once

#include <cstddef>

enum {
  // What one import may use unless a setting says otherwise: room for the
  // largest real documents (a few thousand pages), far below what would
  // make the machine swap.
  ZQBUDGET_DEFAULT_MB = 512,
  ZQBUDGET_NAME = 64,  // room of the name of the part the budget ran out in
};

// The limit, in bytes, of the imports opened from now on (bytes < 1 restores
// the default).
void zqbudget_set_limit(long long bytes);
long long zqbudget_limit();

// The budget of the import running on this thread while it lives. An import
// opened inside another (a document inserted into one being imported) shares
// the outer one's budget.
class zqbudget_scope {
 public:
  zqbudget_scope();
  ~zqbudget_scope();
  zqbudget_scope(const zqbudget_scope &) = delete;
  zqbudget_scope &operator=(const zqbudget_scope &) = delete;

 private:
  bool outer;  // this scope opened the thread's budget
};

// Charges bytes expanded out of the part named what (null: the part last
// named). False once the budget of this thread's import is spent; always true
// when no import runs.
bool zqbudget_charge(long long bytes, const char *what);
// Whether this thread's import has spent its budget (false outside one).
bool zqbudget_spent();
// Ends this thread's import as spent, naming the part (an allocation that
// failed, whatever the figures say).
void zqbudget_exhaust(const char *what);
// The part the last spent budget of this thread ran out in ("" when none
// has run out since the last import opened).
const char *zqbudget_spent_part();

// The XML library's heap: every allocation and release it makes passes its
// size here, from any thread.
void zqbudget_heap(long long delta);
