// Customer figures over a movie of poses and part symbols made for them: which
// part, weapon and glider each holder gets, in which pose and label the
// figure starts, and how the screens' settings place it.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "CustomerFigure.h"
#include "CustomerList.h"
#include "CustomerParts.h"
#include "IndexedSwf.h"
#include "LoadedGame.h"
#include "MinimalGame.h"
#include "MovieClip.h"
#include "SpriteParts.h"
#include "SwfTags.h"
#include "UserData.h"

using dumoGame::screens::FigureParts;
using dumoGame::screens::FigurePointer;
using dumoGame::screens::FigureSettings;
using engine::MovieClip;

namespace {

// These names serve twice: figureSymbols places one child per name in each pose, and the test of
// an index outside the roster checks them all for being bare. A name misspelt here would not fail
// that check, because wornIn returns "" for a holder it cannot find just as it does for one that
// wears nothing.
constexpr const char* kHolders[] = {"body",           "head",           "eyes",           "mouth",
                                    "neck",           "hair",           "back_hair",      "front_shoe",
                                    "back_shoe",      "fronthand",      "backhand",       "front_upperarm",
                                    "back_upperarm",  "front_forearm",  "back_forearm",   "cross_backforearm",
                                    "cross_back_hand", "weapon",        "cross_back_weap", "glider"};

// Poses with every holder, and the part symbols the cases dress them with.
std::string figureSymbols() {
    // The ids carry the structure of the movie: 1 is the shape that gives parts something to draw,
    // 2 is the empty sprite used for every holder, and poses and parts count up from 10. A symbol
    // has to be defined under the same id that its export names.
    testsupport::SwfBuilder movie;
    movie.tag(testsupport::defineShape(1, swfimport::Rect{0, 200, 0, 200}));
    movie.tag(testsupport::holderSprite(2, {}));
    std::vector<testsupport::Part> holders;
    for (const char* holder : kHolders) holders.push_back({holder, 2});
    std::vector<std::pair<uint16_t, std::string>> exports;
    uint16_t id = 10;
    // The sprite is defined with the current id, and only then does the export take that id and
    // move on to the next. Each label stands for one frame, so the leading "" makes the first
    // frame unlabelled, which lets a test recognise a figure that did not move to a label.
    const auto pose = [&](const std::string& name, const std::vector<std::string>& labels) {
        movie.tag(testsupport::holderSprite(id, holders, uint16_t(labels.size()), labels));
        exports.emplace_back(id++, name);
    };
    pose("customerOneSwingMC", {"", "stand", "run"});
    pose("customerTwoSwingMC", {"", "stand", "run"});
    // Only this pose has the connor labels, so it alone can show the switch to a customer's own
    // variant. The whip pose is left out on purpose, which gives the tests a customer whose figure
    // cannot be built.
    pose("customerTossMC", {"", "stand", "run", "standconnor", "runconnor"});
    pose("customerPistolMC", {"", "stand", "run"});
    pose("customerTrappedMC", {""});
    pose("customerPoseMC", {""});
    // The gaps in this list matter as much as its entries. Zoe has no head for outfit 2, so that
    // holder must stay empty, while Dadire does have a glider, so an empty container on him comes
    // from the rule and not from a lack of art.
    for (const char* part : {"customer_Marty_head", "customer_Marty2_head", "customer_Marty3_head",
                             "customer_Marty_hand2", "customer_Marty_forearm", "customer_Connor_head",
                             "customer_Zoe_head", "weapon_spatula", "weapon_guitar", "weapon_guitar2",
                             "weapon_basketball", "weapon_romancandle", "glider_Boomer", "glider_Dadire"}) {
        movie.tag(testsupport::holderSprite(id, {{"", 1}}));
        exports.emplace_back(id++, part);
    }
    movie.tag(testsupport::symbolClass(exports));
    movie.showFrame();
    const std::vector<uint8_t> bytes = testsupport::symbolsOf(movie.build());
    return std::string(bytes.begin(), bytes.end());
}

class CustomerFigures : public testing::Test {
protected:
    // Starts from the minimal game's files and replaces only the symbols, so the roster and other
    // data stay as they are there. It is static because the initializer of game calls it while the
    // fixture is still being constructed.
    static std::map<std::string, std::string> files() {
        auto all = testsupport::minimalGameFiles();
        all["symbols.bin"] = figureSymbols();
        return all;
    }

    double index(const char* name) const { return game.root->customers->indexOf(name); }

    // The customer and style given here choose the body parts, while the weapon is already settled
    // in the settings. The two can therefore name different customers, as they do for the trapped
    // figure.
    std::unique_ptr<MovieClip> build(const FigureSettings& settings, double customer, double style) {
        return dumoGame::screens::buildCustomerFigure(*game.root, settings, customer, style);
    }

    // The exported name of what the holder wears, "<empty>" for a bare
    // container, "" for nothing; a clip attached under another name than
    // "clip" is marked with a leading "=".
    std::string wornIn(const MovieClip& figure, const char* holder) const {
        // An absent holder and a holder without a clip give the same "", so a test that expects ""
        // relies on the pose really having that holder.
        const MovieClip* child = figure.getChildByName(holder);
        if (!child || child->attached.empty()) return "";
        const MovieClip::Attached& worn = child->attached.front();
        std::string name = worn.name == "clip" ? "" : "=";
        // A clip is recognised by comparing its timeline's id with the exports. A plain container
        // matches none of them and falls through to "<empty>".
        for (const engine::SymbolExport& e : game.symbols.exports)
            if (e.id == worn.clip->timeline->id) return name + e.name;
        return name + "<empty>";
    }

    std::string exportOf(const MovieClip& clip) const {
        for (const engine::SymbolExport& e : game.symbols.exports)
            if (e.id == clip.timeline->id) return e.name;
        return "";
    }

    // GoogleTest builds a new fixture for each test, so changes made to the user data in one do
    // not reach the next.
    testsupport::LoadedGame game{files()};
};

}  // namespace

// Part names and weapons react to the style separately. Styles 2 and 3 add their number to the
// part names, and 0, 1 and 4 add nothing. With styleSuffix off, Zoe in style 2 wears her plain
// head but still holds weapon_guitar2, since the upgrade was chosen when slotFigure made the
// settings.
TEST_F(CustomerFigures, TheOutfitStylePicksThePartsAndTheUpgradesPickTheWeapon) {
    const struct {
        const char* customer;
        double style;
        bool styleSuffix;
        const char* head;
        const char* weapon;
    } cases[] = {
        {"Marty", 1, true, "customer_Marty_head", "weapon_spatula"},
        {"Marty", 2, true, "customer_Marty2_head", "weapon_spatula"},  // no weapon upgrades
        {"Marty", 3, true, "customer_Marty3_head", "weapon_spatula"},
        {"Marty", 4, true, "customer_Marty_head", "weapon_spatula"},
        {"Marty", 0, true, "customer_Marty_head", "weapon_spatula"},
        {"Marty", 2, false, "customer_Marty_head", "weapon_spatula"},
        {"Zoe", 1, true, "customer_Zoe_head", "weapon_guitar"},
        {"Zoe", 2, true, "", "weapon_guitar2"},  // parts of outfit 2 that the game lacks stay empty
        {"Zoe", 2, false, "customer_Zoe_head", "weapon_guitar2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " style " + std::to_string(c.style));
        FigureSettings settings = dumoGame::screens::slotFigure(index(c.customer), c.style);
        settings.styleSuffix = c.styleSuffix;
        const auto figure = build(settings, index(c.customer), c.style);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(wornIn(*figure, "head"), c.head);
        EXPECT_EQ(wornIn(*figure, "weapon"), c.weapon);
        EXPECT_EQ(wornIn(*figure, "cross_back_weap"), c.weapon) << "a second instance";
    }
    // One part symbol dresses every holder that names it.
    const auto marty = build(dumoGame::screens::slotFigure(0, 1), 0, 1);
    // The 2 in customer_Marty_hand2 belongs to the part's name and is no outfit number: this
    // figure is built in style 1.
    for (const char* holder : {"backhand", "cross_back_hand"}) EXPECT_EQ(wornIn(*marty, holder), "customer_Marty_hand2");
    for (const char* holder : {"front_forearm", "back_forearm", "cross_backforearm"})
        EXPECT_EQ(wornIn(*marty, holder), "customer_Marty_forearm");
    // Both holders show the same symbol, but each needs a clip of its own, so the pointers must
    // differ.
    EXPECT_NE(marty->getChildByName("weapon")->attached.front().clip.get(),
              marty->getChildByName("cross_back_weap")->attached.front().clip.get());
}

// The expected strings tell three outcomes apart: a glider's name, "<empty>" for a container
// attached without art, and a leading "=" when that container is not named "clip".
TEST_F(CustomerFigures, TheGliderIsBoomersOwnAnEmptyContainerForOthers) {
    const struct {
        const char* customer;
        bool ownGliderPart;
        bool namedGliderClip;
        const char* glider;
    } cases[] = {
        {"Boomer", false, true, "glider_Boomer"},
        {"Dadire", false, true, "<empty>"},
        {"Dadire", true, true, "glider_Dadire"},  // the character panel's rule
        {"Marty", true, true, "<empty>"},
        {"Marty", false, false, "=<empty>"},  // the parade runner's unnamed container
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        FigureSettings settings = dumoGame::screens::slotFigure(index(c.customer), 1);
        settings.ownGliderPart = c.ownGliderPart;
        settings.namedGliderClip = c.namedGliderClip;
        const auto figure = build(settings, index(c.customer), 1);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(wornIn(*figure, "glider"), c.glider);
    }
    // Only the sets with a glider touch it; the body set has neither weapon nor crossed arm.
    FigureSettings full = dumoGame::screens::slotFigure(index("Boomer"), 1);
    // Even Boomer gets "" here and not "<empty>": the Full set attaches nothing to the glider
    // holder, not even a container.
    full.parts = FigureParts::Full;
    EXPECT_EQ(wornIn(*build(full, index("Boomer"), 1), "glider"), "");
    FigureSettings body;
    body.poseSymbol = "customerPoseMC";
    body.parts = FigureParts::Body;
    body.styleSuffix = false;
    const auto posed = build(body, 0, 1);
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(exportOf(*posed), "customerPoseMC");
    EXPECT_EQ(wornIn(*posed, "head"), "customer_Marty_head");
    EXPECT_EQ(wornIn(*posed, "backhand"), "customer_Marty_hand2");
    // The pose was built with all of these holders, so "" means that the Body set left them alone.
    for (const char* holder : {"cross_back_hand", "cross_backforearm", "weapon", "cross_back_weap", "glider"})
        EXPECT_EQ(wornIn(*posed, holder), "") << holder;
}

// The pose comes from the weapon type; Connor ends on his own variant of the
// label when the pose has it; a missing label leaves the first frame.
TEST_F(CustomerFigures, ThePoseAndTheStartingLabelFollowTheCustomer) {
    // Connor asks for "stand" and ends on "standconnor" because the toss pose has that label.
    // Boomer's pistol pose has no "fall", so his figure stays on the unlabelled first frame; the
    // playing state is then not checked.
    const struct {
        const char* customer;
        const char* label;
        bool play;
        const char* pose;
        const char* shown;  // the label of the frame the figure ends on
    } cases[] = {
        {"Marty", "stand", false, "customerOneSwingMC", "stand"},
        {"Connor", "stand", false, "customerTossMC", "standconnor"},
        {"Connor", "run", true, "customerTossMC", "runconnor"},
        {"DumoKesto", "run", true, "customerTwoSwingMC", "run"},
        {"Boomer", "fall", false, "customerPistolMC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " " + c.label);
        FigureSettings settings = dumoGame::screens::slotFigure(index(c.customer), 1);
        settings.label = c.label;
        settings.playLabel = c.play;
        const auto figure = build(settings, index(c.customer), 1);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(exportOf(*figure), c.pose);
        EXPECT_EQ(figure->currentLabel(), c.shown);
        if (*c.shown) {
            EXPECT_EQ(figure->playing, c.play);
        }
    }
    // Taylor's whip pose is not in this movie: no figure. An index outside
    // the roster shows the bare one-handed pose.
    EXPECT_EQ(build(dumoGame::screens::slotFigure(index("Taylor"), 1), index("Taylor"), 1), nullptr);
    // An index outside the roster still gives a figure, unlike a pose symbol that does not exist,
    // which gives null. Its holders may be untouched or hold a bare container, but must show no
    // part.
    const auto nobody = build(dumoGame::screens::slotFigure(99, 1), 99, 1);
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(exportOf(*nobody), "customerOneSwingMC");
    for (const char* holder : kHolders)
        EXPECT_TRUE(wornIn(*nobody, holder).empty() || wornIn(*nobody, holder) == "<empty>") << holder;
}

// Each screen's settings: scale, place, label and whether the pointer reaches the figure.
TEST_F(CustomerFigures, EachScreenPlacesItsFigureItsOwnWay) {
    dumoGame::data::UserData& user = *game.root->userData;
    // The played customer is made different from the one shown, so the trapped figure's weapon can
    // only come from the user data: Zoe's upgraded guitar beside Connor's head.
    user.whichCharacter = index("Zoe");
    user.style = 2;
    const double zoe = index("Zoe");
    const auto trapped = build(dumoGame::screens::trappedFigure(*game.root), index("Connor"), 1);
    ASSERT_NE(trapped, nullptr);
    EXPECT_EQ(exportOf(*trapped), "customerTrappedMC");
    EXPECT_EQ(wornIn(*trapped, "weapon"), "weapon_guitar2") << "the played customer's weapon, whoever is shown";
    EXPECT_EQ(wornIn(*trapped, "head"), "customer_Connor_head");
    EXPECT_TRUE(trapped->mouseEnabled);

    // The user data still says style 2, yet the weapon is the plain guitar, because
    // newCustomerFigure is told only the customer. The negative scaleX mirrors the figure.
    const auto running = build(dumoGame::screens::newCustomerFigure(zoe), zoe, 1);
    ASSERT_NE(running, nullptr);
    EXPECT_FLOAT_EQ(running->scaleX, -0.6f);
    EXPECT_FLOAT_EQ(running->scaleY, 0.6f);
    EXPECT_TRUE(running->hasPosition);
    EXPECT_FLOAT_EQ(running->x, 400);
    EXPECT_FLOAT_EQ(running->y, 119);
    EXPECT_EQ(running->currentLabel(), "run");
    EXPECT_TRUE(running->playing);
    EXPECT_EQ(wornIn(*running, "weapon"), "weapon_guitar") << "the new customer's own weapon, first outfit";

    const auto standing = build(dumoGame::screens::slotFigure(zoe, 1), zoe, 1);
    EXPECT_FLOAT_EQ(standing->scaleX, 0.35f);
    EXPECT_FALSE(standing->playing) << "the slot's figure stands still";
    EXPECT_FALSE(standing->mouseEnabled);
    EXPECT_FALSE(standing->mouseChildren);

    const auto info = build(dumoGame::screens::areaInfoFigure(zoe, 2), zoe, 2);
    EXPECT_FLOAT_EQ(info->scaleX, -0.55f);
    EXPECT_TRUE(info->playing);
    EXPECT_EQ(wornIn(*info, "weapon"), "weapon_guitar2");

    // Starts from the slot's settings, which shut out both the clip and its children, and changes
    // only the pointer rule. The clip itself then answers the pointer again while its children do
    // not.
    FigureSettings childrenOnly = dumoGame::screens::slotFigure(zoe, 1);
    childrenOnly.pointer = FigurePointer::ChildrenInert;
    const auto parade = build(childrenOnly, zoe, 1);
    EXPECT_TRUE(parade->mouseEnabled);
    EXPECT_FALSE(parade->mouseChildren);
}

// This checks names only, so it needs no loaded game and covers poses that the movie above does
// not contain. The last two cases show the fallback: an empty type and "Swing2" with a capital
// both give the one-handed pose, so the match is case-sensitive.
TEST(CustomerParts, WeaponTypesPickTheirPoses) {
    const std::pair<const char*, const char*> cases[] = {
        {"swing1", "customerOneSwingMC"},  {"swing2", "customerTwoSwingMC"}, {"dazurav", "customerDazuravMC"},
        {"kahuna", "customerKahunaMC"},    {"whip", "customerWhipMC"},       {"melee", "customerMeleeMC"},
        {"toss", "customerTossMC"},        {"longgun", "customerLongGunMC"}, {"pistol", "customerPistolMC"},
        {"bazooka", "customerBazookaMC"},  {"", "customerOneSwingMC"},       {"Swing2", "customerOneSwingMC"},
    };
    for (const auto& [type, pose] : cases) EXPECT_STREQ(dumoGame::data::weaponPoseSymbol(type), pose) << type;
    EXPECT_EQ(dumoGame::data::outfitSuffix(2), "2");
    EXPECT_EQ(dumoGame::data::outfitSuffix(3), "3");
    // Only exactly 2 and 3 have a suffix. The value 2.5 gives none, which shows that the style is
    // not cut down to a whole number first.
    for (const double style : {1.0, 0.0, 4.0, 2.5, -2.0}) EXPECT_EQ(dumoGame::data::outfitSuffix(style), "") << style;
}
