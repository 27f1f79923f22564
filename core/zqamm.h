// Sorted string table: strings kept in strcmp order, each with a data block of
// fixed length, and a current position that the operations move.
#pragma once

#include <cstdint>

// Allocated by ammini, freed by ammfin; fields are private by agreement.
struct ammh {
  uint64_t data_length;  // bytes of data kept per entry (0 allowed)
  uint64_t growth;       // entries added to the arrays when they are full
  uint64_t capacity;     // entries the arrays can hold
  uint64_t count;        // entries in the table
  uint64_t string_size;  // bytes allocated for the strings
  uint64_t string_used;  // bytes of the string buffer in use
  uint64_t position;     // 0..count; count means past the end
  unsigned char *data;   // capacity * data_length bytes; entry i at i * data_length
  uint64_t *offsets;     // capacity offsets of the strings into strings
  char *strings;         // the strings, zero-terminated, in order of insertion
};

// A new table with room for capacity entries of average_length characters;
// null without memory.
ammh *ammini(uint64_t capacity, uint64_t growth, uint64_t average_length, uint64_t data_length);
void ammfin(ammh *table);
// Binary search: 1 and the entry's data in data_out (may be null), position on
// it; 0 and the position where string would be inserted.
int ammfnd(ammh *table, const char *string, void *data_out);
// Inserts at the current position and stays on the new entry; 1, or 0 without
// memory (table unchanged).
int amminc(ammh *table, const char *string, const void *data);
// amminc; without memory, message -1 of "ammini" at level 200.
int ammins(ammh *table, const char *string, const void *data);
// The entry at the position (string valid until the next insertion); 0 past the end.
int ammcur(ammh *table, const char **string_out, void *data_out);
int ammnxt(ammh *table, const char **string_out, void *data_out);
int ammprv(ammh *table, const char **string_out, void *data_out);
// Sets the position (negative: past the end); 1 when it is on an entry.
int ammsce(ammh *table, int64_t n);
// Moves the position by delta, not beyond the end; 1 when on an entry.
int ammace(ammh *table, int64_t delta);
uint64_t ammcue(const ammh *table);
uint64_t ammnen(const ammh *table);
// Overwrites the data of the current entry; 0 past the end.
int ammscv(ammh *table, const void *data);
// Removes the current entry; the removed string's length + 1 (0 past the end).
uint64_t ammdel(ammh *table);
