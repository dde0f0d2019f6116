#include "GameItem.h"

namespace dumoGame::models {

CycleTable GameItem::baseCycles;

void GameItem::loadBaseCycles(const engine::JsonValue& entry) { parseCycleTable(entry, baseCycles); }

}  // namespace dumoGame::models
