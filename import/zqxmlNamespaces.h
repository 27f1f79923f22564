// The namespaces that marked XML, the stylesheets that make it and the
// steps that read it share. The stylesheets spell these URIs literally.
#pragma once

// Marked XML: its default namespace; the MathML walk declares it as
// ZQXML_MARKED_PREFIX where it writes code elements.
extern const char ZQXML_MARKED_NS[];     // "urn:zindle:marked-xml"
extern const char ZQXML_MARKED_PREFIX[]; // "zorml"
// Codes inside marked XML ("zor:tab" and the elements post-processing keeps
// as text).
extern const char ZQXML_CODES_NS[];      // "urn:zindle:codes"
extern const char ZQXML_CODES_PREFIX[];  // "zor"
// The stylesheets' extension functions ("wordrel").
extern const char ZQXML_XSL_EXT_NS[];    // "urn:zindle:xsl-extensions"
