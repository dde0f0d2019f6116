#pragma once
// The static data of one playable customer. Each customer is a class of its
// own that sets its values in setup; the roster holds one of each.

#include <string>

namespace dumoGame::data {

class CustomerDataFile {
public:
    CustomerDataFile() = default;
    CustomerDataFile(const CustomerDataFile&) = delete;
    CustomerDataFile& operator=(const CustomerDataFile&) = delete;
    virtual ~CustomerDataFile();
    // Sets the customer's values.
    virtual void setup();

    std::string name = "Placeholder";  // display name ("Doz Izevi")
    std::string id = "Placeholder";    // without spaces ("ZezVuvad"); part of its art symbols' names
    std::string homeGame = "Dumo's Crustery";
    std::string weaponName = "Weapon Name";
    std::string weaponClip = "WeaponName";
    std::string bulletClass = "BulletName";
    std::string weaponType = "melee";
    std::string specialMove = "none";  // the player's skill
    bool weaponPerOutfit = false;      // the weapon clip changes with the outfit
    bool gliderPart = false;           // shows its own glider part
    bool altFrameSet = false;          // baked from the alternate base frame list
    double unlockLevel = -1;           // 1-based level of its cage; -1 = playable from the start
    double unlockCage = -1;
    double jumpSpeed = -23;
    double jumpGravity = 2;
    double runSpeed = 8;
    double momentumCap = 8;
    double skidDecayInterval = 1;
    double skidDecayAmount = 1;
    double fireInterval = 5;
    double muzzleOffsetX = 0;
    double muzzleOffsetY = 0;

protected:
    // The values every customer sets; the numbers keep their defaults.
    struct Basics {
        const char* name;
        const char* id;
        const char* homeGame;
        const char* weaponName;
        const char* weaponClip;
        const char* bulletClass;  // null: the weapon fires nothing
        const char* weaponType;
        const char* specialMove;
        double unlockLevel;
        double unlockCage;
    };
    void setBasics(const Basics& basics);
};

}  // namespace dumoGame::data
