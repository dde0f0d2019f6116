#include "TouchButtons.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Environment.h"

using namespace engine;

namespace {

class Video : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::keepGraphicsDriversLoaded();
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void openWindow(int width, int height) {
        window = SDL_CreateWindow("touch buttons", width, height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Touches on a 1920 x 1080 window, where a unit of the layout is 120 pixels.
class TouchHits : public Video {
protected:
    void SetUp() override {
        Video::SetUp();
        openWindow(1920, 1080);
    }
    bool finger(SDL_EventType type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerID = id;
        e.tfinger.x = x / 1920.0f;
        e.tfinger.y = y / 1080.0f;
        return touch.onFinger(e, window);
    }
    // The button one finger put down at (x, y) holds, or -1.
    int buttonAt(float x, float y) {
        touch.fingers.clear();
        finger(SDL_EVENT_FINGER_DOWN, 1, x, y);
        const auto it = touch.fingers.find(1);
        return it == touch.fingers.end() ? -1 : it->second;
    }

    TouchButtons touch;
};

}  // namespace

TEST_F(TouchHits, ButtonsSitWhereTheLayoutPutsThem) {
    struct Case {
        float x, y;
        int button;
    };
    // Left (150, 918) and right (414, 918), drawn radius 114, hit within
    // 142.5; down (282, 702); jump (1758, 894), hit within 157.5; attack
    // (1494, 942).
    const Case cases[] = {
        {150, 918, TouchButtons::Left},   {414, 918, TouchButtons::Right}, {282, 702, TouchButtons::Down},
        {1758, 894, TouchButtons::Jump},  {1494, 942, TouchButtons::Attack},
        {150, 918 - 142, TouchButtons::Left}, {150, 918 - 143.5f, -1},   {8, 918, TouchButtons::Left},
        {7, 918, -1},                     {1758 + 157, 894, TouchButtons::Jump}, {1758, 894 - 158.5f, -1},
        {960, 540, -1},                   {150, 100, -1},
        // Where the enlarged circles of left and right overlap the nearer wins.
        {280, 918, TouchButtons::Left},   {285, 918, TouchButtons::Right},
    };
    for (const Case& c : cases) EXPECT_EQ(buttonAt(c.x, c.y), c.button) << c.x << "," << c.y;
}

TEST_F(TouchHits, TheSizeSettingScalesTheLayout) {
    touch.size = 2.0f;  // a unit of 240 pixels
    EXPECT_EQ(buttonAt(300, 1080 - 324), TouchButtons::Left);
    EXPECT_EQ(buttonAt(1920 - 324, 1080 - 372), TouchButtons::Jump);
    EXPECT_EQ(buttonAt(150, 918), TouchButtons::Left);  // still inside the larger circle
    touch.size = 0.5f;  // a unit of 60 pixels
    EXPECT_EQ(buttonAt(75, 1080 - 81), TouchButtons::Left);
    EXPECT_EQ(buttonAt(150, 918), TouchButtons::Down);  // near (141, 891)
    EXPECT_EQ(buttonAt(300, 918), -1);
}

TEST_F(TouchHits, FingersPressSlideAndRelease) {
    EXPECT_FALSE(touch.shown);
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_DOWN, 7, 280, 918));
    EXPECT_TRUE(touch.shown);
    EXPECT_TRUE(touch.isPressed(TouchButtons::Left));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_MOTION, 7, 414, 918));  // onto the right button
    EXPECT_FALSE(touch.isPressed(TouchButtons::Left));
    EXPECT_TRUE(touch.isPressed(TouchButtons::Right));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_MOTION, 7, 960, 300));  // off every button
    EXPECT_TRUE(touch.isPressed(TouchButtons::Right));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_UP, 7, 960, 300));
    EXPECT_TRUE(touch.fingers.empty());
    EXPECT_FALSE(finger(SDL_EVENT_FINGER_UP, 7, 960, 300));
}

TEST_F(TouchHits, TwoFingersOnOneButton) {
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_DOWN, 1, 1758, 894));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_DOWN, 2, 1770, 900));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_UP, 1, 1758, 894));
    EXPECT_TRUE(touch.isPressed(TouchButtons::Jump));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_CANCELED, 2, 0, 0));
    EXPECT_FALSE(touch.isPressed(TouchButtons::Jump));
}

TEST_F(TouchHits, TouchesAwayFromTheButtonsGoFurther) {
    EXPECT_FALSE(finger(SDL_EVENT_FINGER_DOWN, 1, 960, 540));
    EXPECT_TRUE(touch.shown);  // any finger shows the buttons
    EXPECT_TRUE(touch.fingers.empty());
    // A finger that came down elsewhere does not take a button by sliding onto it.
    EXPECT_FALSE(finger(SDL_EVENT_FINGER_MOTION, 1, 150, 918));
    EXPECT_TRUE(touch.fingers.empty());
    EXPECT_FALSE(finger(SDL_EVENT_FINGER_UP, 1, 150, 918));

    // A second press of the same finger id replaces its button.
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_DOWN, 4, 150, 918));
    EXPECT_TRUE(finger(SDL_EVENT_FINGER_DOWN, 4, 1494, 942));
    EXPECT_EQ(touch.fingers.size(), 1u);
    EXPECT_TRUE(touch.isPressed(TouchButtons::Attack));
}

TEST_F(TouchHits, OtherEventsAreNotTouches) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    EXPECT_FALSE(touch.onFinger(e, window));
    e.type = SDL_EVENT_KEY_DOWN;
    EXPECT_FALSE(touch.onFinger(e, window));
    EXPECT_FALSE(touch.shown);

    e.type = SDL_EVENT_FINGER_DOWN;
    e.tfinger.x = 150.0f / 1920, e.tfinger.y = 918.0f / 1080;
    EXPECT_FALSE(touch.onFinger(e, nullptr));  // no window, no size to measure against
    EXPECT_TRUE(touch.fingers.empty());
}

// --- Drawing -----------------------------------------------------------------

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb kBackground{40, 110, 60};

// Drawing into a 900 x 540 render target, where a unit of the layout is 60
// pixels, on each of the two renderers.
class TouchDrawing : public Video, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Video::SetUp();
        openWindow(900, 540);
        renderer = SDL_CreateRenderer(window, GetParam());
        ASSERT_NE(renderer, nullptr) << GetParam() << ": " << SDL_GetError();
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 900, 540);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        touch.shown = true;
    }
    void TearDown() override {
        if (frame) SDL_DestroySurface(frame);
        if (target) SDL_DestroyTexture(target);
        Video::TearDown();
    }

    // Draws the buttons over the background and keeps the pixels; with a
    // name, saves them as <name>-<renderer>.bmp in the test program's build
    // folder for a look.
    void draw(const std::string& name = {}) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, Uint8(kBackground.r), Uint8(kBackground.g), Uint8(kBackground.b), 255);
        SDL_RenderClear(renderer);
        touch.render(renderer, 900, 540);
        SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
        ASSERT_NE(read, nullptr) << SDL_GetError();
        if (frame) SDL_DestroySurface(frame);
        frame = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32);
        SDL_DestroySurface(read);
        ASSERT_NE(frame, nullptr);
        if (!name.empty()) {
            const std::string file = name + "-" + GetParam() + ".bmp";
            SDL_SaveBMP(frame, (std::filesystem::path(OMBRIN_CAPTURE_DIR) / file).c_str());
        }
        SDL_SetRenderTarget(renderer, nullptr);
    }
    Rgb at(float x, float y) const {
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_ReadSurfacePixel(frame, int(x), int(y), &r, &g, &b, &a);
        return {r, g, b};
    }
    static bool same(Rgb c, Rgb d) { return std::abs(c.r - d.r) <= 2 && std::abs(c.g - d.g) <= 2 && std::abs(c.b - d.b) <= 2; }
    static int brightness(Rgb c) { return c.r + c.g + c.b; }

    TouchButtons touch;
    SDL_Texture* target = nullptr;
    SDL_Surface* frame = nullptr;
};

struct Placed {
    const char* name;
    float x, y, radius;  // 900 x 540 output
};

// The layout at a unit of 60 pixels.
constexpr Placed kPlaced[] = {
    {"left", 75, 459, 57}, {"right", 207, 459, 57}, {"down", 141, 351, 42}, {"jump", 819, 447, 63}, {"attack", 687, 471, 48},
};

}  // namespace

TEST_P(TouchDrawing, ButtonsAreDrawnWhereTheLayoutPutsThem) {
    draw("touch-buttons");
    const int background = brightness(kBackground);
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.name);
        // The white glyph covers the centre; the dark disc lies between glyph
        // and ring; the white ring is the disc's edge; outside is untouched.
        EXPECT_GT(brightness(at(p.x, p.y)), background + 150);
        const Rgb disc = at(p.x + 0.6f * p.radius, p.y + 0.6f * p.radius);
        EXPECT_LT(disc.g, kBackground.g - 5);
        EXPECT_LT(brightness(disc), background - 10);
        EXPECT_GT(brightness(at(p.x, p.y - p.radius + 1.5f)), background + 100);
        EXPECT_GT(brightness(at(p.x - p.radius + 1.5f, p.y)), background + 100);
        EXPECT_TRUE(same(at(p.x, p.y - p.radius - 3), kBackground));
        EXPECT_TRUE(same(at(p.x + p.radius + 3, p.y), kBackground));
    }
    // Above the buttons the game shows through.
    for (const float x : {10.0f, 300.0f, 450.0f, 600.0f, 890.0f}) EXPECT_TRUE(same(at(x, 200), kBackground)) << x;

    // Each glyph points its own way: the arrow's tip side is lit, its back
    // side beyond the corners is not.
    const auto lit = [&](float x, float y) { return brightness(at(x, y)) > background + 150; };
    const float g = 0.62f * 57;
    EXPECT_TRUE(lit(75 - 0.4f * g, 459));   // left arrow towards its tip
    EXPECT_FALSE(lit(75 + 0.5f * g, 459));  // and past its back edge
    EXPECT_TRUE(lit(207 + 0.4f * g, 459));
    EXPECT_FALSE(lit(207 - 0.5f * g, 459));
    const float gd = 0.62f * 42;
    EXPECT_TRUE(lit(141, 351 + 0.4f * gd));
    EXPECT_FALSE(lit(141, 351 - 0.45f * gd));
    const float gj = 0.62f * 63;
    EXPECT_TRUE(lit(819, 447 - 0.4f * gj));
    EXPECT_FALSE(lit(819, 447 + 0.45f * gj));
    const float gs = 0.62f * 48;  // the star: points on the axes, hollow between
    EXPECT_TRUE(lit(687 + 0.35f * gs, 471));
    EXPECT_TRUE(lit(687, 471 - 0.35f * gs));
    EXPECT_FALSE(lit(687 + 0.35f * gs, 471 + 0.35f * gs));
}

TEST_P(TouchDrawing, PressedButtonsAreDarkerWithABrighterGlyph) {
    draw();
    const Rgb restGlyph = at(819, 447), restDisc = at(819 + 0.6f * 63, 447 + 0.6f * 63), restLeft = at(75, 459);
    touch.fingers[1] = TouchButtons::Jump;
    draw("touch-jump-pressed");
    EXPECT_GT(brightness(at(819, 447)), brightness(restGlyph) + 20);
    EXPECT_LT(brightness(at(819 + 0.6f * 63, 447 + 0.6f * 63)), brightness(restDisc) - 15);
    EXPECT_TRUE(same(at(75, 459), restLeft));  // the others stay as they were
}

TEST_P(TouchDrawing, OpacityAndSizeComeFromTheSettings) {
    touch.opacity = 0.1f;
    draw();
    const int faint = brightness(at(75, 459));
    EXPECT_GT(faint, brightness(kBackground) + 10);
    touch.opacity = 1.0f;
    draw();
    EXPECT_GT(brightness(at(75, 459)), faint + 200);

    touch.size = 2.0f;  // a unit of 120 pixels: left now centred at (150, 378)
    draw("touch-large");
    EXPECT_GT(brightness(at(150, 378)), brightness(kBackground) + 150);
    EXPECT_TRUE(same(at(150, 378 - 114 - 3), kBackground));
}

TEST_P(TouchDrawing, NothingIsDrawnUntilShownAndTheBlendModeIsKept) {
    touch.shown = false;
    draw();
    for (const Placed& p : kPlaced) EXPECT_TRUE(same(at(p.x, p.y), kBackground)) << p.name;

    touch.shown = true;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
    draw();
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_ADD);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TouchDrawing, ::testing::Values("software", "opengl"),
                         [](const auto& info) { return std::string(info.param); });
