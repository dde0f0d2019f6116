// The training tip: its key badges, its slides and its countdown.
#include <string>

#include <gtest/gtest.h>

#include "LoadedGame.h"
#include "MovieClip.h"
#include "TrainingTip.h"

using dumoGame::screens::TrainingTip;
using engine::MovieClip;
using testsupport::LoadedGame;
using testsupport::textOf;

TEST(TrainingTip, ShowsAKeyBadgePerKey) {
    struct Case {
        const char* key;
        bool shown;
        const char* label;
        const char* letter;
        const char* word;
    };
    // The key picks the badge's frame and which text is filled: an arrow has its own frame and no
    // text, a single letter such as Z goes to letter_txt on "other", and a longer name such as
    // Space goes to word_txt on "wide". An empty key hides the badge and writes neither text.
    const Case cases[] = {
        {"Left", true, "left", "", ""},   {"Down", true, "down", "", ""},       {"Z", true, "other", "Z", ""},
        {"Space", true, "wide", "", "Space"}, {"Enter", true, "wide", "", "Enter"}, {"", false, "left", "<unset>", "<unset>"},
    };
    LoadedGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The case's key is the third of the three, so it lands in key3, while "Up" stays in key1
        // and must keep its own label whatever key3 shows.
        const TrainingTip tip(game.root.get(), "glide", false, "Up", "Right", c.key, -1);
        const MovieClip* badge = tip.clip->getChildByName("key3");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->visible, c.shown);
        EXPECT_EQ(badge->currentLabel(), c.label);
        EXPECT_EQ(textOf(*badge, "letter_txt"), c.letter);
        EXPECT_EQ(textOf(*badge, "word_txt"), c.word);
        EXPECT_EQ(tip.clip->getChildByName("key1")->currentLabel(), "up");
    }
}

TEST(TrainingTip, SlidesInOnStageAndSitsStillOnThePopupLayer) {
    LoadedGame game;
    TrainingTip onStage(game.root.get(), "doublejump", true, "", "", "", -1);
    EXPECT_TRUE(onStage.slidingIn);
    EXPECT_EQ(onStage.clip->y, -75);
    EXPECT_FALSE(onStage.clip->mouseEnabled || onStage.clip->mouseChildren);
    onStage.update();
    // One update covers a quarter of the way left to 0: -75 + 75 / 4 = -56.25.
    EXPECT_FLOAT_EQ(onStage.clip->y, -56.25f);
    // The cap of 40 ends the loop if the slide never does. Quarter steps alone would still leave a
    // fraction of a pixel, so the exact 0 below needs the slide to snap to its end.
    for (int i = 0; i < 40 && onStage.slidingIn; ++i) onStage.update();
    EXPECT_FALSE(onStage.slidingIn);
    EXPECT_EQ(onStage.clip->y, 0);

    // An id dismisses only the tip that carries it, here "doublejump"; without an id the tip goes
    // whatever it is.
    onStage.dismiss("glide");
    EXPECT_FALSE(onStage.slidingOut) << "another tip's id";
    onStage.dismiss();
    EXPECT_TRUE(onStage.slidingOut);
    for (int i = 0; i < 40 && onStage.slidingOut; ++i) onStage.update();
    EXPECT_EQ(onStage.clip->y, -75) << "hidden above the stage, still attached";
    EXPECT_EQ(game.root->screenLayer->attached.size(), 1u);

    // The false flag puts this tip on the popup layer, at rest from the start. The first tip is
    // still attached to the screen layer, so each layer counts one clip.
    const TrainingTip popup(game.root.get(), "glide", false, "", "", "", -1);
    EXPECT_FALSE(popup.slidingIn);
    EXPECT_EQ(popup.clip->y, 0);
    EXPECT_EQ(game.root->popupLayer->attached.size(), 1u);
}

// The count runs only while the tip neither slides in nor out.
TEST(TrainingTip, LeavesAfterItsDuration) {
    LoadedGame game;
    // A popup tip has no slide in to hold up the count, so the 90th update is exactly the one that
    // starts the slide out.
    TrainingTip tip(game.root.get(), "glide", false, "", "", "", 90);
    for (int i = 0; i < 89; ++i) tip.update();
    EXPECT_FALSE(tip.slidingOut);
    tip.update();
    EXPECT_TRUE(tip.slidingOut);

    // A duration of -1 means no countdown: the counter does not even move.
    TrainingTip forever(game.root.get(), "glide", false, "", "", "", -1);
    for (int i = 0; i < 500; ++i) forever.update();
    EXPECT_FALSE(forever.slidingOut);
    EXPECT_EQ(forever.frameCounter, 0);

    forever.removeClip();
    EXPECT_EQ(forever.clip, nullptr);
    forever.update();  // without a clip: nothing
}
