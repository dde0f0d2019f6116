#include "GameObject.h"

namespace dumoGame::models {

CycleTable GameObject::baseCycles;

void GameObject::loadBaseCycles(const engine::JsonValue& entry) { parseCycleTable(entry, baseCycles); }

}  // namespace dumoGame::models
