/*
 * Shows the start screen on which the user picks one of three games, plays or imports it, or
 * quits. refreshImported fills the cards from the data folder and from results cached earlier; a
 * slower check of the files goes to a thread through startCheck, and finishCheck brings its
 * findings back to the cards. Keys and pointer move `selected` and `focus`, and activate turns
 * them into a call to the import screen, a chosen id or a quit request for the owner to collect.
 * update advances the fade and the card sizes. draw and hitTest both work from layout, so they
 * need the same output size to agree.
 */
#include "Launcher.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "ImportScreen.h"
#include "Lang.h"
#include "Paths.h"
#include "Primitives.h"
#include "Strings.h"
#include "SystemFiles.h"
#include "Threads.h"
#include "UiText.h"

#ifndef OMBRIN_BUILD_ID
// Has to be a string literal, since checkKey and draw join it to other literals at compile time.
#define OMBRIN_BUILD_ID "dev"
#endif

namespace engine {

namespace {

// Other places count on three as well: select clamps to 0 to 2, and layout adds up scale[0] to
// scale[2].
static_assert(swfimport::kGameCount == 3, "the picker lays out three cards");
// Each game's card and backdrop colour, by its row of the supported games.
constexpr std::array<SDL_FColor, swfimport::kGameCount> kCardColours{{
    {0.62f, 0.20f, 0.12f, 1},
    {0.16f, 0.42f, 0.22f, 1},
    {0.55f, 0.22f, 0.45f, 1},
}};
// With kCardHeight this makes a card at scale 1 about 0.4286 of the unit wide.
constexpr float kCardAspect = 1.3392857f;  // width over height
constexpr float kCardHeight = 0.32f;       // of the layout's unit, at scale 1
constexpr float kCardGap = 0.035f;
constexpr float kMargin = 0.06f;
constexpr float kSelectedScale = 1.0f;
constexpr float kOtherScale = 0.78f;
// The picker is laid out in a block whose height is the layout's unit and
// whose width is the card row's, between two margins: it takes the window's
// height unless the window is too narrow for that.
constexpr float kBlockAspect =
    2 * kCardGap + kCardHeight * kCardAspect * (kSelectedScale + 2 * kOtherScale) + 2 * kMargin;
// The unit grows in eighths of the stage's height, and every size with it: a
// resized window keeps its sizes until the next step, and all of them change together.
constexpr float kUnitStep = 416.0f / 8;
// Text sizes, of the unit.
constexpr float kNameSize = 0.034f;  // the program's name
constexpr float kVersionSize = 0.026f;
constexpr float kTitleSize = 0.058f;  // the selected game's long title
constexpr float kStatusSize = 0.03f;
constexpr float kErrorSize = 0.026f;
constexpr float kNoteSize = 0.022f;
// The note's sizes tried, from its own down, until it takes two lines at most.
constexpr float kNoteShrink = 0.85f;
// From 0.022 of the unit the sizes tried are 0.022, 0.0187 and about 0.0159.
constexpr int kNoteSizes = 3;
constexpr float kFadeSeconds = 0.35f;
// A card this close to its size is shown at it: the approach would never end,
// and the rest is far below a pixel.
constexpr float kScaleSettled = 0.001f;
constexpr SDL_FColor kDark{0.05f, 0.07f, 0.12f, 1};
// What a card not selected keeps of its light.
constexpr float kDimmed = 0.65f;
constexpr SDL_FColor kErrorColour{1, 0.6f, 0.5f, 0.95f};

// The right and bottom edges are outside, so a point on the border of two touching rectangles
// belongs to one of them.
bool inside(const SDL_FRect& r, float x, float y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

SDL_FRect grown(const SDL_FRect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Baseline to baseline of the note's lines; the debug font needs 10 pixels.
float lineStep(float size) { return std::max(1.25f * size, 10.0f); }

// A button's label at `size` of its height, shrunk where it is wider than
// the straight part between its capsule's round ends.
float buttonLabelSize(SDL_Renderer* renderer, TextRenderer* text, const std::string& label, const SDL_FRect& button,
                      float size) {
    // The round ends take half the button's height each, which leaves w - h for the label.
    return fitUiText(renderer, text, label, size * button.h, button.w - button.h);
}

// The unit of a width x height output: the height, or less when the block
// would not fit across, stepped down to a whole number of steps.
float layoutUnit(float width, float height) {
    // kBlockAspect is about 1.287, so a 1280 x 720 output is limited by its height: 1280 / 1.287
    // is about 994, and 720 is less.
    const float fits = std::min(height, width / kBlockAspect);
    // Steps are 52 pixels: 720 holds 13 whole ones, which gives a unit of 676.
    const float stepped = std::floor(fits / kUnitStep) * kUnitStep;
    // Below one step the floor gives 0, which would collapse every size and make layout divide by
    // zero; the unstepped value is used there.
    return stepped > 0 ? stepped : fits;
}

// What the game's check of a folder stamped `stamp` is cached for: the
// files, and the program that checked them.
std::string checkKey(const std::string& stamp) {
    // The version and build id are part of the key, so a result kept by a program with another
    // version or id is not looked up for this one.
    return "build " OMBRIN_VERSION " " OMBRIN_BUILD_ID " " + stamp;
}

// Whether the system can open `dataDir`: a name Windows takes for a device,
// something else than a folder and a folder it cannot list it cannot.
Launcher::DataFolder checkDataFolder(const std::string& dataDir, std::string& error) {
    // A missing folder counts as fine, because the import's worker creates its data folder before
    // it runs the importer. `error` is kept by the caller and shown for the Unlisted case.
    switch (folderState(dataDir, error)) {
    case FolderState::Missing:
    case FolderState::Found: break;
    case FolderState::Device: return Launcher::DataFolder::Device;
    case FolderState::NotAFolder: return Launcher::DataFolder::NotAFolder;
    case FolderState::Unlisted: return Launcher::DataFolder::Unlisted;
    }
    // Reached for Missing and Found, which leave the switch by break.
    return Launcher::DataFolder::Fine;
}

}  // namespace

// Gives the table row shown at each card position: the playable row first, then the others from
// the last row to the first. With row 1 playable the order is 1, 2, 0. The two loops test opposite
// conditions, so each row is placed exactly once and `next` never passes the end.
std::array<int, swfimport::kGameCount> pickerOrder() {
    const auto playable = [](int row) {
        // The string_view makes this a comparison of the texts; two char pointers would compare by
        // address.
        return std::string_view(swfimport::kGameNames[row].id) == swfimport::kPlayableGame;
    };
    std::array<int, swfimport::kGameCount> rows{};
    size_t next = 0;
    for (int row = 0; row < swfimport::kGameCount; ++row)
        if (playable(row)) rows[next++] = row;
    for (int row = swfimport::kGameCount - 1; row >= 0; --row)
        if (!playable(row)) rows[next++] = row;
    return rows;
}

// The middle three sevenths of a cover's width, at its full height.
SDL_Rect coverFace(int width, int height) {
    // Adding 3 before dividing by 7 rounds to the nearest pixel: a width of 1280 gives 366 and
    // 914, so a face 548 wide. At a width of 2 both edges round to 1, and the max below keeps one
    // column.
    const int left = (2 * width + 3) / 7, right = (5 * width + 3) / 7;
    return {left, 0, std::max(right - left, 1), height};
}

// Leaves the cards ready to draw: their order and colours are settled first, then the data folder
// is examined and refreshImported reads what is in it.
Launcher::Launcher(Lang* lang, ImportScreen* importScreen, std::string dataDir, GameFilesCheck filesCheck)
    : lang(lang), importScreen(importScreen), dataDir(std::move(dataDir)), filesCheck(std::move(filesCheck)) {
    const std::array<int, swfimport::kGameCount> order = pickerOrder();
    for (size_t i = 0; i < cards.size(); ++i) {
        const char* id = swfimport::kGameNames[order[i]].id;
        // The colour goes by the game's table row, not by the card's position, so a game keeps its
        // colour whichever card it gets.
        cards[i] = LauncherCard{id, std::string_view(id) == swfimport::kPlayableGame, kCardColours[size_t(order[i])]};
    }
    // Through `this`, because the parameter of the same name has been moved from and no longer
    // holds the path.
    dataFolder = checkDataFolder(this->dataDir, dataFolderError);
    refreshImported();
}

// The thread is joined before anything is released: it writes into checkRuns_ and calls
// filesCheck, which are members. The textures are destroyed here too, so the renderer has to
// outlive the launcher.
Launcher::~Launcher() {
    if (checkThread_.joinable()) checkThread_.join();
    for (LauncherCard& card : cards) {
        if (card.cover) SDL_DestroyTexture(card.cover);
        SDL_DestroySurface(card.coverPixels);
    }
}

// Finds out anew, card by card, whether the game is there and what is known against starting it.
// The cheapest source comes first: the files needed to start, then a cached check of the same
// files, then a start failure kept by an earlier run. The first failure found ends the search for
// that card.
void Launcher::refreshImported() {
    for (LauncherCard& card : cards) {
        const std::string directory = dataDir + "/" + card.id;
        // An import is recognised by its symbols.bin; the other files do not count here, and their
        // absence shows up as a failure instead.
        card.imported = fileExists(directory + "/symbols.bin");
        card.faults.clear();
        card.checkDue = false;
        // A failure of this run's start stands until the game is imported again.
        if (card.failure && card.found == LauncherCard::Found::Start) continue;
        // What an earlier call found is dropped before looking again, so a card whose files have
        // been repaired loses its failure.
        card.failure.reset();
        if (!card.imported || !card.playable) continue;
        card.found = LauncherCard::Found::Files;
        card.failure = checkFilesToStart(directory, filesCheck.needed);
        // A card that already lacks a needed file gets no thorough check; its checkDue stays
        // false.
        if (card.failure) continue;
        const std::string stamp = gameFilesStamp(directory);
        const std::string key = checkKey(stamp);
        // A cached result counts as found in this run when its key is the one finishCheck noted in
        // checkedKey; otherwise it comes from an earlier run and does not lock the card. Without a
        // cached result the check becomes due, provided that the game supplies a function for it.
        if (const auto checked = cachedGameCheck(cachedGameCheckPath(card.id), key))
            takeCheck(card, *checked,
                      key == card.checkedKey ? LauncherCard::Found::Files : LauncherCard::Found::Earlier);
        else
            card.checkDue = bool(filesCheck.faults);
        if (card.failure) continue;
        // Looked up by the files' stamp alone, unlike the check above, whose key also names the
        // program's build.
        card.failure = cachedStartFailure(cachedStartFailurePath(card.id), stamp);
        // Set even when nothing was cached, which does no harm: `found` is read only together with
        // a failure.
        card.found = LauncherCard::Found::Earlier;
    }
}

// False while a check is under way, which keeps startCheck from adding to checkRuns_ while the
// thread walks through it.
bool Launcher::checkDue() const {
    return !checking() &&
           std::any_of(cards.begin(), cards.end(), [](const LauncherCard& card) { return card.checkDue; });
}

// Collects a run for each card that is due, then has them checked one after another away from the
// caller. The results wait in checkRuns_ until finishCheck is called; the cards themselves are not
// touched by the thread.
void Launcher::startCheck() {
    if (!checkDue()) return;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i].checkDue) continue;
        cards[i].checkDue = false;
        const std::string directory = dataDir + "/" + cards[i].id;
        // Stamped before they are read: a file changed meanwhile is checked again.
        checkRuns_.push_back({i, directory, checkKey(gameFilesStamp(directory)), {}, 0});
    }
    // Cleared before the work starts. Done afterwards, it could wipe out the true of a quick
    // check, and a finishCheck that does not wait would never see the end.
    checkDone_.store(false);
    startOrRun(checkThread_, [this] {
        for (CheckRun& run : checkRuns_) {
            const Uint64 from = SDL_GetTicksNS();
            // The list was completed before the thread began, so writing into its elements needs
            // no lock as long as nothing else touches it until the check is done.
            run.faults = filesCheck.faults(run.directory);
            run.milliseconds = double(SDL_GetTicksNS() - from) / 1e6;
        }
        // Stored last: once finishCheck reads true, the faults and times written before it are
        // complete.
        checkDone_.store(true);
    });
}

// Moves the finished results to the cards and returns true when it did. Without `wait` it returns
// false at once while the thread still works; with it the join blocks until the thread ends. With
// no check started it returns false either way.
bool Launcher::finishCheck(bool wait) {
    if (checkRuns_.empty() || (!wait && !checkDone_.load())) return false;
    if (checkThread_.joinable()) checkThread_.join();
    for (const CheckRun& run : checkRuns_) {
        LauncherCard& card = cards[run.card];
        SDL_Log("Files of %s checked in %.1f ms: %zu faults", card.id.c_str(), run.milliseconds, run.faults.size());
        for (const GameFileFault& fault : run.faults)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Files of %s: %s: %s%s", card.id.c_str(), fault.file.c_str(),
                        fault.reason.c_str(), fault.startFails ? " (the game cannot start)" : "");
        const std::string path = cachedGameCheckPath(card.id);
        // A result that cannot be kept is only logged. It still applies to this run, and the next
        // start has to check again.
        if (!cacheGameCheck(path, run.key, run.faults))
            SDL_Log("The check of %s is not kept in %s: %s", card.id.c_str(), shownPath(path).c_str(),
                    SDL_GetError());
        // Lets refreshImported tell later that the cached result under this key is this run's own.
        card.checkedKey = run.key;
        // Files changed while they were read (an import) are checked again.
        if (checkKey(gameFilesStamp(run.directory)) != run.key) {
            // The result is not applied: the card keeps the faults it had until a new check has
            // been started and finished.
            card.checkDue = true;
            continue;
        }
        // refreshImported may have marked the card due again while the thread ran. The stamp has
        // just been found unchanged, so this result answers that request.
        card.checkDue = false;
        // takeCheck appends to the list, so without this a repeated check would list the same
        // faults twice.
        card.faults.clear();
        // What this run found of the files outweighs what an earlier one did.
        if (card.failure && card.found == LauncherCard::Found::Earlier &&
            std::any_of(run.faults.begin(), run.faults.end(), [](const GameFileFault& f) { return f.startFails; }))
            card.failure.reset();
        // When the check found nothing that prevents a start, an earlier run's failure is still on
        // the card here; takeCheck leaves it, and the card goes on warning without being locked.
        takeCheck(card, run.faults, LauncherCard::Found::Files);
    }
    // An empty list marks that nothing is pending, so the next finishCheck returns false.
    checkRuns_.clear();
    return true;
}

void Launcher::takeCheck(LauncherCard& card, const std::vector<GameFileFault>& faults, LauncherCard::Found found) {
    std::optional<StartFailure> failure;
    for (const GameFileFault& fault : faults) {
        if (!fault.startFails) {
            card.faults.push_back(fault);
            continue;
        }
        if (!failure) failure.emplace();
        // A file with several such faults is named once.
        if (std::find(failure->unreadable.begin(), failure->unreadable.end(), fault.file) == failure->unreadable.end())
            failure->unreadable.push_back(fault.file);
    }
    // A failure already on the card stands, together with the record of where it was found.
    if (!failure || card.failure) return;
    card.failure = std::move(failure);
    card.found = found;
}

// A locked card offers the import instead of play. A failure known only from an earlier run does
// not lock, so that the user can try the game again.
bool Launcher::locked(const LauncherCard& card) {
    return card.failure && card.found != LauncherCard::Found::Earlier;
}

// Records how a start in this run went; an empty `failure` clears the card. A failure set here
// locks the card, and neither refreshImported nor finishCheck replaces it.
void Launcher::setStartFailure(const std::string& id, std::optional<StartFailure> failure) {
    for (LauncherCard& card : cards) {
        if (card.id != id) continue;
        card.failure = std::move(failure);
        card.found = LauncherCard::Found::Start;
    }
}

// Null for an id that no card has; isImported and hasCover then answer false.
const LauncherCard* Launcher::find(const std::string& id) const {
    for (const LauncherCard& card : cards)
        if (card.id == id) return &card;
    return nullptr;
}

bool Launcher::isImported(const std::string& id) const {
    const LauncherCard* card = find(id);
    return card && card->imported;
}

bool Launcher::hasCover(const std::string& id) const {
    const LauncherCard* card = find(id);
    return card && card->cover;
}

// Takes over both the texture and the pixels, whichever way it ends, so the caller must not free
// them. A null texture removes the cover. The old cover is destroyed before the new one is stored,
// so the texture a card already holds must not be passed in again.
void Launcher::setCover(const std::string& id, SDL_Texture* texture, SDL_Surface* pixels, bool drawn) {
    for (LauncherCard& card : cards) {
        if (card.id != id) continue;
        if (card.cover) SDL_DestroyTexture(card.cover);
        SDL_DestroySurface(card.coverPixels);
        card.cover = texture;
        card.coverPixels = texture ? pixels : nullptr;
        card.coverDrawn = texture && drawn;
        // Pixels without a texture are not kept: hasCover goes by the texture alone.
        if (!texture) SDL_DestroySurface(pixels);
        backdrop.forget(id);
        return;
    }
    // No card has this id, so what was handed over is released here.
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroySurface(pixels);
}

// The backdrops are forgotten after either kind of reset. The covers go only when the device was
// reset, which takes every texture; hasCover then answers false for them.
void Launcher::recover(RenderReset reset) {
    for (LauncherCard& card : cards) {
        backdrop.forget(card.id);
        if (reset == RenderReset::Device) setCover(card.id, nullptr);
    }
}

// Moves the selection by `delta` cards, stopping at the ends, and starts the fade to the new card.
// The focus returns to the main button even when the selection stays where it is.
void Launcher::select(int32_t delta) {
    focus = 0;
    const int32_t next = std::clamp(selected + delta, 0, 2);
    // A step past the end must not restart the fade.
    if (next == selected) return;
    // A quick second step keeps fading from the older background.
    if (fade >= 0.5f) previous = selected;
    selected = next;
    // Going from card 0 to 1 and on to 2 with the fade at 0.3 leaves `previous` at 0, so the
    // picture fades from card 0 to card 2.
    fade = 0;
}

// An unknown id changes nothing; the id of the card already selected still moves the focus back to
// the main button.
void Launcher::selectById(const std::string& id) {
    for (int32_t i = 0; i < int32_t(cards.size()); ++i)
        if (cards[size_t(i)].id == id) select(i - selected);
}

// Returns whether the key was used. A focus of 0 is the main button and 1 the quit button; moving
// sideways also leaves the quit button, through select.
bool Launcher::handleKey(int32_t key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_KP_ENTER: activate(); return true;
    case SDLK_A:
    case SDLK_LEFT: select(-1); return true;
    case SDLK_D:
    case SDLK_RIGHT: select(1); return true;
    case SDLK_S:
    case SDLK_DOWN: focus = 1; return true;
    case SDLK_W:
    case SDLK_UP: focus = 0; return true;
    default: return false;
    }
}

// Does what the focused button says. Its conditions have to match primaryLabel, or the button
// would promise something else than it does. A game that is imported but not playable has no
// action.
void Launcher::activate() {
    if (focus == 1) {
        quitRequested = true;
        return;
    }
    const LauncherCard& card = cards[size_t(selected)];
    if (!card.imported || locked(card)) {
        if (importScreen) importScreen->startFor(card.id);
    } else if (card.playable) {
        // Only noted here; the owner collects it with takeChosenGame.
        chosen = card.id;
    }
}

// Empties the choice as it hands it over, so one activation starts a game once.
std::string Launcher::takeChosenGame() { return std::exchange(chosen, std::string()); }

// Returns the key of the label in the language tables, not the text. An empty key means that there
// is no button: draw leaves it out and hitTest does not report it.
std::string Launcher::primaryLabel() const {
    const LauncherCard& card = cards[size_t(selected)];
    if (!card.imported || locked(card)) return "launcher.import";
    return card.playable ? "launcher.play" : std::string();
}

// The gravest state wins: a locked card, then a failure from an earlier run, then faults the game
// can run with, and last whether it is imported.
std::string Launcher::statusText(const LauncherCard& card) const {
    if (locked(card)) return lang->tr("launcher.cannot_start");
    if (card.failure) return lang->tr("launcher.may_not_start");
    if (card.playable && card.imported && !card.faults.empty()) return lang->tr("launcher.damaged");
    if (card.playable) return lang->tr(card.imported ? "launcher.ready" : "launcher.not_imported");
    std::string status = lang->tr("launcher.coming_soon");
    if (!card.imported) status += " - " + lang->tr("launcher.not_imported");
    return status;
}

// Returns either no lines or exactly two, what is wrong and what follows from it; draw reads both
// without looking at the count.
std::vector<std::string> Launcher::troubleLines(const LauncherCard& card) const {
    if (!card.failure) {
        if (card.faults.empty()) return {};
        const GameFileFault& first = card.faults.front();
        std::string fault = first.file + ": " + first.reason;
        // With three faults the first is spelled out and the text speaks of 2 more.
        if (card.faults.size() > 1)
            fault += " " + lang->format("launcher.more_faults", std::to_string(card.faults.size() - 1));
        return {lang->format("launcher.damaged_file", fault), lang->tr("launcher.plays_without")};
    }
    std::vector<std::string> reasons;
    for (const std::string& file : card.failure->missing) reasons.push_back(lang->format("launcher.file_missing", file));
    for (const std::string& file : card.failure->unreadable)
        reasons.push_back(lang->format("launcher.file_unreadable", file));
    if (card.failure->tooLarge) reasons.push_back(lang->tr("launcher.files_too_large"));
    // A failure may name no file and no size problem, in which case the plain sentence stands
    // alone.
    const std::string why = reasons.empty() ? lang->tr("launcher.start_failed_plain")
                                            : lang->format(locked(card) ? "launcher.start_failed"
                                                                        : "launcher.start_failed_before",
                                                           join(reasons, ", "));
    return {why, lang->tr(locked(card) ? "launcher.import_again" : "launcher.try_again")};
}

// Like troubleLines, none or exactly two lines. They rest on what the constructor found, so a
// folder repaired meanwhile is still reported.
std::vector<std::string> Launcher::dataFolderLines() const {
    std::string reason;
    switch (dataFolder) {
    case DataFolder::Fine: return {};
    case DataFolder::Device: reason = lang->tr("launcher.data_folder_device"); break;
    case DataFolder::NotAFolder: reason = lang->tr("launcher.data_folder_not_folder"); break;
    case DataFolder::Unlisted: reason = dataFolderError; break;
    }
    return {lang->format("launcher.data_folder_refused", shownPath(dataDir)) + " " + reason,
            lang->tr("launcher.data_folder_other")};
}

// Computes the rectangles from the output's size and the cards' current scales, so they move while
// the cards grow and shrink. With settled cards at 1280 x 720 the unit is 676, the row about 789
// wide, and the block starts at x 245, y 22.
Launcher::Layout Launcher::layout(float width, float height) const {
    Layout l;
    const float u = layoutUnit(width, height);
    l.unit = u;
    l.margin = kMargin * u;
    const float natural = 2 * kCardGap * u + kCardHeight * u * kCardAspect * (scale[0] + scale[1] + scale[2]);
    // layoutUnit has already made room for one full card and two smaller ones; this narrows the
    // row when the scales add up to more than that.
    const float f = std::min(1.0f, (width - 2 * l.margin) / natural);
    // The block in the middle of the output; the background alone fills the rest.
    l.left = std::floor((width - natural * f) / 2);
    l.top = std::floor((height - u) / 2);
    l.width = natural * f;
    float x = l.left;
    for (size_t i = 0; i < cards.size(); ++i) {
        const float cardHeight = scale[i] * kCardHeight * u * f;
        l.cards[i] = SDL_FRect{x, l.top + 0.16f * u, cardHeight * kCardAspect, cardHeight};
        x += l.cards[i].w + kCardGap * u * f;
    }
    // Measured from the height of a card at scale 1, not from the cards as they are now, so the
    // title and the button below it stay put during the animation.
    l.titleLine = l.top + 0.16f * u + kCardHeight * u * f + 0.1f * u;
    l.primary = SDL_FRect{l.left, l.titleLine + 0.1f * u, 0.44f * u, 0.09f * u};
    l.quit = SDL_FRect{l.left, l.top + u - l.margin - 0.075f * u, 0.26f * u, 0.075f * u};
    // From the top of the program's name to the bottom of the quit button.
    const float contentTop = l.top + l.margin + 0.02f * u - kNameSize * u;
    l.content = SDL_FRect{l.left, contentTop, l.width, l.quit.y + l.quit.h - contentTop};
    return l;
}

// The smallest of the sizes that fit the cards' texts: if they would fit at 30, 24 and 28, all get
// 24.
float Launcher::cardTextSize(SDL_Renderer* renderer, TextRenderer* text, const std::string& keyPrefix, float size,
                             float maxWidth) const {
    float fitting = size;
    for (const LauncherCard& each : cards)
        fitting = std::min(fitting, fitUiText(renderer, text, lang->tr(keyPrefix + each.id), size, maxWidth));
    return fitting;
}

// Tries the note to the right of the quit button first, and above that button when it would need
// more than two lines there.
Launcher::Note Launcher::noteLayout(SDL_Renderer* renderer, TextRenderer* text, const Layout& l, float width) const {
    const std::string& note = lang->tr("launcher.note");
    const SDL_FRect& q = l.quit;
    // The same 0.64 of the height at which draw puts the quit label, so both stand on one line.
    const float quitBaseline = q.y + 0.64f * q.h;
    // The sizes tried from the note's own down; the last one tried when none
    // gives two lines (the debug font does not shrink below its 8 pixels).
    const auto fitted = [&](float room, float size, Note& out) {
        // `size` is the lambda's own copy, so the second place starts again from the full size.
        for (int i = 0; i < kNoteSizes; ++i, size *= kNoteShrink) {
            out.size = size;
            out.lines = wrapUiText(renderer, text, note, size, room);
            if (out.lines.size() <= 2) return true;
        }
        return false;
    };
    Note beside;
    beside.x = l.left + l.width;
    beside.align = TextAlign::Right;
    // What the card row leaves beside the quit button and one margin.
    const float room = l.width - q.w - l.margin;
    if (fitted(room, kNoteSize * l.unit, beside)) {
        beside.lastBaseline = quitBaseline;
        return beside;
    }
    // Too narrow beside the quit button: above it, across the output.
    Note above;
    above.x = width / 2;
    above.align = TextAlign::Centre;
    // The result is not looked at: there is no third place, so the last size tried is used even if
    // it takes more lines.
    fitted(width - 2 * l.margin, kNoteSize * l.unit, above);
    // Half a line above the button; draw stacks the earlier lines upwards from here, so a longer
    // note does not run into it.
    above.lastBaseline = q.y - 0.5f * lineStep(above.size);
    return above;
}

// Tells what lies under a point, in the layout as it is at this moment of the animation.
// {PressNone} stands for nothing, as the callers compare against it.
Launcher::Hit Launcher::hitTest(float x, float y, float width, float height) const {
    const Layout l = layout(width, height);
    for (int32_t i = 0; i < int32_t(cards.size()); ++i)
        if (inside(l.cards[size_t(i)], x, y)) return {PressCard, i};
    if (!primaryLabel().empty() && inside(l.primary, x, y)) return {PressPrimary, -1};
    if (inside(l.quit, x, y)) return {PressQuit, -1};
    return {};
}

// Only remembers what was pressed; pointerUp acts, and only when it ends on the same thing.
void Launcher::pointerDown(float x, float y, float width, float height) {
    const Hit hit = hitTest(x, y, width, height);
    pressKind = hit.kind;
    pressIndex = hit.index;
}

// Hovering moves the focus between the two buttons. Cards are left out, so passing over them does
// not change the selection.
void Launcher::pointerMove(float x, float y, float width, float height) {
    const Hit hit = hitTest(x, y, width, height);
    if (hit.kind == PressPrimary) focus = 0;
    if (hit.kind == PressQuit) focus = 1;
}

void Launcher::pointerUp(float x, float y, float width, float height) {
    const Hit hit = hitTest(x, y, width, height);
    const bool same = hit.kind != PressNone && hit.kind == pressKind && hit.index == pressIndex;
    // Cleared before anything is done and also when the release missed, so that an old press
    // cannot be completed by a later release.
    pressKind = PressNone;
    pressIndex = -1;
    if (!same) return;
    switch (hit.kind) {
    case PressCard:
        // A click on the selected card works like the main button; a click on another one only
        // selects it.
        if (hit.index == selected) {
            focus = 0;
            activate();
        } else {
            select(hit.index - selected);
        }
        break;
    case PressPrimary:
        focus = 0;
        activate();
        break;
    case PressQuit: quitRequested = true; break;
    default: break;
    }
}

// `dt` is in seconds. The fade is linear, while the cards cover a share of their remaining way: at
// 1/60 s that share is about 0.233, so a card growing from 0.78 to 1 is at about 0.831 after one
// step.
void Launcher::update(float dt) {
    fade = std::min(1.0f, fade + dt / kFadeSeconds);
    // Capped at 1, so a step longer than 1/14 s lands on the target instead of passing it.
    const float k = std::min(1.0f, 14 * dt);
    for (size_t i = 0; i < scale.size(); ++i) {
        const float target = int32_t(i) == selected ? kSelectedScale : kOtherScale;
        scale[i] += k * (target - scale[i]);
        if (std::abs(target - scale[i]) < kScaleSettled) scale[i] = target;
    }
}

// May compare floats for equality because update assigns the target itself once a card is close
// enough.
bool Launcher::animating() const {
    if (fade < 1) return true;
    for (size_t i = 0; i < scale.size(); ++i)
        if (scale[i] != (int32_t(i) == selected ? kSelectedScale : kOtherScale)) return true;
    return false;
}

// Puts the state behind the picture into one text, so that two moments can be compared as strings.
// The output's size and the covers are not part of it. A new field that changes what draw shows
// belongs in here too.
std::string Launcher::shownState() const {
    // Numbers as their exact bits: a fade a hair from its end draws otherwise.
    const auto exact = [](float value) {
        char text[32];
        // %a writes the value in hexadecimal without rounding, so 1 and the float just below it
        // give different texts.
        SDL_snprintf(text, sizeof text, " %a", double(value));
        return std::string(text);
    };
    std::string state = "language " + lang->code + "\ndata " + dataDir + "\nselected " + std::to_string(selected) +
                        " previous " + std::to_string(previous) + " focus " + std::to_string(focus) + "\nfade" +
                        exact(fade) + "\nscale";
    for (const float each : scale) state += exact(each);
    for (const LauncherCard& card : cards) {
        state += "\ncard " + card.id + (card.playable ? " playable" : "") + (card.imported ? " imported" : "") +
                 exact(card.colour.r) + exact(card.colour.g) + exact(card.colour.b) + exact(card.colour.a);
        for (const std::string& line : troubleLines(card)) state += "\n  " + line;
    }
    for (const std::string& line : dataFolderLines()) state += "\ndata folder " + line;
    // Without an import screen the default status stands in, which reads as idle.
    const ImportStatus status = importScreen ? importScreen->status() : ImportStatus{};
    state += std::string("\nimport ") + (status.busy ? "busy" : "idle") + exact(status.progress) + " " +
             status.gameId + (status.failed ? " failed " : " ") + (status.noDialog ? "no dialog " : "") +
             (status.choosingFile ? "choosing " : "") + status.error;
    return state;
}

void Launcher::drawCard(SDL_Renderer* renderer, TextRenderer* text, int32_t index, const SDL_FRect& r) const {
    const LauncherCard& card = cards[size_t(index)];
    const bool isSelected = index == selected;
    // Only what shows around the card's opaque face is drawn of its glow or
    // shadow; a card not selected is dimmed by darker colours, as a black
    // layer over it would.
    if (isSelected) {
        // Three translucent frames, each reaching from the card's edge outwards by 1, 2 or 3 times
        // 0.018 of its height. They overlap next to the card, so the glow is strongest there and
        // fades outwards.
        for (int n = 3; n >= 1; --n) {
            const float reach = 0.018f * r.h * float(n);
            drawFrame(renderer, grown(r, reach), reach, withAlpha(kWhite, 0.06f));
        }
    } else {
        const SDL_FColor shadow{0, 0, 0, 0.35f};
        // The shadow is a strip on the right and one below. The lower one ends where the right one
        // begins, so the corner is not darkened twice.
        const float dx = 0.02f * r.h, dy = 0.03f * r.h;
        fillRect(renderer, {r.x + r.w, r.y + dy, dx, r.h}, shadow);
        fillRect(renderer, {r.x + dx, r.y + r.h, r.w - dx, dy}, shadow);
    }
    const float light = isSelected ? 1 : kDimmed;
    if (card.cover) {
        SDL_SetTextureColorModFloat(card.cover, light, light, light);
        SDL_RenderTexture(renderer, card.cover, nullptr, &r);
        // The colour modulation stays with the texture, so it is set back for whatever draws the
        // cover next.
        SDL_SetTextureColorModFloat(card.cover, 1, 1, 1);
    } else {
        // Opaque: written, not blended.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        fillVerticalGradient(renderer, r, withAlpha(scaled(card.colour, 1.25f * light), 1),
                             withAlpha(scaled(card.colour, 0.55f * light), 1));
        // The texts and the frame that follow are translucent and need blending again.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        const float cx = r.x + r.w / 2;
        // Cards of one size show their names, and their subtitles, in one size.
        drawUiText(renderer, text, lang->tr("launcher.short_" + card.id), cx, r.y + r.h / 2,
                   cardTextSize(renderer, text, "launcher.short_", 0.17f * r.h, 0.86f * r.w), TextAlign::Centre,
                   withAlpha(scaled(kWhite, light), 0.95f));
        drawUiText(renderer, text, lang->tr("launcher.sub_" + card.id), cx, r.y + 0.66f * r.h,
                   cardTextSize(renderer, text, "launcher.sub_", 0.08f * r.h, 0.86f * r.w), TextAlign::Centre,
                   withAlpha(scaled(kWhite, light), 0.7f));
    }
    if (isSelected)
        drawFrame(renderer, r, std::max(0.014f * r.h, 2.0f), withAlpha(kWhite, 0.95f));
    else
        drawFrame(renderer, r, std::max(0.006f * r.h, 2.0f), withAlpha(kWhite, 0.35f));
}

// Paints from back to front: backdrop, names, cards, then the selected game's title, state, button
// and errors, and last the quit button and the note. It changes nothing in the layout or the
// animation; that is update's part.
void Launcher::draw(SDL_Renderer* renderer, TextRenderer* text, int width, int height) const {
    const float W = float(width);
    const float H = float(height);
    const Layout l = layout(W, H);
    const float m = l.margin;
    const float u = l.unit;
    const float x = l.left;
    const LauncherCard& current = cards[size_t(selected)];
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // The card faded from is hidden once the fade ends.
    if (fade < 1) backdrop.draw(renderer, cards[size_t(previous)], 1, width, height);
    // Laid over the previous backdrop, which is drawn at full strength, so the fade does not let
    // the window show through halfway.
    backdrop.draw(renderer, current, fade, width, height);

    drawUiText(renderer, text, lang->tr("launcher.title"), x, l.top + 0.02f * u + m, kNameSize * u, TextAlign::Left,
               withAlpha(kWhite, 0.7f));
    drawUiText(renderer, text, "v" OMBRIN_VERSION " (" OMBRIN_BUILD_ID ")", x, l.top + 0.065f * u + m,
               kVersionSize * u, TextAlign::Left, withAlpha(kWhite, 0.7f));

    for (int32_t i = 0; i < int32_t(cards.size()); ++i)
        if (i != selected) drawCard(renderer, text, i, l.cards[size_t(i)]);
    drawCard(renderer, text, selected, l.cards[size_t(selected)]);

    const std::string& title = lang->tr("launcher.game_" + current.id);
    drawUiText(renderer, text, title, x, l.titleLine, fitUiText(renderer, text, title, kTitleSize * u, l.width),
               TextAlign::Left, withAlpha(kWhite, 0.95f));
    const std::string statusLine = statusText(current);
    drawUiText(renderer, text, statusLine, x, l.titleLine + 0.05f * u,
               fitUiText(renderer, text, statusLine, kStatusSize * u, l.width), TextAlign::Left,
               withAlpha(kWhite, 0.7f));

    // Taken once for the whole frame: the import thread goes on changing it, and the button and
    // the error line have to agree.
    const ImportStatus status = importScreen ? importScreen->status() : ImportStatus{};
    const SDL_FRect& b = l.primary;
    const float labelX = b.x + b.w / 2;
    const float labelY = b.y + 0.63f * b.h;
    const auto labelSize = [&](const std::string& label) { return buttonLabelSize(renderer, text, label, b, 0.36f); };
    const std::string labelKey = primaryLabel();
    // The progress belongs to the game being imported; with another card selected, that card's own
    // button is shown.
    if (status.busy && status.gameId == current.id) {
        drawCapsule(renderer, b, withAlpha(kWhite, 0.16f));
        const float done = std::clamp(status.progress, 0.0f, 1.0f);
        // At least as wide as it is high, so that both round ends fit. The bar therefore starts to
        // grow at about 20 percent, where 0.44 of the unit times the progress passes the height of
        // 0.09.
        drawCapsule(renderer, {b.x, b.y, std::max(b.w * done, b.h), b.h}, withAlpha(kWhite, 0.5f));
        const std::string label =
            lang->format("launcher.importing_short", std::to_string(int(status.progress * 100)));
        drawUiText(renderer, text, label, labelX, labelY, labelSize(label), TextAlign::Centre,
                   withAlpha(kWhite, 0.95f));
    } else if (status.choosingFile && labelKey == "launcher.import") {
        // The open dialog is the one way on: no second one opens.
        drawCapsule(renderer, b, withAlpha(kWhite, 0.16f));
        const std::string& label = lang->tr("launcher.choosing_file");
        drawUiText(renderer, text, label, labelX, labelY, labelSize(label), TextAlign::Centre,
                   withAlpha(kWhite, 0.95f));
    } else if (!labelKey.empty()) {
        const bool focused = focus == 0;
        drawCapsule(renderer, b, withAlpha(kWhite, focused ? 0.95f : 0.16f));
        const std::string& label = lang->tr(labelKey);
        drawUiText(renderer, text, label, labelX, labelY, labelSize(label), TextAlign::Centre,
                   focused ? kDark : withAlpha(kWhite, 0.95f));
    }

    // An error may be long: the whole output's width, less its margins.
    const auto drawError = [&](const std::string& line, float baseline) {
        drawUiText(renderer, text, line, x, baseline, fitUiText(renderer, text, line, kErrorSize * u, W - x - m),
                   TextAlign::Left, kErrorColour);
    };
    // The two error baselines lie 0.815 and 0.85 of the unit below the block's top, and the quit
    // button starts at 0.865, so there is room for two lines and no more.
    const float errorLine = b.y + b.h + 0.045f * u;
    const float secondErrorLine = errorLine + 0.035f * u;
    // One trouble is shown at a time: a failed import of this game first, then what is wrong with
    // its files or start, then the data folder.
    if (status.failed && status.gameId == current.id) {
        if (status.noDialog) {
            // Without a file dialog the way left is the console importer.
            drawError(lang->tr("launcher.no_file_dialog"), errorLine);
            drawError(lang->format("launcher.import_in_terminal", dataDir), secondErrorLine);
        } else {
            drawError(lang->tr("launcher.import_failed") + " " + status.error, errorLine);
        }
    } else if (const std::vector<std::string> lines = troubleLines(current); !lines.empty()) {
        drawError(lines[0], errorLine);
        drawError(lines[1], secondErrorLine);
    } else if (const std::vector<std::string> lines = dataFolderLines(); !lines.empty()) {
        drawError(lines[0], errorLine);
        drawError(lines[1], secondErrorLine);
    }

    const SDL_FRect& q = l.quit;
    const bool quitFocused = focus == 1;
    drawCapsule(renderer, q, withAlpha(kWhite, quitFocused ? 0.95f : 0.12f));
    const std::string& quitLabel = lang->tr("launcher.quit");
    drawUiText(renderer, text, quitLabel, q.x + q.w / 2, q.y + 0.64f * q.h,
               buttonLabelSize(renderer, text, quitLabel, q, 0.38f), TextAlign::Centre,
               quitFocused ? kDark : withAlpha(kWhite, 0.95f));
    const Note note = noteLayout(renderer, text, l, W);
    // The last line stands on lastBaseline and the others above it: with two lines of size 14.9
    // the first is about 18.6 higher.
    for (size_t i = 0; i < note.lines.size(); ++i)
        drawUiText(renderer, text, note.lines[i], note.x,
                   note.lastBaseline - lineStep(note.size) * float(note.lines.size() - 1 - i), note.size, note.align,
                   withAlpha(kWhite, 0.5f));
}

}  // namespace engine
