// ui: the five pictures' titles, as the Settings menu shows them: "&&" shows one "&".
// The game window's unit keeps them as PicTitle1..5; the start-up baseline shows them too.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 5> PictureTitles = {
    "Tesu", "Tesu && Obren", "Tesu", "Salvi && Gondrel", "Simple Pattern!!"};
