// The shell's audio and controls: started with the program, fed by its events
// and its logic steps, and the touch buttons drawn over the game.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>

#include "AppHarness.h"
#include "LogCapture.h"
#include "Sounds.h"

using namespace engine;
using testsupport::AppHarness;
using testsupport::keyDown;
using testsupport::LogCapture;

namespace {

using Calls = std::vector<std::string>;

// The left button's centre and a point of its dark disc in the 1400 x 832
// window, where a unit of the layout is 832 / 9 pixels.
constexpr float kUnit = 832.0f / 9.0f;
// With kUnit at about 92.44 pixels, the centre falls near (115.6, 707.2) and the radius is about
// 87.8. The y is counted up from the window's bottom edge, hence the subtraction from 832.
constexpr float kLeftX = 1.25f * kUnit, kLeftY = 832 - 1.35f * kUnit, kLeftRadius = 0.95f * kUnit;

// The sound is 441 equal samples at 44100 a second, so 10 ms long. The folder is made first
// because a test's data folder need not have one for sounds yet.
void writeSound(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    testsupport::writeFile(folder / (name + ".wav"), swfimport::makeWav(std::vector<int16_t>(441, 1000), 44100, 1));
}

// Red of one pixel of a PNG.
int redAt(const std::vector<uint8_t>& png, int x, int y) {
    // Gives -1 when the PNG cannot be decoded or the point lies past its right or bottom edge; x
    // and y must not be negative. Asking stb_image for 4 channels fixes the stride at four bytes a
    // pixel whatever the file holds, so the index lands on red.
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4);
    if (!pixels) return -1;
    const int red = (x < width && y < height) ? pixels[(size_t(y) * size_t(width) + size_t(x)) * 4] : -1;
    stbi_image_free(pixels);
    return red;
}

}  // namespace

using AppAudioControls = AppHarness;

// The settings text has to be in place before start, which applies it. The first app shows the
// order: no device after start, then one iterate presents a frame and opens the audio, with the
// mute already in force.
TEST_F(AppAudioControls, TheAudioOpensAfterTheFirstScreenAndStartUpAppliesMuteTouchAndTheSettings) {
    settingsText = "touch_opacity=0.3\ntouch_size=1.5\n";
    App& muted = start({"--mute", "--touch", "--frames", "0"});
    // Looked for once the first screen is shown, which needs no sound.
    EXPECT_EQ(AppProbe::stores(muted).audio.device(), 0u);
    muted.iterate();
    EXPECT_EQ(AppProbe::output(muted).frames.framesPresented(), 1u);
    EXPECT_NE(AppProbe::stores(muted).audio.device(), 0u);
    EXPECT_EQ(AppProbe::stores(muted).audio.masterVolume(), 0.0);
    EXPECT_TRUE(AppProbe::input(muted).controls.touch.shown);
    EXPECT_FLOAT_EQ(AppProbe::input(muted).controls.touch.opacity, 0.3f);
    EXPECT_FLOAT_EQ(AppProbe::input(muted).controls.touch.size, 1.5f);

    // With no settings text the second app shows the defaults: full volume, and an opacity of 0.55
    // where the first had 0.3.
    settingsText.clear();
    App& plain = start({"--touch"});  // a flag in last place is not read by the second pass
    EXPECT_EQ(AppProbe::stores(plain).audio.masterVolume(), 1.0);
    EXPECT_FALSE(AppProbe::input(plain).controls.touch.shown);
    EXPECT_FLOAT_EQ(AppProbe::input(plain).controls.touch.opacity, 0.55f);
}

// The sound file is written before the level starts. The address check shows that the game was
// lent the program's own audio store and not a second one, so a sound played through either is
// seen by both.
TEST_F(AppAudioControls, ALoadedGamePlaysItsOwnSoundsThroughTheSharedAudio) {
    writeSound(data.path() / "dk2" / "sounds", "blip");
    App& running = startLevel(5, {"--trace", "--frames", "0"});
    EXPECT_EQ(AppProbe::stores(running).audio.soundsDir(), dataDir() + "/dk2/sounds");
    EXPECT_EQ(record.stores.audio, &AppProbe::stores(running).audio);

    // Captured from here on, so that the count below sees only what the two steps log.
    const LogCapture log;
    // This channel is held by the test, the next one is dropped at once. Both starts fall before
    // the same step, which writes them as one line, "S blip blip"; a line for each sound would
    // make the count below 0.
    auto kept = AppProbe::lent(running).audio->play("blip", 0, 1, 0);
    AppProbe::lent(running).audio->play("blip", 0, 1, 0);
    ASSERT_TRUE(kept);
    running.tick();
    running.tick();  // nothing new started
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "S blip blip"), 1);

    // The channels are kept every step: a stopped one that nobody holds goes.
    kept->stop();
    // Gives up the test's hold on the channel; the size is taken after this, so only the step can
    // account for the drop.
    kept.reset();
    const size_t before = AppProbe::stores(running).audio.activeChannels().size();
    running.tick();
    EXPECT_LT(AppProbe::stores(running).audio.activeChannels().size(), before);
}

// Drives the fades by calling updateTitleMusic with chosen times in seconds, so the volumes follow
// from arithmetic and not from the clock. A track that loses its selection moves from titleTrack
// to fadingTitleTrack and is let go once silent.
TEST_F(AppAudioControls, ThePickerFadesTheSelectedGamesTitleMusicInAndOut) {
    importGame("dk2");
    writeSound(data.path() / "dk2" / "sounds", "TitleTrack");
    App& running = start({});
    ASSERT_EQ(AppProbe::session(running).mode, AppMode::Launcher);

    running.updateTitleMusic(0.2f);
    ASSERT_TRUE(AppProbe::panels(running).titleTrack);
    EXPECT_EQ(AppProbe::panels(running).titleGameId, "dk2");
    EXPECT_EQ(AppProbe::stores(running).audio.soundsDir(), dataDir() + "/dk2/sounds");
    EXPECT_NEAR(AppProbe::panels(running).titleTrack->volume.load(), 0.25, 1e-6);  // 0.8 s to full volume
    // 0.25 + 0.7 / 0.8 would be 1.125; the volume stops at 1.
    running.updateTitleMusic(0.7f);
    EXPECT_EQ(AppProbe::panels(running).titleTrack->volume.load(), 1.0);

    // dk3 has no import: dk2's music fades out over 0.4 s and nothing starts.
    const std::shared_ptr<SoundChannel> dk2 = AppProbe::panels(running).titleTrack;
    AppProbe::panels(running).launcher->select(1);
    // 0.1 s of the 0.4 s fade takes off a quarter, leaving 0.75; the 0.3 s below take the rest.
    running.updateTitleMusic(0.1f);
    EXPECT_FALSE(AppProbe::panels(running).titleTrack);
    ASSERT_EQ(AppProbe::panels(running).fadingTitleTrack, dk2);
    EXPECT_NEAR(dk2->volume.load(), 0.75, 1e-6);
    running.updateTitleMusic(0.3f);
    EXPECT_FALSE(AppProbe::panels(running).fadingTitleTrack);
    EXPECT_TRUE(dk2->finished.load());

    // Back on dk2 its music starts again; choosing the game stops it at once.
    AppProbe::panels(running).launcher->select(-1);
    running.updateTitleMusic(0.1f);
    ASSERT_TRUE(AppProbe::panels(running).titleTrack);
    // A hold of the test's own, since the panels drop theirs and the channel must still be there
    // to be asked whether it finished.
    const std::shared_ptr<SoundChannel> playing = AppProbe::panels(running).titleTrack;
    // Without a frame-rate cap the iterate below is not put off.
    AppProbe::settings(running).fps_cap = 0;
    running.onEvent(keyDown(SDLK_RETURN));
    running.iterate();
    EXPECT_EQ(AppProbe::session(running).mode, AppMode::Game);
    EXPECT_FALSE(AppProbe::panels(running).titleTrack);
    EXPECT_FALSE(AppProbe::panels(running).fadingTitleTrack);
    EXPECT_TRUE(playing->finished.load());
}

// The step takes the started names even when it has no trace to write, so the list does not grow
// through a long game. Empty here means that the step had already taken them.
TEST_F(AppAudioControls, StartedNamesDoNotPileUpWithoutATrace) {
    writeSound(data.path() / "dk2" / "sounds", "blip");
    App& running = startLevel();
    const LogCapture log;
    for (int i = 0; i < 3; ++i) AppProbe::lent(running).audio->play("blip", 0, 1, 0);
    running.tick();
    EXPECT_FALSE(log.contains("S blip"));
    EXPECT_TRUE(AppProbe::lent(running).audio->takeStartedNames().empty());
}

// The second set differs from the first and holds 38 twice: bindings read only once would fail the
// last check, and a code used twice must come through unchanged.
TEST_F(AppAudioControls, TheBindingsAreReadFromTheGameEveryLevelStep) {
    App& running = startLevel();
    record.keyBindings = {65, 68, 87, 83, 75, 76};
    running.tick();
    EXPECT_EQ(AppProbe::input(running).controls.bindings, record.keyBindings);
    record.keyBindings = {37, 39, 38, 40, 38, 32};
    running.tick();
    EXPECT_EQ(AppProbe::input(running).controls.bindings, record.keyBindings);
}

// The level starts without --touch, so it is the first finger that makes the buttons appear.
// Finger events carry fractions of the window, hence the divisions by 1400 and 832. The inputs are
// checked after a step because that is when the game receives them.
TEST_F(AppAudioControls, TouchButtonsSteerTheLevelAndStillMoveThePointer) {
    App& running = startLevel();
    running.onEvent(finger(SDL_EVENT_FINGER_DOWN, kLeftX / 1400, kLeftY / 832));
    EXPECT_TRUE(AppProbe::input(running).controls.touch.shown);
    EXPECT_TRUE(AppProbe::input(running).pointer.pressed);
    running.tick();
    ASSERT_FALSE(record.inputs.empty());
    EXPECT_TRUE(record.inputs.back()[kInputLeft]);
    EXPECT_FALSE(record.inputs.back()[kInputRight]);

    running.onEvent(finger(SDL_EVENT_FINGER_UP, kLeftX / 1400, kLeftY / 832));
    running.tick();
    EXPECT_FALSE(record.inputs.back()[kInputLeft]);

    // Elsewhere in the game, or on a button outside the game, a finger is only the pointer.
    running.onEvent(finger(SDL_EVENT_FINGER_DOWN, 0.5f, 0.5f));
    EXPECT_TRUE(AppProbe::input(running).controls.touch.fingers.empty());
    running.onEvent(finger(SDL_EVENT_FINGER_UP, 0.5f, 0.5f));
    // The same point as the left button, now in a mode that has no touch buttons.
    AppProbe::setMode(running, AppMode::SheetViewer);
    running.onEvent(finger(SDL_EVENT_FINGER_DOWN, kLeftX / 1400, kLeftY / 832));
    EXPECT_TRUE(AppProbe::input(running).controls.touch.fingers.empty());
}

TEST_F(AppAudioControls, TheFirstGamepadSteersTheLevel) {
    App& running = startLevel();
    // Gamepads are looked for once the first screen is shown: a step after
    // the start, with no frame-rate cap to put it off.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMEPAD));
    AppProbe::settings(running).fps_cap = 0;
    running.iterate(AppProbe::clock(running).lastTicks + AppProbe::clock(running).stepNs);
    ASSERT_EQ(AppProbe::output(running).frames.framesPresented(), 1u);
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMEPAD));
    SDL_VirtualJoystickDesc desc;
    // Resets the whole description, so it has to come before the fields are filled in.
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u) << SDL_GetError();
    // The event is made by hand and passed straight to the app, so the test does not depend on
    // SDL's event queue.
    SDL_Event added{};
    added.type = SDL_EVENT_GAMEPAD_ADDED;
    added.gdevice.which = id;
    running.onEvent(added);
    ASSERT_NE(AppProbe::input(running).controls.gamepad(), nullptr);

    SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(AppProbe::input(running).controls.gamepad()),
                                 SDL_GAMEPAD_BUTTON_SOUTH, true);
    // SDL keeps a virtual button's new state aside until the joysticks are updated; without this
    // call the step would still read the button as up.
    SDL_UpdateJoysticks();
    running.tick();
    // The south button stands for both jump and up.
    EXPECT_TRUE(record.inputs.back()[kInputJump]);
    EXPECT_TRUE(record.inputs.back()[kInputUp]);

    SDL_Event removed = added;
    removed.type = SDL_EVENT_GAMEPAD_REMOVED;
    running.onEvent(removed);
    EXPECT_EQ(AppProbe::input(running).controls.gamepad(), nullptr);
    // The virtual button is still held down, so the jump can end only because the app let go of
    // the gamepad.
    running.tick();
    EXPECT_FALSE(record.inputs.back()[kInputJump]);
    SDL_DetachVirtualJoystick(id);
}

// While the game waits, A arrives as 65, the right Shift as 16, and Escape as 0 without ending the
// program.
TEST_F(AppAudioControls, AMenuWaitingForAKeyTakesEveryKeyAsAFlashKeyCode) {
    App& running = startLevel();
    record.waitingForKey = true;
    EXPECT_EQ(running.onEvent(keyDown(SDLK_A, SDL_SCANCODE_A)), SDL_APP_CONTINUE);
    EXPECT_EQ(running.onEvent(keyDown(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT)), SDL_APP_CONTINUE);
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)), SDL_APP_CONTINUE);
    EXPECT_EQ(record.callsStartingWith("onKeyDown"), (Calls{"onKeyDown 65", "onKeyDown 16", "onKeyDown 0"}));

    // Only in the game, and only while it waits.
    AppProbe::setMode(running, AppMode::SheetViewer);
    // The game is still waiting here; the mode alone gives Escape its usual effect.
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)), SDL_APP_SUCCESS);
    AppProbe::setMode(running, AppMode::Game);
    record.waitingForKey = false;
    EXPECT_EQ(running.onEvent(keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)), SDL_APP_SUCCESS);
    EXPECT_EQ(record.callsStartingWith("onKeyDown").size(), 3u);
}

// Captures the same level with and without the buttons, then compares single pixels of the two
// pictures.
TEST_F(AppAudioControls, TheTouchButtonsAreDrawnOverTheGame) {
    const std::string withButtons = dataDir() + "/touch.png", without = dataDir() + "/plain.png";
    for (const bool touch : {true, false}) {
        std::vector<std::string> args = {"--capture-frame", "2", "--capture", touch ? withButtons : without};
        // Goes to the front, since a flag in last place would not be read.
        if (touch) args.insert(args.begin(), "--touch");
        App& running = startLevel(5, args);
        AppProbe::settings(running).widescreen = false;
        running.tick();
        running.render(0);
        running.tick();
        running.render(0);
        // The capture at the second step ends the run, so this must hold before the files are
        // read.
        ASSERT_TRUE(AppProbe::run(running).quitRequested);
    }
    const std::vector<uint8_t> shown = testsupport::readFile(withButtons), hidden = testsupport::readFile(without);
    // 0.6 of the radius both ways is about 0.85 of it from the centre: inside the disc but clear
    // of the glyph. That is pixel (168, 759).
    const int discX = int(kLeftX + 0.6f * kLeftRadius), discY = int(kLeftY + 0.6f * kLeftRadius);
    // The light stage darkens under the disc; the glyph lights its centre.
    EXPECT_EQ(redAt(hidden, discX, discY), 200);
    EXPECT_LT(redAt(shown, discX, discY), 185);
    EXPECT_GT(redAt(shown, int(kLeftX), int(kLeftY)), redAt(shown, discX, discY) + 20);
    // Four pixels above the disc's top edge, at y 615, the stage keeps its plain 200, which bounds
    // the disc's size.
    EXPECT_EQ(redAt(shown, int(kLeftX), int(kLeftY - kLeftRadius - 4)), 200);
    EXPECT_EQ(redAt(shown, 700, 200), 200);
}
