#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "BitmapManager.h"
#include "GameRoot.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "Offscreen.h"
#include "SheetStore.h"

namespace {

// The minimal game without the sheets of tile set "tilesheet2", which levels
// 2 and 3 take.
std::map<std::string, std::string> withoutSecondTileSet() {
    std::map<std::string, std::string> files = testsupport::minimalGameFiles();
    std::erase_if(files, [](const auto& file) { return file.first.find("/tilesheet2_") != std::string::npos; });
    std::string& index = files["sheets/index.txt"];
    for (size_t at; (at = index.find("tilesheet2_")) != std::string::npos;) index.erase(at, index.find('\n', at) + 1 - at);
    return files;
}

TEST(BitmapManager, EachLevelTakesItsWorldsTileSet) {
    testsupport::OffscreenRenderer screen("software", 64, 64);
    ASSERT_TRUE(screen);
    testsupport::DrawnLevel level(screen.renderer(), withoutSecondTileSet());
    dumoGame::managers::BitmapManager& bitmaps = *level.game.root->bitmapManager;
    const testsupport::LogCapture quiet;
    // A level with a tile set always gets a composed sheet, empty where the
    // set's layers are missing; its backgrounds only where they exist.
    struct Case {
        double level;
        bool hasTileSet;
        bool hasSheets;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0, true, true}, Case{1.9, true, true}, Case{2, true, false}, Case{9, true, true},
                          Case{-0.5, true, true}, Case{-2, false, false}, Case{10, false, false},
                          Case{nan, false, false}}) {
        // As a level start resets the cache.
        bitmaps.cachedLevel = -1;
        bitmaps.tileSheetBg = bitmaps.tileSheetMg = nullptr;
        EXPECT_EQ(bitmaps.getTilesheet(c.level) != nullptr, c.hasTileSet) << c.level;
        EXPECT_EQ(bitmaps.getTilesheetBg(c.level) != nullptr, c.hasSheets) << c.level;
        EXPECT_EQ(bitmaps.getTilesheetMg(c.level) != nullptr, c.hasSheets) << c.level;
    }
    // The composed sheet is kept per level; NaN never matches the cache.
    engine::Sheet* composed = bitmaps.getTilesheet(1);
    EXPECT_EQ(bitmaps.cachedLevel, 1);
    EXPECT_EQ(bitmaps.getTilesheet(0), composed);
    EXPECT_EQ(bitmaps.getTilesheet(nan), nullptr);
    EXPECT_TRUE(std::isnan(bitmaps.cachedLevel));
    EXPECT_EQ(composed->width, 1984);
}

}  // namespace
