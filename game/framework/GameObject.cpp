#include "GameObject.h"

#include <cmath>

namespace dumoGame::models {

CycleTable GameObject::baseCycles;

void GameObject::loadBaseCycles(const engine::JsonValue& entry) { parseCycleTable(entry, baseCycles); }

void GameObject::setTargets(const data::NumberRows& eventTargets, double a, double b) {
    targets = eventTargets;
    targetFlagA = a;
    targetFlagB = b;
}

void GameObject::setTriggerCount(double count, const data::NumberRows& sources) {
    triggerCount = std::trunc(count);
    triggerSources = sources;
}

}  // namespace dumoGame::models
