/*
 * Owns the roster of customers, answers questions about them by index, and draws their heads into
 * one texture strip. The index is the thread through it all: it is the place in the roster, the
 * number in save files and the cell in the strip. An index outside the roster gives null, an empty
 * text or a sprite without a texture, so callers need no range test of their own. The strip is
 * built once by renderHeadAtlas and rebuilt or redrawn by recover when the renderer has lost it.
 */
#include "CustomerList.h"

#include <SDL3/SDL.h>

#include "CustomerParts.h"
#include "Customers.h"
#include "GameRoot.h"
#include "Numbers.h"
#include "RenderContext.h"

namespace dumoGame::data {

namespace {

// Width and height of a customer's cell in the head atlas.
constexpr float kHeadCell = 90;

// The roster order: indexes are stored in save files.
void appendRoster(std::vector<std::unique_ptr<CustomerDataFile>>& list) {
    using namespace customers;
    // Indexes run from 0 here to 27 for CustomerDadire. New customers belong at the end; one put
    // in between would shift the later indexes, and existing saves would point at the wrong
    // customer.
    list.push_back(std::make_unique<CustomerMarty>());
    list.push_back(std::make_unique<CustomerRita>());
    list.push_back(std::make_unique<CustomerPrudence>());
    list.push_back(std::make_unique<CustomerTaylor>());
    list.push_back(std::make_unique<CustomerClover>());
    list.push_back(std::make_unique<CustomerMindy>());
    list.push_back(std::make_unique<CustomerAkari>());
    list.push_back(std::make_unique<CustomerZoe>());
    list.push_back(std::make_unique<CustomerZezVuvad>());
    list.push_back(std::make_unique<CustomerKahuna>());
    list.push_back(std::make_unique<CustomerKingsley>());
    list.push_back(std::make_unique<CustomerDidida>());
    list.push_back(std::make_unique<CustomerVizud>());
    list.push_back(std::make_unique<CustomerSargeFan>());
    list.push_back(std::make_unique<CustomerJames>());
    list.push_back(std::make_unique<CustomerDazurav>());
    list.push_back(std::make_unique<CustomerConnor>());
    list.push_back(std::make_unique<CustomerPeggy>());
    list.push_back(std::make_unique<CustomerDedodadi>());
    list.push_back(std::make_unique<CustomerYippy>());
    list.push_back(std::make_unique<CustomerViru>());
    list.push_back(std::make_unique<CustomerCaptainCori>());
    list.push_back(std::make_unique<CustomerRico>());
    list.push_back(std::make_unique<CustomerBoomer>());
    list.push_back(std::make_unique<CustomerProfessorFitz>());
    list.push_back(std::make_unique<CustomerFoodini>());
    list.push_back(std::make_unique<CustomerDumoKesto>());
    list.push_back(std::make_unique<CustomerDadire>());
}

}  // namespace

CustomerList::CustomerList(GameRoot* gameRoot) : root(gameRoot) { createCustomers(); }

CustomerList::~CustomerList() {
    // SDL frees a renderer's textures together with the renderer, so this list has to be destroyed
    // first.
    if (headAtlas) SDL_DestroyTexture(headAtlas);
    customers.clear();
}

void CustomerList::createCustomers() {
    // Cleared so that a second call does not double the roster; pointers handed out by getCustomer
    // before it are then dead.
    customers.clear();
    appendRoster(customers);
}

// The list keeps ownership of the returned customer.
CustomerDataFile* CustomerList::getCustomer(double index) const {
    const auto position = engine::toIndex(index, customers.size());
    return position ? customers[*position].get() : nullptr;
}

std::string CustomerList::getCustomerId(double index) const { return textOf(index, &CustomerDataFile::id); }

std::string CustomerList::getCustomerName(double index) const { return textOf(index, &CustomerDataFile::name); }

std::string CustomerList::getSpecialMove(double index) const { return textOf(index, &CustomerDataFile::specialMove); }

std::string CustomerList::getWeaponType(double index) const { return textOf(index, &CustomerDataFile::weaponType); }

// The pointer to member selects which text to read, so the four getters above share one range
// check.
std::string CustomerList::textOf(double index, std::string CustomerDataFile::*field) const {
    const CustomerDataFile* customer = getCustomer(index);
    return customer ? customer->*field : std::string();
}

double CustomerList::indexOf(const std::string& text) const {
    for (size_t i = 0; i < customers.size(); ++i)
        if (customers[i]->name == text || customers[i]->id == text) return double(i);
    return -1;
}

// level counts from 0 but unlockLevel from 1: level 4 finds the customers with unlockLevel 5. The
// cage is compared as it is.
double CustomerList::indexUnlockedAt(double level, double cage) const {
    for (size_t i = 0; i < customers.size(); ++i)
        if (customers[i]->unlockLevel == level + 1 && customers[i]->unlockCage == cage) return double(i);
    return -1;
}

std::string CustomerList::getWeaponClip(double index, double style) const {
    const CustomerDataFile* customer = getCustomer(index);
    if (!customer) return {};
    // Style 1 uses the plain clip name; style 3 of a clip "WeaponName" gives "WeaponName3".
    if (customer->weaponPerOutfit && style > 1) return customer->weaponClip + engine::numberToString(style);
    return customer->weaponClip;
}

void CustomerList::renderHeadAtlas() {
    // Does nothing once the strip exists, so it can be called repeatedly. The 28 customers make it
    // 28 * 90 = 2520 pixels wide.
    if (headAtlas || !root || !root->renderer) return;
    const int width = int(kHeadCell) * int(customers.size());
    headAtlas =
        SDL_CreateTexture(root->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, int(kHeadCell));
    if (!headAtlas) return;  // tried again at the next call
    // Blending onto a transparent target leaves colours already multiplied by their alpha;
    // ordinary blending would multiply them again and darken soft edges.
    SDL_SetTextureBlendMode(headAtlas, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    drawHeads();
}

void CustomerList::recover(engine::RenderReset reset) {
    if (!headAtlas) return;
    // After a reset of targets the texture still exists and only its pixels are lost. Otherwise
    // the texture itself has to be made again.
    if (reset == engine::RenderReset::Targets) {
        drawHeads();
        return;
    }
    SDL_DestroyTexture(headAtlas);
    // Must be null before the call below, which returns at once while an atlas is set.
    headAtlas = nullptr;
    renderHeadAtlas();
}

// Expects root, its renderer and headAtlas to be set; both callers make sure of that.
void CustomerList::drawHeads() {
    SDL_Renderer* renderer = root->renderer;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, headAtlas);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    const engine::RenderContext context{renderer, root->symbols, root->shapes, root->text, false, 1, nullptr, false};
    for (size_t i = 0; i < customers.size(); ++i) {
        auto figure = engine::MovieClip::create(root->symbols, "customerOneSwingMC");
        // A figure that cannot be made leaves its cell transparent, and the other heads keep their
        // places.
        if (!figure) continue;
        // Only the first kHeadPartCount entries of kCustomerParts are attached, so the head's
        // parts must stay at the front of that table. The id goes into the symbol name: "ZezVuvad"
        // gives names beginning with "customer_ZezVuvad_".
        for (size_t part = 0; part < kHeadPartCount; ++part)
            attachFigurePart(root->symbols, *figure, kCustomerParts[part].first,
                             "customer_" + customers[i]->id + "_" + kCustomerParts[part].second);
        figure->gotoLabel("stand", false);

        // Heads that reach further left are moved right, to keep them in their cell.
        double shift = 0;
        if (const engine::MovieClip* head = figure->getChildByName("head")) {
            float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
            head->accumulateBounds(engine::Affine{}, minX, minY, maxX, maxY);
            // Bounds starting at -45 give (-25 + 45) * 0.3 = 6, doubled below to 12 pixels, which
            // at scale 0.6 are the 20 units beyond -25. Without drawn content the start values
            // remain, the test fails and the shift stays 0.
            if (maxX > minX) shift = (-25 - double(minX)) * 0.3;
        }
        const float cellX = kHeadCell * float(i);
        const SDL_Rect cell{int(cellX), 0, int(kHeadCell), int(kHeadCell)};
        // Keeps art wider than its cell from painting over the neighbouring heads.
        SDL_SetRenderClipRect(renderer, &cell);
        const engine::Affine placement{0.6f, 0, 0, 0.6f, cellX + float(2 * shift), 0};
        figure->render(context, placement, engine::ColorTransform{});
    }
    // Lifted while the atlas is still the target, because SDL keeps a clip rectangle for each
    // target.
    SDL_SetRenderClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, previousTarget);
}

engine::MovieClip::Bitmap CustomerList::getHeadSprite(double index) const {
    engine::MovieClip::Bitmap sprite;
    const auto position = engine::toIndex(index, customers.size());
    if (!position) return sprite;
    // The address of the list's own pointer is stored, not the texture, so a sprite taken earlier
    // finds the new texture after recover. It must not be used once the list is gone.
    sprite.texture = &headAtlas;
    sprite.srcX = kHeadCell * float(*position);
    sprite.srcW = kHeadCell;
    sprite.srcH = kHeadCell;
    // The 90-pixel cell is shown at 45 by 45, half its drawn size.
    sprite.width = kHeadCell / 2;
    sprite.height = kHeadCell / 2;
    return sprite;
}

}  // namespace dumoGame::data
