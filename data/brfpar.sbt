| brfpar.sbt: run over braille read back from formatted pages, after bar.sbt,
| to give its line codes their effect. The de-formatter keeps the blanks at
| the start of a paragraph's first line and marks its text with "PAR-IND"
| (paragraphs by indent): a line end followed by two blanks starts a
| paragraph. Lines
| kept as they were ("AS-IS" blocks, "NO-PAR": no paragraphs) keep their line
| ends, up to the next "PAR-IND". Text before any "PAR-IND" (pages whose
| formatting is kept as it is) passes unchanged.
| States: 1 before "PAR-IND", 2 paragraphs by indent, 3 lines kept.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd; a line that
| starts with "| " is a comment. Written for zindle.
| The code's own end mark is left for state 2's rules: a line end after it
| is for reading only, as a space it would be a word before the page
| settings that follow, and the first page would be laid out before them.
|028PAR-IND~|028PAR-IND~~2~~
|028par-ind~|028par-ind~~2~~
|028NO-PAR|031~|028NO-PAR|031~~3~~
|028no-par|031~|028no-par|031~~3~~
| State 2: a line or a page that begins with two blanks starts a paragraph
| there, its first line at cell 3 as on the page, on a line of its own: the
| indent alone would let a short word before it share its line. The line end after a line
| of codes is for reading only: as a space it would take a line of its own
| before a heading. A form feed, the end of a page, is a new page unless
| the text is at the top of one already: laid out again, the text may have
| ended that page itself (keeping a paragraph's last line off its foot). A
| page that ended early ends early again through its form feed, so the
| de-formatter's "PG" before the next page would only add an empty page;
| a paragraph that starts the next page still starts there.
|010  ~|010|028<|031|028ind3|031~2~~~
|012  ~|028top|031|028ind3|031~2~~~
|012~|028top|031~2~~~
|031|010  ~|031|028<|031|028ind3|031~2~~~
|031|010~|031~2~~~
|028PG|031|010  ~|028<|031|028ind3|031~2~~~
|028PG|031|010~~2~~~
|028PG|031~~2~~~
| State 3: each kept line ends with a line break, the last one too (the
| text after the block starts a line); the line end itself goes, as a space
| it would start the next line one cell to the right. The blanks that
| indent a kept line, and runs of blanks inside it, become hard spaces, so
| that the line keeps its columns. The line of codes that opens the block,
| and a line that ends in a hyphen with its own line code, end a line
| already.
|028MARKING|031|010                    ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010                   ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010                  ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010                 ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010                ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010               ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010              ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010             ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010            ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010           ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010          ~|028MARKING|031|030|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010         ~|028MARKING|031|030|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010        ~|028MARKING|031|030|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010       ~|028MARKING|031|030|030|030|030|030|030|030~3~~~
|028MARKING|031|010      ~|028MARKING|031|030|030|030|030|030|030~3~~~
|028MARKING|031|010     ~|028MARKING|031|030|030|030|030|030~3~~~
|028MARKING|031|010    ~|028MARKING|031|030|030|030|030~3~~~
|028MARKING|031|010   ~|028MARKING|031|030|030|030~3~~~
|028MARKING|031|010  ~|028MARKING|031|030|030~3~~~
|028MARKING|031|010 ~|028MARKING|031|030~3~~~
|028MARKING|031|010~|028MARKING|031~3~~~
|028<-|031|010                    ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010                   ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010                  ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010                 ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010                ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010               ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010              ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010             ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010            ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010           ~|028<-|031|030|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010          ~|028<-|031|030|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010         ~|028<-|031|030|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010        ~|028<-|031|030|030|030|030|030|030|030|030~3~~~
|028<-|031|010       ~|028<-|031|030|030|030|030|030|030|030~3~~~
|028<-|031|010      ~|028<-|031|030|030|030|030|030|030~3~~~
|028<-|031|010     ~|028<-|031|030|030|030|030|030~3~~~
|028<-|031|010    ~|028<-|031|030|030|030|030~3~~~
|028<-|031|010   ~|028<-|031|030|030|030~3~~~
|028<-|031|010  ~|028<-|031|030|030~3~~~
|028<-|031|010 ~|028<-|031|030~3~~~
|028<-|031|010~|028<-|031~3~~~
|010                    ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010                   ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010                  ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010                 ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010                ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010               ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010              ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010             ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010            ~|028l|031|030|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010           ~|028l|031|030|030|030|030|030|030|030|030|030|030|030~3~~~
|010          ~|028l|031|030|030|030|030|030|030|030|030|030|030~3~~~
|010         ~|028l|031|030|030|030|030|030|030|030|030|030~3~~~
|010        ~|028l|031|030|030|030|030|030|030|030|030~3~~~
|010       ~|028l|031|030|030|030|030|030|030|030~3~~~
|010      ~|028l|031|030|030|030|030|030|030~3~~~
|010     ~|028l|031|030|030|030|030|030~3~~~
|010    ~|028l|031|030|030|030|030~3~~~
|010   ~|028l|031|030|030|030~3~~~
|010  ~|028l|031|030|030~3~~~
|010 ~|028l|031|030~3~~~
|010~|028l|031~3~~~
  ~|030|030~3~~~
