// platform: the message catalogues through libintl.
#include "platform/kit/Catalogue.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ProgramFolder() {
    std::vector<char> path(4096);
    // readlink adds no terminating null, so the path's end comes from its result alone; failure
    // falls back to the current folder.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        return ".";
    }
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

}  // namespace

void OpenCatalogues(const std::string& folder) {
    // A locale that is not installed fails here and leaves "C": English.
    std::setlocale(LC_ALL, "");
    ::bindtextdomain(VARROWIN_TEXT_DOMAIN, folder.c_str());
    ::bind_textdomain_codeset(VARROWIN_TEXT_DOMAIN, "UTF-8");
}

std::string CataloguesBesideProgram() {
    const std::string here = ProgramFolder();
    const std::string inBuild = here + "/share/locale";
    // The second path is returned unchecked: for a program in /usr/games it is
    // /usr/games/../share/locale.
    return IsFolder(inBuild) ? inBuild : here + "/../share/locale";
}

std::string CatalogueLanguage() {
    // The empty text's entry is the catalogue's header: "Language: de\n" among its lines.
    const std::string header = ::dgettext(VARROWIN_TEXT_DOMAIN, "");
    const std::string field = "Language: ";
    const std::size_t start = header.find(field);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t from = start + field.size();
    // With "Language: de\n" at position 0, from is 10 and the newline is at 12, so two characters
    // are taken. Without a newline, the count is still large enough to reach the header's end.
    return header.substr(from, header.find('\n', from) - from);
}

std::string Translate(const char* text) {
    return ::dgettext(VARROWIN_TEXT_DOMAIN, text);
}

std::string TranslateIn(const std::string& context, const std::string& text) {
    // gettext's form of a message with a context: the context, EOT, the text.
    const std::string key = context + '\004' + text;
    const char* found = ::dgettext(VARROWIN_TEXT_DOMAIN, key.c_str());
    // dgettext returns the very pointer it was given when it finds no entry, so addresses are
    // compared, not characters. Otherwise the context and EOT would show before the text.
    return found == key.c_str() ? text : std::string(found);
}

std::string FillText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up the first list, so the writing pass needs its own copy.
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0) {
        // One more for the null that vsnprintf writes, dropped again below. A format error gives a
        // negative length and leaves the text empty.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}
