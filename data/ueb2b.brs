# Unified English Braille, contracted (grade 2), braille to print. Input
# table ueb2b.sct; the rules shared with uncontracted braille are in
# uebb.inc. This file reads the contractions back; where a cell has several
# meanings (a lower cell is punctuation, a lower groupsign or a lower
# wordsign; a letter standing alone is its wordsign) the position decides,
# as the code's usage rules fix where each meaning may be written.
name "UEB contracted, braille to print"
output print
linemode 1

include "uebb.inc"
include "uebmb.inc"
include "uebmb2.inc"

# ---- Grade 1 mode of a number ----
# The numeric indicator sets grade 1 mode to the end of the symbols-sequence
# (a space, a hyphen, a dash, a slash or the grade 1 terminator ends it):
# dots 35 or 26 before a number there are level indicators (#dm9#b).
state g1n
class g1nend ' ' 0x1e '-' 0xff 0x1c
'#' if !g1n !incode => nothing consume 0 set g1n prio 99
g1nend if g1n => nothing consume 0 clear g1n prio 99
";'" if g1n => nothing consume 0 clear g1n prio 99
"_/" if g1n => nothing consume 0 clear g1n prio 99
",-" if g1n => nothing consume 0 clear g1n prio 99
"9#" before aj if g1n => nothing set num sup clear g1s nows prio 30
"5#" before aj if g1n => nothing set num sub clear g1s nows prio 30

# What may follow a word that stands alone: a space, the end, a code, or a
# cell that is closing punctuation here.
# Lower cells count as punctuation only where a space or more punctuation
# follows them; a hyphen joins words that each stand alone.
class bsp ' ' 0x1e 0xff 0x1c 0x1f
class bpunct '1' '2' '3' '4' '6' '8' '0'
class bend bsp '-'
pattern closer = "\">" | ".>" | "_>" | ",0" | ",-" | ",'" | ".'" | "^'" | "_'" | "@'"
pattern balone = bend | bpunct balone | closer | '\'' bapos
pattern bapos = ',' bapos | 's' balone | 'd' balone | "ll" balone | "re" balone | "ve" balone | 't' balone | balone
# What continues a word: a letter, a contraction, a capital inside a word.
class bword letter '&' '=' '(' '!' ')' '*' '<' '%' '?' ':' '$' ']' '\\' '[' '/' '>' '+' '5' '7' '9'
class il5 "defhklmnopqrstuwy!*?:\\"
class il45 "uw!?:"
class il456 "chmsw!"
class fl46 "dents"
class fl56 "eglnsty"
# Lower groupsigns inside a word continue it when more of the word follows.
class lowmid '1' '2' '3' '6' '7'
# A modifier (accent) with its letter continues a word too: "p^%orto" is
# one word, not the wordsign "people" before it.
class modsign '/' '*' '%' '3' '&' '$' ']'
pattern bcont = bword | '"' il5 | '^' il45 | '_' il456 | '.' fl46 | ';' fl56 | lowmid bcont | ',' bcont \
              | '^' modsign

pattern salone = balone | "n't" balone

# Where a word would stand alone, the reading as a word applies unless
# something that continues the word follows. The guards below say so; they
# match the sign, change nothing but "nows" and let the other readings of
# the same sign apply. (Written this way round, a word at the very end of
# the input, where no context can be seen, still reads as a word.)
class nonsp 0x01-0xfe except ' ' 0x1c 0x1f
# After an apostrophe, only 's, 'd, 't, 'll, 're and 've leave a word alone,
# in capitals too (THAT'S ,,t',s).
class apx bword except "sdtlrv"
class bnl bword except 'l'
class bne bword except 'e'
pattern apcont = apx | ',' apcont | '"' il5 | '^' il45 | '_' il456 | 's' bcont | 'd' bcont | 't' bcont | 'l' bnl | "ll" bcont \
               | 'r' bne | "re" bcont | 'v' bne | "ve" bcont
# A prefix cell with what follows is a sign (x±y "x_6y", f(x) "f\"<x\">",
# a slash) or an opening bracket, which a word that stands alone never
# touches; a closing bracket, the em dash, a closing guillemet and the
# terminators of typeforms and grade 1 passages are closing punctuation.
class qsign nonsp except '>' ',' '#' '\''
class dsign nonsp except '>' '#' '\''
class usign nonsp except '>' '0' '#' '\''
class csign nonsp except '#' '\''
pattern tdsym = '#' csign
pattern pfxsign = '"' (qsign | tdsym) | '.' (dsign | tdsym) | '_' (usign | tdsym) | '^' (csign | tdsym) \
                | ';' csign | '@' (csign | tdsym)
# Punctuation before a backslash or slash does not end the word (c:\), nor
# does an ellipsis before a letter (b...but).
pattern wordcont = bcont | '#' | pfxsign | bpunct bcont | bpunct '#' | bpunct "_*" | bpunct "_/" | "444" bcont | '\'' apcont \
                 | ";9#" | ";5#"
defaults if !wd !g1s !g1w !g1p !num
"ab" before wordcont if !nows => nothing consume 0 set nows prio 25
"abv" before wordcont if !nows => nothing consume 0 set nows prio 27
"ac" before wordcont if !nows => nothing consume 0 set nows prio 25
"acr" before wordcont if !nows => nothing consume 0 set nows prio 27
"af" before wordcont if !nows => nothing consume 0 set nows prio 25
"afn" before wordcont if !nows => nothing consume 0 set nows prio 27
"afw" before wordcont if !nows => nothing consume 0 set nows prio 27
"ag" before wordcont if !nows => nothing consume 0 set nows prio 25
"ag/" before wordcont if !nows => nothing consume 0 set nows prio 27
"alm" before wordcont if !nows => nothing consume 0 set nows prio 27
"alr" before wordcont if !nows => nothing consume 0 set nows prio 27
"al" before wordcont if !nows => nothing consume 0 set nows prio 25
"al?" before wordcont if !nows => nothing consume 0 set nows prio 27
"alt" before wordcont if !nows => nothing consume 0 set nows prio 27
"alw" before wordcont if !nows => nothing consume 0 set nows prio 27
"2c" before wordcont if !nows => nothing consume 0 set nows prio 25
"2f" before wordcont if !nows => nothing consume 0 set nows prio 25
"2h" before wordcont if !nows => nothing consume 0 set nows prio 25
"2l" before wordcont if !nows => nothing consume 0 set nows prio 25
"2n" before wordcont if !nows => nothing consume 0 set nows prio 25
"2s" before wordcont if !nows => nothing consume 0 set nows prio 25
"2t" before wordcont if !nows => nothing consume 0 set nows prio 25
"2y" before wordcont if !nows => nothing consume 0 set nows prio 25
"bl" before wordcont if !nows => nothing consume 0 set nows prio 25
"brl" before wordcont if !nows => nothing consume 0 set nows prio 27
"*n" before wordcont if !nows => nothing consume 0 set nows prio 25
"3cv" before wordcont if !nows => nothing consume 0 set nows prio 27
"3cvg" before wordcont if !nows => nothing consume 0 set nows prio 29
"cd" before wordcont if !nows => nothing consume 0 set nows prio 25
"dcv" before wordcont if !nows => nothing consume 0 set nows prio 27
"dcvg" before wordcont if !nows => nothing consume 0 set nows prio 29
"dcl" before wordcont if !nows => nothing consume 0 set nows prio 27
"dclg" before wordcont if !nows => nothing consume 0 set nows prio 29
"ei" before wordcont if !nows => nothing consume 0 set nows prio 25
"f/" before wordcont if !nows => nothing consume 0 set nows prio 25
"fr" before wordcont if !nows => nothing consume 0 set nows prio 25
"gd" before wordcont if !nows => nothing consume 0 set nows prio 25
"grt" before wordcont if !nows => nothing consume 0 set nows prio 27
"h]f" before wordcont if !nows => nothing consume 0 set nows prio 27
"hm" before wordcont if !nows => nothing consume 0 set nows prio 25
"hmf" before wordcont if !nows => nothing consume 0 set nows prio 27
"imm" before wordcont if !nows => nothing consume 0 set nows prio 27
"xs" before wordcont if !nows => nothing consume 0 set nows prio 25
"xf" before wordcont if !nows => nothing consume 0 set nows prio 25
"lr" before wordcont if !nows => nothing consume 0 set nows prio 25
"ll" before wordcont if !nows => nothing consume 0 set nows prio 25
"m*" before wordcont if !nows => nothing consume 0 set nows prio 25
"m/" before wordcont if !nows => nothing consume 0 set nows prio 25
"myf" before wordcont if !nows => nothing consume 0 set nows prio 27
"nec" before wordcont if !nows => nothing consume 0 set nows prio 27
"nei" before wordcont if !nows => nothing consume 0 set nows prio 27
"\"of" before wordcont if !nows => nothing consume 0 set nows prio 27
"\\rvs" before wordcont if !nows => nothing consume 0 set nows prio 29
"pd" before wordcont if !nows => nothing consume 0 set nows prio 25
"p]cv" before wordcont if !nows => nothing consume 0 set nows prio 29
"p]cvg" before wordcont if !nows => nothing consume 0 set nows prio 31
"p]h" before wordcont if !nows => nothing consume 0 set nows prio 27
"qk" before wordcont if !nows => nothing consume 0 set nows prio 25
"rcv" before wordcont if !nows => nothing consume 0 set nows prio 27
"rcvg" before wordcont if !nows => nothing consume 0 set nows prio 29
"rjc" before wordcont if !nows => nothing consume 0 set nows prio 27
"rjcg" before wordcont if !nows => nothing consume 0 set nows prio 29
"sd" before wordcont if !nows => nothing consume 0 set nows prio 25
"%d" before wordcont if !nows => nothing consume 0 set nows prio 25
"s*" before wordcont if !nows => nothing consume 0 set nows prio 25
"!mvs" before wordcont if !nows => nothing consume 0 set nows prio 29
"?yf" before wordcont if !nows => nothing consume 0 set nows prio 27
"td" before wordcont if !nows => nothing consume 0 set nows prio 25
"tgr" before wordcont if !nows => nothing consume 0 set nows prio 27
"tm" before wordcont if !nows => nothing consume 0 set nows prio 25
"tn" before wordcont if !nows => nothing consume 0 set nows prio 25
"wd" before wordcont if !nows => nothing consume 0 set nows prio 25
"yr" before wordcont if !nows => nothing consume 0 set nows prio 25
"yrf" before wordcont if !nows => nothing consume 0 set nows prio 27
"yrvs" before wordcont if !nows => nothing consume 0 set nows prio 29
"\"hab" before wordcont if !nows => nothing consume 0 set nows prio 29
"\"habs" before wordcont if !nows => nothing consume 0 set nows prio 31
"\"!ab" before wordcont if !nows => nothing consume 0 set nows prio 29
"\"!abs" before wordcont if !nows => nothing consume 0 set nows prio 31
"\":ab" before wordcont if !nows => nothing consume 0 set nows prio 29
"\":abs" before wordcont if !nows => nothing consume 0 set nows prio 31
"abvbo>d" before wordcont if !nows => nothing consume 0 set nows prio 35
"acly" before wordcont if !nows => nothing consume 0 set nows prio 29
"afns" before wordcont if !nows => nothing consume 0 set nows prio 29
"afws" before wordcont if !nows => nothing consume 0 set nows prio 29
"aflife" before wordcont if !nows => nothing consume 0 set nows prio 33
"afmath" before wordcont if !nows => nothing consume 0 set nows prio 33
"af%ock" before wordcont if !nows => nothing consume 0 set nows prio 33
"af?\"\\" before wordcont if !nows => nothing consume 0 set nows prio 31
"\"haf" before wordcont if !nows => nothing consume 0 set nows prio 29
"\"!af" before wordcont if !nows => nothing consume 0 set nows prio 29
"2fh&" before wordcont if !nows => nothing consume 0 set nows prio 29
"2ss" before wordcont if !nows => nothing consume 0 set nows prio 27
"bls" before wordcont if !nows => nothing consume 0 set nows prio 27
"blly" before wordcont if !nows => nothing consume 0 set nows prio 29
"bl;s" before wordcont if !nows => nothing consume 0 set nows prio 29
"blfold" before wordcont if !nows => nothing consume 0 set nows prio 33
"blfold$" before wordcont if !nows => nothing consume 0 set nows prio 35
"col\\rbl" before wordcont if !nows => nothing consume 0 set nows prio 35
"colorbl" before wordcont if !nows => nothing consume 0 set nows prio 35
"brl$" before wordcont if !nows => nothing consume 0 set nows prio 29
"brl]" before wordcont if !nows => nothing consume 0 set nows prio 29
"brl]s" before wordcont if !nows => nothing consume 0 set nows prio 31
"brls" before wordcont if !nows => nothing consume 0 set nows prio 29
"brlwrit]" before wordcont if !nows => nothing consume 0 set nows prio 37
"3cvd" before wordcont if !nows => nothing consume 0 set nows prio 29
"3cvr" before wordcont if !nows => nothing consume 0 set nows prio 29
"3cvs" before wordcont if !nows => nothing consume 0 set nows prio 29
"mis3cv" before wordcont if !nows => nothing consume 0 set nows prio 33
"pre3cv" before wordcont if !nows => nothing consume 0 set nows prio 33
"dcvd" before wordcont if !nows => nothing consume 0 set nows prio 29
"dcvr" before wordcont if !nows => nothing consume 0 set nows prio 29
"dcvs" before wordcont if !nows => nothing consume 0 set nows prio 29
"undcv" before wordcont if !nows => nothing consume 0 set nows prio 31
"dcld" before wordcont if !nows => nothing consume 0 set nows prio 29
"dclr" before wordcont if !nows => nothing consume 0 set nows prio 29
"dcls" before wordcont if !nows => nothing consume 0 set nows prio 29
"undcld" before wordcont if !nows => nothing consume 0 set nows prio 33
"f/ly" before wordcont if !nows => nothing consume 0 set nows prio 29
"f/h&" before wordcont if !nows => nothing consume 0 set nows prio 29
"f/born" before wordcont if !nows => nothing consume 0 set nows prio 33
"f/s" before wordcont if !nows => nothing consume 0 set nows prio 27
"frs" before wordcont if !nows => nothing consume 0 set nows prio 27
"frly" before wordcont if !nows => nothing consume 0 set nows prio 29
"fr%ip" before wordcont if !nows => nothing consume 0 set nows prio 31
"fr%ips" before wordcont if !nows => nothing consume 0 set nows prio 33
"fr.s" before wordcont if !nows => nothing consume 0 set nows prio 29
"frli;s" before wordcont if !nows => nothing consume 0 set nows prio 33
"2fr" before wordcont if !nows => nothing consume 0 set nows prio 27
"2fr$" before wordcont if !nows => nothing consume 0 set nows prio 29
"unfrly" before wordcont if !nows => nothing consume 0 set nows prio 33
"gds" before wordcont if !nows => nothing consume 0 set nows prio 27
"gd;s" before wordcont if !nows => nothing consume 0 set nows prio 29
"gdbye" before wordcont if !nows => nothing consume 0 set nows prio 31
"gdwill" before wordcont if !nows => nothing consume 0 set nows prio 33
"gdly" before wordcont if !nows => nothing consume 0 set nows prio 29
"grt]" before wordcont if !nows => nothing consume 0 set nows prio 29
"grte/" before wordcont if !nows => nothing consume 0 set nows prio 31
"grtly" before wordcont if !nows => nothing consume 0 set nows prio 31
"grt;s" before wordcont if !nows => nothing consume 0 set nows prio 31
"immly" before wordcont if !nows => nothing consume 0 set nows prio 31
"lrs" before wordcont if !nows => nothing consume 0 set nows prio 27
"lr$" before wordcont if !nows => nothing consume 0 set nows prio 27
"lrh1d" before wordcont if !nows => nothing consume 0 set nows prio 31
"lr+" before wordcont if !nows => nothing consume 0 set nows prio 27
"llr" before wordcont if !nows => nothing consume 0 set nows prio 27
"ll/" before wordcont if !nows => nothing consume 0 set nows prio 27
"m*;s" before wordcont if !nows => nothing consume 0 set nows prio 29
"m/a" before wordcont if !nows => nothing consume 0 set nows prio 29
"unnec" before wordcont if !nows => nothing consume 0 set nows prio 31
"unpd" before wordcont if !nows => nothing consume 0 set nows prio 29
"repd" before wordcont if !nows => nothing consume 0 set nows prio 29
"prepd" before wordcont if !nows => nothing consume 0 set nows prio 31
"ov]pd" before wordcont if !nows => nothing consume 0 set nows prio 31
"p]cvd" before wordcont if !nows => nothing consume 0 set nows prio 31
"p]cvr" before wordcont if !nows => nothing consume 0 set nows prio 31
"p]cvs" before wordcont if !nows => nothing consume 0 set nows prio 31
"qk5" before wordcont if !nows => nothing consume 0 set nows prio 27
"qk]" before wordcont if !nows => nothing consume 0 set nows prio 27
"qke/" before wordcont if !nows => nothing consume 0 set nows prio 29
"qkly" before wordcont if !nows => nothing consume 0 set nows prio 29
"qk;s" before wordcont if !nows => nothing consume 0 set nows prio 29
"qks&" before wordcont if !nows => nothing consume 0 set nows prio 29
"qksilv]" before wordcont if !nows => nothing consume 0 set nows prio 35
"rcvd" before wordcont if !nows => nothing consume 0 set nows prio 29
"rcvr" before wordcont if !nows => nothing consume 0 set nows prio 29
"rcvrs" before wordcont if !nows => nothing consume 0 set nows prio 31
"rcvs" before wordcont if !nows => nothing consume 0 set nows prio 29
"rjcd" before wordcont if !nows => nothing consume 0 set nows prio 29
"rjcs" before wordcont if !nows => nothing consume 0 set nows prio 29
"tgr;s" before wordcont if !nows => nothing consume 0 set nows prio 31
"yrs" before wordcont if !nows => nothing consume 0 set nows prio 27
"afbir?" before wordcont if !nows => nothing consume 0 set nows prio 33
"afbir?s" before wordcont if !nows => nothing consume 0 set nows prio 35
"afburn]" before wordcont if !nows => nothing consume 0 set nows prio 35
"afburn]s" before wordcont if !nows => nothing consume 0 set nows prio 37
"afc>e" before wordcont if !nows => nothing consume 0 set nows prio 31
"afdeck" before wordcont if !nows => nothing consume 0 set nows prio 33
"afdecks" before wordcont if !nows => nothing consume 0 set nows prio 35
"afgl[" before wordcont if !nows => nothing consume 0 set nows prio 31
"afgl[s" before wordcont if !nows => nothing consume 0 set nows prio 33
"aflives" before wordcont if !nows => nothing consume 0 set nows prio 35
"afmo/" before wordcont if !nows => nothing consume 0 set nows prio 31
"af%ave" before wordcont if !nows => nothing consume 0 set nows prio 33
"af%aves" before wordcont if !nows => nothing consume 0 set nows prio 35
"af%ocks" before wordcont if !nows => nothing consume 0 set nows prio 35
"afta/e" before wordcont if !nows => nothing consume 0 set nows prio 33
"afta/es" before wordcont if !nows => nothing consume 0 set nows prio 35
"af?\"\\s" before wordcont if !nows => nothing consume 0 set nows prio 33
"af_w" before wordcont if !nows => nothing consume 0 set nows prio 29
"\"h9af" before wordcont if !nows => nothing consume 0 set nows prio 31
"\"!9af" before wordcont if !nows => nothing consume 0 set nows prio 31
"\":af" before wordcont if !nows => nothing consume 0 set nows prio 29
"r.dab" before wordcont if !nows => nothing consume 0 set nows prio 31
"r.dabs" before wordcont if !nows => nothing consume 0 set nows prio 33
"layab" before wordcont if !nows => nothing consume 0 set nows prio 31
"layabs" before wordcont if !nows => nothing consume 0 set nows prio 33
"runab" before wordcont if !nows => nothing consume 0 set nows prio 31
"runabs" before wordcont if !nows => nothing consume 0 set nows prio 33
"walkab" before wordcont if !nows => nothing consume 0 set nows prio 33
"walkabs" before wordcont if !nows => nothing consume 0 set nows prio 35
"blside" before wordcont if !nows => nothing consume 0 set nows prio 33
"blsid$" before wordcont if !nows => nothing consume 0 set nows prio 33
"blsides" before wordcont if !nows => nothing consume 0 set nows prio 35
"blfolds" before wordcont if !nows => nothing consume 0 set nows prio 35
"blfold+" before wordcont if !nows => nothing consume 0 set nows prio 35
"colorbl;s" before wordcont if !nows => nothing consume 0 set nows prio 39
"sn[bl" before wordcont if !nows => nothing consume 0 set nows prio 31
"brlwrit]s" before wordcont if !nows => nothing consume 0 set nows prio 39
"2frs" before wordcont if !nows => nothing consume 0 set nows prio 29
"2fr+" before wordcont if !nows => nothing consume 0 set nows prio 29
"boyfr" before wordcont if !nows => nothing consume 0 set nows prio 31
"boyfrs" before wordcont if !nows => nothing consume 0 set nows prio 33
"girlfr" before wordcont if !nows => nothing consume 0 set nows prio 33
"girlfrs" before wordcont if !nows => nothing consume 0 set nows prio 35
"frli]" before wordcont if !nows => nothing consume 0 set nows prio 31
"frlie/" before wordcont if !nows => nothing consume 0 set nows prio 33
"unfrli;s" before wordcont if !nows => nothing consume 0 set nows prio 37
"gdni<t" before wordcont if !nows => nothing consume 0 set nows prio 33
"gdbyes" before wordcont if !nows => nothing consume 0 set nows prio 33
"grtcoat" before wordcont if !nows => nothing consume 0 set nows prio 35
"grtcoats" before wordcont if !nows => nothing consume 0 set nows prio 37
"lrbox" before wordcont if !nows => nothing consume 0 set nows prio 31
"lrboxes" before wordcont if !nows => nothing consume 0 set nows prio 35
"lrh1ds" before wordcont if !nows => nothing consume 0 set nows prio 33
"lrpress" before wordcont if !nows => nothing consume 0 set nows prio 35
"newslr" before wordcont if !nows => nothing consume 0 set nows prio 33
"newslrs" before wordcont if !nows => nothing consume 0 set nows prio 35
"2ll" before wordcont if !nows => nothing consume 0 set nows prio 27
"2ll$" before wordcont if !nows => nothing consume 0 set nows prio 29
"2lls" before wordcont if !nows => nothing consume 0 set nows prio 29
"9asm*" before wordcont if !nows => nothing consume 0 set nows prio 31
"\"upd" before wordcont if !nows => nothing consume 0 set nows prio 29
"qklime" before wordcont if !nows => nothing consume 0 set nows prio 33
"qk/ep" before wordcont if !nows => nothing consume 0 set nows prio 31
"qks&s" before wordcont if !nows => nothing consume 0 set nows prio 31
"rcv]%ip" before wordcont if !nows => nothing consume 0 set nows prio 35
"a=esd" before wordcont if !nows => nothing consume 0 set nows prio 31
"unsd" before wordcont if !nows => nothing consume 0 set nows prio 29
"s*like" before wordcont if !nows => nothing consume 0 set nows prio 33
"mis3cvd" before wordcont if !nows => nothing consume 0 set nows prio 35
"mis3cvs" before wordcont if !nows => nothing consume 0 set nows prio 35
"mis3cvg" before wordcont if !nows => nothing consume 0 set nows prio 35
"pre3cvd" before wordcont if !nows => nothing consume 0 set nows prio 35
"pre3cvs" before wordcont if !nows => nothing consume 0 set nows prio 35
"pre3cvg" before wordcont if !nows => nothing consume 0 set nows prio 35
"undcvd" before wordcont if !nows => nothing consume 0 set nows prio 33
"wds" before wordcont if !nows => nothing consume 0 set nows prio 27
"b" before wordcont if !nows => nothing consume 0 set nows prio 23
"c" before wordcont if !nows => nothing consume 0 set nows prio 23
"d" before wordcont if !nows => nothing consume 0 set nows prio 23
"e" before wordcont if !nows => nothing consume 0 set nows prio 23
"f" before wordcont if !nows => nothing consume 0 set nows prio 23
"g" before wordcont if !nows => nothing consume 0 set nows prio 23
"h" before wordcont if !nows => nothing consume 0 set nows prio 23
"j" before wordcont if !nows => nothing consume 0 set nows prio 23
"k" before wordcont if !nows => nothing consume 0 set nows prio 23
"l" before wordcont if !nows => nothing consume 0 set nows prio 23
"m" before wordcont if !nows => nothing consume 0 set nows prio 23
"n" before wordcont if !nows => nothing consume 0 set nows prio 23
"p" before wordcont if !nows => nothing consume 0 set nows prio 23
"q" before wordcont if !nows => nothing consume 0 set nows prio 23
"r" before wordcont if !nows => nothing consume 0 set nows prio 23
"s" before wordcont if !nows => nothing consume 0 set nows prio 23
"t" before wordcont if !nows => nothing consume 0 set nows prio 23
"u" before wordcont if !nows => nothing consume 0 set nows prio 23
"v" before wordcont if !nows => nothing consume 0 set nows prio 23
"w" before wordcont if !nows => nothing consume 0 set nows prio 23
"x" before wordcont if !nows => nothing consume 0 set nows prio 23
"y" before wordcont if !nows => nothing consume 0 set nows prio 23
"z" before wordcont if !nows => nothing consume 0 set nows prio 23
"*" before wordcont if !nows => nothing consume 0 set nows prio 23
"%" before wordcont if !nows => nothing consume 0 set nows prio 23
"?" before wordcont if !nows => nothing consume 0 set nows prio 23
":" before wordcont if !nows => nothing consume 0 set nows prio 23
"\\" before wordcont if !nows => nothing consume 0 set nows prio 23
"/" before wordcont if !nows => nothing consume 0 set nows prio 23
"2" before nonsp if !nows => nothing consume 0 set nows prio 23
"5" before nonsp if !nows => nothing consume 0 set nows prio 23
"7" before nonsp if !nows => nothing consume 0 set nows prio 23
"8" before nonsp if !nows => nothing consume 0 set nows prio 23
"9" before nonsp if !nows => nothing consume 0 set nows prio 23
"0" before nonsp if !nows => nothing consume 0 set nows prio 23
",8" before nonsp if !nows => nothing consume 0 set nows prio 25
",0" before nonsp if !nows => nothing consume 0 set nows prio 25

# ---- Words standing alone: shortforms, wordsigns ----
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
"ab" before "n't" => "about" prio 26 clear nows
"ab" if !nows => "about" prio 24 clear nows
"abv" before "n't" => "above" prio 28 clear nows
"abv" if !nows => "above" prio 26 clear nows
"ac" before "n't" => "according" prio 26 clear nows
"ac" if !nows => "according" prio 24 clear nows
"acr" before "n't" => "across" prio 28 clear nows
"acr" if !nows => "across" prio 26 clear nows
"af" before "n't" => "after" prio 26 clear nows
"af" if !nows => "after" prio 24 clear nows
"afn" before "n't" => "afternoon" prio 28 clear nows
"afn" if !nows => "afternoon" prio 26 clear nows
"afw" before "n't" => "afterward" prio 28 clear nows
"afw" if !nows => "afterward" prio 26 clear nows
"ag" before "n't" => "again" prio 26 clear nows
"ag" if !nows => "again" prio 24 clear nows
"ag/" before "n't" => "against" prio 28 clear nows
"ag/" if !nows => "against" prio 26 clear nows
"alm" before "n't" => "almost" prio 28 clear nows
"alm" if !nows => "almost" prio 26 clear nows
"alr" before "n't" => "already" prio 28 clear nows
"alr" if !nows => "already" prio 26 clear nows
"al" before "n't" => "also" prio 26 clear nows
"al" if !nows => "also" prio 24 clear nows
"al?" before "n't" => "although" prio 28 clear nows
"al?" if !nows => "although" prio 26 clear nows
"alt" before "n't" => "altogether" prio 28 clear nows
"alt" if !nows => "altogether" prio 26 clear nows
"alw" before "n't" => "always" prio 28 clear nows
"alw" if !nows => "always" prio 26 clear nows
"2c" before "n't" => "because" prio 26 clear nows
"2c" if !nows => "because" prio 24 clear nows
"2f" before "n't" => "before" prio 26 clear nows
"2f" if !nows => "before" prio 24 clear nows
"2h" before "n't" => "behind" prio 26 clear nows
"2h" if !nows => "behind" prio 24 clear nows
"2l" before "n't" => "below" prio 26 clear nows
"2l" if !nows => "below" prio 24 clear nows
"2n" before "n't" => "beneath" prio 26 clear nows
"2n" if !nows => "beneath" prio 24 clear nows
"2s" before "n't" => "beside" prio 26 clear nows
"2s" if !nows => "beside" prio 24 clear nows
"2t" before "n't" => "between" prio 26 clear nows
"2t" if !nows => "between" prio 24 clear nows
"2y" before "n't" => "beyond" prio 26 clear nows
"2y" if !nows => "beyond" prio 24 clear nows
"bl" before "n't" => "blind" prio 26 clear nows
"bl" if !nows => "blind" prio 24 clear nows
"brl" before "n't" => "braille" prio 28 clear nows
"brl" if !nows => "braille" prio 26 clear nows
"*n" before "n't" => "children" prio 26 clear nows
"*n" if !nows => "children" prio 24 clear nows
"3cv" before "n't" => "conceive" prio 28 clear nows
"3cv" if !nows => "conceive" prio 26 clear nows
"3cvg" before "n't" => "conceiving" prio 30 clear nows
"3cvg" if !nows => "conceiving" prio 28 clear nows
"cd" before "n't" => "could" prio 26 clear nows
"cd" if !nows => "could" prio 24 clear nows
"dcv" before "n't" => "deceive" prio 28 clear nows
"dcv" if !nows => "deceive" prio 26 clear nows
"dcvg" before "n't" => "deceiving" prio 30 clear nows
"dcvg" if !nows => "deceiving" prio 28 clear nows
"dcl" before "n't" => "declare" prio 28 clear nows
"dcl" if !nows => "declare" prio 26 clear nows
"dclg" before "n't" => "declaring" prio 30 clear nows
"dclg" if !nows => "declaring" prio 28 clear nows
"ei" before "n't" => "either" prio 26 clear nows
"ei" if !nows => "either" prio 24 clear nows
"f/" before "n't" => "first" prio 26 clear nows
"f/" if !nows => "first" prio 24 clear nows
"fr" before "n't" => "friend" prio 26 clear nows
"fr" if !nows => "friend" prio 24 clear nows
"gd" before "n't" => "good" prio 26 clear nows
"gd" if !nows => "good" prio 24 clear nows
"grt" before "n't" => "great" prio 28 clear nows
"grt" if !nows => "great" prio 26 clear nows
"h]f" before "n't" => "herself" prio 28 clear nows
"h]f" if !nows => "herself" prio 26 clear nows
"hm" before "n't" => "him" prio 26 clear nows
"hm" if !nows => "him" prio 24 clear nows
"hmf" before "n't" => "himself" prio 28 clear nows
"hmf" if !nows => "himself" prio 26 clear nows
"imm" before "n't" => "immediate" prio 28 clear nows
"imm" if !nows => "immediate" prio 26 clear nows
"xs" before "n't" => "its" prio 26 clear nows
"xs" if !nows => "its" prio 24 clear nows
"xf" before "n't" => "itself" prio 26 clear nows
"xf" if !nows => "itself" prio 24 clear nows
"lr" before "n't" => "letter" prio 26 clear nows
"lr" if !nows => "letter" prio 24 clear nows
"ll" before "n't" => "little" prio 26 clear nows
"ll" if !nows => "little" prio 24 clear nows
"m*" before "n't" => "much" prio 26 clear nows
"m*" if !nows => "much" prio 24 clear nows
"m/" before "n't" => "must" prio 26 clear nows
"m/" if !nows => "must" prio 24 clear nows
"myf" before "n't" => "myself" prio 28 clear nows
"myf" if !nows => "myself" prio 26 clear nows
"nec" before "n't" => "necessary" prio 28 clear nows
"nec" if !nows => "necessary" prio 26 clear nows
"nei" before "n't" => "neither" prio 28 clear nows
"nei" if !nows => "neither" prio 26 clear nows
"\"of" before "n't" => "oneself" prio 28 clear nows
"\"of" if !nows => "oneself" prio 26 clear nows
"\\rvs" before "n't" => "ourselves" prio 30 clear nows
"\\rvs" if !nows => "ourselves" prio 28 clear nows
"pd" before "n't" => "paid" prio 26 clear nows
"pd" if !nows => "paid" prio 24 clear nows
"p]cv" before "n't" => "perceive" prio 30 clear nows
"p]cv" if !nows => "perceive" prio 28 clear nows
"p]cvg" before "n't" => "perceiving" prio 32 clear nows
"p]cvg" if !nows => "perceiving" prio 30 clear nows
"p]h" before "n't" => "perhaps" prio 28 clear nows
"p]h" if !nows => "perhaps" prio 26 clear nows
"qk" before "n't" => "quick" prio 26 clear nows
"qk" if !nows => "quick" prio 24 clear nows
"rcv" before "n't" => "receive" prio 28 clear nows
"rcv" if !nows => "receive" prio 26 clear nows
"rcvg" before "n't" => "receiving" prio 30 clear nows
"rcvg" if !nows => "receiving" prio 28 clear nows
"rjc" before "n't" => "rejoice" prio 28 clear nows
"rjc" if !nows => "rejoice" prio 26 clear nows
"rjcg" before "n't" => "rejoicing" prio 30 clear nows
"rjcg" if !nows => "rejoicing" prio 28 clear nows
"sd" before "n't" => "said" prio 26 clear nows
"sd" if !nows => "said" prio 24 clear nows
"%d" before "n't" => "should" prio 26 clear nows
"%d" if !nows => "should" prio 24 clear nows
"s*" before "n't" => "such" prio 26 clear nows
"s*" if !nows => "such" prio 24 clear nows
"!mvs" before "n't" => "themselves" prio 30 clear nows
"!mvs" if !nows => "themselves" prio 28 clear nows
"?yf" before "n't" => "thyself" prio 28 clear nows
"?yf" if !nows => "thyself" prio 26 clear nows
"td" before "n't" => "today" prio 26 clear nows
"td" if !nows => "today" prio 24 clear nows
"tgr" before "n't" => "together" prio 28 clear nows
"tgr" if !nows => "together" prio 26 clear nows
"tm" before "n't" => "tomorrow" prio 26 clear nows
"tm" if !nows => "tomorrow" prio 24 clear nows
"tn" before "n't" => "tonight" prio 26 clear nows
"tn" if !nows => "tonight" prio 24 clear nows
"wd" before "n't" => "would" prio 26 clear nows
"wd" if !nows => "would" prio 24 clear nows
"yr" before "n't" => "your" prio 26 clear nows
"yr" if !nows => "your" prio 24 clear nows
"yrf" before "n't" => "yourself" prio 28 clear nows
"yrf" if !nows => "yourself" prio 26 clear nows
"yrvs" before "n't" => "yourselves" prio 30 clear nows
"yrvs" if !nows => "yourselves" prio 28 clear nows
"\"hab" before "n't" => "hereabout" prio 30 clear nows
"\"hab" if !nows => "hereabout" prio 28 clear nows
"\"habs" before "n't" => "hereabouts" prio 32 clear nows
"\"habs" if !nows => "hereabouts" prio 30 clear nows
"\"!ab" before "n't" => "thereabout" prio 30 clear nows
"\"!ab" if !nows => "thereabout" prio 28 clear nows
"\"!abs" before "n't" => "thereabouts" prio 32 clear nows
"\"!abs" if !nows => "thereabouts" prio 30 clear nows
"\":ab" before "n't" => "whereabout" prio 30 clear nows
"\":ab" if !nows => "whereabout" prio 28 clear nows
"\":abs" before "n't" => "whereabouts" prio 32 clear nows
"\":abs" if !nows => "whereabouts" prio 30 clear nows
"abvbo>d" before "n't" => "aboveboard" prio 36 clear nows
"abvbo>d" if !nows => "aboveboard" prio 34 clear nows
"acly" before "n't" => "accordingly" prio 30 clear nows
"acly" if !nows => "accordingly" prio 28 clear nows
"afns" before "n't" => "afternoons" prio 30 clear nows
"afns" if !nows => "afternoons" prio 28 clear nows
"afws" before "n't" => "afterwards" prio 30 clear nows
"afws" if !nows => "afterwards" prio 28 clear nows
"aflife" before "n't" => "afterlife" prio 34 clear nows
"aflife" if !nows => "afterlife" prio 32 clear nows
"afmath" before "n't" => "aftermath" prio 34 clear nows
"afmath" if !nows => "aftermath" prio 32 clear nows
"af%ock" before "n't" => "aftershock" prio 34 clear nows
"af%ock" if !nows => "aftershock" prio 32 clear nows
"af?\"\\" before "n't" => "afterthought" prio 32 clear nows
"af?\"\\" if !nows => "afterthought" prio 30 clear nows
"\"haf" before "n't" => "hereafter" prio 30 clear nows
"\"haf" if !nows => "hereafter" prio 28 clear nows
"\"!af" before "n't" => "thereafter" prio 30 clear nows
"\"!af" if !nows => "thereafter" prio 28 clear nows
"2fh&" before "n't" => "beforehand" prio 30 clear nows
"2fh&" if !nows => "beforehand" prio 28 clear nows
"2ss" before "n't" => "besides" prio 28 clear nows
"2ss" if !nows => "besides" prio 26 clear nows
"bls" before "n't" => "blinds" prio 28 clear nows
"bls" if !nows => "blinds" prio 26 clear nows
"blly" before "n't" => "blindly" prio 30 clear nows
"blly" if !nows => "blindly" prio 28 clear nows
"bl;s" before "n't" => "blindness" prio 30 clear nows
"bl;s" if !nows => "blindness" prio 28 clear nows
"blfold" before "n't" => "blindfold" prio 34 clear nows
"blfold" if !nows => "blindfold" prio 32 clear nows
"blfold$" before "n't" => "blindfolded" prio 36 clear nows
"blfold$" if !nows => "blindfolded" prio 34 clear nows
"col\\rbl" before "n't" => "colourblind" prio 36 clear nows
"col\\rbl" if !nows => "colourblind" prio 34 clear nows
"colorbl" before "n't" => "colorblind" prio 36 clear nows
"colorbl" if !nows => "colorblind" prio 34 clear nows
"brl$" before "n't" => "brailled" prio 30 clear nows
"brl$" if !nows => "brailled" prio 28 clear nows
"brl]" before "n't" => "brailler" prio 30 clear nows
"brl]" if !nows => "brailler" prio 28 clear nows
"brl]s" before "n't" => "braillers" prio 32 clear nows
"brl]s" if !nows => "braillers" prio 30 clear nows
"brls" before "n't" => "brailles" prio 30 clear nows
"brls" if !nows => "brailles" prio 28 clear nows
"brlwrit]" before "n't" => "braillewriter" prio 38 clear nows
"brlwrit]" if !nows => "braillewriter" prio 36 clear nows
"3cvd" before "n't" => "conceived" prio 30 clear nows
"3cvd" if !nows => "conceived" prio 28 clear nows
"3cvr" before "n't" => "conceiver" prio 30 clear nows
"3cvr" if !nows => "conceiver" prio 28 clear nows
"3cvs" before "n't" => "conceives" prio 30 clear nows
"3cvs" if !nows => "conceives" prio 28 clear nows
"mis3cv" before "n't" => "misconceive" prio 34 clear nows
"mis3cv" if !nows => "misconceive" prio 32 clear nows
"pre3cv" before "n't" => "preconceive" prio 34 clear nows
"pre3cv" if !nows => "preconceive" prio 32 clear nows
"dcvd" before "n't" => "deceived" prio 30 clear nows
"dcvd" if !nows => "deceived" prio 28 clear nows
"dcvr" before "n't" => "deceiver" prio 30 clear nows
"dcvr" if !nows => "deceiver" prio 28 clear nows
"dcvs" before "n't" => "deceives" prio 30 clear nows
"dcvs" if !nows => "deceives" prio 28 clear nows
"undcv" before "n't" => "undeceive" prio 32 clear nows
"undcv" if !nows => "undeceive" prio 30 clear nows
"dcld" before "n't" => "declared" prio 30 clear nows
"dcld" if !nows => "declared" prio 28 clear nows
"dclr" before "n't" => "declarer" prio 30 clear nows
"dclr" if !nows => "declarer" prio 28 clear nows
"dcls" before "n't" => "declares" prio 30 clear nows
"dcls" if !nows => "declares" prio 28 clear nows
"undcld" before "n't" => "undeclared" prio 34 clear nows
"undcld" if !nows => "undeclared" prio 32 clear nows
"f/ly" before "n't" => "firstly" prio 30 clear nows
"f/ly" if !nows => "firstly" prio 28 clear nows
"f/h&" before "n't" => "firsthand" prio 30 clear nows
"f/h&" if !nows => "firsthand" prio 28 clear nows
"f/born" before "n't" => "firstborn" prio 34 clear nows
"f/born" if !nows => "firstborn" prio 32 clear nows
"f/s" before "n't" => "firsts" prio 28 clear nows
"f/s" if !nows => "firsts" prio 26 clear nows
"frs" before "n't" => "friends" prio 28 clear nows
"frs" if !nows => "friends" prio 26 clear nows
"frly" before "n't" => "friendly" prio 30 clear nows
"frly" if !nows => "friendly" prio 28 clear nows
"fr%ip" before "n't" => "friendship" prio 32 clear nows
"fr%ip" if !nows => "friendship" prio 30 clear nows
"fr%ips" before "n't" => "friendships" prio 34 clear nows
"fr%ips" if !nows => "friendships" prio 32 clear nows
"fr.s" before "n't" => "friendless" prio 30 clear nows
"fr.s" if !nows => "friendless" prio 28 clear nows
"frli;s" before "n't" => "friendliness" prio 34 clear nows
"frli;s" if !nows => "friendliness" prio 32 clear nows
"2fr" before "n't" => "befriend" prio 28 clear nows
"2fr" if !nows => "befriend" prio 26 clear nows
# Shortforms as parts of longer words: "brl", "grt" and "qk" before more
# of a word, "*n" and "grt" at the end of one, "f/" at the start before
# a letter, "bl" and "fr" at the start before a consonant.
class bconsny "bcdfghjklmnpqrstvwxz"
pattern bsfcont = letter | '1' | '2' | '3' | '5' | '6' | '7' | '9' | '!' | '*' | '%' | '?' | ':' | '$' | ']' | '\\' | '[' | '/' | '>' | '+' | '&' | '=' | '(' | ')' | '"' | '^' | '_' | '.' | ';'
defaults if !g1s !g1w !g1p !num set wd clear g1s
"brl" before bsfcont => "braille" prio 31 clear nows
"grt" before bsfcont => "great" prio 31 clear nows
"qk" before bsfcont => "quick" prio 31 clear nows
"grt" before balone if wd => "great" prio 31 clear nows
"*n" before balone if wd => "children" prio 31 clear nows
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
"f/" before bsfcont => "first" prio 31 clear nows
"lr" before bsfcont => "letter" prio 31 clear nows
"bl" before bconsny => "blind" prio 31 clear nows
"fr" before bconsny => "friend" prio 31 clear nows
"gd" before bconsny => "good" prio 31 clear nows
# "bel" and these letters spell no word: the compounds of "below".
"2l" before ("decks" | "/airs" | "gr.d") balone => "below" prio 31 clear nows
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
"2fr$" before "n't" => "befriended" prio 30 clear nows
"2fr$" if !nows => "befriended" prio 28 clear nows
"unfrly" before "n't" => "unfriendly" prio 34 clear nows
"unfrly" if !nows => "unfriendly" prio 32 clear nows
"gds" before "n't" => "goods" prio 28 clear nows
"gds" if !nows => "goods" prio 26 clear nows
"gd;s" before "n't" => "goodness" prio 30 clear nows
"gd;s" if !nows => "goodness" prio 28 clear nows
"gdbye" before "n't" => "goodbye" prio 32 clear nows
"gdbye" if !nows => "goodbye" prio 30 clear nows
"gdwill" if !nows => "goodwill" prio 32 clear nows
"gdly" before "n't" => "goodly" prio 30 clear nows
"gdly" if !nows => "goodly" prio 28 clear nows
"grt]" before "n't" => "greater" prio 30 clear nows
"grt]" if !nows => "greater" prio 28 clear nows
"grte/" before "n't" => "greatest" prio 32 clear nows
"grte/" if !nows => "greatest" prio 30 clear nows
"grtly" before "n't" => "greatly" prio 32 clear nows
"grtly" if !nows => "greatly" prio 30 clear nows
"grt;s" before "n't" => "greatness" prio 32 clear nows
"grt;s" if !nows => "greatness" prio 30 clear nows
"immly" before "n't" => "immediately" prio 32 clear nows
"immly" if !nows => "immediately" prio 30 clear nows
"lrs" before "n't" => "letters" prio 28 clear nows
"lrs" if !nows => "letters" prio 26 clear nows
"lr$" before "n't" => "lettered" prio 28 clear nows
"lr$" if !nows => "lettered" prio 26 clear nows
"lrh1d" before "n't" => "letterhead" prio 32 clear nows
"lrh1d" if !nows => "letterhead" prio 30 clear nows
"lr+" before "n't" => "lettering" prio 28 clear nows
"lr+" if !nows => "lettering" prio 26 clear nows
"llr" before "n't" => "littler" prio 28 clear nows
"llr" if !nows => "littler" prio 26 clear nows
"ll/" before "n't" => "littlest" prio 28 clear nows
"ll/" if !nows => "littlest" prio 26 clear nows
"m*;s" before "n't" => "muchness" prio 30 clear nows
"m*;s" if !nows => "muchness" prio 28 clear nows
"m/a" if !nows => "musta" prio 28 clear nows
"unnec" before "n't" => "unnecessary" prio 32 clear nows
"unnec" if !nows => "unnecessary" prio 30 clear nows
"unpd" before "n't" => "unpaid" prio 30 clear nows
"unpd" if !nows => "unpaid" prio 28 clear nows
"repd" before "n't" => "repaid" prio 30 clear nows
"repd" if !nows => "repaid" prio 28 clear nows
"prepd" before "n't" => "prepaid" prio 32 clear nows
"prepd" if !nows => "prepaid" prio 30 clear nows
"ov]pd" before "n't" => "overpaid" prio 32 clear nows
"ov]pd" if !nows => "overpaid" prio 30 clear nows
"p]cvd" before "n't" => "perceived" prio 32 clear nows
"p]cvd" if !nows => "perceived" prio 30 clear nows
"p]cvr" before "n't" => "perceiver" prio 32 clear nows
"p]cvr" if !nows => "perceiver" prio 30 clear nows
"p]cvs" before "n't" => "perceives" prio 32 clear nows
"p]cvs" if !nows => "perceives" prio 30 clear nows
"qk5" before "n't" => "quicken" prio 28 clear nows
"qk5" if !nows => "quicken" prio 26 clear nows
"qk]" before "n't" => "quicker" prio 28 clear nows
"qk]" if !nows => "quicker" prio 26 clear nows
"qke/" before "n't" => "quickest" prio 30 clear nows
"qke/" if !nows => "quickest" prio 28 clear nows
"qkly" before "n't" => "quickly" prio 30 clear nows
"qkly" if !nows => "quickly" prio 28 clear nows
"qk;s" before "n't" => "quickness" prio 30 clear nows
"qk;s" if !nows => "quickness" prio 28 clear nows
"qks&" before "n't" => "quicksand" prio 30 clear nows
"qks&" if !nows => "quicksand" prio 28 clear nows
"qksilv]" before "n't" => "quicksilver" prio 36 clear nows
"qksilv]" if !nows => "quicksilver" prio 34 clear nows
"rcvd" before "n't" => "received" prio 30 clear nows
"rcvd" if !nows => "received" prio 28 clear nows
"rcvr" before "n't" => "receiver" prio 30 clear nows
"rcvr" if !nows => "receiver" prio 28 clear nows
"rcvrs" before "n't" => "receivers" prio 32 clear nows
"rcvrs" if !nows => "receivers" prio 30 clear nows
"rcvs" before "n't" => "receives" prio 30 clear nows
"rcvs" if !nows => "receives" prio 28 clear nows
"rjcd" before "n't" => "rejoiced" prio 30 clear nows
"rjcd" if !nows => "rejoiced" prio 28 clear nows
"rjcs" before "n't" => "rejoices" prio 30 clear nows
"rjcs" if !nows => "rejoices" prio 28 clear nows
"tgr;s" before "n't" => "togetherness" prio 32 clear nows
"tgr;s" if !nows => "togetherness" prio 30 clear nows
"yrs" before "n't" => "yours" prio 28 clear nows
"yrs" if !nows => "yours" prio 26 clear nows
"afbir?" if !nows => "afterbirth" prio 32 clear nows
"afbir?s" if !nows => "afterbirths" prio 34 clear nows
"afburn]" if !nows => "afterburner" prio 34 clear nows
"afburn]s" if !nows => "afterburners" prio 36 clear nows
"afc>e" if !nows => "aftercare" prio 30 clear nows
"afdeck" if !nows => "afterdeck" prio 32 clear nows
"afdecks" if !nows => "afterdecks" prio 34 clear nows
"afgl[" if !nows => "afterglow" prio 30 clear nows
"afgl[s" if !nows => "afterglows" prio 32 clear nows
"aflives" if !nows => "afterlives" prio 34 clear nows
"afmo/" if !nows => "aftermost" prio 30 clear nows
"af%ave" if !nows => "aftershave" prio 32 clear nows
"af%aves" if !nows => "aftershaves" prio 34 clear nows
"af%ocks" if !nows => "aftershocks" prio 34 clear nows
"afta/e" if !nows => "aftertaste" prio 32 clear nows
"afta/es" if !nows => "aftertastes" prio 34 clear nows
"af?\"\\s" if !nows => "afterthoughts" prio 32 clear nows
"af_w" if !nows => "afterworld" prio 28 clear nows
"\"h9af" if !nows => "hereinafter" prio 30 clear nows
"\"!9af" if !nows => "thereinafter" prio 30 clear nows
"\":af" if !nows => "whereafter" prio 28 clear nows
"r.dab" if !nows => "roundabout" prio 30 clear nows
"r.dabs" if !nows => "roundabouts" prio 32 clear nows
"layab" if !nows => "layabout" prio 30 clear nows
"layabs" if !nows => "layabouts" prio 32 clear nows
"runab" if !nows => "runabout" prio 30 clear nows
"runabs" if !nows => "runabouts" prio 32 clear nows
"walkab" if !nows => "walkabout" prio 32 clear nows
"walkabs" if !nows => "walkabouts" prio 34 clear nows
"blside" if !nows => "blindside" prio 32 clear nows
"blsid$" if !nows => "blindsided" prio 32 clear nows
"blsides" if !nows => "blindsides" prio 34 clear nows
"blfolds" if !nows => "blindfolds" prio 34 clear nows
"blfold+" if !nows => "blindfolding" prio 34 clear nows
"colorbl;s" if !nows => "colorblindness" prio 38 clear nows
"sn[bl" if !nows => "snowblind" prio 30 clear nows
"brlwrit]s" if !nows => "braillewriters" prio 38 clear nows
"2frs" if !nows => "befriends" prio 28 clear nows
"2fr+" if !nows => "befriending" prio 28 clear nows
"boyfr" if !nows => "boyfriend" prio 30 clear nows
"boyfrs" if !nows => "boyfriends" prio 32 clear nows
"girlfr" if !nows => "girlfriend" prio 32 clear nows
"girlfrs" if !nows => "girlfriends" prio 34 clear nows
"frli]" if !nows => "friendlier" prio 30 clear nows
"frlie/" if !nows => "friendliest" prio 32 clear nows
"unfrli;s" if !nows => "unfriendliness" prio 36 clear nows
"gdni<t" if !nows => "goodnight" prio 32 clear nows
"gdbyes" if !nows => "goodbyes" prio 32 clear nows
"grtcoat" if !nows => "greatcoat" prio 34 clear nows
"grtcoats" if !nows => "greatcoats" prio 36 clear nows
"lrbox" if !nows => "letterbox" prio 30 clear nows
"lrboxes" if !nows => "letterboxes" prio 34 clear nows
"lrh1ds" if !nows => "letterheads" prio 32 clear nows
"lrpress" if !nows => "letterpress" prio 34 clear nows
"newslr" if !nows => "newsletter" prio 32 clear nows
"newslrs" if !nows => "newsletters" prio 34 clear nows
"2ll" if !nows => "belittle" prio 26 clear nows
"2ll$" if !nows => "belittled" prio 28 clear nows
"2lls" if !nows => "belittles" prio 28 clear nows
"9asm*" if !nows => "inasmuch" prio 30 clear nows
"\"upd" if !nows => "underpaid" prio 28 clear nows
"qklime" if !nows => "quicklime" prio 32 clear nows
"qk/ep" if !nows => "quickstep" prio 30 clear nows
"qks&s" if !nows => "quicksands" prio 30 clear nows
"rcv]%ip" if !nows => "receivership" prio 34 clear nows
"a=esd" if !nows => "aforesaid" prio 30 clear nows
"unsd" if !nows => "unsaid" prio 28 clear nows
"s*like" if !nows => "suchlike" prio 32 clear nows
"mis3cvd" if !nows => "misconceived" prio 34 clear nows
"mis3cvs" if !nows => "misconceives" prio 34 clear nows
"mis3cvg" if !nows => "misconceiving" prio 34 clear nows
"pre3cvd" if !nows => "preconceived" prio 34 clear nows
"pre3cvs" if !nows => "preconceives" prio 34 clear nows
"pre3cvg" if !nows => "preconceiving" prio 34 clear nows
"undcvd" if !nows => "undeceived" prio 32 clear nows
"wds" if !nows => "woulds" prio 26 clear nows
"b" if !nows => "but" prio 22 clear nows
"c" if !nows => "can" prio 22 clear nows
"d" if !nows => "do" prio 22 clear nows
"e" if !nows => "every" prio 22 clear nows
"f" if !nows => "from" prio 22 clear nows
"g" if !nows => "go" prio 22 clear nows
"h" if !nows => "have" prio 22 clear nows
"j" if !nows => "just" prio 22 clear nows
"k" if !nows => "knowledge" prio 22 clear nows
"l" if !nows => "like" prio 22 clear nows
"m" if !nows => "more" prio 22 clear nows
"n" if !nows => "not" prio 22 clear nows
"p" if !nows => "people" prio 22 clear nows
"q" if !nows => "quite" prio 22 clear nows
"r" if !nows => "rather" prio 22 clear nows
"s" if !nows => "so" prio 22 clear nows
"t" if !nows => "that" prio 22 clear nows
"u" if !nows => "us" prio 22 clear nows
"v" if !nows => "very" prio 22 clear nows
"w" if !nows => "will" prio 22 clear nows
"x" if !nows => "it" prio 22 clear nows
"y" if !nows => "you" prio 22 clear nows
"z" if !nows => "as" prio 22 clear nows
"*" if !nows => "child" prio 22 clear nows
"%" if !nows => "shall" prio 22 clear nows
"?" if !nows => "this" prio 22 clear nows
":" if !nows => "which" prio 22 clear nows
"\\" if !nows => "out" prio 22 clear nows
"/" if !nows => "still" prio 22 clear nows

# Lower wordsigns touch nothing but spaces. A capitalised "his" or "was" is
# the opening or closing single quotation mark when it touches a word.
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
"2" if !nows => "be" prio 22 clear nows
"5" if !nows => "enough" prio 22 clear nows
"7" if !nows => "were" prio 22 clear nows
"8" if !nows => "his" prio 22 clear nows
"9" if !nows => "in" prio 22 clear nows
# "enough" and "in" before an apostrophe and a letter, or a dash and an
# upper cell, which lower cells may come before (enough-bein' 5,-2in').
class blowc '0'-'9'
pattern bupx = letter | '#' | ',' letter | ",," letter | blowc bupx
pattern blowup = '\'' letter | ",-" bupx | bpunct blowup
"5" before blowup => "enough" prio 26 clear nows
"9" before blowup => "in" prio 26 clear nows
defaults
# After a dash the closing quotation mark, not "was", which keeps its
# letters there.
",-0" before balone => 0xec 0x44 '"' set wd clear nows prio 30
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
# A question mark or semicolon standing alone.
";8" before balone if !wd => '?' set wd clear nows prio 26
";2" before balone if !wd => ';' set wd clear nows prio 26
pattern bclose = "\">" balone | ".>" balone | "_>" balone | bpunct bclose
"2" before bclose => "be" prio 26 clear nows
"5" before bclose => "enough" prio 26 clear nows
"7" before bclose => "were" prio 26 clear nows
"8" before bclose => "his" prio 26 clear nows
"0" before bclose => "was" prio 26 clear nows
"0" if !nows => "was" prio 22 clear nows
",8" if !nows => @capnext "his" prio 24 clear nows
",0" if !nows => @capnext "was" prio 24 clear nows
# The capitals terminator after a lower wordsign closes a passage: the sign
# still stands alone, unless a word goes on after the terminator.
"2" before ",'" nonsp if !nows => nothing consume 0 set nows prio 25
"5" before ",'" nonsp if !nows => nothing consume 0 set nows prio 25
"7" before ",'" nonsp if !nows => nothing consume 0 set nows prio 25
"8" before ",'" nonsp if !nows => nothing consume 0 set nows prio 25
"9" before ",'" nonsp if !nows => nothing consume 0 set nows prio 25
"0" before ",'" nonsp if !nows => nothing consume 0 set nows prio 25
"2" before ",'" if !nows => "be" prio 24 clear nows
"5" before ",'" if !nows => "enough" prio 24 clear nows
"7" before ",'" if !nows => "were" prio 24 clear nows
"8" before ",'" if !nows => "his" prio 24 clear nows
"9" before ",'" if !nows => "in" prio 24 clear nows
"0" before ",'" if !nows => "was" prio 24 clear nows

# The letters of "themselves" standing alone, not the integral sign.
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
";!mvs" before balone => "themvs" prio 30 clear nows
";,!mvs" before balone => @capnext "themvs" prio 30 clear nows
";,,!mvs" before balone => @capall "themvs" prio 30 set capw clear nows

# A grade 1 indicator before the groupsign of a shortform's letters keeps
# them from reading as the shortform ("chn" ;*n, "thyf" ;?yf): the
# groupsign is its two letters. ";!" stays the integral sign.
defaults if g1s !g1w !g1p set wd clear g1s num
"*" before letter => "ch" prio 30 clear nows
"?" before letter => "th" prio 30 clear nows

# ---- Strong contractions and groupsigns (also right after a digit) ----
defaults if !g1s !g1w !g1p set wd clear g1s num
"&" => "and" prio 5 clear nows
"=" => "for" prio 5 clear nows
"(" => "of" prio 5 clear nows
"!" => "the" prio 5 clear nows
")" => "with" prio 5 clear nows
"*" => "ch" prio 5 clear nows
"<" => "gh" prio 5 clear nows
"%" => "sh" prio 5 clear nows
"?" => "th" prio 5 clear nows
":" => "wh" prio 5 clear nows
"$" => "ed" prio 5 clear nows
"]" => "er" prio 5 clear nows
"\\" => "ou" prio 5 clear nows
"[" => "ow" prio 5 clear nows
"/" if !num => "st" prio 5 clear nows
">" => "ar" prio 5 clear nows
"+" if wd => "ing" prio 5 clear nows
defaults if !g1s !g1w !g1p !num set wd clear g1s

# ---- Initial-letter contractions ----
"\"d" => "day" clear nows
"\"e" => "ever" clear nows
"\"f" => "father" clear nows
"\"h" => "here" clear nows
"\"k" => "know" clear nows
"\"l" => "lord" clear nows
"\"m" => "mother" clear nows
"\"n" => "name" clear nows
"\"o" => "one" clear nows
"\"p" => "part" clear nows
"\"q" => "question" clear nows
"\"r" => "right" clear nows
"\"s" => "some" clear nows
"\"t" => "time" clear nows
"\"u" => "under" clear nows
"\"w" => "work" clear nows
"\"y" => "young" clear nows
"\"!" => "there" clear nows
"\"*" => "character" clear nows
"\"?" => "through" clear nows
"\":" => "where" clear nows
"\"\\" => "ought" clear nows
"^u" => "upon" clear nows
"^w" => "word" clear nows
"^!" => "these" clear nows
"^?" => "those" clear nows
"^:" => "whose" clear nows
"_c" => "cannot" clear nows
"_h" => "had" clear nows
"_m" => "many" clear nows
"_s" => "spirit" clear nows
"_w" => "world" clear nows
"_!" => "their" clear nows

# ---- Final-letter contractions: only after a letter ----
defaults if wd !g1s !g1w !g1p !num set wd clear g1s
".d" => "ound" clear nows
".e" => "ance" clear nows
".n" => "sion" clear nows
".s" => "less" clear nows
".t" => "ount" clear nows
";e" => "ence" clear nows
";g" => "ong" clear nows
";l" => "ful" clear nows
";n" => "tion" clear nows
";s" => "ness" clear nows
";t" => "ment" clear nows
";y" => "ity" clear nows

# ---- Lower groupsigns ----
# At the start of a word before a letter: be, con, dis; between letters:
# ea, bb, cc, ff, gg; en and in anywhere in a word.
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
'2' before bcont | '\'' => "be" prio 10 clear nows
'3' before bcont => "con" prio 10 clear nows
'4' before bcont => "dis" prio 10 clear nows
defaults if wd !g1s !g1w !g1p !num set wd clear g1s
'1' before bcont => "ea" prio 10 clear nows
'2' before bcont => "bb" prio 10 clear nows
'3' before bcont => "cc" prio 10 clear nows
'6' before bcont => "ff" prio 10 clear nows
'7' before bcont => "gg" prio 10 clear nows
defaults if !g1s !g1w !g1p !num set wd clear g1s
'5' => "en" prio 9 clear nows
'9' => "in" prio 9 clear nows
defaults
