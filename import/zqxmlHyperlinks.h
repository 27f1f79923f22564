// Hyperlinks of imported coded text: marked links (0x10 address 0x10 text
// 0x10) become the address, the text or both, and web and e-mail addresses
// found in the text can be tagged so that the translator leaves them
// uncontracted.
#pragma once

struct zqios__s_stream;

// What a marked link becomes.
enum { ZQXML_LINK_URL = 0, ZQXML_LINK_TEXT = 1, ZQXML_LINK_BOTH = 2 };
// How found addresses are tagged.
enum {
  ZQXML_TAG_NONE = 0,
  ZQXML_TAG_CODES = 1,   // "cbi" "wb-cb" before, "txi" "wb" after
  ZQXML_TAG_STYLE = 2,   // the style "compinline" around
};

// The byte that opens an address, starts a link's text and ends the link.
enum { ZQXML_LINK_MARK = 0x10 };

// Reads coded text from in to its end and writes it to out with the links
// rewritten and, with a tagging mode, the addresses tagged. Returns 0.
int zqxml_process_hyperlinks(zqios__s_stream *out, zqios__s_stream *in, int action,
                             int removeDuplicates, int taggingMode);
// The next address in the zero-terminated buffer whose candidate byte (":"
// or "@") comes after index from: *start and *end index its first and last
// byte, or both are -1.
void find_next_address(const char *buffer, long from, long *start, long *end);
