// A Windows bitmap file built byte by byte, for the tests of what reads one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A file with the Windows header of `headerSize` bytes (40 to 124; 12 gives the OS/2
// header), the colour table and channel masks as given, and the pixel rows exactly as
// given (padding included).
struct BmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> table{};  // 0x00RRGGBB
    std::vector<std::uint32_t> masks{};  // after a 40-byte header, or inside a longer one
    Bytes rows{};

    Bytes Build() const {
        Bytes header;
        const bool core = headerSize == 12;
        Put32(header, headerSize);
        if (core) {
            Put16(header, static_cast<std::uint32_t>(width));
            Put16(header, static_cast<std::uint32_t>(height));
            Put16(header, 1);
            Put16(header, bitsPerPixel);
        } else {
            Put32(header, static_cast<std::uint32_t>(width));
            Put32(header, static_cast<std::uint32_t>(height));
            Put16(header, 1);
            Put16(header, bitsPerPixel);
            Put32(header, compression);
            Put32(header, static_cast<std::uint32_t>(rows.size()));
            Put32(header, 2835);
            Put32(header, 2835);
            Put32(header, colorsUsed);
            Put32(header, 0);
            for (std::uint32_t m : masks) {
                Put32(header, m);
            }
            header.resize(std::max<std::size_t>(header.size(), headerSize), 0);
        }
        Bytes colours;
        for (std::uint32_t c : table) {
            colours.push_back(static_cast<std::uint8_t>(c & 0xFF));
            colours.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
            colours.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
            if (!core) {
                colours.push_back(0);
            }
        }
        const auto bitsAt = static_cast<std::uint32_t>(14 + header.size() + colours.size());
        Bytes file = {'B', 'M'};
        Put32(file, bitsAt + static_cast<std::uint32_t>(rows.size()));
        Put32(file, 0);
        Put32(file, bitsAt);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), colours.begin(), colours.end());
        file.insert(file.end(), rows.begin(), rows.end());
        return file;
    }
};
