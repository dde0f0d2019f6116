#include "ParadeScreen.h"

#include "CustomerFigure.h"
#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "Numbers.h"
#include "SoundManager.h"
#include "Transform.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// A runner has left the stage once its left half is past this x.
constexpr double kOffStage = 720;
// The newest runner lets the next one go at these x: soon for the same special move, later for another.
constexpr double kSameMoveGap = 80;
constexpr double kOtherMoveGap = 200;
// The iris frame (from 0) at which the ending takes over.
constexpr int32_t kIrisCovered = 20;

}  // namespace

ParadeScreen::ParadeScreen(GameRoot* gameRoot) : root(gameRoot) { setupScreen(); }

void ParadeScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    buildQueue();
    sendNext();
    active = true;
    root->soundManager->playMusic("TitleTrack", 1, 0, "crossfade");
    if (engine::MovieClip* shutter = iris()) shutter->gotoLabel("irisin", true);
}

engine::MovieClip* ParadeScreen::iris() const { return clip ? clip->getChildByName("iris") : nullptr; }

void ParadeScreen::buildQueue() {
    queue.clear();
    moves.clear();
    const data::UserData& user = *root->userData;
    for (size_t i = 0; i < user.customersUnlocked.size(); ++i) {
        if (user.customersUnlocked[i] != 1) continue;
        queue.push_back(double(i));
        moves.push_back(root->customers->getSpecialMove(double(i)));
    }
}

void ParadeScreen::sendNext() {
    engine::MovieClip* holder = clip ? clip->getChildByName("holder") : nullptr;
    // A customer whose figure cannot be made is passed over for the next one.
    while (true) {
        nextIndex += 1;
        const auto at = engine::toIndex(nextIndex, queue.size());
        if (!at) return;
        const double customer = queue[*at];
        std::unique_ptr<engine::MovieClip> runner = buildCustomerFigure(*root, paradeFigure(customer), customer, 1);
        if (!runner || !holder) continue;
        runner->hasScale = true;
        runner->scaleX = float(-figureScale);
        runner->scaleY = float(figureScale);
        runner->hasPosition = true;
        runner->x = float(startX);
        runner->y = float(startY);
        walkers.push_back(holder->attach("", std::move(runner)));
        walkerKinds.push_back("customermain");
        return;
    }
}

void ParadeScreen::closeIris() {
    closing = true;
    if (engine::MovieClip* shutter = iris()) shutter->gotoLabel("irisout", true);
}

bool ParadeScreen::nextSharesMove(size_t position) const {
    const auto next = engine::toIndex(nextIndex + 1, queue.size());
    return next && position < moves.size() && moves[*next] == moves[position];
}

void ParadeScreen::updateScreen() {
    if (!active) return;
    engine::MovieClip* holder = clip ? clip->getChildByName("holder") : nullptr;
    const engine::Affine runnerScale{float(figureScale), 0, 0, float(figureScale), 0, 0};
    for (size_t i = walkers.size(); i-- > 0;) {
        engine::MovieClip* runner = walkers[i];
        runner->x = float(double(runner->x) + speed);
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        runner->accumulateBounds(runnerScale, minX, minY, maxX, maxY);
        const double width = maxX > minX ? double(maxX) - double(minX) : 0;
        if (double(runner->x) - width * 0.5 > kOffStage) {
            runner->gotoFrame(0, false);
            if (holder) holder->detach(runner);
            walkers.erase(walkers.begin() + std::ptrdiff_t(i));
            walkerKinds.erase(walkerKinds.begin() + std::ptrdiff_t(i));
            if (walkers.empty()) closeIris();
            continue;
        }
        if (walkerKinds[i] != "customermain") continue;
        // The runner's place in the queue: the newest runner is the customer sent last.
        const size_t position = size_t(engine::toIndex(nextIndex, queue.size()).value_or(0));
        const bool sameMove = nextSharesMove(position);
        if ((double(runner->x) > kSameMoveGap && sameMove) || double(runner->x) > kOtherMoveGap) {
            sendNext();
            walkerKinds[i] = "customer";
        }
    }
    // Nobody to parade: after a short hold the iris closes all the same.
    if (walkers.empty() && !closing && ++emptyTicks >= kEmptyHold) closeIris();
    engine::MovieClip* shutter = iris();
    if (shutter && shutter->currentFrame == kIrisCovered) {
        root->showGameEndingScreen();
        root->closeParadeScreen();
    }
}

void ParadeScreen::removeScreen() {
    active = false;
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
