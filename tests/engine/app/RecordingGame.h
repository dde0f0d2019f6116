#pragma once
// A game for testing the application shell: it records every call the shell
// makes, in order, and answers the shell's questions from a state that the
// test sets. The record outlives the game, which the shell may delete.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FrameDigest.h"
#include "Game.h"
#include "PointerState.h"

namespace testsupport {

struct GameRecord {
    // What the game answers.
    bool loadSucceeds = true;
    int32_t rosterSize = 28;
    bool levelActive = false;
    bool busy = false;
    double levelNumber = 0;
    int32_t roomCount = 0;
    int32_t roomIndex = 0;
    double roomId = 0;
    engine::CameraView camera;
    double requestedFrameRate = 0;
    bool quitRequested = false;
    std::vector<std::string> saveFailures;  // reasons handed to the shell at its next look
    bool wantsTextInput = false;
    bool waitingForKey = false;
    std::array<int32_t, 6> keyBindings{37, 39, 38, 40, 38, 32};
    std::vector<std::string> traceLines;
    bool drewBetweenSteps = false;
    engine::LevelChange levelChange = engine::LevelChange::none;  // told at the next ask, once
    std::optional<uint64_t> frameDigest;  // empty: the game cannot tell
    std::vector<engine::DigestItem> frameItems;  // what that frame draws, thing by thing
    engine::ShownBoxes shownBoxes;

    // What the shell did, one entry per call, such as "startLevel 3".
    std::vector<std::string> calls;
    std::vector<engine::PointerState> pointers;  // given to updateScreens
    std::vector<engine::InputFlags> inputs;      // given to playLevelStep
    // The renderer's clip rectangle as renderScreens found it; empty: none.
    std::vector<std::optional<SDL_Rect>> screenClips;
    int gamesMade = 0;
    engine::GameStores stores;  // lent to the last game made

    // The calls whose entries start with `prefix`, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    // Forgets the calls, pointers, inputs and clips recorded so far.
    void clearCalls();
};

class RecordingGame : public engine::Game {
public:
    explicit RecordingGame(GameRecord& record) : record_(record) {}

    bool chooseCustomer(int32_t index) override;
    bool loadData(const std::string& directory, std::vector<std::string>& unreadFiles) override;
    void showLogoScreen() override;
    std::string worldTitle(double level) const override;
    void startLevel(double level) override;
    void changeRoom(int32_t room) override;
    void useTestSaveSlots() override;
    void placePlayer(double tileX, double tileY) override;
    void exportPlayerSheets(const std::string& stem) override;
    void showParadeScreen(bool fast) override;
    bool levelActive() const override;
    bool isBusy() const override;
    double levelNumber() const override;
    int32_t roomCount() const override;
    int32_t roomIndex() const override;
    double roomId() const override;
    engine::CameraView camera() const override;
    void moveCamera(double x, double y, bool withPrevious) override;
    void processOutcome() override;
    void beginLevelStep() override;
    std::array<int32_t, 6> keyBindings() const override;
    void playLevelStep(const engine::InputFlags& input) override;
    std::vector<std::string> traceLines(int32_t step) const override;
    bool wantsTextInput() const override;
    void updateScreens(const engine::PointerState& pointer, bool waitIntroMusic) override;
    double requestedFrameRate() const override;
    void updateMusic(double elapsedMs) override;
    bool quitRequested() const override;
    std::vector<std::string> takeSaveFailures() override;
    void textInput(const std::string& text) override;
    void textKey(int32_t sdlKey) override;
    bool isWaitingForKey() const override;
    void onKeyDown(int32_t flashKeyCode) override;
    void openPauseMenu() override;
    void setWidescreenExtra(float extra) override;
    void renderLevel(float alpha, bool interpolate) override;
    void renderScreens(float alpha, bool interpolate) override;
    engine::LevelChange takeLevelChange() override;
    bool drewBetweenSteps() const override;
    std::optional<uint64_t> frameDigest(float alpha, bool interpolate,
                                        std::vector<engine::DigestItem>* items = nullptr) override;
    engine::ShownBoxes shownBoxes() const override;

private:
    void note(std::string call) const { record_.calls.push_back(std::move(call)); }

    GameRecord& record_;
};

// A factory that makes RecordingGames over `record`.
engine::GameFactory recordingFactory(GameRecord& record);

}  // namespace testsupport
