// Compiles the readable source of the WordPerfect style-set file into
// "wpstyles.wsc". The layout is in zq_wsc.cpp.
#pragma once

#include <string>

// True with out filled; false with a message naming the line in error.
bool zq_wsc_compile(const std::string &source, std::string *out, std::string *error);
