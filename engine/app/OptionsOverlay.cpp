#include "OptionsOverlay.h"

#include <SDL3/SDL_keycode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "Lang.h"
#include "Primitives.h"
#include "Settings.h"
#include "TouchButtons.h"
#include "UiText.h"

namespace engine {

namespace {

constexpr std::array<float, 5> kOpacitySteps = {0.25f, 0.40f, 0.55f, 0.70f, 0.85f};
constexpr std::array<float, 4> kSizeSteps = {0.75f, 1.0f, 1.25f, 1.5f};
constexpr int kGearSegments = 40;
// The gear's smaller circles have fewer sides, as many as leave their edges
// as close to round as the rim's (the gap between side and circle grows with
// the radius over the square of the sides): the software renderer fills each
// triangle through a surface of its own, and the picker's first screen waited
// for the eight teeth's 320.
constexpr int kToothSegments = 16;       // radius 0.16 of the rim's: 40 x sqrt(0.16)
constexpr int kInnerRingSegments = 28;   // radius 0.48: 40 x sqrt(0.48), rounded up
constexpr std::array<const char*, OptionsOverlay::RowCount> kLabels = {
    "options.fps",           "options.interpolation", "options.widescreen", "options.language", "options.touch_opacity",
    "options.touch_size",    "options.overlay",       "options.intro_music", "options.close",
};
constexpr SDL_FColor kPanelColour{0.05f, 0.07f, 0.12f, 1.0f};
// What shows through the panel and the dimmed screen around it: little
// enough that the panel reads alone, whatever lies behind it.
constexpr float kPanelAlpha = 0.95f;
constexpr float kDimAlpha = 0.6f;
// The gear takes a press within kGearHit radii of its centre; it keeps
// kGearReach radii between its centre and the game's buttons.
constexpr float kGearHit = 1.25f;
constexpr float kGearReach = 1.5f;

// Whether the box comes within `reach` of the point.
bool nearBox(const SDL_FRect& box, float x, float y, float reach) {
    const float dx = std::max({box.x - x, 0.0f, x - (box.x + box.w)});
    const float dy = std::max({box.y - y, 0.0f, y - (box.y + box.h)});
    return dx * dx + dy * dy < reach * reach;
}

int32_t wrap(int32_t index, int32_t count) { return ((index % count) + count) % count; }

// The step nearest to `value` (the lower one on a tie), moved by `delta`
// with wrap-around.
float stepAlong(std::span<const float> steps, float value, int32_t delta) {
    size_t nearest = 0;
    for (size_t i = 1; i < steps.size(); ++i)
        if (std::fabs(steps[i] - value) < std::fabs(steps[nearest] - value)) nearest = i;
    return steps[size_t(wrap(int32_t(nearest) + delta, int32_t(steps.size())))];
}

std::string percent(double value) { return std::to_string(std::lround(value * 100)) + " %"; }

}  // namespace

OptionsOverlay::OptionsOverlay(Settings* settings, Lang* lang, TouchButtons* touch)
    : settings(settings), lang(lang), touch(touch) {}

void OptionsOverlay::applyTouchSettings() {
    touch->opacity = settings->touch_opacity;
    touch->size = settings->touch_size;
}

void OptionsOverlay::changeValue(int32_t changed, int32_t delta) {
    Settings& s = *settings;
    switch (changed) {
    case RowFps: {
        const int32_t index = s.fps_cap == 60 ? 1 : s.fps_cap == 120 ? 2 : s.fps_cap == 0 ? 3 : 0;
        const std::array<int32_t, 4> caps = {gameRate, 60, 120, 0};
        s.fps_cap = caps[size_t(wrap(index + delta, 4))];
        break;
    }
    case RowInterpolation: s.interpolation = !s.interpolation; break;
    case RowWidescreen: s.widescreen = !s.widescreen; break;
    case RowLanguage: {
        const int32_t index = s.language == "en" ? 1 : s.language == "es" ? 2 : 0;
        const std::array<const char*, 3> codes = {"", "en", "es"};
        s.language = codes[size_t(wrap(index + delta, 3))];
        lang->setLanguage(s.language);
        break;
    }
    case RowTouchOpacity: s.touch_opacity = stepAlong(kOpacitySteps, s.touch_opacity, delta); break;
    case RowTouchSize: s.touch_size = stepAlong(kSizeSteps, s.touch_size, delta); break;
    case RowOverlay: s.show_overlay = !s.show_overlay; break;
    case RowIntroMusic: s.wait_intro_music = !s.wait_intro_music; break;
    case RowClose:
        open = false;
        pressOnButton = false;
        return;
    default: return;
    }
    applyTouchSettings();
    s.save();
}

std::string OptionsOverlay::valueText(int32_t shown) const {
    const Settings& s = *settings;
    const auto onOff = [&](bool on) { return lang->tr(on ? "options.on" : "options.off"); };
    switch (shown) {
    case RowFps:
        if (s.fps_cap == 0) return lang->tr("options.fps_max");
        if (s.fps_cap == gameRate) return lang->format("options.fps_original", std::to_string(gameRate));
        return std::to_string(s.fps_cap);
    case RowInterpolation: return onOff(s.interpolation);
    case RowWidescreen: return onOff(s.widescreen);
    case RowLanguage:
        if (s.language.empty()) return lang->tr("options.language_system");
        return s.language == "es" ? "Español" : "English";
    // The opacity row is labelled as transparency.
    case RowTouchOpacity: return percent(1.0 - double(s.touch_opacity));
    case RowTouchSize: return percent(double(s.touch_size));
    case RowOverlay: return onOff(s.show_overlay);
    case RowIntroMusic: return onOff(s.wait_intro_music);
    default: return std::string();
    }
}

bool OptionsOverlay::handleKey(int32_t key) {
    if (key == int32_t(SDLK_F1)) {
        pressOnButton = false;
        open = !open;
        if (open) row = 0;
        return true;
    }
    if (!open) return false;
    switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_D:
    case SDLK_RIGHT: changeValue(row, 1); break;
    case SDLK_A:
    case SDLK_LEFT: changeValue(row, -1); break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: open = false; break;
    case SDLK_S:
    case SDLK_DOWN: row = wrap(row + 1, RowCount); break;
    case SDLK_W:
    case SDLK_UP: row = wrap(row - 1, RowCount); break;
    default: break;
    }
    return true;
}

void OptionsOverlay::setOpen(bool opened) {
    open = opened;
    pressOnButton = false;
    if (opened) row = 0;
}

OptionsOverlay::Layout OptionsOverlay::layout(float width, float height) const {
    Layout l{};
    const float small = std::min(width, height);
    l.buttonRadius = gearRadius(width, height);
    l.buttonX = width - 1.5f * l.buttonRadius;
    l.buttonY = 1.5f * l.buttonRadius;
    // Down the right edge, below each box that the gear's reach (where it
    // takes a press, and a little more) would touch. It only moves down, so
    // each box moves it at most once.
    const float reach = kGearReach * l.buttonRadius;
    for (size_t pass = 0; pass <= keepClear.size(); ++pass) {
        bool moved = false;
        for (const SDL_FRect& box : keepClear) {
            if (!nearBox(box, l.buttonX, l.buttonY, reach)) continue;
            l.buttonY = box.y + box.h + reach;
            moved = true;
        }
        if (!moved) break;
    }
    // Where no place down the edge is clear (a press anywhere is the game's),
    // the gear stays in its corner rather than leave the output.
    if (l.buttonY > height - 1.5f * l.buttonRadius) l.buttonY = 1.5f * l.buttonRadius;
    l.rowHeight = 0.095f * small;
    l.panelWidth = std::min(1.45f * small, 0.8f * width);
    l.panelHeight = 1.2f * l.rowHeight + float(RowCount) * l.rowHeight;
    l.panelX = (width - l.panelWidth) / 2;
    l.panelY = (height - l.panelHeight) / 2;
    l.rowsTop = l.panelY + 1.2f * l.rowHeight;
    return l;
}

float OptionsOverlay::gearRadius(float width, float height) { return 0.05f * std::min(width, height); }

bool OptionsOverlay::onButton(const Layout& l, float x, float y) {
    return std::hypot(x - l.buttonX, y - l.buttonY) <= kGearHit * l.buttonRadius;
}

bool OptionsOverlay::pointerDown(float x, float y, float width, float height) {
    if (open) return true;
    pressOnButton = onButton(layout(width, height), x, y);
    return pressOnButton;
}

bool OptionsOverlay::pointerUp(float x, float y, float width, float height) {
    const Layout l = layout(width, height);
    if (!open) {
        if (!pressOnButton) return false;
        pressOnButton = false;
        if (onButton(l, x, y)) setOpen(true);
        return true;
    }
    if (onButton(l, x, y)) {
        open = false;
        return true;
    }
    const bool insideWidth = x >= l.panelX && x <= l.panelX + l.panelWidth;
    const float rowsBottom = l.rowsTop + float(RowCount) * l.rowHeight;
    if (insideWidth && y >= l.rowsTop && y < rowsBottom) {
        row = std::clamp(int32_t((y - l.rowsTop) / l.rowHeight), 0, int32_t(RowCount) - 1);
        changeValue(row, x < l.panelX + l.panelWidth / 3 ? -1 : 1);
        return true;
    }
    // The header does nothing; anywhere outside the panel closes it.
    if (insideWidth && y >= l.panelY && y < l.rowsTop) return true;
    open = false;
    return true;
}

void OptionsOverlay::draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const {
    const Layout l = layout(float(width), float(height));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    const float r = l.buttonRadius;
    drawDisc(renderer, l.buttonX, l.buttonY, r, kGearSegments, withAlpha(kPanelColour, 0.75f * (open ? 0.45f : 0.22f)));
    drawRing(renderer, l.buttonX, l.buttonY, r, std::max(0.08f * r, 2.0f), kGearSegments, withAlpha(kWhite, 0.45f));
    for (int i = 0; i < 8; ++i) {
        const float angle = float(i) * 2 * std::numbers::pi_v<float> / 8;
        drawDisc(renderer, l.buttonX + 0.5f * r * std::cos(angle), l.buttonY + 0.5f * r * std::sin(angle), 0.16f * r,
                 kToothSegments, withAlpha(kWhite, 0.6f));
    }
    drawRing(renderer, l.buttonX, l.buttonY, 0.48f * r, 0.2f * r, kInnerRingSegments, withAlpha(kWhite, 0.6f));
    if (!open) return;

    const float h = l.rowHeight;
    fillRect(renderer, {0, 0, float(width), float(height)}, SDL_FColor{0, 0, 0, kDimAlpha});
    const SDL_FRect panel{l.panelX, l.panelY, l.panelWidth, l.panelHeight};
    fillRect(renderer, panel, withAlpha(kPanelColour, kPanelAlpha));
    drawFrame(renderer, panel, std::max(0.04f * h, 2.0f), withAlpha(kWhite, 0.55f));
    // Without the game's font (nothing imported yet) the panel has its shapes only.
    const bool labelled = hasUiFont(text);
    if (labelled)
        drawUiText(renderer, text, lang->tr("options.title"), l.panelX + l.panelWidth / 2, l.panelY + 0.68f * 1.2f * h,
                   0.6f * h, TextAlign::Centre, withAlpha(kWhite, 0.95f));
    for (int32_t i = 0; i < RowCount; ++i) {
        const float top = l.rowsTop + float(i) * h;
        if (i == row)
            fillRect(renderer, {l.panelX + 4, top + 2, l.panelWidth - 8, h - 4}, withAlpha(kWhite, 0.14f));
        else
            fillRect(renderer, {l.panelX + 0.35f * h, top, l.panelWidth - 0.7f * h, 1}, withAlpha(kWhite, 0.18f));
        if (!labelled) continue;
        const float baseline = top + 0.64f * h;
        const float size = 0.36f * h;
        if (i == RowClose) {
            drawUiText(renderer, text, lang->tr(kLabels[size_t(i)]), l.panelX + l.panelWidth / 2, baseline, size,
                       TextAlign::Centre, withAlpha(kWhite, 0.95f));
            continue;
        }
        drawUiText(renderer, text, lang->tr(kLabels[size_t(i)]), l.panelX + 0.35f * h, baseline, size,
                   TextAlign::Left, withAlpha(kWhite, 0.7f));
        drawUiText(renderer, text, "<  " + valueText(i) + "  >", l.panelX + l.panelWidth - 0.35f * h, baseline, size,
                   TextAlign::Right, withAlpha(kWhite, 0.95f));
    }
}

}  // namespace engine
