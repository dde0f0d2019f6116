#pragma once
// The registry steps that the five actor managers share: an actor's owner
// moves from the id map into the graveyard, where it stays alive until the
// manager's next update, and the cycle tables of a family's game table.

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AnimDef.h"
#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::managers {

template <typename Actor>
using IdMap = std::map<double, std::unique_ptr<Actor>>;

template <typename Actor>
using Graveyard = std::vector<std::unique_ptr<Actor>>;

// The owner of `actor` moves from the id map into the graveyard; nothing
// happens when the map holds another actor (or none) under its id. The actor
// first gets off the object it rides: riders are listed by raw pointers.
template <typename Actor>
void buryActor(IdMap<Actor>& idMap, Graveyard<Actor>& graveyard, Actor* actor) {
    const auto entry = idMap.find(actor->id);
    if (entry == idMap.end() || entry->second.get() != actor) return;
    actor->leaveRidingObject();
    graveyard.push_back(std::move(entry->second));
    idMap.erase(entry);
}

// Registers a spawned actor: the id map owns it under its id and the live
// list ends with it. An id belongs to one live actor at a time, so a second
// one under a live id is a fault; it is never registered (and is deleted on
// return), and the live one stays. Returns the registered actor, or null.
template <typename Actor>
Actor* registerActor(std::vector<Actor*>& liveList, IdMap<Actor>& idMap, std::unique_ptr<Actor> actor) {
    Actor* live = actor.get();
    const bool inserted = idMap.try_emplace(live->id, std::move(actor)).second;
    assert(inserted && "an id is held by one live actor at a time");
    if (!inserted) return nullptr;
    liveList.push_back(live);
    return live;
}

// The position of a family's key in its sheet keys; a key seen for the first
// time is appended with the sheet named `sheetName` (null when missing).
template <typename Key>
double sheetIndexFor(std::vector<Key>& sheetKeys, std::vector<engine::Sheet*>& sheetList, const Key& key,
                     const GameRoot* root, const std::string& sheetName);

// The bulk removal of the bullets and the effects: onRemove on every live
// actor, first to last, then every owner into the graveyard in id order. The
// caller empties its lists and resets its counter.
template <typename Actor>
void buryAll(const std::vector<Actor*>& liveList, IdMap<Actor>& idMap, Graveyard<Actor>& graveyard) {
    for (size_t i = 0; i < liveList.size(); ++i)
        if (Actor* actor = liveList[i]) actor->onRemove();
    for (auto& [id, owner] : idMap) graveyard.push_back(std::move(owner));
    idMap.clear();
}

// The bulk removal by room of the enemies, items and objects: from the last
// live actor to the first, each of that room (each at all with `all`) gets
// `farewell`, its owner goes to the graveyard and its live entry is erased.
// Null entries stay.
template <typename Actor, typename Farewell>
void buryRoom(std::vector<Actor*>& liveList, IdMap<Actor>& idMap, Graveyard<Actor>& graveyard, double room,
              bool all, Farewell&& farewell) {
    for (size_t i = liveList.size(); i-- > 0;) {
        if (i >= liveList.size()) continue;  // a farewell may have shortened the list
        Actor* actor = liveList[i];
        if (!actor || !(all || actor->room == room)) continue;
        farewell(actor);
        buryActor(idMap, graveyard, actor);
        if (i < liveList.size() && liveList[i] == actor) liveList.erase(liveList.begin() + std::ptrdiff_t(i));
    }
}

// The update walk of every family: the actors removed since the last walk are
// deleted, then every live actor steps, from the last to the first. The
// length is read again before each step: an actor may remove itself or others
// during the walk, and one created during it waits for the next walk.
template <typename Actor>
void updateLiveActors(const std::vector<Actor*>& liveList, Graveyard<Actor>& graveyard) {
    graveyard.clear();
    for (size_t i = liveList.size(); i-- > 0;) {
        if (i >= liveList.size()) continue;
        if (Actor* actor = liveList[i]) actor->update();
    }
}

// A family's class table: each class key with the constructor of its class.
template <typename Base>
struct ActorClass {
    std::string_view name;
    std::unique_ptr<Base> (*make)(GameRoot*);
};

template <typename Base, typename Class>
std::unique_ptr<Base> constructActor(GameRoot* root) {
    return std::make_unique<Class>(root);
}

// A new actor of the class whose key is `name` (matched whole and
// case-sensitively), or null when the table has no such key.
template <typename Base, size_t N>
std::unique_ptr<Base> makeActorByName(const ActorClass<Base> (&table)[N], std::string_view name, GameRoot* root) {
    for (const ActorClass<Base>& entry : table)
        if (entry.name == name) return entry.make(root);
    return nullptr;
}

// The cycle tables of a family's game table: one per member of the
// top-level object, in key order, except `skipMember`. Empties the map first.
void fillConfigMap(const engine::JsonValue& table, std::map<std::string, models::CycleTable>& configMap,
                   std::string_view skipMember = {});

// The named sheet of the game's sheet store (lent to the bitmap manager), or
// null when the store lacks it.
engine::Sheet* fetchSheet(const GameRoot* root, const std::string& name);

template <typename Key>
double sheetIndexFor(std::vector<Key>& sheetKeys, std::vector<engine::Sheet*>& sheetList, const Key& key,
                     const GameRoot* root, const std::string& sheetName) {
    const auto found = std::find(sheetKeys.begin(), sheetKeys.end(), key);
    if (found != sheetKeys.end()) return double(found - sheetKeys.begin());
    sheetKeys.push_back(key);
    sheetList.push_back(fetchSheet(root, sheetName));
    return double(sheetList.size() - 1);
}

}  // namespace dumoGame::managers
