// The character tables of the mathematics translation (Quoricode values).
#pragma once

#include <cstdint>

extern const uint32_t GreekLet[60];
extern const uint32_t ArrowSymb[68];
extern const uint32_t binops[60];
extern const uint32_t binopsQuoricode[8];
extern const uint32_t binrels[112];
extern const uint32_t twoStacChar314[8][3];
extern const uint32_t threeStacChar314[4][5];
extern const uint32_t ConDelim[12];
extern const uint32_t LatinLatt[16];
extern const uint32_t Miscellan[120];
extern const uint32_t twoStacChar318[8][3];
extern const uint32_t negrels[68];
extern const uint32_t fenceQuoricode[8];
extern const uint32_t fenceAtr[16];
extern const uint32_t fenceQuoricode1[4];
extern const uint32_t cQuoricode7[19];
extern const uint32_t dotsIntegral[3];
extern const char *const Fraction[3];
extern const char *const SlantFrac[3];
extern const char *const index_sqRoot[3];
extern const char *const sqRoot[3];
extern const char *const Functions[39];
// The blackboard-bold capital of letter 1..26, or 0.
uint32_t zqmav_blackboard_bold(int letter);
