/*
 * Builds customer figures from a pose clip and the part symbols hung into its named holders. The
 * functions at the end prepare FigureSettings for particular screens; buildCustomerFigure()
 * creates the pose, places it, has it dressed, and then applies label and pointer behaviour. The
 * settings carry the weapon's customer separately from the body's, so callers who want a matching
 * pair must pass the same customer to both.
 */
#include "CustomerFigure.h"

#include <string_view>

#include "CustomerDataFile.h"
#include "CustomerList.h"
#include "CustomerParts.h"
#include "GameRoot.h"
#include "MovieClip.h"
#include "UserData.h"

namespace dumoGame::screens {

namespace {

// The arm and hand crossed behind the body belong to the full figures only.
bool inSet(FigureParts parts, std::string_view holder) {
    return parts != FigureParts::Body || !holder.starts_with("cross_");
}

}  // namespace

// Dresses in stages, each ending early if the settings ask for less: body parts, then the weapon,
// then the glider.
void dressCustomerFigure(GameRoot& root, engine::MovieClip& figure, const FigureSettings& settings, double customer,
                         double style) {
    const data::CustomerList& roster = *root.customers;
    const std::string id = roster.getCustomerId(customer);
    // For the id "Boomer" without a style suffix, the symbols all begin with "customer_Boomer_",
    // followed by the part's name from the table.
    const std::string prefix = "customer_" + id + (settings.styleSuffix ? data::outfitSuffix(style) : "") + "_";
    for (const auto& [holder, part] : data::kCustomerParts)
        if (inSet(settings.parts, holder)) data::attachFigurePart(root.symbols, figure, holder, prefix + part);
    if (settings.parts == FigureParts::Body) return;

    // The same weapon goes into two holders, the normal hand and the crossed one behind the body,
    // so it is present in whichever the pose shows.
    const std::string weapon = "weapon_" + roster.getWeaponClip(settings.weaponCustomer, settings.weaponStyle);
    data::attachFigurePart(root.symbols, figure, "weapon", weapon);
    data::attachFigurePart(root.symbols, figure, "cross_back_weap", weapon);
    if (settings.parts != FigureParts::FullWithGlider) return;

    const data::CustomerDataFile* entry = roster.getCustomer(customer);
    // Boomer gets a glider part regardless of the settings; others need both the setting and a
    // glider part in their data entry. The rest receive an empty clip in the holder, named "clip"
    // on request so that it can be found by name later.
    if (id == "Boomer" || (settings.ownGliderPart && entry && entry->gliderPart)) {
        data::attachFigurePart(root.symbols, figure, "glider", "glider_" + id);
    } else if (engine::MovieClip* glider = figure.getChildByName("glider")) {
        glider->attach(settings.namedGliderClip ? "clip" : "", engine::MovieClip::createEmpty(root.symbols));
    }
}

// Connor has labels of his own, so "run" is followed by a jump to "runconnor"; the other customers
// stay at the plain label.
void showFigureLabel(engine::MovieClip& figure, const std::string& customerId, const std::string& label, bool play) {
    figure.gotoLabel(label, play);
    if (customerId == "Connor") figure.gotoLabel(label + "connor", play);
}

// Returns null when the pose symbol cannot be created, so callers must test the result. The caller
// owns the figure until it is attached somewhere.
std::unique_ptr<engine::MovieClip> buildCustomerFigure(GameRoot& root, const FigureSettings& settings,
                                                       double customer, double style) {
    // A pose named in the settings wins; otherwise the body customer's weapon type chooses it, not
    // that of weaponCustomer.
    const std::string pose = !settings.poseSymbol.empty()
                                 ? settings.poseSymbol
                                 : std::string(data::weaponPoseSymbol(root.customers->getWeaponType(customer)));
    std::unique_ptr<engine::MovieClip> figure = engine::MovieClip::create(root.symbols, pose);
    if (!figure) return nullptr;
    figure->hasScale = settings.hasScale;
    figure->scaleX = settings.scaleX;
    figure->scaleY = settings.scaleY;
    figure->hasPosition = settings.hasPosition;
    figure->x = settings.x;
    figure->y = settings.y;
    dressCustomerFigure(root, *figure, settings, customer, style);
    // With an empty label the pose is left where it was created, and the caller picks the frame.
    if (!settings.label.empty()) {
        figure->gotoFrame(0, false);
        showFigureLabel(*figure, root.customers->getCustomerId(customer), settings.label, settings.playLabel);
    }
    // Active leaves both flags as they were. The other modes switch the children off, and
    // ChildrenInert alone keeps the figure itself responsive.
    if (settings.pointer != FigurePointer::Active) {
        figure->mouseEnabled = settings.pointer == FigurePointer::ChildrenInert;
        figure->mouseChildren = false;
    }
    return figure;
}

// The weapon is that of the player's current character and style, whoever is caught in the trap.
FigureSettings trappedFigure(const GameRoot& root) {
    FigureSettings settings;
    settings.poseSymbol = "customerTrappedMC";
    settings.weaponCustomer = root.userData->whichCharacter;
    settings.weaponStyle = root.userData->style;
    settings.hasScale = true;
    return settings;
}

FigureSettings slotFigure(double customer, double style) {
    FigureSettings settings;
    settings.parts = FigureParts::FullWithGlider;
    settings.weaponCustomer = customer;
    settings.weaponStyle = style;
    settings.hasScale = true;
    settings.scaleX = settings.scaleY = 0.35f;
    settings.label = "stand";
    settings.pointer = FigurePointer::Inert;
    return settings;
}

// Without the style suffix the body wears the base outfit, whatever style is passed when building.
// The negative scaleX mirrors the figure.
FigureSettings newCustomerFigure(double customer) {
    FigureSettings settings;
    settings.styleSuffix = false;
    settings.parts = FigureParts::FullWithGlider;
    settings.weaponCustomer = customer;
    settings.hasScale = true;
    settings.scaleX = -0.6f;
    settings.scaleY = 0.6f;
    settings.hasPosition = true;
    settings.x = 400;
    settings.y = 119;
    settings.label = "run";
    settings.playLabel = true;
    return settings;
}

// Mirrored like the new customer's figure, but it keeps its outfit and leaves the position to the
// caller.
FigureSettings areaInfoFigure(double customer, double style) {
    FigureSettings settings;
    settings.parts = FigureParts::FullWithGlider;
    settings.weaponCustomer = customer;
    settings.weaponStyle = style;
    settings.hasScale = true;
    settings.scaleX = -0.55f;
    settings.scaleY = 0.55f;
    settings.label = "stand";
    settings.playLabel = true;
    return settings;
}

}  // namespace dumoGame::screens
