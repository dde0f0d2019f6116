// Hit testing and the pointer step of a clip tree.

#include <SDL3/SDL_log.h>

#include "MovieClip.h"

namespace engine {
namespace {

// Frames of a button's own timeline. updatePointer shows 1 or 2, while frame 3 is only measured
// for its bounds, never shown here.
constexpr int kButtonOverFrame = 1;
constexpr int kButtonDownFrame = 2;
constexpr int kButtonHitFrame = 3;

// Edges count as inside. A box whose min is above its max contains no point, so a clip that draws
// nothing is not hit.
bool inside(float minX, float minY, float maxX, float maxY, float x, float y) {
    return x >= minX && x <= maxX && y >= minY && y <= maxY;
}

// Callbacks run from a copy: one may delete the clip that holds it.
void call(const MovieClip::Callback& callback) {
    // Calling an empty std::function throws, so an unset callback is passed over.
    if (!callback) return;
    const MovieClip::Callback copy = callback;
    copy();
}

}  // namespace

// A clip with only onRollOut set is not a target. Buttons do not ask this: mouseEnabled alone
// decides for them.
bool MovieClip::interactive() const { return mouseEnabled && (onClick || onPress || onRollOver); }

// Searches depth first and returns the first hit: attached clips from the last back, then
// display-list children from the last back, and the clip's own bounds only when no descendant took
// the point.
MovieClip* MovieClip::hitTest(const Affine& transform, float px, float py) {
    if (!visible) return nullptr;
    float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
    // A button is hit by the bounds of its hit frame, whatever frame it shows, and its children
    // are not searched.
    if (isButton) {
        if (!mouseEnabled || !library) return nullptr;
        library->frameBounds(*timeline, kButtonHitFrame, transform, minX, minY, maxX, maxY, 0);
        return inside(minX, minY, maxX, maxY, px, py) ? this : nullptr;
    }
    if (mouseChildren) {
        for (auto it = attached.rbegin(); it != attached.rend(); ++it)
            if (MovieClip* hit = it->clip->hitTest(transform * it->clip->localAffine(), px, py)) return hit;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!it->clip || it->track->clipDepth != 0) continue;
            // Tests the current frame's placement without interpolation, since the pointer step
            // has no render alpha.
            if (MovieClip* hit = it->clip->hitTest(transform * placementOf(*it, false, 0), px, py)) return hit;
        }
    }
    if (!interactive()) return nullptr;
    accumulateBounds(transform, minX, minY, maxX, maxY);
    return inside(minX, minY, maxX, maxY, px, py) ? this : nullptr;
}

// Repeats the conditions and transforms of hitTest, so a change to one belongs in the other.
void MovieClip::forEachPointerTarget(const Affine& transform, const BoundsVisitor& visit) const {
    if (!visible) return;
    float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
    if (isButton) {
        if (!mouseEnabled || !library) return;
        library->frameBounds(*timeline, kButtonHitFrame, transform, minX, minY, maxX, maxY, 0);
        if (maxX >= minX && maxY >= minY) visit(minX, minY, maxX, maxY);
        return;
    }
    if (mouseChildren) {
        for (const Attached& a : attached) a.clip->forEachPointerTarget(transform * a.clip->localAffine(), visit);
        for (const Child& entry : children)
            if (entry.clip && entry.track->clipDepth == 0)
                entry.clip->forEachPointerTarget(transform * placementOf(entry, false, 0), visit);
    }
    if (!interactive()) return;
    accumulateBounds(transform, minX, minY, maxX, maxY);
    if (maxX >= minX && maxY >= minY) visit(minX, minY, maxX, maxY);
}

void MovieClip::updatePointer(const Affine& transform, const PointerState& state) {
    ++pointerFrame;
    MovieClip* hit = nullptr;
    // A negative x hits nothing: the hover clip is rolled out, and a release then ends the press
    // without a click.
    if (state.x >= 0) {
        hit = hitTest(transform, state.x, state.y);
        if (hit) {
            hit->pointerStamp = pointerFrame;
            hit->pointerDown = state.down;
            if (hit->isButton) hit->setFrame(state.down ? kButtonDownFrame : kButtonOverFrame);
        }
    }

    // A callback may delete clips; a deleted clip clears the hover and
    // pressed pointers, which is how the steps below notice it is gone.
    if (hit != hoverClip) {
        // hoverClip changes before either callback runs, so a roll-out that deletes the new clip
        // resets it and the roll-over is skipped.
        MovieClip* old = hoverClip;
        hoverClip = hit;
        if (old) call(old->onRollOut);
        if (hit && hoverClip == hit) call(hit->onRollOver);
    }
    if (hit && hoverClip != hit) hit = nullptr;

    if (state.pressed) {
        SDL_Log("POINTER %.0f,%.0f on %s", double(state.x), double(state.y),
                !hit ? "nothing" : hit->isButton ? "button" : "clip");
        // Stored before onPress runs, so a clip deleted by its own callback does not stay behind
        // as pressed.
        pressedClip = hit;
        if (hit) call(hit->onPress);
        if (hit && hoverClip != hit) hit = nullptr;
    }
    // Comes after the press step, so a press and release arriving in one step still click. Sliding
    // off the clip and back before releasing clicks too.
    if (state.released) {
        MovieClip* pressed = pressedClip;
        pressedClip = nullptr;
        if (hit && hit == pressed) call(hit->onClick);
    }
}

}  // namespace engine
