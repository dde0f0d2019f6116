#pragma once
// The Ladder, type 3: a column of "ladder" tiles placed as a level object,
// drawn by the level view as a column of ladder pieces.

#include "GameObject.h"

namespace dumoGame::models::objects {

class GameObject3 : public GameObject {
public:
    using GameObject::GameObject;
    void init() override;
    // 0: the height in tiles.
    void setParams(const data::PropRow& params) override;
    // Writes its "ladder" tiles from the placed row up, height tiles in all;
    // nothing takes them away again.
    void spawn(double atCol, double atRow, double objectId, double objectRoom, double placementNumber,
               const data::PropRow& params) override;
    void update() override;
    // Its column within four of the view's; rows are not tested.
    bool isOnScreen() override;
};

}  // namespace dumoGame::models::objects
