// Whether a style covers whole lines. A linear style's name ends with ".";
// the rest are character styles that run inside a line.
#pragma once

// True when name is not empty and ends with ".".
bool zorStyleIsLinear(const char *name);
