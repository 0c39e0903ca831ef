// platform drawing kit: the Windows bitmap file reader.
#include "platform/drawing/Bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "platform/drawing/Bitmap.h"

namespace {

// Decodes a Windows bitmap file held in memory into opaque 32-bit pixels, or only checks it. One
// function serves both uses: it validates the headers, sizes, channel masks and pixel extent,
// builds the colour table, and only then touches the bitmap, if it was given one. A failure is
// returned as a message and leaves the bitmap as it was; success returns an empty string.
constexpr std::uint32_t Opaque = 0xFF000000u;
// Larger pictures are refused before anything is allocated for them.
constexpr std::int64_t MaxSide = 32768;

// Compression codes of the Windows header.
constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t BitFields = 3;

// Low byte first, whatever the machine's own byte order. The caller must have checked that the
// bytes lie inside the file.
std::uint32_t Get16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at] | (d[at + 1] << 8));
}

std::uint32_t Get32(std::span<const std::uint8_t> d, std::size_t at) {
    return Get16(d, at) | (Get16(d, at + 2) << 16);
}

// One colour channel given by a mask over a pixel's bits, scaled to 8 bits.
class Channel {
  public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask),
          shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          max_(mask == 0 ? 0 : mask >> shift_) {}

    // Scales with rounding to the nearest value. For the mask 0x7C00 the shift is 10 and the
    // maximum 31, so a channel value of 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255. The
    // product is taken in 64 bits because a wide mask would overflow 32. An empty mask gives 0,
    // which also avoids dividing by zero.
    std::uint32_t Of(std::uint32_t pixel) const {
        if (max_ == 0) {
            return 0;
        }
        const std::uint64_t v = (pixel & mask_) >> shift_;
        return static_cast<std::uint32_t>((v * 255 + max_ / 2) / max_);
    }

    // A channel's bits must lie next to each other.
    bool Valid() const { return max_ == 0 || (max_ & (max_ + 1)) == 0; }

  private:
    std::uint32_t mask_;
    // Must stay declared before max_, whose initializer uses it; members are initialized in the
    // order of declaration.
    int shift_;
    std::uint32_t max_;
};

// Checks the file and, given a bitmap, reads its pixels into it.
std::string Read(std::span<const std::uint8_t> file, TBitmap* bitmap) {
    constexpr std::size_t FileHeader = 14;
    // 26 bytes hold the file header and the smallest info header, so the fixed fields read next
    // are in range.
    if (file.size() < FileHeader + 12 || file[0] != 'B' || file[1] != 'M') {
        return "not a Windows bitmap";
    }
    const std::uint32_t bitsAt = Get32(file, 10);
    const std::uint32_t headerSize = Get32(file, FileHeader);
    const bool core = headerSize == 12;  // OS/2 1.x: 16-bit sizes, 3-byte colours
    if (!core && (headerSize < 40 || headerSize > 124)) {
        return "unknown bitmap header of " + std::to_string(headerSize) + " bytes";
    }
    // From here on every field of the stated header can be read without a further size check.
    if (file.size() < FileHeader + headerSize) {
        return "the bitmap header is cut short";
    }
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = Uncompressed;
    std::uint32_t colorsUsed = 0;
    if (core) {
        width = Get16(file, FileHeader + 4);
        height = Get16(file, FileHeader + 6);
        bitsPerPixel = Get16(file, FileHeader + 10);
    } else {
        // These sizes are signed, unlike the 16-bit ones above: a negative height marks rows
        // stored from the top down.
        width = static_cast<std::int32_t>(Get32(file, FileHeader + 4));
        height = static_cast<std::int32_t>(Get32(file, FileHeader + 8));
        bitsPerPixel = Get16(file, FileHeader + 14);
        compression = Get32(file, FileHeader + 16);
        colorsUsed = Get32(file, FileHeader + 32);
    }
    const bool topDown = height < 0;
    // Negated in 64 bits, where even the lowest 32-bit value has a positive counterpart.
    height = topDown ? -height : height;
    // Besides refusing empty pictures, this bounds the row and size products below, so they cannot
    // overflow.
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        return "a bitmap of " + std::to_string(width) + "×" + std::to_string(height) + " pixels";
    }
    const bool indexed = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
    if (!indexed && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return std::to_string(bitsPerPixel) + " bits a pixel";
    }
    if (compression != Uncompressed &&
        !(compression == BitFields && (bitsPerPixel == 16 || bitsPerPixel == 32))) {
        return "compressed bitmaps are not read";
    }

    // The channel masks: in the header from version 2 on, else just after it.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 5-5-5
    if (bitsPerPixel == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    std::size_t tableAt = FileHeader + headerSize;
    if (compression == BitFields) {
        const std::size_t masksAt = FileHeader + 40;
        if (headerSize == 40) {
            tableAt += 12;
        }
        // With a 40-byte header the masks lie beyond the part checked so far, so they need a check
        // of their own.
        if (file.size() < masksAt + 12) {
            return "the channel masks are cut short";
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = Get32(file, masksAt + 4 * static_cast<std::size_t>(i));
        }
    }
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    // A mask of 0x0500 shifts down to 5, and 5 & 6 is 4, not 0, so it is refused; 0x0700 gives 7,
    // and 7 & 8 is 0.
    if (!red.Valid() || !green.Valid() || !blue.Valid()) {
        return "a channel mask with a gap";
    }

    // Rows are padded to whole groups of 4 bytes. Three pixels of 24 bits take 72 bits: (72 + 31)
    // / 32 * 4 = 12 bytes, 9 of them used.
    const std::int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    // The offset is tested first, because the unsigned subtraction after it would wrap round if
    // the offset lay past the end.
    if (bitsAt > file.size() ||
        rowBytes * height > static_cast<std::int64_t>(file.size() - bitsAt)) {
        return "the pixels are cut short";
    }

    // The colour table: as many entries as the header names, or as a pixel can index,
    // of those that lie before the pixels; those the file leaves out are black.
    std::array<std::uint32_t, 256> table{};
    // All 256 entries are filled, so no index a pixel can hold, 8 bits at most, falls outside the
    // table or on an unset colour.
    table.fill(Opaque);
    if (indexed) {
        const std::size_t entry = core ? 3 : 4;
        const std::size_t room = bitsAt > tableAt ? (bitsAt - tableAt) / entry : 0;
        std::size_t count = std::size_t{1} << bitsPerPixel;
        if (colorsUsed != 0) {
            count = std::min<std::size_t>(count, colorsUsed);
        }
        // Keeps the reads below inside the file, as bitsAt has been checked against its size. With
        // the table at 54 and the pixels at 118 there is room for (118 - 54) / 4 = 16 entries.
        count = std::min(count, room);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = tableAt + i * entry;
            table[i] = Opaque | (std::uint32_t{file[at + 2]} << 16) |
                       (std::uint32_t{file[at + 1]} << 8) | file[at];
        }
    }

    // All checks lie above this point, so a file that passes CheckBmp is also accepted by ReadBmp.
    if (bitmap == nullptr) {
        return {};
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    bitmap->SetSize(w, h);  // nothing can fail from here on
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* in = file.data() + bitsAt + row * rowBytes;
        // Rows are stored from the bottom up unless the height was negative, so the first one goes
        // to h - 1. The writable ScanLine also marks the device pixels out of date, so they are
        // made again from what is written here.
        std::uint32_t* out = bitmap->ScanLine(topDown ? row : h - 1 - row);
        switch (bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                const int bits = static_cast<int>(bitsPerPixel);
                const int perByte = 8 / bits;
                const unsigned mask = (1u << bits) - 1;
                for (int x = 0; x < w; ++x) {
                    // The leftmost pixel sits in the highest bits. At 4 bits a pixel, x = 0 shifts
                    // by 4 and x = 1 by 0; at 1 bit, x = 0 shifts by 7.
                    const int shift = 8 - bits * (x % perByte + 1);
                    out[x] = table[(in[x / perByte] >> shift) & mask];
                }
                break;
            }
            case 24:
                // Moves in along the row; the padding is skipped because in is computed afresh for
                // each row.
                for (int x = 0; x < w; ++x, in += 3) {
                    out[x] =
                        Opaque | (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
                }
                break;
            default:  // 16 and 32 bits, through the channel masks
                for (int x = 0; x < w; ++x) {
                    std::uint32_t p = std::uint32_t{in[0]} | (std::uint32_t{in[1]} << 8);
                    if (bitsPerPixel == 32) {
                        p |= (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[3]} << 24);
                    }
                    in += bitsPerPixel / 8;
                    // The result is made opaque whatever the file holds in bits outside the three
                    // masks.
                    out[x] = Opaque | (red.Of(p) << 16) | (green.Of(p) << 8) | blue.Of(p);
                }
                break;
        }
    }
    return {};
}

}  // namespace

std::string ReadBmp(std::span<const std::uint8_t> file, TBitmap& bitmap) {
    return Read(file, &bitmap);
}

// Runs the same checks without a bitmap, so no pixels are decoded.
std::string CheckBmp(std::span<const std::uint8_t> file) {
    return Read(file, nullptr);
}
