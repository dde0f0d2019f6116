/*
 * Builds a posed group picture of the unlocked customers and times its end. The constructor fills
 * a fixed table of three rows and sets up the clip at once; placeRow looks up each name in the
 * roster and hands the finished figure to the row's holder, while figures keeps plain pointers for
 * the teardown. updateScreen then counts ticks until the iris has closed and the end-of-day screen
 * takes over.
 */
#include "GameEndingScreen.h"

#include "CustomerFigure.h"
#include "CustomerList.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The iris frame (from 0) at which the tally takes over.
constexpr int32_t kIrisCovered = 20;

}  // namespace

GameEndingScreen::GameEndingScreen(GameRoot* gameRoot)
    : root(gameRoot),
      rows{{"front_holder",
            0.82f,
            {{"Dedodadi", -14.5f, 204, "", false, false},
             {"Vizud", 88, 206, "frontthumb", false, false},
             {"Marty", 192, 216, "", false, false},
             {"Rita", 507, 216, "", true, false},
             {"Viru", 608, 206, "smile", true, false},
             {"Yippy", 715, 206, "", true, false},
             {"Dumo Kesto", 275, 216, "dumo", false, true}}},
           {"middle_holder",
            0.76f,
            {{"Prudence", -9, 142, "yes", false, false},
             {"Clover", 57, 141, "", false, false},
             {"Sarge Fan", 116, 143, "", false, false},
             {"Mindy", 179, 142, "smile", false, false},
             {"Didida", 250, 142, "", false, false},
             {"Boomer", 464, 142, "", true, false},
             {"Captain Cori", 517, 142, "", true, false},
             {"Dadire", 569, 142, "", true, false},
             {"Taylor", 657, 142, "smile", true, false},
             {"Dazurav", 703, 142, "", true, false}}},
           {"back_holder",
            0.67f,
            {{"Peggy", 2, 71, "", false, false},
             {"Akari", 49, 70, "backthumb", false, false},
             {"James", 100, 69, "smile", false, false},
             {"Professor Fitz", 171, 69, "", false, false},
             {"Kahuna", 216, 69, "", false, false},
             {"Doz Izevi", 285, 69, "", false, false},
             {"Kingsley", 429, 69, "", true, false},
             {"Rico", 500, 69, "", true, false},
             {"Connor", 563, 70, "yes", true, false},
             {"Foodini", 617, 70, "", true, false},
             {"Zoe", 692, 71, "", true, false}}}} {
    setupScreen();
}

void GameEndingScreen::setupScreen() {
    clip = root->screenLayer->attach("", engine::MovieClip::create(root->symbols, kSymbol));
    // This can run before the null check because placeRow copes with a missing clip itself: it
    // finds no holder and attaches nothing.
    for (const Row& row : rows) placeRow(row);
    if (!clip) return;
    for (const Row& row : rows)
        if (engine::MovieClip* holder = clip->getChildByName(row.holder)) holder->mouseChildren = false;
    if (engine::MovieClip* iris = clip->getChildByName("iris")) iris->gotoLabel("irisin", true);
}

void GameEndingScreen::placeRow(const Row& row) {
    engine::MovieClip* holder = clip ? clip->getChildByName(row.holder) : nullptr;
    const data::UserData& user = *root->userData;
    for (const Place& place : row.places) {
        const double customer = root->customers->indexOf(place.name);
        if (customer == -1 || !user.isCustomerUnlocked(customer)) continue;
        std::unique_ptr<engine::MovieClip> figure = buildCustomerFigure(*root, endingFigure(), customer, 1);
        if (!figure || !holder) continue;
        figure->hasScale = true;
        // A negative horizontal scale flips the figure: in the front row Rita gets -0.82 by 0.82,
        // Marty 0.82 by 0.82.
        figure->scaleX = place.mirrored ? -row.scale : row.scale;
        figure->scaleY = row.scale;
        figure->hasPosition = true;
        figure->x = place.x;
        figure->y = place.y;
        figure->gotoLabel("normal", false);
        if (*place.pose) figure->gotoLabel(place.pose, false);
        // A figure attached below goes behind what the holder already has, so the table's order
        // sets the depth: Dumo Kesto, last in the front row, ends up behind the others there.
        figures.push_back(place.mirrored || place.below ? holder->attachBelow("", std::move(figure))
                                                        : holder->attach("", std::move(figure)));
    }
}

// The iris frame counts only once ticks has passed holdTicks, so the opening iris cannot end the
// picture early. With the default of 250, tick 250 starts the closing iris, once because of the
// equality test, and tick 251 is the first that can leave.
void GameEndingScreen::updateScreen() {
    ticks += 1;
    engine::MovieClip* iris = clip ? clip->getChildByName("iris") : nullptr;
    if (ticks == holdTicks && iris) iris->gotoLabel("irisout", true);
    // Without an iris the picture has nothing to wait for once its time is up.
    if (ticks <= holdTicks || (iris && iris->currentFrame != kIrisCovered)) return;
    // The next screen is set first; the close comes last, and no member is used after it.
    root->setScreen("EndOfDay", ScreenArgs{"", -1, false});
    root->closeGameEndingScreen();
}

void GameEndingScreen::removeScreen() {
    // The figures hang under the clip, so their pointers are used and dropped before the clip is
    // detached.
    for (engine::MovieClip* figure : figures) figure->playing = false;
    figures.clear();
    root->screenLayer->detach(clip);
    clip = nullptr;
}

}  // namespace dumoGame::screens
