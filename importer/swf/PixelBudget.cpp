/*
 * Bounds what an import may spend on pixels: take() draws from a running total that is not
 * refunded, while a Hold occupies shared room from construction to destruction and may block its
 * thread.
 */
#include "PixelBudget.h"

#include "AssetLimits.h"

namespace swfimport {

PixelLimits drawnImageLimits() { return {uint64_t(1) << 31, kMaxImagePixels, kMaxImagePixels}; }

PixelLimits bitmapLimits() { return {uint64_t(1) << 26, kMaxImagePixels, 0}; }

PixelBudget::Grant PixelBudget::take(uint64_t pixels, uint64_t images) {
    if (pixels > limits_.perImage) return Grant::TooLarge;
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t room = limits_.total - taken_;
    // Dividing the room keeps pixels * images from overflowing; with a total of 100, 40 taken and
    // 3 images, 20 pixels each still pass.
    if (images > 0 && pixels > room / images) return Grant::Spent;
    taken_ += pixels * images;
    return Grant::Granted;
}

uint64_t PixelBudget::taken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return taken_;
}

PixelBudget::Hold::Hold(PixelBudget& budget, uint64_t pixels) : budget_(budget), pixels_(pixels) {
    std::unique_lock<std::mutex> lock(budget_.mutex_);
    // Without the test for zero, an image larger than atOnce would wait forever.
    budget_.released_.wait(lock, [&] { return budget_.held_ == 0 || budget_.held_ + pixels_ <= budget_.limits_.atOnce; });
    budget_.held_ += pixels_;
}

PixelBudget::Hold::~Hold() {
    {
        std::lock_guard<std::mutex> lock(budget_.mutex_);
        budget_.held_ -= pixels_;
    }
    budget_.released_.notify_all();
}

}  // namespace swfimport
