/*
 * Lets the shell drive the game without seeing GameRoot, which is only forward-declared here.
 * Requests, steps, drawing and queries all go to the one root held by the adapter, and the adapter
 * itself keeps just two values used in drawing. For each level step, beginLevelStep has to come
 * before playLevelStep, since it keeps the positions that the step then moves on from.
 */
#pragma once
// The game root as the application shell runs it: the shell's Game interface
// over one GameRoot, which it creates with the shell's stores.

#include <memory>

#include "Game.h"

namespace dumoGame {

class GameRoot;

class GameRootAdapter : public engine::Game {
public:
    // Creates the root and lends it the language tables and the mask targets.
    explicit GameRootAdapter(const engine::GameStores& stores);
    // Defined in the .cpp, where GameRoot is a complete type: the unique_ptr cannot delete a type
    // that is only declared.
    ~GameRootAdapter() override;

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
    void hitEnemies(int32_t enemyType, const std::string& weapon) override;
    std::vector<std::string> traceLines(int32_t step) const override;
    bool wantsTextInput() const override;
    void updateScreens(const engine::PointerState& pointer, bool waitIntroMusic) override;
    double requestedFrameRate() const override;
    void updateMusic(double elapsedMs) override;
    bool quitRequested() const override;
    // Empties the list it returns, so the caller has to report what it gets.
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
    void recover(engine::RenderReset reset) override;

    // Direct access for code that knows GameRoot. The adapter keeps ownership, so the reference
    // must not outlive it.
    GameRoot& root() { return *root_; }

private:
    // The pause menu holds the level still.
    bool levelPaused() const;

    std::unique_ptr<GameRoot> root_;
    // Set through the render context while renderScreens draws, and read afterwards by
    // drewBetweenSteps.
    bool screensInterpolated_ = false;
    // Kept here as well as in the level view, because the screens, their shown boxes and the frame
    // digest need it when there is no view.
    float widescreenExtra_ = 0;
};

}  // namespace dumoGame
