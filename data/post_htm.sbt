| post_htm.sbt: the last pass of the HTML and Word-package exports, after
| the HTML converter: the page gets its document type and a head that names
| its character set (the converter writes ASCII with character references,
| or UTF-8), paragraphs left empty between headings go, and list items that
| follow one another are one list.
|
| Format: one rule a line, find~replacement~state~new state~push/pop~, read
| by the scrub engine (engines/zqscb.h); "|ddd" is the byte ddd, "|256" the
| start of the text; a line that starts with "| " is a comment. Written for
| zindle.
<html>|010<body>|010~<!DOCTYPE html>|010<html>|010<head>|010<meta charset="utf-8">|010<title></title>|010</head>|010<body>|010~1~2~~
<p></p>|010~~~~~
<p></p>~~~~~
</li></ul>|010<p></p>|010<ul style="list-style: none"><li>~</li>|010<li>~~~~
</li></ul>|010<ul style="list-style: none"><li>~</li>|010<li>~~~~
