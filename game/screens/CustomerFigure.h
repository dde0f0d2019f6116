#pragma once
// Customers shown on the screens as jointed figures: a pose symbol whose
// named holders take the customer's own part symbols (head, hands, shoes ...),
// the weapon and the glider. Every screen builds its figures with the one
// builder and its own settings; the figure belongs to the caller.

#include <memory>
#include <string>

#include "EngineTypes.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::screens {

enum class FigureParts {
    Body,            // body, head, face, hair, arms, hands and shoes
    Full,            // also the arm and hand crossed behind, and the weapon twice
    FullWithGlider,  // also the glider
};

enum class FigurePointer {
    Active,         // the figure takes the pointer as any clip
    Inert,          // neither the figure nor its parts
    ChildrenInert,  // the figure itself may be hit, its parts not
};

struct FigureSettings {
    std::string poseSymbol;  // empty: the pose of the customer's weapon type
    bool styleSuffix = true;  // false: the first outfit's parts whatever the style
    FigureParts parts = FigureParts::Full;
    double weaponCustomer = -1;  // whose weapon the figure holds, and in which style
    double weaponStyle = 1;
    // Boomer always flies his own glider; with this, so does every customer
    // whose glider is a part of their own.
    bool ownGliderPart = false;
    bool namedGliderClip = true;  // the empty glider container is attached as "clip", else unnamed
    bool hasScale = false;
    float scaleX = 1;
    float scaleY = 1;
    bool hasPosition = false;
    float x = 0;
    float y = 0;
    std::string label;  // the pose it starts in; empty: its first frame as created
    bool playLabel = false;
    FigurePointer pointer = FigurePointer::Active;
};

// The dressed figure of the customer (a roster index) in the outfit style,
// or null when the pose symbol does not exist. Missing holders, parts and
// labels are passed over.
std::unique_ptr<engine::MovieClip> buildCustomerFigure(GameRoot& root, const FigureSettings& settings,
                                                       double customer, double style);
// Dresses an existing figure by the settings' parts, weapon and glider.
void dressCustomerFigure(GameRoot& root, engine::MovieClip& figure, const FigureSettings& settings, double customer,
                         double style);
// Goes to the label, then, for Connor, to his own variant of it ("standconnor").
void showFigureLabel(engine::MovieClip& figure, const std::string& customerId, const std::string& label, bool play);

// The settings of the screens that show figures.
// The played customer caught in the stage intro's trap, holding their weapon.
FigureSettings trappedFigure(const GameRoot& root);
// A slot's customer, standing still, small.
FigureSettings slotFigure(double customer, double style);
// The customer just rescued, running in place, facing left.
FigureSettings newCustomerFigure(double customer);
// The played customer on the area info panel, facing left.
FigureSettings areaInfoFigure(double customer, double style);

}  // namespace dumoGame::screens
