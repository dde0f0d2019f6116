// The score tally's lobby: the customer rescued in this level (when new) and
// the played customer jump in beside the tally, while up to three customers
// rescued before stand around, out of step with each other, and react once
// the played customer has landed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CustomerFigure.h"
#include "GameRandom.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "ScoreTallyScreen.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

constexpr float kLobbyScale = 0.5f;
constexpr double kRosterSize = 28;
// Where the lobby's standing customers are placed, in order.
constexpr float kLobbyPlaces[3][2] = {{140, 200}, {49, 198}, {91, 229}};
// The loops of the standing customers start up to this many frames apart.
constexpr double kLobbyPhases = 12;
constexpr double kJumpGravity = 2;
constexpr double kMaxFall = 20;

size_t randomIndex(size_t count) { return std::min(count - 1, size_t(std::floor(double(count) * gameRandom()))); }

// One tick of a jump towards the target; true on arrival.
bool jumpStep(engine::MovieClip& figure, double& vy, double walkStep, double targetX, double targetY) {
    const bool rising = vy < 0;
    vy = std::min(kMaxFall, vy + kJumpGravity);
    if (rising && vy >= 0) figure.gotoLabel("fall", true);
    const double x = double(figure.x);
    figure.x = float(targetX >= x ? std::min(targetX, x + walkStep) : std::max(targetX, x - walkStep));
    figure.y = float(std::min(targetY, double(figure.y) + vy));
    if (std::fabs(double(figure.x) - targetX) > 1 || std::fabs(double(figure.y) - targetY) > 1) return false;
    figure.x = float(targetX);
    figure.y = float(targetY);
    return true;
}

}  // namespace

void ScoreTallyScreen::setupLobby(bool build) {
    engine::MovieClip* holder = clip ? clip->getChildByName("charholder") : nullptr;
    if (!build) {
        for (engine::MovieClip** figure : {&rescuedFigure, &playerFigure, &lobbyFigures[0], &lobbyFigures[1],
                                           &lobbyFigures[2]}) {
            if (*figure && holder) holder->detach(*figure);
            *figure = nullptr;
        }
        return;
    }
    const data::UserData& user = *root->userData;
    // The new customer is announced after the tally even when the artwork has no lobby.
    if (user.levelRescuedCustomer > 0 && !user.rescuedWasUnlocked) {
        hasNewCustomer = true;
        newCustomer = user.levelRescuedCustomer;
    }
    if (!holder) return;
    const FigureSettings settings = lobbyFigure(*root);
    const auto place = [&](double customer, double style, float scaleX, double x, double y) -> engine::MovieClip* {
        std::unique_ptr<engine::MovieClip> figure = buildCustomerFigure(*root, settings, customer, style);
        if (!figure) return nullptr;
        figure->scaleX = scaleX;
        figure->hasPosition = true;
        figure->x = float(x);
        figure->y = float(y);
        figure->gotoFrame(0, false);
        return holder->attach("", std::move(figure));
    };
    if (hasNewCustomer) {
        rescuedFigure = place(newCustomer, 1, kLobbyScale, rescuedStartX, rescuedStartY);
        if (rescuedFigure) rescuedFigure->gotoLabel("jump", false);
    }
    playerFigure = place(user.whichCharacter, user.style, -kLobbyScale, playerStartX, playerStartY);
    if (playerFigure) playerFigure->gotoLabel("jump", false);

    std::vector<double> candidates;
    for (double i = 0; i < kRosterSize; ++i)
        if (user.isCustomerUnlocked(i) && !(hasNewCustomer && i == newCustomer) && i != user.whichCharacter)
            candidates.push_back(i);
    for (size_t n = 0; n < lobbyFigures.size() && !candidates.empty(); ++n) {
        const size_t k = randomIndex(candidates.size());
        const double customer = candidates[k];
        candidates.erase(candidates.begin() + std::ptrdiff_t(k));
        engine::MovieClip* figure = place(customer, 1, -kLobbyScale, kLobbyPlaces[n][0], kLobbyPlaces[n][1]);
        if (!figure) continue;
        figure->gotoLabel("standlobby", true);
        figure->gotoFrame(figure->currentFrame + int32_t(std::floor(gameRandom() * kLobbyPhases)), true);
        lobbyFigures[n] = figure;
    }
}

void ScoreTallyScreen::updateLobby() {
    if (playerJumping && playerFigure &&
        jumpStep(*playerFigure, playerVy, walkSpeed, playerTargetX, playerTargetY)) {
        playerFigure->gotoLabel("standhappy", true);
        playerJumping = false;
        std::vector<std::string> reactions{"clap", "wave", "overjoyed", "standhappy", "standhappy"};
        for (engine::MovieClip* figure : lobbyFigures) {
            if (!figure) continue;
            const size_t k = randomIndex(reactions.size());
            figure->gotoLabel(reactions[k], true);
            reactions.erase(reactions.begin() + std::ptrdiff_t(k));
        }
    }
    if (rescuedJumping && rescuedFigure &&
        jumpStep(*rescuedFigure, rescuedVy, walkSpeed, rescuedTargetX, rescuedTargetY)) {
        rescuedFigure->gotoLabel("overjoyed", true);
        rescuedJumping = false;
    }
}

}  // namespace dumoGame::screens
