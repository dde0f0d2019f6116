#pragma once
// A level of the minimal game whose first room holds the given item rows:
// 24 x 13 tiles, open above three rows of ground (rows 10 to 12), so that an
// item on row 9 stands on the floor. The second room is a small empty one to
// leave the first for. Two item sheets of one colour each: "item_coin"
// (kCoinColour) and "item_daisy" (kDaisyColour). The first badge counts the
// tag "dedodadi".

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "LoadedGame.h"

namespace dumoGame::managers {
class ItemManager;
}

namespace dumoGame::models {
class GameItem;
}

namespace testsupport {

inline constexpr std::array<uint8_t, 4> kCoinColour{0x90, 0x20, 0x10, 0xff};
inline constexpr std::array<uint8_t, 4> kDaisyColour{0xe0, 0x60, 0xe0, 0xff};

// The minimal game's files with that level; rows as levels.xml writes them
// ("1,3,9|Heart,5,9").
std::map<std::string, std::string> itemRoomFiles(const std::string& itemRows);

struct ItemRoom {
    // Loads the game and starts its level in the first room.
    explicit ItemRoom(const std::string& itemRows, SDL_Renderer* renderer = nullptr,
                      engine::SheetStore* sheets = nullptr);

    dumoGame::managers::ItemManager& items() const;
    // The live item of that id, or null.
    dumoGame::models::GameItem* item(double id) const;

    LoadedGame game;
    dumoGame::GameRoot& root;
};

}  // namespace testsupport
