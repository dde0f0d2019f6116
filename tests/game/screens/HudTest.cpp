// The HUD over the minimal imported game: its texts against the level's
// challenges, the hearts, the customer's skill and portrait, the bubbles, the
// mute buttons, the pause action, the pointer of a widened stage, and the
// time format.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ChallengeManager.h"
#include "DataManager.h"
#include "GameHUD.h"
#include "IndexedSwf.h"
#include "LevelView.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "PlayState.h"
#include "SoundManager.h"
#include "SpriteParts.h"
#include "SwfTags.h"
#include "UserData.h"

using dumoGame::models::GameHUD;
using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::textOf;

namespace {

// The lookup goes through hudClip, so the HUD must still have its clip: it cannot be used after
// removeHUD(). A name that is not found is reported by that name.
MovieClip& child(GameHUD& hud, const char* name) {
    MovieClip* found = hud.hudClip->getChildByName(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

}  // namespace

TEST(GameHUD, ShowsTheLevelCountersAgainstItsChallenges) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    // The goals come from the data manager's level number and the counts from the user data, so
    // both are set before updateHUD() writes the texts. Level 0 asks for 50 coins, 2 burgers and 3
    // special items. A count is not cut off at its goal, hence 1,200/50.
    root.dataManager->levelNumber = 0;
    root.userData->levelScore = 12345;
    root.userData->levelCoins = 1200;
    root.userData->levelZillas = 1;
    root.userData->levelSpecialItems = 2;
    GameHUD& hud = *root.hud;
    hud.updateHUD();
    EXPECT_EQ(textOf(*hud.hudClip, "points_txt"), "<b>12,345 PTS</b>");
    EXPECT_EQ(textOf(*hud.hudClip, "coins_txt"), "<b>1,200/50</b>");
    EXPECT_EQ(textOf(*hud.hudClip, "burgers_txt"), "<b>1/2</b>");
    EXPECT_EQ(textOf(*hud.hudClip, "special_txt"), "<b>2/3</b>");
    EXPECT_EQ(child(hud, "specialicon").currentFrame, 0);

    // Level 8 has none of these goals. The counts set above remain, yet the coins lose their
    // "/goal", the other two texts go empty and their icons are hidden. The special icon's frame
    // still follows the level number, even while hidden.
    root.dataManager->levelNumber = 8;
    hud.updateHUD();
    EXPECT_EQ(textOf(*hud.hudClip, "coins_txt"), "<b>1,200</b>");
    EXPECT_EQ(textOf(*hud.hudClip, "burgers_txt"), "");
    EXPECT_EQ(textOf(*hud.hudClip, "special_txt"), "");
    EXPECT_FALSE(child(hud, "burgericon").visible);
    EXPECT_FALSE(child(hud, "specialicon").visible);
    EXPECT_EQ(child(hud, "specialicon").currentFrame, 8);
    EXPECT_EQ(textOf(*hud.hudClip, "timer_txt"), "00:00:00");
    // Two updates have run by now, and the clip still holds a single override: updating again must
    // not pile up entries.
    ASSERT_EQ(hud.hudClip->alphaOverrides.size(), 1u);
    EXPECT_EQ(hud.hudClip->alphaOverrides[0], (std::pair<std::string, float>{"fps_txt", 0}));
}

TEST(GameHUD, ShowsOneHeartPerPointOfHealth) {
    LoadedGame game;
    GameHUD& hud = *game.root->hud;
    // A heart needs its whole point: heart n shows from a health of n up, so 0.5 shows none, just
    // as 0 does.
    const std::pair<double, std::vector<bool>> cases[] = {
        {3, {true, true, true}}, {2, {true, true, false}}, {0.5, {false, false, false}}, {0, {false, false, false}}};
    for (const auto& [health, shown] : cases) {
        hud.updateHearts(health);
        EXPECT_EQ((std::vector<bool>{child(hud, "heart1").visible, child(hud, "heart2").visible,
                                     child(hud, "heart3").visible}),
                  shown)
            << health;
    }
}

TEST(GameHUD, TheSkillShowsThePlayedCustomersSpecialMove) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    const std::pair<double, const char*> cases[] = {{0, "none"},  {9, "pound"},  {11, "walljump"}, {14, "push"},
                                                    {17, "doublejump"}, {19, "crawl"}, {26, "glide"}};
    for (const auto& [customer, move] : cases) {
        root.userData->whichCharacter = customer;
        // A HUD of the test's own for each customer, built after the customer is chosen, so that
        // the skill checked is the one a new HUD picks rather than one left from the case before.
        GameHUD hud(&root);
        EXPECT_EQ(child(hud, "skill").currentLabel(), move) << customer;
    }
}

namespace {

// A HUD holding only the portrait's holder, a portrait whose "head" holder
// lies at (60, 40), and Marty's parts: the head of outfit 1 spans (-20, 0) to
// (20, 20), that of outfit 2 (30, -50) to (70, -30), outfit 3 has none; the
// eyes of outfits 1 and 3 lie far off.
std::map<std::string, std::string> portraitGame() {
    testsupport::SwfBuilder movie;
    // The bounds are in twips, 20 to the unit, so this is a shape of 40 x 20 units. Each part
    // below places it at its own offset, which gives that part its bounds.
    movie.tag(testsupport::defineShape(1, swfimport::Rect{0, 40 * 20, 0, 20 * 20}));
    // An empty sprite that stands for each named holder; only the name and the placement tell one
    // from another.
    movie.tag(testsupport::holderSprite(2, {}));
    movie.tag(testsupport::holderSprite(3, {{"portraitholder", 2, 160, 370}}));
    movie.tag(testsupport::holderSprite(
        4, {{"head", 2, 60, 40}, {"eyes", 2}, {"mouth", 2}, {"hair", 2}, {"back_hair", 2}}));
    movie.tag(testsupport::holderSprite(5, {{"", 1, -20, 0}}));
    movie.tag(testsupport::holderSprite(6, {{"", 1, 30, -50}}));
    // The eyes span (200, 200) to (240, 220). If they counted towards the bounds, the portrait of
    // outfit 1 would land elsewhere, and outfit 3 would not stay at (0, 0).
    movie.tag(testsupport::holderSprite(7, {{"", 1, 200, 200}}));
    movie.tag(testsupport::holderSprite(8, {{"", 1, 200, 200}}));
    // The first outfit's symbols carry no number, the later ones do. Outfit 3 gets eyes but no
    // head, for the case where there is nothing to place the portrait by.
    movie.tag(testsupport::symbolClass({{3, "hudMC"},
                                        {4, "customerPortraitMC"},
                                        {5, "customer_Marty_head"},
                                        {6, "customer_Marty2_head"},
                                        {7, "customer_Marty_eyes"},
                                        {8, "customer_Marty3_eyes"}}));
    movie.showFrame();
    const std::vector<uint8_t> bytes = testsupport::symbolsOf(movie.build());
    auto files = testsupport::minimalGameFiles();
    // Replaces the minimal game's symbols and keeps its other files.
    files["symbols.bin"] = std::string(bytes.begin(), bytes.end());
    return files;
}

}  // namespace

// The portrait stands by the right and bottom edges of its head, as drawn
// without the portrait's placement, at the portrait's scale.
TEST(GameHUD, ThePortraitIsPlacedByItsHead) {
    LoadedGame game(portraitGame());
    dumoGame::GameRoot& root = *game.root;
    // The offsets are x = (right - 57) * 0.35 and y = (19 - bottom) * 0.35, from the head's own
    // bounds. Outfit 1 has its right edge at 20 and its bottom at 20, giving (-12.95, -0.35);
    // outfit 2 has 70 and -30, giving (4.55, 17.15). The holder's place at (60, 40) is not added:
    // with it, outfit 1 would get x = (80 - 57) * 0.35 = 8.05. Without a head the portrait stays
    // at (0, 0) but is still scaled.
    const struct {
        double style;
        float x;
        float y;
    } cases[] = {
        {1, float((20 - 57) * 0.35), float((19 - 20) * 0.35)},
        {2, float((70 - 57) * 0.35), float((19 + 30) * 0.35)},
        {3, 0, 0},
    };
    root.userData->whichCharacter = 0;
    for (const auto& c : cases) {
        root.userData->style = c.style;
        GameHUD hud(&root);
        ASSERT_NE(hud.portrait, nullptr) << c.style;
        EXPECT_FLOAT_EQ(hud.portrait->x, c.x) << c.style;
        EXPECT_FLOAT_EQ(hud.portrait->y, c.y) << c.style;
        EXPECT_FLOAT_EQ(hud.portrait->scaleX, 0.35f) << c.style;
    }
}

// The bubbles belong to challenges 4, 5 and 6 of the root's level; a
// challenge that needs no skill hides its bubble.
TEST(GameHUD, BubblesShowTheSkillTheirChallengeNeeds) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    // This is the root's own level number, not the data manager's that the counters use. It is set
    // before the level's objects are created, and the HUD is fetched only afterwards.
    root.levelNumber = 0;
    root.createLevelObjects();
    GameHUD& hud = *root.hud;
    MovieClip& special = child(hud, "bubble_special");
    EXPECT_TRUE(special.visible);
    // The skill's label sits two clips down, while the bubble's own label tells whether it is
    // opened or closed.
    EXPECT_EQ(special.getChildByName("inside")->getChildByName("skill")->currentLabel(), "pound");
    EXPECT_FALSE(child(hud, "bubble_burgers").visible) << "\"none\"";
    EXPECT_TRUE(special.mouseEnabled);
    special.onRollOver();
    EXPECT_EQ(special.currentLabel(), "show");
    special.onRollOut();
    EXPECT_EQ(special.currentLabel(), "hide");

    // From here on the HUD has no clip. The two calls that follow pass by returning without
    // touching it.
    hud.removeHUD();
    EXPECT_EQ(hud.hudClip, nullptr);
    hud.updateHUD();  // without a clip: nothing
    hud.updateHearts(3);
}

// One of the two buttons shows at a time, and each click swaps them along with the sound manager's
// flag.
TEST(GameHUD, TheMuteButtonsFollowThePlayersChoice) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    GameHUD& hud = *root.hud;
    EXPECT_TRUE(child(hud, "mute_btn").visible);
    EXPECT_FALSE(child(hud, "unmute_btn").visible);
    child(hud, "mute_btn").onClick();
    EXPECT_TRUE(root.soundManager->muted);
    EXPECT_EQ(game.audio.masterVolume(), 0);
    EXPECT_FALSE(child(hud, "mute_btn").visible);
    EXPECT_TRUE(child(hud, "unmute_btn").visible);
    child(hud, "unmute_btn").onClick();
    EXPECT_FALSE(root.soundManager->muted);
    EXPECT_TRUE(child(hud, "mute_btn").visible);
}

// The paused sign's art shows it, yet a new HUD hides it until the pause.
TEST(GameHUD, TheMenuButtonPausesUnlessARoomTransitionRuns) {
    LoadedGame game;
    dumoGame::GameRoot& root = *game.root;
    // A clip made straight from the symbol, untouched by a HUD, shows what the art itself sets.
    // Without it, the hidden sign below could simply be the art's default.
    const std::unique_ptr<MovieClip> art = MovieClip::create(root.symbols, "hudMC");
    ASSERT_TRUE(art);
    ASSERT_TRUE(art->getChildByName("pausedMC"));
    EXPECT_TRUE(art->getChildByName("pausedMC")->visible);
    EXPECT_FALSE(child(*root.hud, "pausedMC").visible);

    // One capture spans both clicks, so the line's absence has to be checked before the second
    // click, which writes it.
    const testsupport::LogCapture log;
    root.levelView->transitionOut = true;
    child(*root.hud, "menu_btn").onClick();
    EXPECT_FALSE(root.playState->paused);
    EXPECT_FALSE(child(*root.hud, "pausedMC").visible);
    EXPECT_FALSE(log.contains("API screen: PauseMenu"));

    root.levelView->transitionOut = false;
    child(*root.hud, "menu_btn").onClick();
    EXPECT_TRUE(root.playState->paused);
    EXPECT_TRUE(child(*root.hud, "pausedMC").visible);
    EXPECT_EQ(game.audio.masterVolume(), 0);
    EXPECT_FALSE(root.soundManager->muted) << "the pause silences without the player's mute";
    EXPECT_TRUE(log.contains("API screen: PauseMenu"));
}

TEST(GameHUD, MapsThePointerOfAWidenedStage) {
    const LoadedGame game;
    const GameHUD& hud = *game.root->hud;
    // With 190 units a side the stage runs from -190 to 890. The HUD's left part is drawn 190
    // further left, so 20 maps to 20 + 190 = 210, and its right part 190 further right, so 500
    // maps to 310. Between 32 and 412 lies the stretched column, where each position maps to 222.
    // A pointer at -200 is off the stage and comes back unchanged.
    const std::pair<float, float> widened[] = {{20, 210}, {100, 222}, {250, 222}, {500, 310}, {-200, -200}};
    for (const auto& [x, mapped] : widened) {
        const engine::PointerState p = hud.mapPointer({x, 50, true, false, false}, 190);
        EXPECT_EQ(p.x, mapped) << x;
        EXPECT_EQ(p.y, 50);
        EXPECT_TRUE(p.down);
    }
    EXPECT_EQ(hud.mapPointer({500, 50, false, false, false}, 0).x, 500) << "an ordinary stage";
}

TEST(GameHUD, FormatsFramesAsTime) {
    struct Case {
        double frames;
        bool hundredths;
        bool hours;
        const char* text;
    };
    // There are 30 frames to the second. 1799 frames are 59 seconds and 29 frames, and 29 / 30
    // rounds to 97 hundredths; without hundredths the rest is dropped, so 45 frames give 00:01.
    // Without the hours the minutes run past 59: 109800 frames are 3660 seconds, shown as 61
    // minutes.
    const Case cases[] = {
        {0, true, false, "00:00:00"},     {1799, true, false, "00:59:97"},  {1815, true, false, "01:00:50"},
        {108000, false, true, "01:00:00"}, {109800, true, false, "61:00:00"}, {45, false, false, "00:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dumoGame::models::formatTime(c.frames, c.hundredths, c.hours), c.text) << c.frames;
}
