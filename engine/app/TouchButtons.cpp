/*
 * Places round buttons over the output, tracks which finger holds which and draws them. Touches,
 * boxes and drawing all take their geometry from circle(), computed anew at each call, so they
 * agree for the same output size and follow a changed size setting at once. onFinger() keeps the
 * map of fingers to buttons, and render() reads it through isPressed(). Several fingers may hold
 * one button, which stays pressed until the last of them lifts or moves to another.
 */
#include "TouchButtons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Primitives.h"

namespace engine {

namespace {

// Where each button sits, in units of a ninth of the output's smaller side
// (times the size setting).
struct Place {
    float x;            // centre from the left edge, or from the right edge when fromRight
    bool fromRight;
    float yFromBottom;  // centre, upwards from the bottom edge
    float radius;       // drawn radius
};

// Indexed by TouchButtons::Button, so the rows must keep the order of that enum.
constexpr std::array<Place, TouchButtons::ButtonCount> kPlaces = {{
    {.x = 1.25f, .fromRight = false, .yFromBottom = 1.35f, .radius = 0.95f},  // left
    {.x = 3.45f, .fromRight = false, .yFromBottom = 1.35f, .radius = 0.95f},  // right
    {.x = 2.35f, .fromRight = false, .yFromBottom = 3.15f, .radius = 0.70f},  // down
    {.x = 1.35f, .fromRight = true, .yFromBottom = 1.55f, .radius = 1.05f},   // jump
    {.x = 3.55f, .fromRight = true, .yFromBottom = 1.15f, .radius = 0.80f},   // attack
}};

// A touch counts a little outside the drawn circle.
constexpr float kHitScale = 1.25f;

constexpr SDL_FColor kDiscColor{0.05f, 0.07f, 0.12f, 1.0f};
// The disc's fan has one point fewer than the ring's segments.
constexpr int kDiscSegments = 47;
constexpr int kRingSegments = 48;

// A triangle pointing along (dx, dy), a unit axis, around the button's centre.
void drawArrow(SDL_Renderer* renderer, float cx, float cy, float g, float dx, float dy, SDL_FColor color) {
    // With the nudge the tip lies 0.63 g from the centre and the base 0.27 g behind it.
    const float px = cx + 0.08f * g * dx, py = cy + 0.08f * g * dy;  // nudged towards the tip
    const float nx = -dy, ny = dx;                                 // across the arrow
    const SDL_Vertex vertices[3] = {
        vertex(px + 0.55f * g * dx, py + 0.55f * g * dy, color),
        vertex(px - 0.35f * g * dx + 0.5f * g * nx, py - 0.35f * g * dy + 0.5f * g * ny, color),
        vertex(px - 0.35f * g * dx - 0.5f * g * nx, py - 0.35f * g * dy - 0.5f * g * ny, color),
    };
    drawTriangles(renderer, vertices, 3, nullptr, 0);
}

void drawStar(SDL_Renderer* renderer, float cx, float cy, float g, SDL_FColor color) {
    const float tip = 0.62f * g, inner = 0.16f * g;
    // Tips and inner corners alternate around the rim, which makes a star of four points. The
    // outline is not convex, but a fan from the centre still fills it, as each rim point is in
    // plain sight of the centre.
    const SDL_FPoint rim[8] = {
        {cx, cy - tip},         {cx + inner, cy - inner}, {cx + tip, cy},         {cx + inner, cy + inner},
        {cx, cy + tip},         {cx - inner, cy + inner}, {cx - tip, cy},         {cx - inner, cy - inner},
    };
    drawFan(renderer, {cx, cy}, rim, true, color);
}

}  // namespace

// `button` must be below ButtonCount, as it indexes the table unchecked. On a 1920 x 1080 output
// at size 1 the unit is 1080 / 9 = 120 pixels, so Left is centred at (150, 918) with radius 114,
// and Jump, measured from the right edge, at (1758, 894) with radius 126.
TouchButtons::Circle TouchButtons::circle(int button, float width, float height) const {
    const Place& place = kPlaces[size_t(button)];
    const float u = std::min(width, height) / 9.0f * size;
    const float x = place.fromRight ? width - place.x * u : place.x * u;
    return Circle{x, height - place.yFromBottom * u, place.radius * u};
}

int TouchButtons::hitTest(float x, float y, float width, float height) const {
    // An output of no size would shrink every circle to radius 0 at the origin, where onFinger()
    // also puts the touch when it has no window, and Left would be hit.
    if (!(width > 0 && height > 0)) return -1;
    // Enlarged circles can overlap: Left and Right are 2.2 units apart but reach 1.1875 units
    // each. The nearest centre decides between them.
    int best = -1;
    float bestDistance = 0;
    for (int button = 0; button < ButtonCount; ++button) {
        const Circle c = circle(button, width, height);
        const float distance = std::hypot(x - c.x, y - c.y);
        // Strictly nearer only: on a tie the lower index keeps the touch.
        if (distance <= kHitScale * c.radius && (best < 0 || distance < bestDistance)) {
            best = button;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<SDL_FRect> TouchButtons::boxes(float width, float height) const {
    std::vector<SDL_FRect> squares;
    if (!shown) return squares;
    for (int button = 0; button < ButtonCount; ++button) {
        const Circle c = circle(button, width, height);
        // The square encloses the drawn circle, not the larger one that takes touches.
        squares.push_back({c.x - c.radius, c.y - c.radius, 2 * c.radius, 2 * c.radius});
    }
    return squares;
}

bool TouchButtons::isPressed(int button) const {
    return std::any_of(fingers.begin(), fingers.end(), [button](const auto& entry) { return entry.second == button; });
}

bool TouchButtons::onFinger(const SDL_Event& event, SDL_Window* window) {
    switch (event.type) {
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_MOTION:
    case SDL_EVENT_FINGER_UP:
    case SDL_EVENT_FINGER_CANCELED: break;
    default: return false;
    }
    // Set before the hit test and whatever its result, so a first touch that misses still brings
    // the buttons up, and one that lands on a button already presses it.
    shown = true;
    const SDL_FingerID finger = event.tfinger.fingerID;
    // The position does not matter here: a finger lifted anywhere releases what it held. One that
    // held nothing gives false, so its event goes on to others.
    if (event.type == SDL_EVENT_FINGER_UP || event.type == SDL_EVENT_FINGER_CANCELED) return fingers.erase(finger) > 0;

    int width = 0, height = 0;
    if (window) SDL_GetWindowSizeInPixels(window, &width, &height);
    // SDL gives finger positions as fractions of the window; scaled by its size in pixels they
    // match the units that render() draws in.
    const int hit = hitTest(event.tfinger.x * float(width), event.tfinger.y * float(height), float(width),
                            float(height));
    if (event.type == SDL_EVENT_FINGER_DOWN) {
        if (hit < 0) return false;
        fingers[finger] = hit;
        return true;
    }
    const auto held = fingers.find(finger);
    // A finger that went down outside the buttons has no entry, so sliding onto one later does not
    // press it.
    if (held == fingers.end()) return false;
    // A finger that slides off every button keeps the one it had.
    if (hit >= 0) held->second = hit;
    return true;
}

void TouchButtons::render(SDL_Renderer* renderer, int width, int height) const {
    if (!shown || !renderer) return;
    SDL_BlendMode previousBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &previousBlend);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (int button = 0; button < ButtonCount; ++button) {
        const Circle c = circle(button, float(width), float(height));
        const bool pressed = isPressed(button);
        drawDisc(renderer, c.x, c.y, c.radius, kDiscSegments, withAlpha(kDiscColor, (pressed ? 0.45f : 0.22f) * opacity));
        // The ring is 6% of the radius but at least 2 pixels wide, a floor that applies to radii
        // below about 33 pixels.
        const float ring = std::max(0.06f * c.radius, 2.0f);
        drawRing(renderer, c.x, c.y, c.radius, ring, kRingSegments, withAlpha(kWhite, (pressed ? 0.95f : 0.6f) * opacity));

        const SDL_FColor glyph = withAlpha(kWhite, (pressed ? 1.0f : 0.75f) * opacity);
        const float g = 0.62f * c.radius;
        switch (button) {
        case Left: drawArrow(renderer, c.x, c.y, g, -1, 0, glyph); break;
        case Right: drawArrow(renderer, c.x, c.y, g, 1, 0, glyph); break;
        case Down: drawArrow(renderer, c.x, c.y, g, 0, 1, glyph); break;
        // y grows downwards on the output, so the upward arrow of Jump is -1 and that of Down is
        // +1.
        case Jump: drawArrow(renderer, c.x, c.y, g, 0, -1, glyph); break;
        default: drawStar(renderer, c.x, c.y, g, glyph); break;
        }
    }
    // The blend mode belongs to the caller's renderer, so the one found on entry is put back.
    SDL_SetRenderDrawBlendMode(renderer, previousBlend);
}

}  // namespace engine
