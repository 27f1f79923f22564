// Module state of the mathematics translation, shared by its files only.
#pragma once

#include <cstdint>
#include <string>

class Filter;

struct zqmav__s_state {
  int iTechEnd;            // look-ahead carried from one tree to the next
  int setnum;              // open over/under constructs
  int func_space_watch;    // 0 idle, 1 waiting for a script to end, 2 script seen
  int func_space_hold;     // nested function names waiting
  int in_tim;              // a short literary text between mathematics is open
  int in_owb;              // a multi-letter word of such a text is open
  int nBB;                 // capitals in blackboard bold
  int in_math;             // between a start and an end of mathematics
  int display;             // that mathematics is displayed (\[ or an equation)
  int math_text;           // a text inside mathematics is open
  int symbase;             // radix of a character given by number: 0, 8, 10, 16
  uint32_t symval;         // its value
  int not_equal;           // a not prefix waits for the next equals sign
  int fence_check;         // 0 none, 2 a big left fence opened, 1 its character written
  int in_alignment;        // 0 none, 1 alignment, 2 array
  int in_verbatim;         // nesting of verbatim text
  long enumer;             // item number of the current enumerated item
  int Flaggreat, Flagless; // array flags
  int CurrentParagraphStyle;   // style opened last, -1 none
  int paragraph_resolved;      // 1 while that style still needs its end code
  Filter *filter;              // the running conversion's filter
  long footnotes;              // footnotes numbered so far
  long enum_offset;            // \\setcounter's shift of the enumerated items' numbers
  long enum_shift;             // -1 while the list's first run holds no "\\item"
};

extern zqmav__s_state zqmav_state;

// The TeX source with its mathematics rewritten into the forms the grammar
// reads ("$$", "\over", "\choose", "\binom", "{,}", a raised "\circ",
// both scripts in either order, the space after a comma); the text around
// the mathematics is unchanged.
std::string zqmav_math_forms(const std::string &source);
