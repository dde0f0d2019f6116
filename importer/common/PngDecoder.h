#pragma once
// PNG pictures, of the JPEG tags and of a game's folder, decoded in one pass
// over their image data, checked as libpng checks them: a critical
// chunk whose CRC does not match, or image data whose zlib stream is cut
// short, broken or ends with a check value that does not match, refuses the
// picture with its reason, and a chunk that libpng passes over (an ancillary
// one that is damaged, a transparency it cannot use) is passed over. The
// chunks are read and checked first, the header once, so that what a caller
// bounds and charges is what is decoded, and a file that cannot make a
// picture is refused before any of its image data is inflated. Rows are
// unfiltered one at a time into the caller's pixels. A picture whose rows
// take at most 32 MiB, with as much image data at most, and whose stream is
// plain (it ends with the rows, its check value and every CRC matching) is
// inflated in one call of libdeflate, at several times zlib's speed, and
// takes its rows and image data once more while it is decoded, unless its
// caller asks for its rows as they come; any other is
// inflated by zlib as it comes, and takes its four bytes a pixel and two rows
// whatever its depth, and whatever its number of chunks, nothing more.

#include <cstddef>
#include <cstdint>
#include <string>

namespace swfimport {

// Whether the `size` bytes at `data` begin with the PNG signature.
bool isPng(const uint8_t* data, size_t size);

class PngDecoder {
public:
    // Reads the chunks of the `size` bytes at `data`, which must stay there
    // until decoding ends, up to the end chunk. False, with `reason`, unless
    // they read whole, with valid types, in the order the format gives and
    // with the CRCs of the critical chunks other than the image data's
    // matching: the header first and once, with a width and height below
    // 2^31 and a depth and colour type that go together, one palette
    // (required for colour indices, before the image data), the image data
    // in one run, no critical chunk of another kind.
    bool open(const uint8_t* data, size_t size, std::string& reason);

    uint32_t width() const { return header_.width; }
    uint32_t height() const { return header_.height; }

    // Decodes the picture into `rgba`: rows of width x 4 bytes (red, green,
    // blue, straight alpha), `pitch` bytes apart. Sixteen-bit samples keep
    // their high byte; colour indices past the palette are opaque black. The
    // caller bounds the picture's size first. False, with `reason`, when a
    // chunk of image data fails its CRC, the image data breaks off or breaks
    // before its stream ends, its check value does not match, or a row's
    // filter is unknown: the rows before it are written then. A stream that
    // runs on far past the rows is read no further than a little way past
    // them, so its end and check value go unread, as libpng lets them be.
    //
    // `inflating` RowByRow inflates every picture as it comes, the plain
    // ones too, with nothing held but two rows: for a caller whose memory
    // for the rows would be fresh pages, which on some machines cost more
    // than zlib's slower inflating (docs/benchmarks.md). A caller that has
    // memory cheaper to write than fresh pages lends it with `memory`: a
    // picture inflated whole keeps its rows there, asked for once and given
    // back before decode returns (the decoder's own memory where it gives
    // none).
    enum class Inflating { WholeWhereItCan, RowByRow };
    struct RowsMemory {
        void* (*allocate)(size_t size);  // null when it has no block to give
        void (*release)(void* block);
    };
    bool decode(uint8_t* rgba, size_t pitch, std::string& reason, Inflating inflating = Inflating::WholeWhereItCan,
                const RowsMemory* memory = nullptr) const;

private:
    struct Header {
        uint32_t width = 0, height = 0;
        uint8_t depth = 0, colour = 0, interlace = 0;
    };

    // One row of `count` pixels, unfiltered, into `out`, its pixels
    // `stride` bytes apart.
    void expandRow(const uint8_t* row, uint32_t count, uint8_t* out, size_t stride) const;

    Header header_;
    const uint8_t* file_ = nullptr;
    size_t fileSize_ = 0;
    size_t imageData_ = 0;  // where the first image data chunk starts
    uint8_t palette_[256][4] = {};  // red, green, blue, alpha
    // The sample values of gray or red, green and blue that are transparent,
    // masked to the depth.
    bool keyed_ = false;
    uint16_t key_[3] = {};
};

}  // namespace swfimport
