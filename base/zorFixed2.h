// FIXED_2: amounts in hundredths (150 is 1.50), written with two decimals.
#pragma once

#include <cstdint>

typedef int64_t FIXED_2;

// Room for the text form of any FIXED_2: sign, 19 digits, point, terminator.
enum { FIXED2_TEXT_SIZE = 24 };

// The text form into out[FIXED2_TEXT_SIZE]: at least one digit before the
// point and exactly two after it ("0.05", "999.99", "1234.56"); a negative
// amount is its magnitude's form after a minus sign.
char *fixed2toa(char *out, long value);
// The amount of a decimal text: digits up to a point, then up to three
// decimals with the third rounded half up; any other character ends the
// number ("-1.5" is 0, ".5" is 50, "1.2.3" is 120). Whole parts too large
// for the type give the largest amount.
long atofixed2(const char *text);

// (value + 50) / 100, (a * b + 50) / 100 and a * 100 / b, truncated toward
// zero; a division by zero gives 0.
int fixed_2_to_int(long value);
long fixed_2_mul(long a, long b);
long fixed_2_div(long a, long b);
