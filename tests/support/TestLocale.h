// The locale that the tests which choose a language by LANGUAGE set beneath it: one of
// their own, made by the build into the folder that every test has as LOCPATH
// (tests/CMakeLists.txt). Over C or C.UTF-8, glibc from 2.41 on ignores LANGUAGE.
#pragma once

inline constexpr const char* TestLocale = "en_US.UTF-8";
