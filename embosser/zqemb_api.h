// The embosser library's export marker and interface version. libzqemb is built
// with hidden visibility; only what is marked ZQEMB_EXPORT is seen by the program.
#pragma once

#if defined(__GNUC__)
#define ZQEMB_EXPORT __attribute__((visibility("default")))
#else
#define ZQEMB_EXPORT
#endif

// The interface version the program must ask for in Emb_Initialize.
enum { Emb_Version_Number_Major = 2, Emb_Version_Number_Minor = 0 };
