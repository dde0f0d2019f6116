#pragma once
// The roster of the playable customers in its fixed order, with the head
// atlas that the menus draw from.

#include <memory>
#include <string>
#include <vector>

#include "CustomerDataFile.h"
#include "EngineTypes.h"
#include "MovieClip.h"

namespace dumoGame {
class GameRoot;
}

namespace dumoGame::data {

class CustomerList {
public:
    explicit CustomerList(GameRoot* gameRoot);
    CustomerList(const CustomerList&) = delete;
    CustomerList& operator=(const CustomerList&) = delete;
    // Destroys the atlas, then the customers.
    ~CustomerList();

    void createCustomers();
    // Null outside the roster; indices are truncated.
    CustomerDataFile* getCustomer(double index) const;
    std::string getCustomerId(double index) const;
    std::string getCustomerName(double index) const;
    std::string getSpecialMove(double index) const;
    std::string getWeaponType(double index) const;
    // The first customer whose name, else id, equals the text; -1 when none.
    double indexOf(const std::string& text) const;
    // The customer waiting in that cage of the level (counted from 0); -1 when none.
    double indexUnlockedAt(double level, double cage) const;
    // The weapon clip, with the style appended for weapons that change with the outfit.
    std::string getWeaponClip(double index, double style) const;
    // Renders every customer's head once into the atlas.
    void renderHeadAtlas();
    // Draws the heads again after a reset of the renderer took the atlas's
    // pixels, or into an atlas made anew after one took every texture; the
    // head sprites handed out show the new one.
    void recover(engine::RenderReset reset);
    // The customer's 90 x 90 cell of the atlas, shown at 45 x 45; no texture
    // outside the roster.
    engine::MovieClip::Bitmap getHeadSprite(double index) const;

    GameRoot* root;
    std::vector<std::unique_ptr<CustomerDataFile>> customers;
    SDL_Texture* headAtlas = nullptr;  // owned

private:
    // Every customer's head into its cell of the atlas, cleared first.
    void drawHeads();
    // A text member of the customer at index; empty outside the roster.
    std::string textOf(double index, std::string CustomerDataFile::*field) const;
};

}  // namespace dumoGame::data
