#!/usr/bin/env bash
# For translators: writes the catalogues' template po/varrowin.pot afresh from the sources
# (the texts in the code, the window designs, the desktop entry and the AppStream
# metadata), with the notes for translators, and brings every language's po/<lang>.po
# up to date with it (new texts untranslated, changed ones marked fuzzy).
#   scripts/update-po.sh            update po/
#   scripts/update-po.sh --check    change nothing; fail when a text of the sources is
#                                   missing from po/varrowin.pot (CI runs this)
# Needs gettext and python3.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The code: Translate and TranslateIn (platform/kit/Catalogue.h) and core's Said.
mapfile -t sources < <(find core platform ui -name '*.cpp' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: --sort-by-file \
    --keyword= --keyword=Translate --keyword=TranslateIn:1c,2 --keyword=Said \
    --omit-header -o "$work/code.pot" "${sources[@]}"
# The window designs, looked up by the loader with their own names as the context.
python3 scripts/design-texts.py $(find resources/designs -name '*.dfm' | LC_ALL=C sort) >"$work/designs.pot"
# The desktop entry (its name is a name and stays).
xgettext --language=Desktop --add-comments=TRANSLATORS: --keyword= --keyword=GenericName \
    --keyword=Comment --keyword=Keywords --omit-header -o "$work/desktop.pot" \
    packaging/org.example.varrowin.desktop
# The AppStream metadata, by the ITS rules of the metainfo format, which xgettext finds
# by the file's name; its name element is a name and stays.
mkdir -p "$work/meta/packaging"
cp packaging/org.example.varrowin.metainfo.xml.in "$work/meta/packaging/org.example.varrowin.metainfo.xml"
(cd "$work/meta" && xgettext --add-comments=TRANSLATORS: --omit-header -o ../metainfo.pot \
    packaging/org.example.varrowin.metainfo.xml)
msggrep --invert-match --msgid --regexp='^@PROJECT_NAME@$' -o "$work/metainfo-texts.pot" \
    "$work/metainfo.pot"

# The designs' part first: its header (the character set) leads, and is replaced below.
msgcat --use-first -o "$work/all.pot" "$work/designs.pot" "$work/code.pot" "$work/desktop.pot" \
    "$work/metainfo-texts.pot"
{
    cat <<'HEADER'
# The texts of Varrowin, a sliding picture puzzle: the template of its catalogues.
# Written by scripts/update-po.sh from the sources; do not edit by hand.
# This file is distributed under the same licence as Varrowin (MIT).
#
#, fuzzy
msgid ""
msgstr ""
"Project-Id-Version: Varrowin\n"
"Report-Msgid-Bugs-To: https://varrowin.example.org/\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\n"

HEADER
    msgcat --no-wrap "$work/all.pot" | sed '1,/^$/d'
} >"$work/varrowin.pot"

# Every text carries its note for translators: where it appears, how much room it has.
unexplained=$(awk -v RS= 'NR > 1 && !/(^|\n)#\. / { print }' "$work/varrowin.pot")
if [ -n "$unexplained" ]; then
    echo "texts without a TRANSLATORS: comment before them in the code:" >&2
    echo "$unexplained" >&2
    exit 1
fi

if [ "${1:-}" = --check ]; then
    # Every text of the sources must be in the template.
    msgcmp --use-untranslated po/varrowin.pot "$work/varrowin.pot" || {
        echo "po/varrowin.pot lacks texts of the sources: run scripts/update-po.sh" >&2
        exit 1
    }
    exit 0
fi
cp "$work/varrowin.pot" po/varrowin.pot
while read -r lang; do
    [ -f "po/$lang.po" ] || msginit --no-translator --locale="$lang" -i po/varrowin.pot -o "po/$lang.po"
    msgmerge --quiet --update --backup=none --no-wrap "po/$lang.po" po/varrowin.pot
done < <(grep -v '^#' po/LINGUAS)
