/*
 * Turns the shell's calls into calls on one GameRoot and into reads and writes of its public
 * fields. In a level step, beginLevelStep first keeps where the camera and view were, then
 * playLevelStep hands over the keys, keeps where the actors were and updates the play state. The
 * render methods draw between those kept values and the new ones, and frameDigest walks the same
 * render calls to sum up a frame as a number. Objects that live only as long as a level can be
 * null, so methods that need one test for it first.
 */
#include "GameRootAdapter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include <SDL3/SDL.h>

#include "BulletManager.h"
#include "Camera.h"
#include "CharacterBlitter.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "FrameDigest.h"
#include "GameHUD.h"
#include "GameRoot.h"
#include "ItemManager.h"
#include "LevelTrace.h"
#include "LevelView.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "Png.h"
#include "RenderContext.h"
#include "Room.h"
#include "SoundManager.h"
#include "TileManager.h"
#include "UserData.h"

namespace dumoGame {

GameRootAdapter::GameRootAdapter(const engine::GameStores& stores)
    : root_(std::make_unique<GameRoot>(stores.renderer, stores.sheets, stores.symbols, stores.shapes, stores.text,
                                       stores.audio, stores.memory)) {
    // The root's constructor does not take these two, so they stay null until set here. Both are
    // lent: the root does not free them.
    root_->lang = stores.lang;
    root_->masks = stores.masks;
}

GameRootAdapter::~GameRootAdapter() = default;

// An index without a customer returns false and changes nothing. While there is no player, only
// the choice is stored.
bool GameRootAdapter::chooseCustomer(int32_t index) {
    if (!root_->customers->getCustomer(index)) return false;
    root_->userData->whichCharacter = index;
    if (root_->player) root_->player->init();
    return true;
}

bool GameRootAdapter::loadData(const std::string& directory, std::vector<std::string>& unreadFiles) {
    return root_->loadGameData(directory, &unreadFiles);
}

void GameRootAdapter::showLogoScreen() { root_->showLogoScreen(); }

std::string GameRootAdapter::worldTitle(double level) const { return root_->dataManager->getWorldTitle(level); }

void GameRootAdapter::startLevel(double level) {
    // A level left for the map took its objects with it: they are made again
    // as the level menu's start makes them, and the level starts at once. A
    // level that does not exist leaves what is shown as it is.
    if (!root_->player && root_->dataManager->levelFault(level).empty()) {
        root_->levelNumber = level;
        // This also makes the stage intro screen, which is closed again before it plays. The empty
        // name given to setScreen opens nothing: it only closes the API screen on show, such as
        // the map.
        root_->createLevelObjects();
        root_->closeStageIntroScreen();
        root_->setScreen("", ScreenArgs{});
    }
    // A level with a fault reaches this call too: the root logs the reason and returns false,
    // which is dropped here.
    root_->startLevel(level);
}

void GameRootAdapter::changeRoom(int32_t room) { root_->changeRoom(room, 0, 0, 0, 0, 0); }

// Each call appends again, so a second one would lead to yet another set of slots. Call it once,
// before any slot is read or written.
void GameRootAdapter::useTestSaveSlots() { root_->userData->saveSlotPrefix += "DevTest_"; }

void GameRootAdapter::placePlayer(double tileX, double tileY) {
    models::characters::CustomerChar* player = root_->player.get();
    if (!player) return;
    player->placeAt(tileX, tileY, false, true);
    if (Camera* camera = root_->camera.get()) {
        camera->follow(player->x, player->y, true, true);
        // The previous position is made equal to the new one, so that the next frame does not
        // sweep across the level. Going from x 100 to 500, a frame halfway between steps would
        // otherwise show the view near 300.
        camera->previousX = camera->x;
        camera->previousY = camera->y;
    }
}

// The current customer baked afresh, and each of its sheets saved as drawn
// (colours premultiplied by alpha, as the sheet's texture holds them).
void GameRootAdapter::exportPlayerSheets(const std::string& stem) {
    // A blitter of its own is used because the player's is null until its sprites are baked, and
    // there may be no player at all.
    managers::CharacterBlitter blitter(root_.get());
    blitter.createPlayerSprite({}, false, "");
    SDL_Renderer* renderer = root_->renderer;
    const std::pair<const engine::Sheet*, const char*> parts[] = {
        {&blitter.torsoSheet, "torso"}, {&blitter.frontShoeSheet, "front"}, {&blitter.backShoeSheet, "back"}};
    for (const auto& [sheet, part] : parts) {
        if (!sheet->texture) continue;
        // SDL reads pixels from the current render target, so the sheet becomes the target for the
        // read. The old target is put back at once, or later drawing would land in the sheet.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, sheet->texture);
        SDL_Surface* pixels = SDL_RenderReadPixels(renderer, nullptr);
        SDL_SetRenderTarget(renderer, previous);
        const std::string file = stem + "_" + part + ".png";
        if (engine::savePng(pixels, file))
            SDL_Log("Player sheet %s: %gx%g cells, %g per row", file.c_str(), blitter.torsoCellWidth,
                    blitter.torsoCellHeight, blitter.torsoColumns);
        else
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Player sheet %s: %s", file.c_str(), SDL_GetError());
        // Each read returns a new surface that the caller must free; SDL accepts a null one from a
        // failed read.
        SDL_DestroySurface(pixels);
    }
}

void GameRootAdapter::showParadeScreen(bool fast) { root_->showParadeScreen(fast); }

bool GameRootAdapter::levelActive() const { return root_->dataManager->currentRoom != nullptr; }

bool GameRootAdapter::isBusy() const { return root_->isBusy(); }

// This is the data manager's number, not the root's levelNumber. GameRoot::startLevel writes it
// after the fault check, so a level refused by that check leaves it as it was.
double GameRootAdapter::levelNumber() const { return root_->dataManager->levelNumber; }

int32_t GameRootAdapter::roomCount() const { return int32_t(root_->dataManager->rooms.size()); }

int32_t GameRootAdapter::roomIndex() const { return engine::toInt(root_->dataManager->currentRoomIndex); }

// Without a current room the result is NaN, which compares unequal even to itself: test it with
// isnan, or ask levelActive first.
double GameRootAdapter::roomId() const {
    const data::Room* room = root_->dataManager->currentRoom;
    return room ? room->roomID : std::numeric_limits<double>::quiet_NaN();
}

engine::CameraView GameRootAdapter::camera() const {
    const Camera* camera = root_->camera.get();
    if (!camera) return {};
    return {camera->x, camera->y, camera->minX, camera->maxX, camera->minY, camera->maxY};
}

// The position is not clamped here to the camera's minimum and maximum. Without withPrevious, the
// old previous position stays and the next frames glide from it.
void GameRootAdapter::moveCamera(double x, double y, bool withPrevious) {
    Camera* camera = root_->camera.get();
    if (!camera) return;
    camera->x = x;
    camera->y = y;
    if (withPrevious) {
        camera->previousX = x;
        camera->previousY = y;
    }
}

void GameRootAdapter::processOutcome() { root_->processOutcome(); }

bool GameRootAdapter::levelPaused() const { return root_->playState && root_->playState->paused; }

// A paused level is not stepped: under the pause menu nothing of it moves,
// not even a drifting background, and keys held meanwhile do nothing to it.
// What is drawn between two steps stays where it is.
void GameRootAdapter::beginLevelStep() {
    // This stands before the early returns, so refused sheets get their chance under the pause
    // menu and without a level view too.
    root_->bakeWhatWasRefused();
    if (Camera* camera = root_->camera.get()) {
        camera->previousX = camera->x;
        camera->previousY = camera->y;
    }
    LevelView* view = root_->levelView.get();
    if (!view) return;
    if (!levelPaused()) {
        view->updateTransition();
        return;
    }
    // While paused, updateTransition does not run, so the previous values are caught up by hand.
    // If the last step moved autoScroll from 10 to 12, leaving 10 in place would make every paused
    // step draw the drift from 10 to 12 again.
    view->previousAutoScroll = view->autoScroll;
    view->previousTransitionX = view->transitionX;
}

// The order is left, right, up, down, jump, attack, the same as the indices 0 to 5 that
// playLevelStep reads from its input.
std::array<int32_t, 6> GameRootAdapter::keyBindings() const {
    const data::UserData& user = *root_->userData;
    return {engine::toInt(user.keyCodeLeft), engine::toInt(user.keyCodeRight), engine::toInt(user.keyCodeUp),
            engine::toInt(user.keyCodeDown), engine::toInt(user.keyCodeJump), engine::toInt(user.keyCodeAttack)};
}

void GameRootAdapter::playLevelStep(const engine::InputFlags& input) {
    PlayState* play = root_->playState.get();
    if (!play) return;
    if (!levelPaused()) {
        // The old flags are compared before they are overwritten, so that only a fresh press
        // counts: left held for three steps calls onSidePressed once, and pressing right meanwhile
        // calls it once more. Both sides pressed in one step make a single call.
        if ((input[0] && !play->inputLeft) || (input[1] && !play->inputRight)) play->onSidePressed();
        play->inputLeft = input[0];
        play->inputRight = input[1];
        play->inputUp = input[2];
        play->inputDown = input[3];
        play->inputJump = input[4];
        play->inputAttack = input[5];
    }
    // Every actor is drawn between where it was before this step and where it ends.
    const auto keepPosition = [](models::Character* actor) {
        if (!actor) return;
        actor->prevX = actor->x;
        actor->prevY = actor->y;
    };
    // Positions are kept while paused too, so that an actor that does not move has both ends of
    // its path in one place. This must come before update, which may move the actors.
    keepPosition(root_->player.get());
    if (root_->enemyManager) std::ranges::for_each(root_->enemyManager->liveList, keepPosition);
    if (root_->objectManager) std::ranges::for_each(root_->objectManager->liveList, keepPosition);
    if (root_->itemManager) std::ranges::for_each(root_->itemManager->liveList, keepPosition);
    if (root_->effectManager) std::ranges::for_each(root_->effectManager->liveList, keepPosition);
    if (root_->bulletManager) std::ranges::for_each(root_->bulletManager->liveList, keepPosition);
    play->update();
}

void GameRootAdapter::hitEnemies(int32_t enemyType, const std::string& weapon) {
    if (!root_->enemyManager) return;
    // A hit may bring enemies in or take them out: the list is walked from a copy.
    const std::vector<models::Enemy*> enemies = root_->enemyManager->liveList;
    // Enemies that a hit brings in are not in the copy, so this call does not strike them.
    for (models::Enemy* enemy : enemies) {
        if (!enemy || enemy->type != enemyType) continue;
        SDL_Log("HIT %s:%d %s", engine::numberToString(enemy->id).c_str(), int(enemyType), weapon.c_str());
        if (weapon == "stomp") {
            enemy->stun();
            continue;
        }
        // From the player's side, as the player's own attack strikes.
        const bool playerToRight = root_->player && root_->player->x > enemy->x;
        // The direction points away from the player: with the player at x 200 and the enemy at 150
        // it is -1. Equal positions, or no player, give 1.
        enemy->hit(1, playerToRight ? -1 : 1, true, weapon);
    }
}

std::vector<std::string> GameRootAdapter::traceLines(int32_t step) const {
    return levelTrace(*root_, step);
}

bool GameRootAdapter::wantsTextInput() const { return bool(root_->textInputHandler); }

void GameRootAdapter::updateScreens(const engine::PointerState& pointer, bool waitIntroMusic) {
    // Stored before the screens are stepped, so that they see this tick's value.
    root_->waitIntroMusic = waitIntroMusic;
    root_->updateScreens(pointer);
}

double GameRootAdapter::requestedFrameRate() const { return root_->requestedFrameRate; }

void GameRootAdapter::updateMusic(double elapsedMs) { root_->soundManager->updateMusic(elapsedMs); }

bool GameRootAdapter::quitRequested() const { return root_->quitRequested; }

// The list is moved out and an empty one left behind, so each failure is handed over once.
std::vector<std::string> GameRootAdapter::takeSaveFailures() {
    return root_->userData ? std::exchange(root_->userData->failedSaves, {}) : std::vector<std::string>{};
}

void GameRootAdapter::textInput(const std::string& text) {
    // A copy: the handler may end the name entry, which clears it.
    if (const auto handler = root_->textInputHandler) handler(text);
}

// Copied as in textInput: a handler that replaces or clears itself would otherwise destroy the
// function still running.
void GameRootAdapter::textKey(int32_t sdlKey) {
    if (const auto handler = root_->textKeyHandler) handler(sdlKey);
}

bool GameRootAdapter::isWaitingForKey() const { return root_->isWaitingForKey(); }

void GameRootAdapter::onKeyDown(int32_t flashKeyCode) { root_->onKeyDown(flashKeyCode); }

void GameRootAdapter::openPauseMenu() {
    if (root_->hud) root_->hud->openPauseMenu();
}

void GameRootAdapter::setWidescreenExtra(float extra) {
    widescreenExtra_ = extra;
    if (root_->levelView) root_->levelView->widescreenExtra = extra;
}

void GameRootAdapter::recover(engine::RenderReset reset) { root_->recover(reset); }

void GameRootAdapter::renderLevel(float alpha, bool interpolate) {
    if (root_->levelView) root_->levelView->render(alpha, interpolate);
}

void GameRootAdapter::renderScreens(float alpha, bool interpolate) {
    engine::RenderContext context{root_->renderer, root_->symbols, root_->shapes, root_->text, interpolate,
                                  alpha,           nullptr,        false};
    // The flag must be cleared before each drawing, or one interpolated frame would make
    // drewBetweenSteps answer true from then on.
    screensInterpolated_ = false;
    context.interpolated = &screensInterpolated_;
    root_->render(context, widescreenExtra_);
}

// Reading resets the change. Of several changes between two calls, only the last is told.
engine::LevelChange GameRootAdapter::takeLevelChange() {
    return std::exchange(root_->levelChange, engine::LevelChange::none);
}

std::optional<uint64_t> GameRootAdapter::frameDigest(float alpha, bool interpolate,
                                                     std::vector<engine::DigestItem>* items) {
    engine::FrameDigest digest(items);
    digest.add(widescreenExtra_);
    // In the order the shell draws them: the level, then the screens over it.
    // The level covers the stage: it counts as one thing, wherever its own
    // things lie.
    if (levelActive()) {
        engine::FrameDigest level;
        // The level and room numbers go in as well, so that two rooms whose views add the same
        // values still differ.
        level.add(std::array{root_->dataManager->levelNumber, root_->dataManager->currentRoomIndex});
        if (root_->levelView) root_->levelView->render(alpha, interpolate, &level);
        digest.add(level.value());
        digest.endItemAnywhere();
    } else {
        // Either branch ends one item before the screens add theirs, whether or not a level is
        // active.
        digest.endItem(engine::DigestBounds{});
    }
    engine::RenderContext context{root_->renderer, root_->symbols, root_->shapes, root_->text, interpolate,
                                  alpha,           nullptr,        false};
    // The context is not given screensInterpolated_, which therefore still tells of the last
    // renderScreens.
    context.digest = &digest;
    root_->render(context, widescreenExtra_);
    digest.finish();
    return digest.value();
}

engine::ShownBoxes GameRootAdapter::shownBoxes() const { return root_->shownBoxes(widescreenExtra_); }

bool GameRootAdapter::drewBetweenSteps() const {
    // The level view's flag counts only while a level is active, since a view may outlast its
    // level with the flag still set.
    return screensInterpolated_ || (levelActive() && root_->levelView && root_->levelView->interpolatedLastFrame);
}

}  // namespace dumoGame
