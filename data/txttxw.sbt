| txttxw.sbt: the last pass of the text exports, into the file: the internal
| characters become the file's. The blank placeholder (30) is a space, the
| assisted hyphen (29) a hyphen, and the soft hyphen (vemsi EC 41) goes, as
| it only marks where a word may be divided.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); a line that starts with "| " is a
| comment. State 1 is the text, state -2 the inside of a code, whose bytes
| the engine drops. Written for zindle.
|030~ ~~~~
|029~-~~~~
|236A~~~~~
