/*
 * Gets a text from the root's language object, or uses the key itself as the text when there is
 * none.
 */
#include "ScreenText.h"

#include "GameRoot.h"
#include "Lang.h"

namespace dumoGame::screens {

std::string screenText(const GameRoot& root, std::string_view key) {
    return root.lang ? root.lang->tr(key) : std::string(key);
}

std::string screenText(const GameRoot& root, std::string_view key, std::string_view argument) {
    if (root.lang) return root.lang->format(key, argument);
    std::string text(key);
    // Replaces the first "{0}" only: "Level {0}" with "3" gives "Level 3".
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

}  // namespace dumoGame::screens
