// ui: the program-wide constant texts: product name, version and home page.
#pragma once

inline constexpr const char* ProductName = "Varrowin";
inline constexpr const char* VersionText = "1.10";
inline constexpr const char* HomePage = "https://varrowin.example.org/";
