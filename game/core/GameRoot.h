#pragma once
// The root object of one loaded game, through which every piece of game code
// reaches every other: it owns the managers, the player, the level data, the
// user data, the camera, the level view, the HUD and the screens.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ApiMenu.h"
#include "EngineTypes.h"
#include "Game.h"
#include "PointerState.h"
#include "ScreenArgs.h"

namespace dumoGame::data {
struct AnimationTables;
class CustomerList;
class DataManager;
class RoomEventLinker;
class UserData;
}

namespace dumoGame::managers {
class BitmapManager;
class BulletManager;
class ChallengeManager;
class EffectManager;
class EnemyManager;
class ItemManager;
class ObjectManager;
class SoundManager;
}

namespace dumoGame::models {
class GameHUD;
}

namespace dumoGame::models::characters {
class CustomerChar;
}

namespace dumoGame::screens {
class BossIntroScreen;
class GameEndingScreen;
class GameIntroScreen;
class LogoScreen;
class MainMenuScreen;
class NewCustomerScreen;
class ParadeScreen;
class ScoreTallyScreen;
class SlotSelectScreen;
class SplashScreen;
class StageIntroScreen;
class StageOutroScreen;
class TrainingTip;
}

namespace dumoGame {

class Camera;
class LevelView;
class PlayState;
class TileManager;

// One owning slot per screen kind: the root's own slots hold the screens on
// show, its retiredScreens those closed during the current tick.
struct ScreenSlots {
    std::unique_ptr<screens::StageIntroScreen> stageIntroScreen;
    std::unique_ptr<screens::SplashScreen> splashScreen;
    std::unique_ptr<screens::SlotSelectScreen> slotSelectScreen;
    std::unique_ptr<screens::GameIntroScreen> gameIntroScreen;
    std::unique_ptr<screens::MainMenuScreen> mainMenuScreen;
    std::unique_ptr<screens::StageOutroScreen> stageOutroScreen;
    std::unique_ptr<screens::NewCustomerScreen> newCustomerScreen;
    std::unique_ptr<screens::BossIntroScreen> bossIntroScreen;
    std::unique_ptr<screens::LogoScreen> logoScreen;
    std::unique_ptr<screens::ParadeScreen> paradeScreen;
    std::unique_ptr<screens::GameEndingScreen> gameEndingScreen;
    std::unique_ptr<screens::ScoreTallyScreen> scoreTallyScreen;

    ScreenSlots();
    ScreenSlots(const ScreenSlots&) = delete;
    ScreenSlots& operator=(const ScreenSlots&) = delete;
    ~ScreenSlots();
    // Deletes every screen held, without its removal.
    void clear();
};

class GameRoot : public ScreenSlots {
public:
    // The sheet store and the audio service are handed on to the bitmap and sound managers.
    GameRoot(SDL_Renderer* sdlRenderer, engine::SheetStore* sheetStore, engine::SymbolLibrary* symbolLibrary,
             engine::ShapeTextures* shapeTextures, engine::TextRenderer* textRenderer, engine::Audio* audio,
             engine::MemoryBudget* memoryBudget = nullptr);
    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;
    ~GameRoot();

    // The files of the game's folder that loadGameData cannot do without.
    static constexpr const char* kFilesNeeded[] = {"datamanager.json", "userdata.json", "levels.xml"};

    // The game tables, the HUD, then the levels; false, with SDL's error text
    // naming them (and their names in `unreadFiles`), when the levels or a
    // table the game needs cannot be read.
    bool loadGameData(const std::string& directory, std::vector<std::string>* unreadFiles = nullptr);
    // Makes again what the game keeps in textures that a reset of the
    // renderer took: the level view's tile layer and backdrop, the head
    // atlas, and the player's and the caged customers' baked sheets.
    void recover(engine::RenderReset reset);
    // Bakes again the player's and the caged customers' sheets that the
    // memory budget had no room for, once it has (at each level step).
    void bakeWhatWasRefused();
    // Re-creates the per-level objects and the stage intro screen.
    void createLevelObjects();
    void destroyLevelObjects();
    void addActionHandler(const std::string& action, std::function<void()> handler);
    void removeActionHandler(const std::string& action);
    // Calls a copy of the handler, so that a handler may remove itself.
    void dispatchAction(const std::string& action);
    // A main menu waits for a key to bind to a control.
    bool isWaitingForKey() const;
    void onKeyDown(int flashKeyCode);

    // Screens.
    // Closes the API screens and opens the named one; any other name only closes.
    void setScreen(const std::string& name, const ScreenArgs& args);
    // The per-tick screen step; returns isBusy.
    bool updateScreens(const engine::PointerState& pointerState);
    bool isBusy() const;
    // A level is played with its HUD shown and no menu over it: the HUD takes the pointer.
    bool hudTakesPointer() const;
    void render(engine::RenderContext& context, float widescreenOffset);
    // Where the HUD, the screens and the menu bar show their buttons and
    // texts, with the layers shifted right by `widescreenOffset`.
    engine::ShownBoxes shownBoxes(float widescreenOffset) const;
    void showLogoScreen();
    // The stage intro of a level start (from createLevelObjects).
    void showStageIntroScreen();
    // The boss intro of the boss level's first play (from startLevel); it begins play when it ends.
    void showBossIntroScreen();
    // The stage outro of a beaten level (from beatLevel).
    void showStageOutroScreen();
    void showGameIntroScreen();
    void showGameEndingScreen();
    void showNewCustomerScreen(double customerIndex);
    // Nothing while a parade runs. The parade has no fast variant; the flag
    // is accepted and dropped.
    void showParadeScreen(bool fast);
    void closeLogoScreen();
    void closeGameIntroScreen();
    void closeStageIntroScreen();
    void closeBossIntroScreen();
    void closeStageOutroScreen();
    void closeNewCustomerScreen();
    void closeParadeScreen();
    void closeGameEndingScreen();
    // False unless the tip is a training flag not set yet; duration -1 = until dismissed.
    bool showTrainingTip(const std::string& tipId, bool onStage, const std::string& key1, const std::string& key2,
                         const std::string& key3, double duration);
    void hideTrainingTip(bool slideOut);
    // When the shown tip is that one: sets its training flag and hides it.
    bool dismissTrainingTip(const std::string& tipId, bool slideOut);

    // Level flow.
    // True when the level starts (or waits under the boss intro); a refused
    // level is logged with its reason and leaves no new level active.
    bool startLevel(double level);
    // The start of the level chosen on the map (levelNumber), from its stage
    // intro; a refused one returns to the map, which says why.
    void startLevelFromMenu();
    void beginPlay();
    void changeRoom(double room, double door, double a, double b, double offsetX, double offsetY);
    void beatLevel();
    void requestDeath();
    // Applies a pending death at the start of a tick.
    void processOutcome();

    engine::PointerState pointer;  // the App's pointer of the current tick
    bool waitIntroMusic = true;
    bool quitRequested = false;
    double requestedFrameRate = 0;  // logic steps per second the game asks for; 0 = none
    std::function<void(const std::string&)> textInputHandler;
    std::function<void(int)> textKeyHandler;
    SDL_Renderer* renderer;                // lent
    engine::SymbolLibrary* symbols;        // lent
    engine::ShapeTextures* shapes;         // lent
    engine::TextRenderer* text;            // lent
    engine::MemoryBudget* memory;          // lent; null: the baked sheets are not charged
    std::unique_ptr<data::UserData> userData;
    std::unique_ptr<data::CustomerList> customers;
    std::unique_ptr<data::DataManager> dataManager;
    std::unique_ptr<managers::BitmapManager> bitmapManager;
    std::unique_ptr<TileManager> tileManager;
    std::unique_ptr<LevelView> levelView;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<models::characters::CustomerChar> player;
    std::unique_ptr<PlayState> playState;
    std::unique_ptr<managers::EnemyManager> enemyManager;
    std::unique_ptr<managers::ObjectManager> objectManager;
    std::unique_ptr<managers::ItemManager> itemManager;
    std::unique_ptr<managers::EffectManager> effectManager;
    std::unique_ptr<managers::BulletManager> bulletManager;
    std::unique_ptr<managers::ChallengeManager> challengeManager;
    std::unique_ptr<data::RoomEventLinker> roomEvents;
    std::unique_ptr<managers::SoundManager> soundManager;
    double levelNumber = 0;  // the level given to the last startLevel
    std::string levelRefusal;  // why the last startLevel refused its level; empty when it did not
    // A level was set up or left since the shell last asked: it looks at
    // what the process keeps of the memory freed once the next frame is
    // drawn (a level's start reuses what the level before freed where it
    // fits, then lets the rest go).
    engine::LevelChange levelChange = engine::LevelChange::none;
    std::string dataDir;
    // The player's and the actor managers' tables, read once by loadGameData.
    std::unique_ptr<data::AnimationTables> animationTables;
    int pendingOutcome = 0;  // 0 none, 1 death
    // The HUD and the per-level objects are null between destroyLevelObjects
    // and the next createLevelObjects.
    std::unique_ptr<models::GameHUD> hud;
    std::unique_ptr<engine::MovieClip> screenLayer;
    std::unique_ptr<engine::MovieClip> popupLayer;
    std::unique_ptr<engine::MovieClip> overlayLayer;  // offered the pointer first
    std::unique_ptr<screens::TrainingTip> trainingTip;
    engine::Lang* lang = nullptr;       // lent
    engine::MaskStack* masks = nullptr;  // lent
    engine::ApiMenu apiMenu;             // the menu bar of the current API screen
    std::string apiScreen;  // the current API screen's name, empty when none
    std::map<std::string, std::function<void()>> actionHandlers;
    ScreenSlots retiredScreens;  // closed screens, deleted at the start of the next updateScreens
};

}  // namespace dumoGame
