#!/usr/bin/env bash
# msgfilter's filter for the pseudo-language: one English text on stdin, on stdout the
# same text with its vowels (and c, n, y) accented, 40 % longer (dots), between
# brackets, so that on the screen a text that did not come through the catalogue shows
# plain, a clipped one lacks its closing bracket, and a layout that cannot grow is found.
# Placeholders (%1$d, %s) keep their letters. Needs a UTF-8 locale.
set -euo pipefail
text=$(cat; echo x)
text=${text%x}
trail=""
if [[ $text == *$'\n' ]]; then
    trail=$'\n'
    text=${text%$'\n'}
fi
from=aeiouAEIOUcnyCNY
to=(à é î ö û À É Î Ö Û ç ñ ý Ç Ñ Ý)
for ((i = 0; i < ${#from}; i++)); do
    text=${text//${from:i:1}/${to[i]}}
done
length=${#text}
longer=$(((length * 2 + 4) / 5))
dots=""
for ((i = 2; i < longer; i++)); do
    dots+="·"
done
printf '%s' "[$text$dots]$trail"
