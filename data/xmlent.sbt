| xmlent.sbt: the five entities of XML text become their characters; post-
| processing writes "&lt;", "&gt;" and "&amp;" for the characters that would
| have been markup. Run after markup has been dropped, so that a "<" made
| here is text.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
&lt;~<~~~~
&gt;~>~~~~
&quot;~"~~~~
&apos;~'~~~~
&amp;~&~~~~
