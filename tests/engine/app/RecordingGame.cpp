/*
 * Turns calls on the game into lines of text in a GameRecord and answers questions from that
 * record's fields. Nearly all calls that act go through note(), while most questions leave no
 * entry, so polling does not clutter the order a test compares. startLevel, changeRoom and
 * moveCamera also write the fields that later questions read. The games keep no state of their
 * own, so successive games made over one record share its answers and entries.
 */
#include "RecordingGame.h"

#include <utility>

#include <SDL3/SDL.h>

#include "Numbers.h"

namespace testsupport {

namespace {

// std::to_string would write a double 3 as "3.000000"; entries and titles need the short form that
// tests spell out.
std::string number(double x) { return engine::numberToString(x); }

}  // namespace

// This is a plain text match: "changeRoom 1" also finds "changeRoom 12", and an empty prefix finds
// every entry.
std::vector<std::string> GameRecord::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

// The answers, gamesMade and stores stay, so a level number set by startLevel is still reported
// afterwards.
void GameRecord::clearCalls() {
    calls.clear();
    pointers.clear();
    inputs.clear();
    screenClips.clear();
}

// A refused index is noted too. With a rosterSize of 28, 0 to 27 are accepted, and -1 and 28 are
// refused.
bool RecordingGame::chooseCustomer(int32_t index) {
    note("chooseCustomer " + std::to_string(index));
    return index >= 0 && index < record_.rosterSize;
}

// The directory is only noted, not read. A failure adds one fixed name to whatever unreadFiles
// already holds.
bool RecordingGame::loadData(const std::string& directory, std::vector<std::string>& unreadFiles) {
    note("loadData " + directory);
    if (!record_.loadSucceeds) unreadFiles.push_back("levels.xml");
    return record_.loadSucceeds;
}

void RecordingGame::showLogoScreen() { note("showLogoScreen"); }

std::string RecordingGame::worldTitle(double level) const { return "World " + number(level); }

// Only the level number follows the call; levelActive stays as the test set it.
void RecordingGame::startLevel(double level) {
    note("startLevel " + number(level));
    record_.levelNumber = level;
}

// The room is stored without a check against roomCount.
void RecordingGame::changeRoom(int32_t room) {
    note("changeRoom " + std::to_string(room));
    record_.roomIndex = room;
}

void RecordingGame::useTestSaveSlots() { note("useTestSaveSlots"); }

void RecordingGame::placePlayer(double tileX, double tileY) {
    note("placePlayer " + number(tileX) + "," + number(tileY));
}

void RecordingGame::exportPlayerSheets(const std::string& stem) { note("exportPlayerSheets " + stem); }

void RecordingGame::showParadeScreen(bool fast) { note(std::string("showParadeScreen ") + (fast ? "fast" : "slow")); }

bool RecordingGame::levelActive() const { return record_.levelActive; }

bool RecordingGame::isBusy() const { return record_.busy; }

double RecordingGame::levelNumber() const { return record_.levelNumber; }

int32_t RecordingGame::roomCount() const { return record_.roomCount; }

int32_t RecordingGame::roomIndex() const { return record_.roomIndex; }

double RecordingGame::roomId() const { return record_.roomId; }

engine::CameraView RecordingGame::camera() const { return record_.camera; }

void RecordingGame::moveCamera(double x, double y, bool withPrevious) {
    note("moveCamera " + number(x) + "," + number(y) + (withPrevious ? " with previous" : ""));
    record_.camera.x = x;
    record_.camera.y = y;
}

void RecordingGame::processOutcome() { note("processOutcome"); }

void RecordingGame::beginLevelStep() { note("beginLevelStep"); }

std::array<int32_t, 6> RecordingGame::keyBindings() const { return record_.keyBindings; }

// The entry leaves out the flags; they are in inputs, at the same position as this call among the
// playLevelStep entries.
void RecordingGame::playLevelStep(const engine::InputFlags& input) {
    note("playLevelStep");
    record_.inputs.push_back(input);
}

// A question that is noted all the same. Being const does not prevent it, as record_ is a
// reference to an object outside the game.
std::vector<std::string> RecordingGame::traceLines(int32_t step) const {
    note("traceLines " + std::to_string(step));
    return record_.traceLines;
}

bool RecordingGame::wantsTextInput() const { return record_.wantsTextInput; }

void RecordingGame::updateScreens(const engine::PointerState& pointer, bool waitIntroMusic) {
    note(std::string("updateScreens") + (waitIntroMusic ? " waiting for music" : ""));
    record_.pointers.push_back(pointer);
}

double RecordingGame::requestedFrameRate() const { return record_.requestedFrameRate; }

void RecordingGame::updateMusic(double elapsedMs) { note("updateMusic " + number(elapsedMs)); }

bool RecordingGame::quitRequested() const { return record_.quitRequested; }

// The exchange leaves the list empty, so each reason is handed over once.
std::vector<std::string> RecordingGame::takeSaveFailures() { return std::exchange(record_.saveFailures, {}); }

void RecordingGame::textInput(const std::string& text) { note("textInput " + text); }

void RecordingGame::textKey(int32_t sdlKey) { note("textKey " + std::to_string(sdlKey)); }

bool RecordingGame::isWaitingForKey() const { return record_.waitingForKey; }

void RecordingGame::onKeyDown(int32_t flashKeyCode) { note("onKeyDown " + std::to_string(flashKeyCode)); }

void RecordingGame::openPauseMenu() { note("openPauseMenu"); }

void RecordingGame::setWidescreenExtra(float extra) { note("setWidescreenExtra " + number(extra)); }

void RecordingGame::renderLevel(float, bool interpolate) {
    note(std::string("renderLevel") + (interpolate ? " interpolated" : ""));
}

bool RecordingGame::drewBetweenSteps() const { return record_.drewBetweenSteps; }

engine::LevelChange RecordingGame::takeLevelChange() {
    return std::exchange(record_.levelChange, engine::LevelChange::none);
}

// Asking leaves no entry. The items replace the caller's list even when the digest is empty.
std::optional<uint64_t> RecordingGame::frameDigest(float, bool, std::vector<engine::DigestItem>* items) {
    if (items) *items = record_.frameItems;
    return record_.frameDigest;
}

engine::ShownBoxes RecordingGame::shownBoxes() const { return record_.shownBoxes; }

void RecordingGame::renderScreens(float, bool interpolate) {
    note(std::string("renderScreens") + (interpolate ? " interpolated" : ""));
    // The renderer is tested first, so SDL is not asked about a null one. Each call adds one
    // element, empty when no clip is set, which keeps screenClips in step with the renderScreens
    // entries.
    SDL_Rect clip{};
    const bool clipped = record_.stores.renderer && SDL_RenderClipEnabled(record_.stores.renderer) &&
                         SDL_GetRenderClipRect(record_.stores.renderer, &clip);
    record_.screenClips.push_back(clipped ? std::optional(clip) : std::nullopt);
}

engine::GameFactory recordingFactory(GameRecord& record) {
    // The lambda holds the record by reference, so the record must outlive the factory as well as
    // its games.
    return [&record](const engine::GameStores& stores) -> std::unique_ptr<engine::Game> {
        ++record.gamesMade;
        record.stores = stores;
        return std::make_unique<RecordingGame>(record);
    };
}

}  // namespace testsupport
