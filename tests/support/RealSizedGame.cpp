#include "RealSizedGame.h"

#include <cstdint>
#include <vector>

#include "LevelsXml.h"
#include "MinimalGame.h"
#include "WalkerLevel.h"

namespace testsupport {

namespace {

// The composed tile sheet's bands, in sheet units, and its 2x pictures.
struct Layer {
    const char* name;
    int height;
};
constexpr Layer kLayers[] = {{"solid", 384}, {"soft", 384}, {"bridge", 128}, {"blocks", 96}, {"details", 320}};
constexpr int kSheetWidth = 1984, kScale = 2, kTilePixels = 32 * kScale;

// Tiles of a colour each, shaded along their rows and with a transparent
// rim, so that the picture compresses and decodes like drawn art.
std::string tileLayerPng(int height, uint32_t seed) {
    const int w = kSheetWidth * kScale, h = height * kScale;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t tile = uint32_t(y / kTilePixels * 64 + x / kTilePixels) * 2654435761u + seed;
            const int inX = x % kTilePixels, inY = y % kTilePixels;
            const bool rim = inX < 2 || inY < 2 || inX >= kTilePixels - 2 || inY >= kTilePixels - 2;
            uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t((tile >> 8) + inY);
            p[1] = uint8_t((tile >> 16) + inX);
            p[2] = uint8_t(tile >> 24);
            p[3] = rim ? 0 : 255;
        }
    return rgbaPng(w, h, pixels);
}

}  // namespace

std::map<std::string, std::string> realSizedGameFiles() {
    std::map<std::string, std::string> files = minimalGameFiles();
    // The onions' sheets; the minimal game has the switch's.
    addWalkerLevel(files);
    files["levels.xml"] = realSizedLevels().text();

    std::string& index = files["sheets/index.txt"];
    const std::string oldSolid = "tilesheet1_solid 0 0 vector 96 32\n";
    index.erase(index.find(oldSolid), oldSolid.size());
    files.erase("sheets/1x/tilesheet1_solid.png");
    uint32_t seed = 1;
    for (const Layer& layer : kLayers) {
        const std::string name = std::string("tilesheet1_") + layer.name;
        index += name + " 0 0 vector " + std::to_string(kSheetWidth) + " " + std::to_string(layer.height) + "\n";
        files["sheets/2x/" + name + ".png"] = tileLayerPng(layer.height, seed++);
    }
    // 17 cells of 50 x 87 for the checkpoint.
    addPlainSheet(files, "object_checkpoint", 850, 87, 0x30a050);
    return files;
}

}  // namespace testsupport
