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

# What may follow a word that stands alone: a space, the end, a code, or a
# cell that is closing punctuation here.
# Lower cells count as punctuation only where a space or more punctuation
# follows them; a hyphen joins words that each stand alone.
class bsp ' ' 0xff 0x1c 0x1f
class bpunct '1' '2' '3' '4' '6' '8' '0'
class bend bsp '-'
pattern closer = "\">" | ".>" | "_>" | ",0" | ",-" | ",'" | ".'" | "^'" | "_'" | "@'"
pattern balone = bend | bpunct balone | closer | '\'' bapos
pattern bapos = 's' balone | 'd' balone | "ll" balone | "re" balone | "ve" balone | 't' balone | balone
# What continues a word: a letter, a contraction, a capital inside a word.
class bword letter '&' '=' '(' '!' ')' '*' '<' '%' '?' ':' '$' ']' '\\' '[' '/' '>' '+' '5' '9' ','
class il5 "defhklmnopqrstuwy!*?:\\"
class il45 "uw!?:"
class il456 "chmsw!"
class fl46 "dents"
class fl56 "eglnsty"
pattern bcont = bword | '"' il5 | '^' il45 | '_' il456 | '.' fl46 | ';' fl56

pattern salone = balone | "n't" balone
pattern lowend = ' ' | 0xff | 0x1c | 0x1f

# ---- Words standing alone: shortforms, wordsigns ----
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
"ab" before salone => "about" prio 20
"abv" before salone => "above" prio 20
"ac" before salone => "according" prio 20
"acr" before salone => "across" prio 20
"af" before salone => "after" prio 20
"afn" before salone => "afternoon" prio 20
"afw" before salone => "afterward" prio 20
"ag" before salone => "again" prio 20
"ag/" before salone => "against" prio 20
"alm" before salone => "almost" prio 20
"alr" before salone => "already" prio 20
"al" before salone => "also" prio 20
"al?" before salone => "although" prio 20
"alt" before salone => "altogether" prio 20
"alw" before salone => "always" prio 20
"2c" before salone => "because" prio 20
"2f" before salone => "before" prio 20
"2h" before salone => "behind" prio 20
"2l" before salone => "below" prio 20
"2n" before salone => "beneath" prio 20
"2s" before salone => "beside" prio 20
"2t" before salone => "between" prio 20
"2y" before salone => "beyond" prio 20
"bl" before salone => "blind" prio 20
"brl" before salone => "braille" prio 20
"*n" before salone => "children" prio 20
"3cv" before salone => "conceive" prio 20
"3cvg" before salone => "conceiving" prio 20
"cd" before salone => "could" prio 20
"dcv" before salone => "deceive" prio 20
"dcvg" before salone => "deceiving" prio 20
"dcl" before salone => "declare" prio 20
"dclg" before salone => "declaring" prio 20
"ei" before salone => "either" prio 20
"f/" before salone => "first" prio 20
"fr" before salone => "friend" prio 20
"gd" before salone => "good" prio 20
"grt" before salone => "great" prio 20
"h]f" before salone => "herself" prio 20
"hm" before salone => "him" prio 20
"hmf" before salone => "himself" prio 20
"imm" before salone => "immediate" prio 20
"xs" before salone => "its" prio 20
"xf" before salone => "itself" prio 20
"lr" before salone => "letter" prio 20
"ll" before salone => "little" prio 20
"m*" before salone => "much" prio 20
"m/" before salone => "must" prio 20
"myf" before salone => "myself" prio 20
"nec" before salone => "necessary" prio 20
"nei" before salone => "neither" prio 20
"\"of" before salone => "oneself" prio 20
"\\rvs" before salone => "ourselves" prio 20
"pd" before salone => "paid" prio 20
"p]cv" before salone => "perceive" prio 20
"p]cvg" before salone => "perceiving" prio 20
"p]h" before salone => "perhaps" prio 20
"qk" before salone => "quick" prio 20
"rcv" before salone => "receive" prio 20
"rcvg" before salone => "receiving" prio 20
"rjc" before salone => "rejoice" prio 20
"rjcg" before salone => "rejoicing" prio 20
"sd" before salone => "said" prio 20
"%d" before salone => "should" prio 20
"s*" before salone => "such" prio 20
"!mvs" before salone => "themselves" prio 20
"?yf" before salone => "thyself" prio 20
"td" before salone => "today" prio 20
"tgr" before salone => "together" prio 20
"tm" before salone => "tomorrow" prio 20
"tn" before salone => "tonight" prio 20
"wd" before salone => "would" prio 20
"yr" before salone => "your" prio 20
"yrf" before salone => "yourself" prio 20
"yrvs" before salone => "yourselves" prio 20
"\"hab" before salone => "hereabout" prio 20
"\"habs" before salone => "hereabouts" prio 20
"\"!ab" before salone => "thereabout" prio 20
"\"!abs" before salone => "thereabouts" prio 20
"\":ab" before salone => "whereabout" prio 20
"\":abs" before salone => "whereabouts" prio 20
"abvbo>d" before salone => "aboveboard" prio 20
"acly" before salone => "accordingly" prio 20
"afns" before salone => "afternoons" prio 20
"afws" before salone => "afterwards" prio 20
"aflife" before salone => "afterlife" prio 20
"afmath" before salone => "aftermath" prio 20
"af%ock" before salone => "aftershock" prio 20
"af?\"\\" before salone => "afterthought" prio 20
"\"haf" before salone => "hereafter" prio 20
"\"!af" before salone => "thereafter" prio 20
"2fh&" before salone => "beforehand" prio 20
"2ss" before salone => "besides" prio 20
"bls" before salone => "blinds" prio 20
"blly" before salone => "blindly" prio 20
"bl;s" before salone => "blindness" prio 20
"blfold" before salone => "blindfold" prio 20
"blfold$" before salone => "blindfolded" prio 20
"col\\rbl" before salone => "colourblind" prio 20
"colorbl" before salone => "colorblind" prio 20
"brl$" before salone => "brailled" prio 20
"brl]" before salone => "brailler" prio 20
"brl]s" before salone => "braillers" prio 20
"brls" before salone => "brailles" prio 20
"brlwrit]" before salone => "braillewriter" prio 20
"3cvd" before salone => "conceived" prio 20
"3cvr" before salone => "conceiver" prio 20
"3cvs" before salone => "conceives" prio 20
"mis3cv" before salone => "misconceive" prio 20
"pre3cv" before salone => "preconceive" prio 20
"dcvd" before salone => "deceived" prio 20
"dcvr" before salone => "deceiver" prio 20
"dcvs" before salone => "deceives" prio 20
"undcv" before salone => "undeceive" prio 20
"dcld" before salone => "declared" prio 20
"dclr" before salone => "declarer" prio 20
"dcls" before salone => "declares" prio 20
"undcld" before salone => "undeclared" prio 20
"f/ly" before salone => "firstly" prio 20
"f/h&" before salone => "firsthand" prio 20
"f/born" before salone => "firstborn" prio 20
"f/s" before salone => "firsts" prio 20
"frs" before salone => "friends" prio 20
"frly" before salone => "friendly" prio 20
"fr%ip" before salone => "friendship" prio 20
"fr%ips" before salone => "friendships" prio 20
"fr.s" before salone => "friendless" prio 20
"frli;s" before salone => "friendliness" prio 20
"2fr" before salone => "befriend" prio 20
"2fr$" before salone => "befriended" prio 20
"unfrly" before salone => "unfriendly" prio 20
"gds" before salone => "goods" prio 20
"gd;s" before salone => "goodness" prio 20
"gdbye" before salone => "goodbye" prio 20
"gdw" before salone => "goodwill" prio 20
"gdly" before salone => "goodly" prio 20
"grt]" before salone => "greater" prio 20
"grte/" before salone => "greatest" prio 20
"grtly" before salone => "greatly" prio 20
"grt;s" before salone => "greatness" prio 20
"immly" before salone => "immediately" prio 20
"lrs" before salone => "letters" prio 20
"lr$" before salone => "lettered" prio 20
"lrh1d" before salone => "letterhead" prio 20
"lr+" before salone => "lettering" prio 20
"llr" before salone => "littler" prio 20
"ll/" before salone => "littlest" prio 20
"m*;s" before salone => "muchness" prio 20
"necily" before salone => "necessarily" prio 20
"unnec" before salone => "unnecessary" prio 20
"unpd" before salone => "unpaid" prio 20
"repd" before salone => "repaid" prio 20
"prepd" before salone => "prepaid" prio 20
"ov]pd" before salone => "overpaid" prio 20
"p]cvd" before salone => "perceived" prio 20
"p]cvr" before salone => "perceiver" prio 20
"p]cvs" before salone => "perceives" prio 20
"qk5" before salone => "quicken" prio 20
"qk]" before salone => "quicker" prio 20
"qke/" before salone => "quickest" prio 20
"qkly" before salone => "quickly" prio 20
"qk;s" before salone => "quickness" prio 20
"qks&" before salone => "quicksand" prio 20
"qksilv]" before salone => "quicksilver" prio 20
"rcvd" before salone => "received" prio 20
"rcvr" before salone => "receiver" prio 20
"rcvrs" before salone => "receivers" prio 20
"rcvs" before salone => "receives" prio 20
"rjcd" before salone => "rejoiced" prio 20
"rjcs" before salone => "rejoices" prio 20
"tgr;s" before salone => "togetherness" prio 20
"yrs" before salone => "yours" prio 20
"b" before balone => "but" prio 15
"c" before balone => "can" prio 15
"d" before balone => "do" prio 15
"e" before balone => "every" prio 15
"f" before balone => "from" prio 15
"g" before balone => "go" prio 15
"h" before balone => "have" prio 15
"j" before balone => "just" prio 15
"k" before balone => "knowledge" prio 15
"l" before balone => "like" prio 15
"m" before balone => "more" prio 15
"n" before balone => "not" prio 15
"p" before balone => "people" prio 15
"q" before balone => "quite" prio 15
"r" before balone => "rather" prio 15
"s" before balone => "so" prio 15
"t" before balone => "that" prio 15
"u" before balone => "us" prio 15
"v" before balone => "very" prio 15
"w" before balone => "will" prio 15
"x" before balone => "it" prio 15
"y" before balone => "you" prio 15
"z" before balone => "as" prio 15
"*" before balone => "child" prio 15
"%" before balone => "shall" prio 15
"?" before balone => "this" prio 15
":" before balone => "which" prio 15
"\\" before balone => "out" prio 15
"/" before balone => "still" prio 15

# Lower wordsigns touch nothing but spaces. A capitalised "his" or "was" is
# the opening or closing single quotation mark when it touches a word.
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
"2" before lowend => "be" prio 15
"5" before lowend => "enough" prio 15
"7" before lowend => "were" prio 15
"8" before lowend => "his" prio 15
"9" before lowend => "in" prio 15
"0" before lowend => "was" prio 15
",8" before lowend => @capnext "his" prio 15
",0" before lowend => @capnext "was" prio 15

# ---- Strong contractions and groupsigns (also right after a digit) ----
defaults if !g1s !g1w !g1p set wd clear g1s num
"&" => "and" prio 5
"=" => "for" prio 5
"(" => "of" prio 5
"!" => "the" prio 5
")" => "with" prio 5
"*" => "ch" prio 5
"<" => "gh" prio 5
"%" => "sh" prio 5
"?" => "th" prio 5
":" => "wh" prio 5
"$" => "ed" prio 5
"]" => "er" prio 5
"\\" => "ou" prio 5
"[" => "ow" prio 5
"/" if !num => "st" prio 5
">" => "ar" prio 5
"+" if wd => "ing" prio 5
defaults if !g1s !g1w !g1p !num set wd clear g1s

# ---- Initial-letter contractions ----
"\"d" => "day"
"\"e" => "ever"
"\"f" => "father"
"\"h" => "here"
"\"k" => "know"
"\"l" => "lord"
"\"m" => "mother"
"\"n" => "name"
"\"o" => "one"
"\"p" => "part"
"\"q" => "question"
"\"r" => "right"
"\"s" => "some"
"\"t" => "time"
"\"u" => "under"
"\"w" => "work"
"\"y" => "young"
"\"!" => "there"
"\"*" => "character"
"\"?" => "through"
"\":" => "where"
"\"\\" => "ought"
"^u" => "upon"
"^w" => "word"
"^!" => "these"
"^?" => "those"
"^:" => "whose"
"_c" => "cannot"
"_h" => "had"
"_m" => "many"
"_s" => "spirit"
"_w" => "world"
"_!" => "their"

# ---- Final-letter contractions: only after a letter ----
defaults if wd !g1s !g1w !g1p !num set wd clear g1s
".d" => "ound"
".e" => "ance"
".n" => "sion"
".s" => "less"
".t" => "ount"
";e" => "ence"
";g" => "ong"
";l" => "ful"
";n" => "tion"
";s" => "ness"
";t" => "ment"
";y" => "ity"

# ---- Lower groupsigns ----
# At the start of a word before a letter: be, con, dis; between letters:
# ea, bb, cc, ff, gg; en and in anywhere in a word.
defaults if !wd !g1s !g1w !g1p !num set wd clear g1s
'2' before bcont | '\'' => "be" prio 10
'3' before bcont => "con" prio 10
'4' before bcont => "dis" prio 10
defaults if wd !g1s !g1w !g1p !num set wd clear g1s
'1' before bcont => "ea" prio 10
'2' before bcont => "bb" prio 10
'3' before bcont => "cc" prio 10
'6' before bcont => "ff" prio 10
'7' before bcont => "gg" prio 10
defaults if !g1s !g1w !g1p !num set wd clear g1s
'5' => "en" prio 9
'9' => "in" prio 9
defaults
