#include "ChallengeManager.h"

#include <cmath>

#include "DataManager.h"
#include "GameRoot.h"
#include "GameTable.h"
#include "Json.h"
#include "Lang.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "SoundManager.h"

namespace dumoGame::managers {

namespace {

void readRecords(const engine::JsonValue* array, std::vector<data::Challenge>& records) {
    if (!array) return;
    for (const engine::JsonValue& element : array->items) {
        data::Challenge record;
        const engine::JsonValue* args = element.find("args");
        if (args && args->type == engine::JsonType::Array && args->items.size() > 3)
            record.setup(args->items[0].number, args->items[1].number, args->items[2].text, &args->items[3]);
        records.push_back(std::move(record));
    }
}

// The record of a challenge (world above -1) or of a badge (by index).
const data::Challenge* findRecord(const std::vector<data::Challenge>& challenges,
                                  const std::vector<data::Challenge>& badges, double world, double number,
                                  double index) {
    if (world > -1) {
        for (const data::Challenge& challenge : challenges)
            if (challenge.world == world && challenge.number == number) return &challenge;
        return nullptr;
    }
    if (!(index > -1)) return nullptr;
    const auto i = engine::toIndex(index, badges.size());
    return i ? &badges[*i] : nullptr;
}

void setChildText(engine::MovieClip* parent, const std::string& name, const std::string& text) {
    if (parent) parent->setText(name, text);
}

}  // namespace

ChallengeManager::ChallengeManager(GameRoot* gameRoot) : root(gameRoot) {}

bool ChallengeManager::loadChallenges(const std::string& path) {
    engine::JsonValue table;
    if (!data::loadGameTable(path, table)) return false;
    challenges.clear();
    badges.clear();
    readRecords(table.find("challenges"), challenges);
    readRecords(table.find("badges"), badges);
    return !challenges.empty();
}

std::string ChallengeManager::getTitle(double world, double number, double index) const {
    const data::Challenge* record = findRecord(challenges, badges, world, number, index);
    return record ? record->title : std::string();
}

std::string ChallengeManager::getDescription(double world, double number, double index) const {
    const data::Challenge* record = findRecord(challenges, badges, world, number, index);
    return record ? record->description : std::string();
}

double ChallengeManager::getReward(double world, double number, double index) const {
    const data::Challenge* record = findRecord(challenges, badges, world, number, index);
    return record ? record->rewardMoney : 0;
}

std::string ChallengeManager::getType(double world, double number) const {
    const data::Challenge* record = world > -1 ? findRecord(challenges, badges, world, number, -1) : nullptr;
    return record ? record->type : std::string();
}

std::string ChallengeManager::getUpgradeType(double world, double number) const {
    const data::Challenge* record = world > -1 ? findRecord(challenges, badges, world, number, -1) : nullptr;
    return record ? record->skillNeeded : std::string();
}

std::string ChallengeManager::getTargetText(double world, double number) const {
    const data::Challenge* record = world > -1 ? findRecord(challenges, badges, world, number, -1) : nullptr;
    return record ? engine::numberToString(record->targetAmount) : std::string();
}

void ChallengeManager::checkForDisplayingDropdown() {
    if (dropdown) return;
    std::string kind;
    double entry = 0;
    if (!challengeQueue.empty()) {
        kind = "challenge";
        entry = challengeQueue.front();
    } else if (!badgeQueue.empty()) {
        kind = "badge";
        entry = badgeQueue.front();
    } else {
        return;
    }
    std::unique_ptr<engine::MovieClip> clip = engine::MovieClip::create(root->symbols, "badgeDropdownMC");
    if (!clip) return;  // the entry stays queued
    dropdownKind = kind;
    dropdown = root->overlayLayer->attach("", std::move(clip));
    dropdown->mouseChildren = false;
    dropdown->hasPosition = true;
    dropdown->x = float(dropdownX);

    engine::MovieClip* challengePanel = dropdown->getChildByName("challenge");
    engine::MovieClip* badgePanel = dropdown->getChildByName("badge");
    if (kind == "badge") {
        if (challengePanel) challengePanel->visible = false;
        if (badgePanel) {
            badgePanel->visible = true;
            const double reward = getReward(-1, -1, entry);
            engine::MovieClip* panel = badgePanel->getChildByName("panel");
            setChildText(panel, "title_txt", getTitle(-1, -1, entry));
            setChildText(panel, "description_txt", getDescription(-1, -1, entry));
            if (root->lang) {
                setChildText(panel, "reward_txt", root->lang->format("badge.reward", formatWithCommas(reward)));
                setChildText(panel, "points_txt", root->lang->format("badge.points", engine::numberToString(reward)));
            }
            if (engine::MovieClip* thumb = panel ? panel->getChildByName("thumb") : nullptr)
                thumb->gotoFrame(engine::toInt(entry), false);
        }
    } else {
        if (challengePanel) {
            challengePanel->visible = true;
            setChildText(challengePanel, "title_txt", getTitle(root->dataManager->levelNumber, entry, -1));
            setChildText(challengePanel, "number_txt", engine::numberToString(entry));
        }
        if (badgePanel) badgePanel->visible = false;
    }
    root->soundManager->playSound("getstar.wav", false, -1, 0);
    dropdownCounter = 0;
    dropdownHiddenY = 0 - dropdownHeight;
    dropdown->y = float(dropdownHiddenY);
    dropdown->onClick = [this] { dropdownCounter = holdFrames - 1; };
}

void ChallengeManager::update() {
    if (!dropdown) return;
    const double y = dropdown->y;
    if (dropdownCounter == 0) {
        const double target = dropdownHeight + dropdownHiddenY;
        if (y >= target) return;
        const double d = target - y;
        dropdown->y = float(std::fabs(d) <= 1 ? target : y + d / easeDivisor);
        if (std::fabs(d) <= 1) dropdownCounter = 1;
    } else if (dropdownCounter == holdFrames) {
        if (y <= dropdownHiddenY) return;
        const double d = dropdownHiddenY - y;
        dropdown->y = float(y + d / easeDivisor);
        if (std::fabs(d) > 1) return;
        root->overlayLayer->detach(dropdown);
        dropdown = nullptr;
        std::vector<double>& queue = dropdownKind == "badge" ? badgeQueue : challengeQueue;
        if (!queue.empty()) queue.erase(queue.begin());
        checkForDisplayingDropdown();
    } else {
        dropdownCounter += 1;
    }
}

std::string formatWithCommas(double value) {
    const std::string t = engine::numberToString(value);
    std::string result;
    for (size_t i = t.size(); i-- > 0;) {
        const size_t taken = t.size() - 1 - i;
        if (taken > 0 && taken % 3 == 0 && t[i] != '-') result.insert(result.begin(), ',');
        result.insert(result.begin(), t[i]);
    }
    return result;
}

}  // namespace dumoGame::managers
