<~~0~2~(~
>~~2~0~)~
x~y~2~
|256~START~
|257~END~
|258~<br>~
| comment
~missing.sbt~3~
