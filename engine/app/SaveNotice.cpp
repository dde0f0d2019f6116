/*
 * Keeps one failure message, draws it, and swallows the input that closes it. A new reason opens
 * the message; lines() builds its text afresh for the log, for the height in box() and for draw(),
 * so the three agree. A press that closes it is remembered as held, and its later events are taken
 * until the release. That held state outlives the message, so take() needs the player's events
 * after closing too.
 */
#include "SaveNotice.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <utility>

#include "Lang.h"
#include "OptionsOverlay.h"
#include "Primitives.h"
#include "Strings.h"
#include "UiText.h"

namespace engine {

namespace {

constexpr SDL_FColor kNoticeColour{0.32f, 0.05f, 0.05f, 0.94f};
// Sizes as parts of the output's smaller side. The message keeps three radii
// of the options gear from each side: the gear sits in the top right corner.
constexpr float kNoticeTop = 0.02f;
constexpr float kNoticeLineHeight = 0.05f;
constexpr float kNoticeTextSize = 0.027f;
constexpr float kNoticeHintSize = 0.021f;
constexpr float kNoticePadding = 0.02f;

}  // namespace

bool SaveNotice::failed(const std::string& reason, const std::string& folder) {
    ++failures_;
    // The insert tells whether the reason is new. A repeated one is counted in failures_ but
    // neither reopens the message nor changes its folder.
    if (!reasonsShown_.insert(reason).second) return false;
    reason_ = reason;
    folder_ = folder;
    shown_ = true;
    std::string shownLines;
    for (const std::string& line : lines()) shownLines += (shownLines.empty() ? "" : " | ") + line;
    SDL_Log("Save message shown: %s", escapeForLog(shownLines).c_str());
    return true;
}

std::vector<std::string> SaveNotice::lines() const {
    std::vector<std::string> result{lang->format("save.failed", reason_)};
    if (!folder_.empty()) {
        result.push_back(lang->tr("save.folder"));
        result.push_back(folder_);
    }
    result.push_back(lang->tr("save.what_to_do"));
    result.push_back(lang->tr("save.kept"));
    result.push_back(lang->tr("save.close"));
    return result;
}

std::optional<size_t> SaveNotice::folderLine() const {
    if (folder_.empty()) return std::nullopt;
    return 2;
}

// At 1280x720 with a folder there are six lines: 28.8 of padding and 6 * 36 of text make a height
// of 244.8; without a folder, four lines make 172.8. The width is at most 1080 and never below 0,
// however narrow the output.
SDL_FRect SaveNotice::box(float width, float height) const {
    const float small = std::min(width, height);
    const float margin = 3 * OptionsOverlay::gearRadius(width, height);
    const float w = std::max(std::min(width - 2 * margin, 1.5f * small), 0.0f);
    const float h = 2 * kNoticePadding * small + float(lines().size()) * kNoticeLineHeight * small;
    return {(width - w) / 2, kNoticeTop * small, w, h};
}

bool SaveNotice::take(const SDL_Event& event, bool closable) {
    return takeKey(event, closable) || takePointer(event, closable);
}

bool SaveNotice::takeKey(const SDL_Event& event, bool closable) {
    switch (event.type) {
    case SDL_EVENT_KEY_DOWN:
        // Tested before shown_, so repeats are taken after the message has closed, and a key still
        // held cannot close a message that opened meanwhile. The unknown scancode stands for no
        // held key and must not match.
        if (event.key.scancode == heldKey_ && heldKey_ != SDL_SCANCODE_UNKNOWN) return true;
        // Another key: the text that follows is its own.
        textOfHeldKey_ = false;
        if (!shown_ || !closable) return false;
        shown_ = false;
        heldKey_ = event.key.scancode;
        textOfHeldKey_ = true;
        return true;
    case SDL_EVENT_KEY_UP:
        if (event.key.scancode != heldKey_ || heldKey_ == SDL_SCANCODE_UNKNOWN) return false;
        heldKey_ = SDL_SCANCODE_UNKNOWN;
        textOfHeldKey_ = false;
        return true;
    case SDL_EVENT_TEXT_INPUT:
        // A text event carries no scancode, so only this flag ties it to the closing key.
        return textOfHeldKey_;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        if (!shown_ || !closable) return false;
        shown_ = false;
        heldButton_ = event.gbutton.button;
        return true;
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
        // Button numbers are not negative, so -1 matches no release.
        if (int(event.gbutton.button) != heldButton_) return false;
        heldButton_ = -1;
        return true;
    default: return false;
    }
}

bool SaveNotice::takePointer(const SDL_Event& event, bool closable) {
    switch (event.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        if (!shown_ || !closable) return false;
        shown_ = false;
        heldMouseButton_ = event.button.button;
        return true;
    case SDL_EVENT_MOUSE_BUTTON_UP:
        if (int(event.button.button) != heldMouseButton_) return false;
        heldMouseButton_ = -1;
        return true;
    case SDL_EVENT_MOUSE_MOTION: return heldMouseButton_ >= 0;
    case SDL_EVENT_FINGER_DOWN:
        if (!shown_ || !closable) return false;
        shown_ = false;
        // The id stays here after the release, so fingerHeld_ alone tells whether a finger is
        // down.
        heldFinger_ = event.tfinger.fingerID;
        fingerHeld_ = true;
        return true;
    case SDL_EVENT_FINGER_MOTION: return fingerHeld_ && event.tfinger.fingerID == heldFinger_;
    case SDL_EVENT_FINGER_UP:
    // A cancelled touch sends no finger-up; without this case the finger would count as held on.
    case SDL_EVENT_FINGER_CANCELED:
        if (!fingerHeld_ || event.tfinger.fingerID != heldFinger_) return false;
        fingerHeld_ = false;
        return true;
    default: return false;
    }
}

void SaveNotice::draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const {
    if (!shown_) return;
    const float small = float(std::min(width, height));
    const SDL_FRect b = box(float(width), float(height));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    fillRect(renderer, b, kNoticeColour);
    // The edge is 2.88 pixels at a smaller side of 720, and stays at 2 below 500.
    drawFrame(renderer, b, std::max(0.004f * small, 2.0f), withAlpha(kWhite, 0.6f));
    const std::vector<std::string> shownLines = lines();
    const float inner = b.w - 2 * kNoticePadding * small;
    for (size_t i = 0; i < shownLines.size(); ++i) {
        const bool hint = i + 1 == shownLines.size();
        // The game's font may have capitals alone, or lack letters of the
        // folder's name: the folder is drawn in the built-in font, as spelled.
        TextRenderer* const face = i == folderLine() ? nullptr : text;
        const float wanted = (hint ? kNoticeHintSize : kNoticeTextSize) * small;
        const float size = fitUiText(renderer, face, shownLines[i], wanted, inner);
        // The baseline lies 72% down each line's height. At a smaller side of 720 the first is at
        // 14.4 + 14.4 + 25.92 = 54.72, the next 36 lower.
        const float baseline = b.y + kNoticePadding * small + (float(i) + 0.72f) * kNoticeLineHeight * small;
        drawUiText(renderer, face, shownLines[i], b.x + b.w / 2, baseline, size, TextAlign::Centre,
                   withAlpha(kWhite, hint ? 0.75f : 1.0f));
    }
}

}  // namespace engine
