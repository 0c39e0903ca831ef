#!/usr/bin/env bash
# The catalogues: every language's po/<lang>.po compiles with msgfmt --check (its format
# strings take the placeholders of the English text, its header is whole), translates
# every text of the template, none of them fuzzy, and the template holds every text of
# the sources (scripts/update-po.sh --check), each with its note for translators.
#   catalogues_test.sh <source dir>
set -uo pipefail
top=$1
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}
while read -r lang; do
    po=$top/po/$lang.po
    stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$lang: $stats"
    case "$stats" in
        *fuzzy* | *untranslated*) fail "$lang: not complete: $stats" ;;
    esac
    msgcmp "$po" "$top/po/varrowin.pot" 2>/dev/null ||
        fail "$lang: texts of the template missing: $(msgcmp "$po" "$top/po/varrowin.pot" 2>&1)"
done < <(grep -v '^#' "$top/po/LINGUAS")
"$top/scripts/update-po.sh" --check || fail "the template is not up to date with the sources"
[ $status -eq 0 ] && echo "catalogue checks passed"
exit $status
