#pragma once
// The interface texts that the screens show, in the player's language.

#include <string>
#include <string_view>

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

// The text of the key, or the key itself when the root has no language tables.
std::string screenText(const GameRoot& root, std::string_view key);
// The text of the key with its first "{0}" replaced by the argument.
std::string screenText(const GameRoot& root, std::string_view key, std::string_view argument);

}  // namespace dumoGame::screens
