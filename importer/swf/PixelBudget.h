#pragma once
// What the images of one import may take. The pixels of all of them
// together are bounded, far above what a game's art needs, so that a file of
// huge art ends in bounded time; each image is bounded on its own; and the
// pixels that the drawing threads hold at one time are bounded, so that the
// memory they take does not grow with their number.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace swfimport {

struct PixelLimits {
    uint64_t total = 0;     // over the whole import
    uint64_t perImage = 0;  // one image
    uint64_t atOnce = 0;    // held by the drawing threads together
};

// The limits of an import's drawn images (shapes, sheets, glyph pages):
// 2^25 pixels each (a square of 5792 pixels a side) and 2^25 held at once;
// 2^31 together, some 1800 times a whole stage at twice its size.
PixelLimits drawnImageLimits();
// The limits of its decoded bitmaps, which stay in memory while the art is
// drawn: 2^25 pixels each, 2^26 together (256 MB).
PixelLimits bitmapLimits();

class PixelBudget {
public:
    enum class Grant { Granted, TooLarge, Spent };

    explicit PixelBudget(const PixelLimits& limits) : limits_(limits) {}
    PixelBudget(const PixelBudget&) = delete;
    PixelBudget& operator=(const PixelBudget&) = delete;

    // Takes the pixels of `images` images of `pixels` each from the total,
    // all or none: TooLarge for an image beyond the bound of one, Spent once
    // the total would pass its bound; nothing is taken then.
    Grant take(uint64_t pixels, uint64_t images = 1);

    // Holds pixels while an image is drawn and saved: waits until the pixels
    // held by others leave room for these, at once when nobody holds any.
    class Hold {
    public:
        Hold(PixelBudget& budget, uint64_t pixels);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PixelBudget& budget_;
        uint64_t pixels_;
    };

    uint64_t taken() const;
    const PixelLimits& limits() const { return limits_; }

private:
    const PixelLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    uint64_t taken_ = 0;
    uint64_t held_ = 0;
};

}  // namespace swfimport
