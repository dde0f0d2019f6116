#include "FrameDigest.h"

#include <algorithm>
#include <utility>

#include <SDL3/SDL_render.h>

namespace engine {

void DigestBounds::cover(const DigestBounds& other) {
    if (other.empty()) return;
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

DigestBounds boundsOf(const Affine& transform, float x0, float y0, float x1, float y1) {
    DigestBounds bounds;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        float px = 0, py = 0;
        transform.map(x, y, px, py);
        bounds.cover({px, py, px, py});
    }
    return bounds;
}

void FrameDigest::addTexture(SDL_Texture* texture) {
    add(texture);
    add(texture ? SDL_GetTextureProperties(texture) : SDL_PropertiesID(0));
}

void FrameDigest::endItem(const DigestBounds& bounds, bool stretched) {
    if (items_) items_->push_back({item_, bounds, stretched});
    item_ = kBasis;
    pending_ = false;
}

DigestBounds changedArea(const std::vector<DigestItem>& before, const std::vector<DigestItem>& now) {
    DigestBounds area;
    // The same number of things: those drawn alike in the same place in
    // both orders leave their pixels as they were, wherever the others are.
    if (before.size() == now.size()) {
        for (size_t i = 0; i < now.size(); ++i) {
            if (before[i] == now[i]) continue;
            area.cover(before[i].bounds);
            area.cover(now[i].bounds);
        }
        return area;
    }
    // Things added or taken away: everything between the alike start and the
    // alike end of the two orders.
    const size_t shorter = std::min(before.size(), now.size());
    size_t head = 0;
    while (head < shorter && before[head] == now[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
    for (size_t i = head; i < before.size() - tail; ++i) area.cover(before[i].bounds);
    for (size_t i = head; i < now.size() - tail; ++i) area.cover(now[i].bounds);
    return area;
}

}  // namespace engine
