// Post-processing: marked XML, scanned as bytes (no parser), becomes coded
// text. Text passes through with its own space and line-end rules; elements
// the style map selects become style, heading or code texts; the "zor:"
// vocabulary (page numbers, page breaks, tabs, notes, list numbers,
// spreadsheet cells, equations), "zorml:" elements and "zor" processing
// instructions become codes; every other tag passes through as text for the
// steps after this one.
#pragma once

#include "converters/zqwrd_equation.h"

#include <cstddef>
#include <cwchar>

struct zqios__s_stream;
class zqxmlPackage;
class zqxmlStyleMap;
class zqxmlTransformParams;

// Forms of a print page number.
enum ZQXML_PAGENUM_TYPE {
  ZQXML_PAGENUM_ARABIC = 0,
  ZQXML_PAGENUM_LOWER_ROMAN = 1,
  ZQXML_PAGENUM_UPPER_ROMAN = 2,
};

// Limits of the scan.
enum {
  ZQXML_PP_STACK = 80,     // open mapped elements; deeper ones are not mapped
  ZQXML_PP_NAME_MAX = 38,  // longest tag name; a longer one is text
  ZQXML_PP_LINK_MAX = 2048,  // longest link address or picture text kept
};

// Reads in to its end and writes the coded text to out; always 0 (markup it
// cannot take passes through as text; a read error ends the input there).
//   package: classes are made display names and "zor:num" is read only with one
//   params: its AllowHlCodes decides heading codes; null allows them all
//   wordImport: heading codes only for entries of aggregation 2
//   tolerantClosing: an opening tag closes an open element of its name first
//   packagePath: where equation objects are looked up (null: none)
//   failureInfo: gets -19998 when an equation object cannot be read (may be null)
//   texPath: handed to the equation converter
//   pageNumbers: print page numbers wanted; internalPageNumbers: the mode
//     after each "run" code of a page number or indicator
int zqxml_post_process(zqxmlPackage *package, zqxmlTransformParams *params, int wordImport,
                       const zqxmlStyleMap &styleMap, zqios__s_stream *out, zqios__s_stream *in,
                       char tolerantClosing, const wchar_t *packagePath,
                       zqwrd_failure_info *failureInfo, const wchar_t *texPath, int pageNumbers,
                       int internalPageNumbers);

// The same with the style map read from styleMapStream (its scrub rules
// written to rulesStream) when both are given and the rules stream is
// active; otherwise with an empty map. Always 0.
int zqxml_post_process(zqxmlPackage *package, int wordImport, zqxmlTransformParams *params,
                       zqios__s_stream *styleMapStream, zqios__s_stream *out, zqios__s_stream *in,
                       char tolerantClosing, zqios__s_stream *rulesStream,
                       const wchar_t *packagePath, zqwrd_failure_info *failureInfo,
                       const wchar_t *texPath, int pageNumbers, int internalPageNumbers);

// get_attribute: the value of attribute name (compared without case) among
// the attributes attrs[0..length) of a tag, double quotes removed, into
// buffer[size]. False, buffer empty, when it is absent, when its value does
// not fit, or when an attribute without "=" comes first.
bool zqxml_pp_get_attribute(const char *attrs, size_t length, const char *name, char *buffer,
                            size_t size);
