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

// The camera has reached the object: the command that waited for it starts
// the object's cycle, at whose end the object pans the camera back.
void GameObject::runPendingCommand() {
    if (!waitingForPan) return;
    if (pendingCommand == "activate")
        startActivating();
    else if (pendingCommand == "deactivate")
        startDeactivating();
    panBackPending = true;
    waitingForPan = false;
}

}  // namespace dumoGame::models
