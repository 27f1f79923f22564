// The program's print record, shared by every document that has none of its own.
#include "framework/zqwxXVTPrint.h"

PRINT_RCD *g_print_rcd = nullptr;
