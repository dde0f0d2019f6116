// A reset of the renderer in a level that stands, with what is kept on the
// GPU side: the tile layer, the baked sheets, the head atlas, on OpenGL the
// backdrop kept between frames and the mask targets, and at a scale other
// than the sheets' own the software renderer's stretched copies. The frame
// after the reset is the one a freshly started program draws at that step,
// pixel for pixel.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App.h"
#include "AppProbe.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "Environment.h"
#include "GameInShell.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "RgbaImage.h"
#include "TextureLedger.h"

namespace {

using engine::AppProbe;

struct ResetRun {
    const char* renderer;
    const char* window;
};

class RendererReset : public testing::TestWithParam<ResetRun> {
protected:
    // The shell on level 6 in a window of the case's size, with a head of
    // the atlas and a masked picture laid over the level as screens lay
    // them, after the level stood for a while: the same steps in every run.
    engine::App& standingLevel(testsupport::GameInShell& shell) {
        dumoGame::reseedGameRandom();
        engine::App& app = shell.start({"--level", "6", "--window", GetParam().window});
        layOverLevel(shell.game().root());
        shell.driveClock();
        shell.steps(40);
        return app;
    }

    static void layOverLevel(dumoGame::GameRoot& root) {
        using engine::MovieClip;
        const auto place = [](MovieClip* clip, float x, float y, float scale) {
            ASSERT_NE(clip, nullptr);
            clip->hasPosition = clip->hasScale = true;
            clip->x = x;
            clip->y = y;
            clip->scaleX = clip->scaleY = scale;
        };
        MovieClip& layer = *root.overlayLayer;
        root.customers->renderHeadAtlas();
        auto heads = MovieClip::createEmpty(root.symbols);
        heads->bitmaps.push_back(root.customers->getHeadSprite(3));
        place(layer.attach("resetHeads", std::move(heads)), 150, 120, 2);
        MovieClip* content = layer.attach("resetContent", MovieClip::create(root.symbols, "customer_Taylor_head"));
        MovieClip* mask = layer.attach("resetMask", MovieClip::create(root.symbols, "testButtonMC"));
        place(content, 400, 150, 4);
        place(mask, 410, 160, 3);
        content->setMask(mask);
    }

    // The frame of the next step, whole, as a capture saves it.
    testsupport::RgbaImage nextFrame(testsupport::GameInShell& shell) {
        engine::App& app = *shell.app;
        const std::filesystem::path path = folder.path() / "frame.png";
        AppProbe::captureAt(app, path.string(), AppProbe::clock(app).tickCount + 1);
        shell.clock += AppProbe::clock(app).stepNs;
        EXPECT_EQ(app.iterate(shell.clock), SDL_APP_SUCCESS) << "captured";
        AppProbe::setQuitRequested(app, false);
        testsupport::RgbaImage frame = testsupport::loadPng(path);
        EXPECT_TRUE(frame.valid());
        std::filesystem::remove(path);
        return frame;
    }

    // Sends the reset as SDL's event loop delivers it.
    static void sendReset(engine::App& app, SDL_EventType type) {
        SDL_Event event{};
        event.type = type;
        event.render.windowID = SDL_GetWindowID(AppProbe::output(app).window);
        EXPECT_EQ(app.onEvent(event), SDL_APP_CONTINUE);
    }

    const testsupport::LogCapture quiet;
    const testsupport::ScopedEnv seed{"DK_SEED", "7"};
    testsupport::TempDir folder;
};

// The render targets lose their pixels: what is kept in them is drawn
// again. Then the device is lost and every texture with it: each is made
// anew.
TEST_P(RendererReset, DrawsTheFrameAFreshStartDraws) {
    std::vector<testsupport::RgbaImage> fresh;
    {
        testsupport::GameInShell shell(GetParam().renderer);
        standingLevel(shell);
        shell.steps(1);
        fresh.push_back(nextFrame(shell));
        fresh.push_back(nextFrame(shell));
    }
    const testsupport::TextureLedger ledger;
    testsupport::GameInShell shell(GetParam().renderer);
    engine::App& app = standingLevel(shell);
    dumoGame::GameRoot& root = shell.game().root();
    ASSERT_TRUE(shell.game().levelActive());
    ASSERT_FALSE(shell.game().isBusy());
    ASSERT_NE(root.levelView->tileTarget, nullptr);
    ASSERT_NE(root.player->blitter->torsoSheet.texture, nullptr);
    if (std::string(GetParam().renderer) == "opengl") {
        EXPECT_TRUE(root.levelView->backdropValid) << "the level stands still: its backdrop is kept";
        EXPECT_FALSE(AppProbe::stores(app).masks.levels.empty()) << "a mask was drawn in targets";
    }

    ledger.spoilTargets(AppProbe::output(app).renderer);
    AppProbe::redraw(app);
    EXPECT_GT(testsupport::differingPixels(nextFrame(shell), fresh[0]), 0) << "the frame shows what the targets held";
    ledger.spoilTargets(AppProbe::output(app).renderer);
    sendReset(app, SDL_EVENT_RENDER_TARGETS_RESET);
    EXPECT_EQ(testsupport::differingPixels(nextFrame(shell), fresh[0]), 0) << "after a reset of the targets";

    // Textures told apart by their properties, which SDL makes anew for
    // every texture, whatever address it takes.
    const auto properties = [&] {
        std::set<SDL_PropertiesID> each;
        for (SDL_Texture* texture : ledger.live()) each.insert(SDL_GetTextureProperties(texture));
        return each;
    };
    const std::set<SDL_PropertiesID> before = properties();
    ASSERT_FALSE(before.empty());
    ledger.spoilTargets(AppProbe::output(app).renderer);
    sendReset(app, SDL_EVENT_RENDER_DEVICE_RESET);
    const testsupport::RgbaImage frame = nextFrame(shell);
    int kept = 0;
    for (const SDL_PropertiesID texture : properties()) kept += before.count(texture) > 0;
    EXPECT_EQ(kept, 0) << "of " << before.size() << " textures kept through a reset of the device";
    EXPECT_EQ(testsupport::differingPixels(frame, fresh[1]), 0) << "after a reset of the device";
}

// OpenGL keeps the backdrop where a view unit is whole pixels; the software
// renderer keeps stretched copies of the sheets where it is not.
INSTANTIATE_TEST_SUITE_P(Renderers, RendererReset,
                         testing::Values(ResetRun{"opengl", "1400x832"}, ResetRun{"software", "1400x832"},
                                         ResetRun{"software", "1280x720"}),
                         [](const testing::TestParamInfo<ResetRun>& info) {
                             std::string window = info.param.window;
                             std::replace(window.begin(), window.end(), 'x', '_');
                             return "w" + window + "_" + info.param.renderer;
                         });

}  // namespace
