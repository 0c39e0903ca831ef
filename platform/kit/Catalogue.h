// platform: the program's message catalogues, GNU gettext's: every text a person reads or
// hears is looked up by its English text (with a context where the same English names
// more than one thing) in the catalogue of the player's language, chosen as every
// program of the system chooses it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Where there is
// no catalogue, no entry or no usable locale, the English text itself is the answer.
// Plain C++ over the C library's libintl.
#pragma once

#include <string>

// Takes the player's locale from the environment and opens the program's catalogues in
// `folder` (share/locale of the program's prefix, as CataloguesBesideProgram finds it),
// read as UTF-8 whatever the locale's own character set. A locale that is not installed
// or cannot be read leaves the C locale, and with it the English texts.
void OpenCatalogues(const std::string& folder);

// The catalogues' folder of the running program: share/locale beside it (a build folder,
// where the build puts them) or beside the folder it is in (bin/ or games/ of an
// installed prefix).
std::string CataloguesBesideProgram();

// The language of the catalogue the texts come from, as its header names it ("de",
// "pt_BR"); empty when they are the program's own English.
std::string CatalogueLanguage();

// The text in the player's language.
std::string Translate(const char* text);

// The text in the player's language, told apart from the same English elsewhere by
// `context` (for a window design's text: "<form>.<component>.<property>").
std::string TranslateIn(const std::string& context, const std::string& text);

// A translated text with its placeholders filled in, printf's way: %1$s, %2$d ... name
// the arguments by their place, so that a translation may order them as its language
// does. The arguments are C strings and integers.
std::string FillText(const char* format, ...);

template <class... Arguments>
std::string Fill(const std::string& format, Arguments... arguments) {
    return FillText(format.c_str(), arguments...);
}
