// The page loop's entry points into the format helpers (tables), kept free
// of wx so that the code words can name them.
#pragma once

#include <cstdint>

struct pgigh;
struct wordata;
class zqwxFormatHelper;

// Code type 172 at offset: 0 when a helper became current (*helper), 1 when
// the table is to be formatted as ordinary text (its layout failed before).
int pgitab_start(pgigh *handle, int64_t offset, int option_set, const char *letters,
                 zqwxFormatHelper **helper);
int pgitab_tainted(zqwxFormatHelper *helper);
int pgitab_put_page(zqwxFormatHelper *helper);
int pgitab_store(zqwxFormatHelper *helper, const wordata *item);
void pgitab_range(zqwxFormatHelper *helper, int64_t *start, int64_t *end);
zqwxFormatHelper *pgitab_find(pgigh *handle, int64_t offset, int tables_only);
unsigned pgitab_delete(pgigh *handle, int64_t offset, int64_t *min_start, int after);
void pgitab_free(pgigh *handle);
// The untainted helper whose range holds offset: 1 with its range, first
// page index and grid page count, else 0.
int pgitab_span(pgigh *handle, int64_t offset, int64_t *start, int64_t *end, int *first_page,
                int *page_count);
