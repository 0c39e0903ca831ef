# What the install and package tests share: failing with a message, and the files an
# install holds under its prefix (the program in the folder given: bin for a local
# install, games for the Debian package).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

id=org.example.varrowin

# installed_files <program folder>: the installed files, one a line, sorted.
installed_files() {
    {
    echo "$1/varrowin
share/applications/$id.desktop
share/doc/varrowin/changelog.gz
share/doc/varrowin/copyright
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/24x24/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/icons/hicolor/symbolic/apps/$id-symbolic.svg
share/man/man6/varrowin.6.gz
share/metainfo/$id.metainfo.xml"
    for lang in de en es fr it ja nl pl pt_BR ru zh_CN; do
        echo "share/locale/$lang/LC_MESSAGES/varrowin.mo"
    done
    } | sort
}
