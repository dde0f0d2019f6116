// A sprite of tens of thousands of children at as many depths plays in time
// linear in its children: the work of its display-list rebuilds, counted by
// the clip, grows with the children and not with their square. Children keep
// their clips while their tracks go on, whatever order the tracks come in.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "IndexedSwf.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "SwfBuilder.h"
#include "SwfTags.h"
#include "SymbolLibrary.h"

using namespace testsupport;

namespace {

constexpr uint16_t kBox = 1, kSpin = 2, kCrowd = 3;
constexpr uint16_t kFrames = 30;
constexpr int kSteps = 60;
// Every this many children one is a sprite of two frames, whose clip must
// live on and step while its track goes on.
constexpr uint32_t kSpriteEvery = 1024;

enum class Layout { Ascending, Descending, Churning };

struct Played {
    uint64_t work = 0;
    bool childrenInDepthOrder = true;
    size_t fewestChildren = SIZE_MAX, mostChildren = 0;
    bool spritesKeptAndStepped = true;
};

// The sprite: `count` children at depths 1 to `count`, placed in ascending
// or descending order of depth; a churning one also takes out every 30th
// child on each frame and places a new one at its depth.
std::unique_ptr<engine::SymbolLibrary> crowdLibrary(uint32_t count, Layout layout) {
    SwfBuilder movie;
    movie.tag(defineShape(kBox, swfimport::Rect{0, 200, 0, 200}));
    SwfBuilder spin;
    spin.tag(placeObject(placeAt(1, kBox))).showFrame().showFrame();
    movie.tag(defineSprite(kSpin, 2, spin));

    SwfBuilder crowd;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t depth = layout == Layout::Descending ? count - i : i + 1;
        crowd.tag(placeObject(placeAt(uint16_t(depth), depth % kSpriteEvery == 0 ? kSpin : kBox)));
    }
    crowd.showFrame();
    for (uint16_t frame = 1; frame < kFrames; ++frame) {
        if (layout == Layout::Churning)
            for (uint32_t depth = frame; depth <= count; depth += kFrames)
                if (depth % kSpriteEvery != 0)
                    crowd.tag(removeObject2(uint16_t(depth))).tag(placeObject(placeAt(uint16_t(depth), kBox)));
        crowd.showFrame();
    }
    movie.tag(defineSprite(kCrowd, kFrames, crowd));

    const LogCapture quiet;
    auto library = std::make_unique<engine::SymbolLibrary>();
    const std::vector<uint8_t> symbols = symbolsOf(movie.build());
    EXPECT_TRUE(library->loadSymbolsFrom(symbols.data(), symbols.size(), "crowd"));
    return library;
}

Played play(uint32_t count, Layout layout) {
    const auto library = crowdLibrary(count, layout);
    const engine::Timeline* timeline = library->findTimeline(kCrowd);
    Played played;
    if (!timeline) {
        ADD_FAILURE() << "no timeline";
        return played;
    }
    engine::MovieClip clip(library.get(), timeline);
    std::vector<const engine::MovieClip*> sprites;
    for (const engine::MovieClip::Child& c : clip.children)
        if (c.clip) sprites.push_back(c.clip.get());
    EXPECT_EQ(sprites.size(), count / kSpriteEvery);
    const uint64_t before = clip.rebuildWork;
    for (int step = 1; step <= kSteps; ++step) {
        clip.advanceFrame();
        played.fewestChildren = std::min(played.fewestChildren, clip.children.size());
        played.mostChildren = std::max(played.mostChildren, clip.children.size());
        size_t found = 0;
        for (size_t i = 0; i < clip.children.size(); ++i) {
            const engine::MovieClip::Child& c = clip.children[i];
            if (i > 0 && clip.children[i - 1].track->depth > c.track->depth) played.childrenInDepthOrder = false;
            if (!c.clip) continue;
            // The same clips in the same order, each on its frame of the step.
            if (found >= sprites.size() || c.clip.get() != sprites[found] || c.clip->currentFrame != step % 2)
                played.spritesKeptAndStepped = false;
            ++found;
        }
        if (found != sprites.size()) played.spritesKeptAndStepped = false;
    }
    played.work = clip.rebuildWork - before;
    return played;
}

}  // namespace

TEST(DisplayListScale, RebuildWorkGrowsLinearlyWithTheChildren) {
    constexpr uint32_t kSmall = 16384, kLarge = 65535;
    const struct {
        const char* name;
        Layout layout;
    } cases[] = {{"ascending", Layout::Ascending}, {"descending", Layout::Descending}, {"churning", Layout::Churning}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Played small = play(kSmall, c.layout);
        const Played large = play(kLarge, c.layout);
        for (const auto& [played, count] : {std::pair{&small, kSmall}, std::pair{&large, kLarge}}) {
            EXPECT_EQ(played->fewestChildren, count) << count;
            EXPECT_EQ(played->mostChildren, count) << count;
            EXPECT_TRUE(played->childrenInDepthOrder) << count;
            EXPECT_TRUE(played->spritesKeptAndStepped) << count;
        }
        ASSERT_GT(small.work, uint64_t(kSmall) * kSteps);
        const double ratio = double(large.work) / double(small.work);
        RecordProperty(std::string(c.name) + "_work_ratio", std::to_string(ratio));
        std::printf("%s: work %llu for %u children, %llu for %u (x%.2f)\n", c.name,
                    static_cast<unsigned long long>(small.work), kSmall, static_cast<unsigned long long>(large.work),
                    kLarge, ratio);
        EXPECT_LT(ratio, 5.0);
    }
}
