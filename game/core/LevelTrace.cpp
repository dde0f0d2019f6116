/*
 * Writes the state of a running level as text: levelTrace gathers the player, the camera and then
 * the live lists of the enemy, bullet, object and effect managers, in that fixed order. A subject
 * the root has no pointer for gets no line, so a line is known by its prefix and not by its
 * position. The actor lines share addActorLine, which walks a list and lets a small lambda format
 * each actor. Step 1 also puts the room's doors and ladders in front.
 */
#include "LevelTrace.h"

#include <cstdio>

#include "BulletManager.h"
#include "Camera.h"
#include "CustomerChar.h"
#include "DataManager.h"
#include "EffectManager.h"
#include "EnemyManager.h"
#include "GameObject.h"
#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "ObjectManager.h"
#include "PlayState.h"
#include "Room.h"
#include "TileManager.h"
#include "UserData.h"

namespace dumoGame {

namespace {

// Gives an empty string and not null for an unset flag, because the result goes straight to a %s
// of snprintf.
const char* flag(bool set, const char* word) { return set ? word : ""; }

// Joins one piece per actor behind `prefix`; nothing when no piece was made.
template <typename Actor, typename Piece>
void addActorLine(std::vector<std::string>& lines, const char* prefix, const std::vector<Actor*>& actors,
                  Piece&& piece) {
    std::string line;
    for (const Actor* actor : actors) {
        // Null entries in a live list are skipped, so the lambdas can take a reference.
        if (!actor) continue;
        // The lambdas below pass this size to snprintf as a literal 96, so the two must change
        // together. A longer piece is cut to 95 characters and the next actor follows directly.
        char buffer[96];
        // A piece that returns false leaves its actor out, and the buffer is then not read. Each
        // piece starts with its own space, which is what parts it from the prefix and from the
        // piece before.
        if (piece(*actor, buffer)) line += buffer;
    }
    if (!line.empty()) lines.push_back(prefix + line);
}

// Without a current room neither doors nor ladders are listed.
void addRoomLines(std::vector<std::string>& lines, const GameRoot& root) {
    const data::Room* room = root.dataManager ? root.dataManager->currentRoom : nullptr;
    if (!room) return;
    for (const std::vector<double>& door : room->doorArray) {
        std::string text;
        for (double number : door) text += engine::numberToString(number) + " ";
        lines.push_back("DOOR " + text);
    }
    // Ladders are found by asking the tile manager about every cell of the room's grid, column
    // first. A ladder at column 4 of row 7 adds "4,7 ". The line is pushed even when nothing was
    // found.
    std::string ladders;
    if (root.tileManager)
        for (std::size_t row = 0; row < room->tileArray.size(); ++row)
            for (std::size_t col = 0; col < room->tileArray[row].size(); ++col)
                if (root.tileManager->getTile(double(col), double(row), "ladder") > 0)
                    ladders += std::to_string(col) + "," + std::to_string(row) + " ";
    lines.push_back("LADDERS " + ladders);
}

}  // namespace

std::vector<std::string> levelTrace(const GameRoot& root, int32_t step) {
    std::vector<std::string> lines;
    if (step == 1) addRoomLines(lines, root);
    char buffer[512];
    if (const models::characters::CustomerChar* player = root.player.get()) {
        const LevelView* view = root.levelView.get();
        // One word at most is shown: when both wipes are set, "out" hides "in".
        const char* transition = !view ? "" : view->transitionOut ? " out" : view->transitionIn ? " in" : "";
        const double roomIndex = root.dataManager ? root.dataManager->currentRoomIndex : 0;
        const double coins = root.userData ? root.userData->levelCoins : 0;
        const double specials = root.userData ? root.userData->levelSpecialItems : 0;
        const double score = root.userData ? root.userData->levelScore : 0;
        // The values are doubles printed with %.0f, which rounds and does not cut: a col of 10.6
        // shows as 11. The arguments follow the format by position, so score comes before specials
        // here.
        std::snprintf(buffer, sizeof buffer,
                      "T %d room %.0f x %.1f y %.1f tile %.0f,%.0f hp %.0f $%.0f pts %.0f sp %.0f %s/%s%s%s%s%s%s%s%s%s%s%s%s%s",
                      step, roomIndex, player->x, player->y, player->col, player->row, player->health, coins, score,
                      specials, player->cycleName.c_str(), player->footCycleName.c_str(),
                      flag(player->airborne, " jump"), flag(player->onLadder, " ladder"),
                      flag(player->atDoor, " door"), transition, flag(player->doubleJumped, " dj"),
                      flag(player->gliding, " glide"), flag(player->pounding, " pound"),
                      flag(player->sliding, " slide"), flag(player->wallSliding, " wallslide"),
                      flag(player->wallJumping, " walljump"), flag(player->hanging, " hang"),
                      flag(player->levelFinished, " finished"));
        lines.emplace_back(buffer);
    }
    if (const Camera* camera = root.camera.get()) {
        const bool panning = root.playState && root.playState->panning;
        std::snprintf(buffer, sizeof buffer, "CAM %.0f,%.0f%s", camera->x, camera->y, flag(panning, " pan"));
        lines.emplace_back(buffer);
    }
    if (root.enemyManager)
        addActorLine(lines, "E", root.enemyManager->liveList, [](const models::Enemy& enemy, char* out) {
            std::snprintf(out, 96, " %.0f:%.0f %.0f,%.0f %s%s%s%s", enemy.id, enemy.type, enemy.x, enemy.y,
                          enemy.cycleName.c_str(), flag(enemy.dead, " d"), flag(enemy.stunned, " s"),
                          flag(enemy.hurt, " h"));
            return true;
        });
    if (root.bulletManager)
        addActorLine(lines, "B", root.bulletManager->liveList, [](const models::Bullet& bullet, char* out) {
            std::snprintf(out, 96, " %.0f:%s %.0f,%.0f f%.0f", bullet.id, bullet.className.c_str(), bullet.x,
                          bullet.y, bullet.frame);
            return true;
        });
    if (root.objectManager) {
        // Stays null unless the player is riding, so a ridingObject that is set while riding is
        // false marks nothing. The lambda compares addresses, so no more than the one object
        // itself gets " r".
        const models::GameObject* ridden =
            root.player && root.player->riding ? root.player->ridingObject : nullptr;
        // The state after the frame: " a" activating, " d" deactivating, " i" inactive; active shows none.
        addActorLine(lines, "O", root.objectManager->liveList, [ridden](const models::GameObject& object, char* out) {
            // The first flag that is set wins: an object both activating and inactive shows " a".
            const char* state = object.activating     ? " a"
                                : object.deactivating ? " d"
                                : object.inactive     ? " i"
                                                      : "";
            std::snprintf(out, 96, " %.0f:%.0f %.0f,%.0f f%.0f%s%s", object.id, object.type, object.x, object.y,
                          object.frame, flag(&object == ridden, " r"), state);
            return true;
        });
    }
    if (root.effectManager)
        addActorLine(lines, "FX", root.effectManager->liveList, [](const models::Effect& effect, char* out) {
            std::snprintf(out, 96, " %.0f:%s %.0f,%.0f", effect.id, effect.className.c_str(), effect.x, effect.y);
            return true;
        });
    return lines;
}

}  // namespace dumoGame
