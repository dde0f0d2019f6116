// The sound manager on an audio service without a device: sounds and music
// tracks start as channels whose volumes the tests read.
#include <string>

#include <gtest/gtest.h>

#include "Audio.h"
#include "DataManager.h"
#include "LoadedGame.h"
#include "LogCapture.h"
#include "SoundManager.h"

using dumoGame::managers::SoundManager;
using testsupport::LoadedGame;

namespace {

// Each instance brings up its own game, so no volume, flag or track carries over from one test to
// the next. The game must stay declared before the reference, since members are initialised in
// order and the reference is taken from the game's root.
struct Music {
    LoadedGame game;
    SoundManager& sound = *game.root->soundManager;

    // Any number other than 1 gives the second channel. The manager's pointer is followed anew at
    // each call, so the result is the channel it holds at that moment.
    engine::SoundChannel& channel(int number) { return number == 1 ? *sound.musicChannel1 : *sound.musicChannel2; }
    double volume(int number) { return channel(number).volume.load(); }
};

}  // namespace

TEST(SoundManager, PlaysASoundAtTheVolumeAskedForUnlessMuted) {
    Music m;
    EXPECT_DOUBLE_EQ(m.sound.playSound("getstar.wav", false)->volume.load(), 1.0);
    EXPECT_DOUBLE_EQ(m.sound.playSound("getstar.wav", false, 0.3)->volume.load(), 0.3);
    // Looping is kept as a count, the largest 32-bit int, and not as a flag.
    EXPECT_EQ(m.sound.playSound("getstar.wav", true)->loops, 2147483647);
    m.sound.mute(true);
    EXPECT_TRUE(m.sound.muted);
    EXPECT_EQ(m.game.audio.masterVolume(), 0);
    // A muted manager still hands out a channel, so callers can use the result as usual; its
    // volume is 0 whatever was asked for, here 0.3 as well.
    EXPECT_DOUBLE_EQ(m.sound.playSound("getstar.wav", false)->volume.load(), 0);
    EXPECT_DOUBLE_EQ(m.sound.playSound("getstar.wav", false, 0.3)->volume.load(), 0);
    m.sound.unmute(false);
    EXPECT_TRUE(m.sound.muted) << "only the player's own choice clears the flag";
    EXPECT_EQ(m.game.audio.masterVolume(), 1);
    // The flag still stands from the first mute, so this call shows the master volume going back
    // to 0.
    m.sound.mute(false);
    EXPECT_EQ(m.game.audio.masterVolume(), 0);
    m.sound.unmute(true);
    EXPECT_FALSE(m.sound.muted);

    const testsupport::LogCapture log;
    EXPECT_EQ(m.sound.playSound("nosuchsound", false), nullptr);
    EXPECT_TRUE(log.contains("Error Playing Sound: nosuchsound."));
}

// A game that lacks a sound asks for it again and again: the log names each
// missing sound once, and when the game ends, how often each one asked for
// more than once was asked for.
TEST(SoundManager, LogsAMissingSoundOnceAndItsCountAtTheEnd) {
    const struct {
        const char* name;
        int asked;
    } sounds[] = {{"nosuchsound", 17}, {"onlyonce.wav", 1}, {"twice.wav", 2}};
    // The capture must outlive the inner block: the totals are logged when the game is destroyed
    // at that block's end, and are read after it.
    const testsupport::LogCapture log;
    {
        Music m;
        for (int round = 0; round < 17; ++round)
            for (const auto& s : sounds) {
                // The names take turns: round 0 asks for all three, round 1 for the first and
                // third, rounds 2 to 16 for the first alone. A manager that remembered just the
                // last missing name would log some of them again.
                if (round < s.asked) {
                    EXPECT_EQ(m.sound.playSound(s.name, round % 2 == 0), nullptr) << s.name;
                }
            }
        EXPECT_NE(m.sound.playSound("getstar.wav", false), nullptr) << "a sound that is there";
        for (const auto& s : sounds) {
            EXPECT_EQ(log.count(std::string("Error Playing Sound: ") + s.name), 1u) << s.name;
            EXPECT_EQ(log.count(std::string("Error Playing Sound: ") + s.name + ", asked for"), 0u) << "not yet";
        }
    }
    for (const auto& s : sounds) {
        const std::string total = std::string("Error Playing Sound: ") + s.name + ", asked for " +
                                  std::to_string(s.asked) + " times in all.";
        EXPECT_EQ(log.count(total), s.asked > 1 ? 1u : 0u) << s.name;
        // The total begins with the same text as the first message, so a sound asked for twice or
        // more matches twice, and one asked for once matches once.
        EXPECT_EQ(log.count(std::string("Error Playing Sound: ") + s.name), s.asked > 1 ? 2u : 1u) << s.name;
    }
    EXPECT_FALSE(log.contains("getstar.wav"));
}

TEST(SoundManager, SwitchesTracksBetweenTwoChannels) {
    Music m;
    m.sound.playMusic("TitleTrack", 1, 0, "none");
    EXPECT_EQ(m.sound.activeChannel, 2) << "channel 1 is the active one at start";
    EXPECT_EQ(m.sound.currentTrack, "TitleTrack");
    EXPECT_NE(m.channel(2).data, nullptr);
    EXPECT_DOUBLE_EQ(m.volume(2), 1.0);
    EXPECT_FALSE(m.sound.fading);

    m.sound.playMusic("TitleTrack", 1, 0, "crossfade");
    EXPECT_EQ(m.sound.activeChannel, 2) << "the current track again: nothing";
    // The repeated request returns before it stores its transition, so "crossfade" leaves no
    // trace.
    EXPECT_EQ(m.sound.transition, "none");

    m.sound.playMusic("LettuceTrack", 1, 0, "none");
    EXPECT_EQ(m.sound.activeChannel, 1);
    EXPECT_TRUE(m.channel(2).finished) << "the other channel is stopped";

    m.sound.stopMusic();
    EXPECT_EQ(m.sound.currentTrack, "none");
    m.sound.playMusic("none", 1, 0, "none");
    EXPECT_EQ(m.sound.activeChannel, 1) << "\"none\" is the current track after a stop";
}

// A fresh switch fades the new track in from 0.1 and the old one out from
// 1.0; both transitions end on the 18th step of 100 ms.
TEST(SoundManager, FadesInStepsOfTime) {
    for (const char* transition : {"crossfade", "outin"}) {
        SCOPED_TRACE(transition);
        Music m;
        // The first track lands on channel 2, so the next one fades in on channel 1 while channel
        // 2 fades out.
        m.sound.playMusic("TitleTrack", 1, 0, "none");
        m.sound.playMusic("LettuceTrack", 1, 0, transition);
        EXPECT_TRUE(m.sound.fading);
        EXPECT_DOUBLE_EQ(m.volume(1), 0.1);
        m.sound.updateMusic(250);
        EXPECT_DOUBLE_EQ(m.sound.fadeElapsed, 50) << "two steps, 50 ms kept";
        // The 250 ms made two steps. With 50 ms left over, each further call of 100 ms reaches
        // 150, makes exactly one step and leaves 50 again, so counting calls counts steps.
        int steps = 2;
        // The bound of 40 lets a fade that never ends fail the test instead of hanging it.
        while (m.sound.fading && steps < 40) {
            m.sound.updateMusic(100);
            ++steps;
        }
        EXPECT_EQ(steps, 18);
        EXPECT_DOUBLE_EQ(m.volume(1), 1.0);
        EXPECT_DOUBLE_EQ(m.volume(2), 0.0);
    }
}

TEST(SoundManager, ASwitchWithoutTransitionEndsARunningFade) {
    Music m;
    m.sound.playMusic("TitleTrack", 1, 0, "none");
    m.sound.playMusic("LettuceTrack", 1, 0, "crossfade");
    m.sound.updateMusic(100);
    m.sound.playMusic("TitleTrack", 1, 0, "none");
    EXPECT_EQ(m.sound.activeChannel, 2);
    EXPECT_TRUE(m.sound.fading) << "the fade ends at its next step";
    // One step has faded so far, yet this single one takes both volumes straight to their end
    // values.
    m.sound.updateMusic(100);
    EXPECT_FALSE(m.sound.fading);
    EXPECT_DOUBLE_EQ(m.volume(2), 1.0);
    EXPECT_DOUBLE_EQ(m.volume(1), 0.0);
}

TEST(SoundManager, PlaysTheTrackOfTheLevel) {
    const std::pair<double, const char*> cases[] = {
        {0, "LettuceTrack"}, {1, "LettuceTrack"}, {2, "OnionTrack"},   {3, "OnionTrack"}, {4, "CheeseTrack"},
        {5, "CheeseTrack"},  {6, "BBQTrack"},     {8, "PreBossTrack"}, {9, "XZoneTrack"}, {11, "BBQTrack"},
    };
    for (const auto& [level, track] : cases) {
        SCOPED_TRACE(level);
        // A new game for each case keeps a track left by the case before, such as LettuceTrack
        // from level 0, from passing as the result for level 1.
        Music m;
        m.game.root->dataManager->levelNumber = level;
        m.sound.playWorldMusic();
        EXPECT_EQ(m.sound.currentTrack, track);
        EXPECT_EQ(m.sound.transition, "none");
    }
}
