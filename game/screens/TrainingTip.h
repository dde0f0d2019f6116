#pragma once
// The hint banner that teaches a control, with up to three key badges. It
// slides in, stays for its duration or until dismissed, and slides out.

#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

class TrainingTip {
public:
    // Attaches the tip's clip to the screen layer (onStage) or the popup layer.
    TrainingTip(GameRoot* gameRoot, const std::string& id, bool showOnStage, const std::string& firstKey,
                const std::string& secondKey, const std::string& thirdKey, double frames);

    void drawKeyBadge(const std::string& badgeName, const std::string& keyName, const std::string& word);
    // Slides the tip out; an empty id dismisses any tip.
    void dismiss(const std::string& id = {});
    void removeClip();
    // One tick of the slide-in, the countdown and the slide-out.
    void update();

    GameRoot* root;
    std::string tipId;  // the training flag name and the frame label
    bool onStage = false;
    std::string key1;
    std::string key2;
    std::string key3;
    double duration = -1;  // frames; -1 = until hidden
    double frameCounter = 0;
    double hiddenY = -75;
    bool slidingIn = false;
    bool slidingOut = false;
    engine::MovieClip* clip = nullptr;  // owned by its layer
};

}  // namespace dumoGame::screens
