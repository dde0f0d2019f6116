/*
 * Holds the base behaviour of a customer record: setup leaves the placeholders standing, and
 * setBasics copies one set of values over them.
 */
#include "CustomerDataFile.h"

namespace dumoGame::data {

CustomerDataFile::~CustomerDataFile() = default;

void CustomerDataFile::setup() {}

void CustomerDataFile::setBasics(const Basics& basics) {
    name = basics.name;
    id = basics.id;
    homeGame = basics.homeGame;
    weaponName = basics.weaponName;
    weaponClip = basics.weaponClip;
    // A std::string cannot take a null pointer; without a bullet class the default text stays.
    if (basics.bulletClass) bulletClass = basics.bulletClass;
    weaponType = basics.weaponType;
    specialMove = basics.specialMove;
    unlockLevel = basics.unlockLevel;
    unlockCage = basics.unlockCage;
}

}  // namespace dumoGame::data
