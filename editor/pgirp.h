// Reference page numbers: the next print page number made from the last one
// stored, when a print page code asks for it to be filled in.
#pragma once

#include <cstdint>
#include <string>

struct pgigh;
struct wordata;

// "0123456789", "jabcdefghi" and the digits of the Antoine notation, one
// after the other: value v of table t is kPgiDigits[10 * t + v].
extern const wchar_t kPgiDigits[31];
enum { PGI_DIGITS_ASCII = 0, PGI_DIGITS_LETTERS = 10, PGI_DIGITS_ANTOINE = 20 };

// value in decimal, every digit written with the table that starts at digits.
std::wstring formatDigits(unsigned value, const wchar_t *digits);
// Fills word with the next print page number after the stored indicator;
// the word gatherer calls it while the fill increment is not 0.
void pgiAutoFillRefPageNum(wordata *word, int64_t offset, int64_t position);
// Lowers the handle's reformat mark to page (not below 0).
void pgiiqs(pgigh *handle, int page);
