// The memory budget of one import.
#include "core/zqbudget.h"

#include <atomic>
#include <cstdio>

namespace {

std::atomic<long long> g_limit{0};  // 0: the default
std::atomic<long long> g_heap{0};   // the XML library's live bytes, process-wide

// The budget of the import running on this thread.
struct Budget {
  int depth = 0;                    // open scopes; 0 outside an import
  long long limit = 0;              // bytes
  long long heap_base = 0;          // g_heap when the import began
  long long expanded = 0;           // bytes charged by the readers
  bool spent = false;
  char current[ZQBUDGET_NAME] = ""; // the part being read
  char spent_in[ZQBUDGET_NAME] = "";  // the part it ran out in
};
thread_local Budget t_budget;

void Copy(char *to, const char *from) { std::snprintf(to, ZQBUDGET_NAME, "%s", from ? from : ""); }

void Spend(Budget &b) {
  if (b.spent) return;
  b.spent = true;
  Copy(b.spent_in, b.current[0] ? b.current : "?");
}

}  // namespace

void zqbudget_set_limit(long long bytes) { g_limit = bytes > 0 ? bytes : 0; }

long long zqbudget_limit() {
  long long limit = g_limit;
  return limit > 0 ? limit : (long long)ZQBUDGET_DEFAULT_MB << 20;
}

zqbudget_scope::zqbudget_scope() : outer(t_budget.depth == 0) {
  Budget &b = t_budget;
  if (outer) {
    b.limit = zqbudget_limit();
    b.heap_base = g_heap;
    b.expanded = 0;
    b.spent = false;
    b.current[0] = b.spent_in[0] = 0;
  }
  ++b.depth;
}

zqbudget_scope::~zqbudget_scope() { --t_budget.depth; }

bool zqbudget_spent() {
  Budget &b = t_budget;
  if (b.depth == 0) return false;
  if (!b.spent && g_heap - b.heap_base > b.limit) Spend(b);
  return b.spent;
}

bool zqbudget_charge(long long bytes, const char *what) {
  Budget &b = t_budget;
  if (b.depth == 0) return true;
  if (what) Copy(b.current, what);
  if (bytes > 0) b.expanded += bytes;
  if (b.expanded > b.limit) Spend(b);
  return !zqbudget_spent();
}

void zqbudget_exhaust(const char *what) {
  Budget &b = t_budget;
  if (b.depth == 0) return;
  if (what) Copy(b.current, what);
  Spend(b);
}

const char *zqbudget_spent_part() { return t_budget.spent_in; }

void zqbudget_heap(long long delta) { g_heap.fetch_add(delta, std::memory_order_relaxed); }
