// platform drawing kit: reading a Windows bitmap file (.bmp) held in memory into a
// TBitmap, in plain C++. The stored pictures are such files; decoding them here, rather
// than through a general image library, costs a few microseconds a picture and loads
// nothing at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class TBitmap;

// Reads the file's pixels into `bitmap` (which takes the picture's size; every pixel
// opaque) and returns an empty string; or returns what is wrong with the file and leaves
// `bitmap` as it was. Read: the Windows 3.x header and its later versions (40 to 124
// bytes) and the OS/2 1.x header of 12 bytes; 1, 4 and 8 bits a pixel through the colour
// table, 16 (5-5-5) and 24 and 32 bits a pixel, and 16 and 32 bits with their own
// channel masks; rows bottom-up or, with a negative height, top-down. A pixel whose index
// lies beyond the colour table is black. Compressed files (run-length, JPEG, PNG) are
// refused.
std::string ReadBmp(std::span<const std::uint8_t> file, TBitmap& bitmap);

// What ReadBmp would say of the file, without reading its pixels: an empty string when
// ReadBmp would read it.
std::string CheckBmp(std::span<const std::uint8_t> file);
