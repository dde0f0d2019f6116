/*
 * Small steps that level objects call from their own updates: reading the tile size and arguments,
 * looking up a surface offset, and placing or releasing riders. The rider functions work directly
 * on the object's rider list.
 */
#include "ObjectSteps.h"

#include <cmath>

#include "GameRoot.h"
#include "LevelView.h"
#include "Numbers.h"
#include "PropValueToNumber.h"

namespace dumoGame::models::objects {

double tileSizeOf(const GameObject& object) {
    return object.root && object.root->levelView ? object.root->levelView->tileSize : 32;
}

bool argumentIsOne(const data::PropRow& params, size_t index) {
    return managers::propNumberAt(params, index) == 1;
}

double offsetAtFrame(const std::vector<double>& offsets, double frame, double previous) {
    const auto at = engine::toIndexInRange(frame, offsets.size());
    return at ? offsets[*at] : previous;
}

void keepRidersOnTop(GameObject& object) {
    const double tile = tileSizeOf(object);
    for (size_t i = object.riders.size(); i-- > 0;) {
        Character* rider = object.riders[i];
        // With y 200, anchor 80, feet 15 and offset 0 the rider stands at y 105.
        rider->y = object.y - object.anchorY - rider->feetOffset + object.topSurfaceOffset;
        rider->row = std::floor(rider->y / tile);
    }
}

void releaseRiders(GameObject& object) {
    // onRiderLeave may shorten the list, so the index is tested again before each use.
    for (size_t i = object.riders.size(); i-- > 0;)
        if (i < object.riders.size()) object.onRiderLeave(object.riders[i]);
    // Both lists are emptied together because their entries match by index.
    object.riders.clear();
    object.riderLandX.clear();
}

}  // namespace dumoGame::models::objects
