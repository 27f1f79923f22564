// The embosser library's export marker and interface version. libzqemb is built
// with hidden visibility; only what is marked ZQEMB_EXPORT is seen by the program.
#pragma once

#if defined(__GNUC__)
#define ZQEMB_EXPORT __attribute__((visibility("default")))
#else
#define ZQEMB_EXPORT
#endif

// The interface version the program must ask for in Emb_Initialize.
enum { EMB_VERSION_MAJOR = 2, EMB_VERSION_MINOR = 0 };

extern "C" {
// EMB_VERSION_MAJOR and EMB_VERSION_MINOR, for a caller that loads the library.
ZQEMB_EXPORT int Emb_Version_Number_Major(void);
ZQEMB_EXPORT int Emb_Version_Number_Minor(void);
}
