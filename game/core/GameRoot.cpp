#include "GameRoot.h"

#include <SDL3/SDL_error.h>

#include <algorithm>

#include "AnimationTables.h"
#include "BitmapManager.h"
#include "BossIntroScreen.h"
#include "BulletManager.h"
#include "CharacterBlitter.h"
#include "Camera.h"
#include "ChallengeManager.h"
#include "CustomerChar.h"
#include "CustomerList.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameEndingScreen.h"
#include "GameHUD.h"
#include "GameIntroScreen.h"
#include "ItemManager.h"
#include "LevelView.h"
#include "LogoScreen.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "NewCustomerScreen.h"
#include "ObjectManager.h"
#include "ParadeScreen.h"
#include "PlayState.h"
#include "RoomEventLinker.h"
#include "ScoreTallyScreen.h"
#include "SlotSelectScreen.h"
#include "SoundManager.h"
#include "SplashScreen.h"
#include "StageIntroScreen.h"
#include "StageOutroScreen.h"
#include "Strings.h"
#include "TileManager.h"
#include "TrainingTip.h"
#include "UserData.h"

namespace dumoGame {

ScreenSlots::ScreenSlots() = default;
ScreenSlots::~ScreenSlots() = default;

void ScreenSlots::clear() {
    stageIntroScreen.reset();
    splashScreen.reset();
    slotSelectScreen.reset();
    gameIntroScreen.reset();
    mainMenuScreen.reset();
    stageOutroScreen.reset();
    newCustomerScreen.reset();
    bossIntroScreen.reset();
    logoScreen.reset();
    paradeScreen.reset();
    gameEndingScreen.reset();
    scoreTallyScreen.reset();
}

GameRoot::GameRoot(SDL_Renderer* sdlRenderer, engine::SheetStore* sheetStore, engine::SymbolLibrary* symbolLibrary,
                   engine::ShapeTextures* shapeTextures, engine::TextRenderer* textRenderer, engine::Audio* audio,
                   engine::MemoryBudget* memoryBudget)
    : renderer(sdlRenderer), symbols(symbolLibrary), shapes(shapeTextures), text(textRenderer), memory(memoryBudget) {
    soundManager = std::make_unique<managers::SoundManager>(this, audio);
    userData = std::make_unique<data::UserData>(this);
    customers = std::make_unique<data::CustomerList>(this);
    dataManager = std::make_unique<data::DataManager>(this);
    bitmapManager = std::make_unique<managers::BitmapManager>(this, sheetStore);
    tileManager = std::make_unique<TileManager>(this);
    levelView = std::make_unique<LevelView>(this);
    camera = std::make_unique<Camera>(this);
    player = std::make_unique<models::characters::CustomerChar>(this);
    playState = std::make_unique<PlayState>(this);
    enemyManager = std::make_unique<managers::EnemyManager>(this);
    objectManager = std::make_unique<managers::ObjectManager>(this);
    itemManager = std::make_unique<managers::ItemManager>(this);
    effectManager = std::make_unique<managers::EffectManager>(this);
    bulletManager = std::make_unique<managers::BulletManager>(this);
    challengeManager = std::make_unique<managers::ChallengeManager>(this);
    roomEvents = std::make_unique<data::RoomEventLinker>(this);
    screenLayer = engine::MovieClip::createEmpty(symbols);
    popupLayer = engine::MovieClip::createEmpty(symbols);
    popupLayer->mouseEnabled = false;
    overlayLayer = engine::MovieClip::createEmpty(symbols);
}

// The screens on show go first, while the layers that hold their clips and
// everything they were lent still exist.
GameRoot::~GameRoot() { ScreenSlots::clear(); }

void GameRoot::recover(engine::RenderReset reset) {
    if (levelView) levelView->recover(reset);
    if (customers) customers->recover(reset);
    // Baked sheets are baked again, as a level's start bakes them, into
    // the same sheet records.
    if (player && player->blitter && player->blitter->torsoSheet.texture)
        player->blitter->createPlayerSprite({}, false, "");
    if (bitmapManager && std::any_of(bitmapManager->cagedSheets.begin(), bitmapManager->cagedSheets.end(),
                                     [](const engine::Sheet& sheet) { return sheet.texture != nullptr; }))
        bitmapManager->createCagedSprites({});
}

void GameRoot::bakeWhatWasRefused() {
    managers::CharacterBlitter* playerBake = player ? player->blitter.get() : nullptr;
    if (playerBake && playerBake->refusedBytes && engine::roomIn(memory, playerBake->refusedBytes))
        playerBake->createPlayerSprite({}, false, "");
    if (bitmapManager && bitmapManager->cagedRefusedBytes && engine::roomIn(memory, bitmapManager->cagedRefusedBytes))
        bitmapManager->createCagedSprites({});
}

bool GameRoot::loadGameData(const std::string& directory, std::vector<std::string>* unreadFiles) {
    dataDir = directory;
    const std::string prefix = dataDir + "/";
    // Without the tile kinds no level can be won (every empty cell is solid),
    // and without a new game's constants it starts with no life and no open
    // area: a game missing either would seem to load and could not be
    // played. Every other table the game does without, as it was made to,
    // each logged with its reason by its loader. Every file is tried, so the
    // log names all that are wrong at once.
    std::vector<std::string> unread;
    const auto need = [&unread](bool read, const char* file) {
        if (!read) unread.push_back(file);
    };
    need(dataManager->loadDataJson(prefix + kFilesNeeded[0]), kFilesNeeded[0]);
    animationTables = std::make_unique<data::AnimationTables>(data::readAnimationTables(dataDir));
    data::applyAnimationTables(*animationTables, *this);
    challengeManager->loadChallenges(prefix + "challenges.json");
    need(userData->loadConstants(prefix + kFilesNeeded[1]), kFilesNeeded[1]);
    hud = std::make_unique<models::GameHUD>(this);
    need(dataManager->loadLevels(prefix + kFilesNeeded[2]), kFilesNeeded[2]);
    if (unread.empty()) return true;
    SDL_SetError("%s cannot be read", engine::join(unread, ", ").c_str());
    if (unreadFiles) *unreadFiles = std::move(unread);
    return false;
}

void GameRoot::createLevelObjects() {
    effectManager = std::make_unique<managers::EffectManager>(this);
    bulletManager = std::make_unique<managers::BulletManager>(this);
    // The player of the last level may still hold looping sounds.
    if (player) player->onRemove();
    player = std::make_unique<models::characters::CustomerChar>(this);
    tileManager = std::make_unique<TileManager>(this);
    objectManager = std::make_unique<managers::ObjectManager>(this);
    enemyManager = std::make_unique<managers::EnemyManager>(this);
    itemManager = std::make_unique<managers::ItemManager>(this);
    roomEvents = std::make_unique<data::RoomEventLinker>(this);
    levelView = std::make_unique<LevelView>(this);
    camera = std::make_unique<Camera>(this);
    playState = std::make_unique<PlayState>(this);
    // The tables read at game load, not the files again.
    if (animationTables) data::applyAnimationTables(*animationTables, *this);

    hud = std::make_unique<models::GameHUD>(this);
    showStageIntroScreen();
}

// Every step checks its object, so that a second call, or a call after a
// half-built level, only does what is left to do.
void GameRoot::destroyLevelObjects() {
    if (dataManager) dataManager->clearRooms();
    if (hud) {
        hud->removeHUD();
        hud.reset();
    }
    if (player) {
        player->onRemove();
        player.reset();
    }
    tileManager.reset();
    if (objectManager) {
        objectManager->removeObjectsInRoom(1, true, false);
        if (enemyManager) enemyManager->removeEnemiesInRoom(1, true, true);
        if (itemManager) itemManager->removeItemsInRoom(1, true, true);
        if (effectManager) effectManager->removeAllEffects();
        if (bulletManager) bulletManager->removeAllBullets();
    }
    objectManager.reset();
    enemyManager.reset();
    itemManager.reset();
    effectManager.reset();
    bulletManager.reset();
    roomEvents.reset();
    levelView.reset();
    camera.reset();
    playState.reset();
    if (levelChange == engine::LevelChange::none) levelChange = engine::LevelChange::left;
}

void GameRoot::addActionHandler(const std::string& action, std::function<void()> handler) {
    actionHandlers[action] = std::move(handler);
}

void GameRoot::removeActionHandler(const std::string& action) { actionHandlers.erase(action); }

void GameRoot::dispatchAction(const std::string& action) {
    const auto entry = actionHandlers.find(action);
    if (entry == actionHandlers.end()) return;
    // The handler may erase its own entry (and close its screen) while it runs.
    const std::function<void()> handler = entry->second;
    if (handler) handler();
}

bool GameRoot::isWaitingForKey() const { return mainMenuScreen && mainMenuScreen->waitingAction != "none"; }

void GameRoot::onKeyDown(int flashKeyCode) {
    if (isWaitingForKey()) mainMenuScreen->keyPressed(flashKeyCode);
}

}  // namespace dumoGame
