#pragma once
// The Switch (type 17), a floor button that sinks under whatever lands on it
// and signals its targets, and the Door (type 18), a solid gate that opens
// and closes by the signals it receives.

#include <vector>

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject17 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // 0: 1 starts it up (active), anything else pressed; 1: a number it keeps.
    void setParams(const data::PropRow& params) override;
    // Only a switch that is up takes a rider, and the landing presses it.
    void onRiderLand(Character* character) override;
    // The button sinks with its sound, whatever pressed it.
    void startDeactivating() override;
    // The top follows the button's frame, and the riders follow the top.
    void update() override;
    // Whether it is up, and the number it keeps.
    void saveState() override;
    // Keeps its state in its row for the next visit.
    void onRemove() override;
    // Its column within four of the view's; rows are not tested.
    bool isOnScreen() override;

    // The top's depth below the sprite top by frame, as the button sinks.
    std::vector<double> pressOffsets{0, 3, 6, 9, 12, 15, 18, 21, 26, 32};
    double keptNumber = 1;  // its second level argument, only written back
};

class GameObject18 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // 0: 1 starts it open, anything else closed; 1: the save flag; 2: the
    // signal mode; 3: the signal total it starts from.
    void setParams(const data::PropRow& params) override;
    // Also its front, which covers the player passing it.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    // Opened, with a bang.
    void activate() override;
    // Closed, with a bang.
    void deactivate() override;
    // Animates, then draws itself in front of a player on its left while
    // closed, and its front over the player otherwise.
    void update() override;
    void onRemove() override;
    void saveState() override;
    // Its column within four of the view's; rows are not tested.
    bool isOnScreen() override;

    double frontEffectId = -1;  // the door's front drawn over the player; none yet
};

}  // namespace dumoGame::models::objects
