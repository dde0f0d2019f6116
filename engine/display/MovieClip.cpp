/*
 * Plays one timeline of a symbol library as a clip: it holds the entries whose tracks show at the
 * current frame, steps or jumps between frames, runs their actions, and works out names,
 * placements and bounds. A frame change sets currentFrame and previousFrame, then calls
 * rebuildDisplayList, which keeps entries still shown and makes child clips for new ones. Frame
 * actions run after that, so that they find the new frame's children. Stepping and bounds go down
 * through timeline children and attached clips alike. Clips of one library share a placement count
 * through count_, which limits how much they may place in all.
 */
#include "MovieClip.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <cmath>

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_rect.h>

#include "CharacterKind.h"
#include "TextRenderer.h"

namespace engine {
namespace {

using swfimport::CharacterKind;

// Frame actions that jump to frames whose actions jump again stop after
// nine levels (0 to 8).
constexpr int kMaxActionDepth = 8;

// Display-list clips nest at most this deep, so that a file whose sprites
// place one another deeply cannot exhaust the stack.
constexpr int kMaxNesting = 64;

// Stands in for a missing timeline, so that the constructor leaves no null pointer there. Being
// static, it outlives the clips that point to it.
const Timeline& emptyTimeline() {
    static const Timeline empty;
    return empty;
}

// A frame action's 1-based frame number as a 0-based frame.
int32_t zeroBased(int32_t number) { return number == INT32_MIN ? INT32_MIN : number - 1; }

}  // namespace

MovieClip::MovieClip(SymbolLibrary* library, const Timeline* timeline) : MovieClip(library, timeline, nullptr) {}

// A clip without a library gets a placement count of its own. parent_ is set before the body runs,
// because building the list makes children, and canNest walks that chain.
MovieClip::MovieClip(SymbolLibrary* library, const Timeline* timeline, const MovieClip* parent)
    : library(library),
      timeline(timeline ? timeline : &emptyTimeline()),
      parent_(parent),
      count_(library ? library->placementCount : std::make_shared<PlacementCount>()) {
    // Makes the children too, whose constructors make theirs, so the whole tree stands before this
    // clip's first actions look for a child by name.
    rebuildDisplayList(false);
    runFrameActions(0);
}

MovieClip::~MovieClip() {
    // Every entry took one place in roomForPlacement, shapes without a clip included, so the
    // list's size is what goes back. Child clips return the places of their own lists when they
    // are destroyed.
    count_->placements -= children.size();
    if (hoverClip == this) hoverClip = nullptr;
    if (pressedClip == this) pressedClip = nullptr;
    // Only links that still point here: the other end may have moved on to another clip.
    if (mask && mask->maskedClip == this) mask->maskedClip = nullptr;
    if (maskedClip && maskedClip->mask == this) maskedClip->mask = nullptr;
}

// Null without a library, for an unknown class, or for a character without a timeline. The id is
// narrowed to 16 bits only after the test for a negative one.
std::unique_ptr<MovieClip> MovieClip::create(SymbolLibrary* library, std::string_view className) {
    if (!library) return nullptr;
    const int id = library->findClassId(className);
    if (id < 0) return nullptr;
    const Timeline* timeline = library->findTimeline(uint16_t(id));
    if (!timeline) return nullptr;
    return std::make_unique<MovieClip>(library, timeline);
}

std::unique_ptr<MovieClip> MovieClip::createEmpty(SymbolLibrary* library) {
    return std::make_unique<MovieClip>(library, &emptyTimeline());
}

// Steps this clip, then its children, then the attached clips, and runs its own actions last.
void MovieClip::advanceFrame() {
    // A button that the latest pointer step did not hit shows its up state again.
    if (isButton && pointerStamp != pointerFrame && currentFrame != 0) {
        previousFrame = -1;
        currentFrame = 0;
        rebuildDisplayList(false);
    }
    // Read after the button's reset, so that falling back to the up state is not taken for a frame
    // change and runs no actions.
    const int32_t old = currentFrame;
    // Set even when the clip stands still: equal frames tell interpolationSource that nothing
    // moved, so a clip that has stopped does not go on blending from the frame before.
    previousFrame = old;
    if (playing && timeline->frameCount > 1) {
        currentFrame = old + 1;
        // With 3 frames, frame 2 steps to 3, which is past the end, and becomes 0.
        if (currentFrame >= timeline->frameCount) {
            currentFrame = 0;
            previousFrame = -1;  // no interpolation across the loop
        }
    }
    rebuildDisplayList(true);
    for (const Attached& a : attached) a.clip->advanceFrame();
    // A stopped clip, or one of a single frame, stays on `old` and does not repeat its actions.
    if (currentFrame != old) runFrameActions(0);
}

// With 10 frames, -5 gives 0 and 40 gives 9. The timeline must have at least one frame, since
// std::clamp needs a lower bound no greater than the upper.
int32_t MovieClip::clampFrame(int32_t frame) const {
    return std::clamp<int32_t>(frame, 0, timeline->frameCount - 1);
}

void MovieClip::gotoFrame(int32_t frame, bool play) { gotoFrameAt(frame, play, 0); }

// `playing` is set before the early return: a goto to the frame already shown still starts or
// stops the clip, but neither rebuilds the list nor runs the actions again.
void MovieClip::gotoFrameAt(int32_t frame, bool play, int depth) {
    frame = clampFrame(frame);
    playing = play;
    if (frame == currentFrame) return;
    currentFrame = frame;
    // Marks a jump: without a previous frame nothing is blended between the old places and the
    // new.
    previousFrame = -1;
    rebuildDisplayList(false);
    runFrameActions(depth);
}

// An unknown label changes nothing, `playing` included.
bool MovieClip::gotoLabel(const std::string& label, bool play) {
    const int frame = timeline->frameForLabel(label);
    if (frame < 0) return false;
    gotoFrame(frame, play);
    return true;
}

// Unlike gotoFrame, leaves `playing` alone, runs no actions, and rebuilds even when the frame is
// the same.
void MovieClip::setFrame(int32_t frame) {
    previousFrame = -1;
    currentFrame = clampFrame(frame);
    rebuildDisplayList(false);
}

std::string MovieClip::currentLabel() const {
    for (const TimelineLabel& label : timeline->labels)
        if (label.frame == currentFrame) return label.name;
    return {};
}

// Past the depth limit only the actions are left out: the jump that led here has already moved the
// clip and rebuilt its list.
void MovieClip::runFrameActions(int depth) {
    if (depth > kMaxActionDepth || !library) return;
    const std::vector<FrameAction>* actions = library->findFrameScript(timeline->id, currentFrame);
    if (!actions) return;
    // The actions belong to this frame, so the rest are dropped once the clip has left it.
    const int32_t start = currentFrame;
    for (const FrameAction& action : *actions)
        if (!runFrameAction(action, depth) || currentFrame != start) return;
}

bool MovieClip::runFrameAction(const FrameAction& action, int depth) {
    switch (action.op) {
    case FrameAction::Stop:
        playing = false;
        return true;
    case FrameAction::Play:
        playing = true;
        return true;
    case FrameAction::GotoAndPlay:
    case FrameAction::GotoAndStop: {
        // A target label wins over the number. Number 5 means frame 4; number 0 gives -1, which,
        // like an unknown label, makes no jump below. A number past the end is clamped by
        // gotoFrameAt.
        const int32_t frame =
            action.target.empty() ? zeroBased(action.number) : timeline->frameForLabel(action.target);
        if (frame >= 0) gotoFrameAt(frame, action.op == FrameAction::GotoAndPlay, depth + 1);
        return false;  // a goto ends the frame's actions, whatever it did
    }
    case FrameAction::Child: {
        // The frame is set on the first clip inside the named child, not on the child itself. When
        // either is missing, the frame's remaining actions are dropped.
        const MovieClip* child = getChildByName(action.target);
        MovieClip* inner = child ? child->firstClip() : nullptr;
        if (!inner) return false;
        // Here a negative frame is not refused but clamped to 0. The depth is passed on, so that
        // the limit also holds for jumps that go from clip to clip.
        inner->gotoFrameAt(zeroBased(action.number), false, depth + 1);
        return true;
    }
    default:
        return true;
    }
}

// Walks from this clip up to the root. A child of a root makes a chain of 2; at the limit of 64,
// the new clip has 63 clips above it.
bool MovieClip::canNest(const Timeline* child) const {
    int chain = 1;  // the new clip
    for (const MovieClip* p = this; p; p = p->parent_, ++chain)
        if (p->timeline == child) return false;
    return chain <= kMaxNesting;
}

// Null for a character that is neither sprite nor button, or one that may not nest here. The
// caller keeps the entry anyway, without a clip, so a shape still has its place in the list.
std::unique_ptr<MovieClip> MovieClip::makeChild(const Track& track) const {
    const auto kind = CharacterKind(library->kindOf(track.characterId));
    if (kind != CharacterKind::Sprite && kind != CharacterKind::Button) return nullptr;
    const Timeline* childTimeline = library->findTimeline(track.characterId);
    // A timeline already on the chain above would place itself without end.
    if (!childTimeline || !canNest(childTimeline)) return nullptr;
    std::unique_ptr<MovieClip> clip(new MovieClip(library, childTimeline, this));
    // The constructor has already run the first frame's actions, which may have moved the clip. A
    // button is put back to its up state and stopped, since its frames are states and must not
    // play on.
    if (kind == CharacterKind::Button) {
        clip->isButton = true;
        clip->currentFrame = 0;
        clip->previousFrame = -1;
        clip->rebuildDisplayList(false);
        clip->playing = false;
    }
    return clip;
}

namespace {

// Display order: by depth (unsigned 16-bit), then by the tracks' own order,
// which is their order in memory.
bool displayedBefore(const Track* a, const Track* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    // std::less orders any two pointers, even into different arrays, where a plain < need not.
    // Only a track compared with itself comes out equal, which findEntry relies on.
    return std::less<const Track*>()(a, b);
}

}  // namespace

// The index of the track's entry, or SIZE_MAX. The list must be in display order. With hint 3 and
// the entry at 6 of 10: 3 and 4 lie before it, the probe at 6 does not, which leaves [5, 6] for
// the binary search.
size_t MovieClip::findEntry(const std::vector<Child>& list, const Track& track, size_t& hint) {
    const auto before = [&](size_t i) {
        ++rebuildWork;
        return displayedBefore(list[i].track, &track);
    };
    // The entry lies in [lo, hi]. Tracks stored in display order, or against
    // it, meet their entries next to the one found before: the search gallops
    // out from there, and costs the log of how far it had to go.
    size_t lo = 0, hi = list.size();
    if (hint < list.size()) {
        if (before(hint)) {
            lo = hint + 1;
            for (size_t step = 1; lo + step - 1 < list.size(); step *= 2) {
                const size_t probe = lo + step - 1;
                if (!before(probe)) {
                    hi = probe;
                    break;
                }
                lo = probe + 1;
            }
        } else {
            // The entry at the hint is not before the track, so the answer is there or lower.
            // Steps double downwards until a probe lies before the track or the next step would
            // pass the start.
            hi = hint;
            for (size_t step = 1; step <= hi; step *= 2) {
                const size_t probe = hi - step;
                if (before(probe)) {
                    lo = probe + 1;
                    break;
                }
                hi = probe;
            }
        }
    }
    while (lo < hi) {
        const size_t middle = lo + (hi - lo) / 2;
        if (before(middle))
            lo = middle + 1;
        else
            hi = middle;
    }
    // `lo` is the first entry not before the track, which may be another track's or the end. A
    // miss leaves the hint at the last hit.
    if (lo == list.size() || list[lo].track != &track) return SIZE_MAX;
    hint = lo;
    return lo;
}

// On true a place has been taken, and the caller must add an entry for it, because places are
// given back by the size of the list. The message is logged once for each shared count.
bool MovieClip::roomForPlacement(const Track& track) {
    if (count_->placements < kMaxPlacements) {
        ++count_->placements;
        return true;
    }
    if (!count_->logged)
        SDL_Log("Clips of more than %zu placements in all: character %u and others left out", kMaxPlacements,
                unsigned(track.characterId));
    count_->logged = true;
    return false;
}

// With `advance`, kept child clips step one frame as well; new ones stay on the frame they were
// made with.
void MovieClip::rebuildDisplayList(bool advance) {
    std::vector<Child> old = std::move(children);
    children.clear();
    // Without a library no character can be looked up, so the list stays empty and its places go
    // back.
    if (!library) {
        count_->placements -= old.size();
        return;
    }
    // The entries that stay are found first, and those that go are dropped
    // before any new one is made, so that a frame that replaces entries
    // finds the room they leave. Kept entries stay where they are in `old`,
    // which is in display order; new ones gather in track order and are
    // merged in after the walk.
    std::vector<char> kept(old.size(), 0);
    size_t keptCount = 0, hint = 0;
    if (!old.empty()) {
        for (const Track& track : timeline->tracks) {
            ++rebuildWork;
            // Both ends count: a track from 5 to 9 shows on five frames.
            if (currentFrame < track.firstFrame || currentFrame > track.lastFrame) continue;
            const size_t at = findEntry(old, track, hint);
            if (at == SIZE_MAX) continue;
            kept[at] = 1;
            ++keptCount;
        }
        // Only the clip is destroyed, which gives back the places inside it. The slot stays, so
        // that indexes into `old` hold for the second walk and the merge.
        for (size_t i = 0; i < old.size(); ++i)
            if (!kept[i]) old[i].clip.reset();
        count_->placements -= old.size() - keptCount;
    }
    std::vector<Child> fresh;
    // The second walk starts again at the first track, so the search starts again too.
    hint = 0;
    for (const Track& track : timeline->tracks) {
        ++rebuildWork;
        if (currentFrame < track.firstFrame || currentFrame > track.lastFrame) continue;
        // Only kept entries have a track that is shown now.
        const size_t at = keptCount ? findEntry(old, track, hint) : SIZE_MAX;
        if (at != SIZE_MAX) {
            if (advance && old[at].clip) old[at].clip->advanceFrame();
        } else if (roomForPlacement(track)) {
            // The entry points at the track inside the timeline, so the timeline must outlive the
            // list and its tracks must not move.
            fresh.push_back({&track, makeChild(track)});
        }
    }
    // Depth alone is enough: the new entries were gathered in track order and the sort is stable,
    // so equal depths end up as displayedBefore wants them.
    const auto byDepth = [this](const Child& a, const Child& b) {
        ++rebuildWork;
        return a.track->depth < b.track->depth;
    };
    if (!std::is_sorted(fresh.begin(), fresh.end(), byDepth)) std::stable_sort(fresh.begin(), fresh.end(), byDepth);
    children.reserve(keptCount + fresh.size());
    size_t j = 0;
    // Kept depths 1 and 5 with new ones 3 and 7: 1 goes in, 3 goes ahead of 5, and 7 is left for
    // the loop below.
    for (size_t i = 0; i < old.size(); ++i) {
        if (!kept[i]) continue;
        for (; j < fresh.size() && displayedBefore(fresh[j].track, old[i].track); ++j, ++rebuildWork)
            children.push_back(std::move(fresh[j]));
        children.push_back(std::move(old[i]));
    }
    for (; j < fresh.size(); ++j) children.push_back(std::move(fresh[j]));
}

// This clip takes ownership. The returned pointer holds until the clip is detached and flushed, or
// this one is destroyed. Names are not checked for duplicates.
MovieClip* MovieClip::attach(std::string name, std::unique_ptr<MovieClip> clip) {
    if (!clip) return nullptr;
    MovieClip* raw = clip.get();
    attached.push_back({std::move(name), std::move(clip), false});
    return raw;
}

MovieClip* MovieClip::attachBelow(std::string name, std::unique_ptr<MovieClip> clip) {
    if (!clip) return nullptr;
    MovieClip* raw = clip.get();
    // Goes in at the front, so the clip attached below last comes first in the list.
    attached.insert(attached.begin(), {std::move(name), std::move(clip), true});
    return raw;
}

std::vector<std::unique_ptr<MovieClip>> MovieClip::deferredDeletes;

// Looks only among the clips attached directly here; another clip is left alone. The detached one
// lives on in the shared list, so pointers to it hold until the next flush.
void MovieClip::detach(MovieClip* clip) {
    const auto it = std::find_if(attached.begin(), attached.end(),
                                 [&](const Attached& a) { return a.clip.get() == clip; });
    if (it == attached.end()) return;
    deferredDeletes.push_back(std::move(it->clip));
    attached.erase(it);
}

void MovieClip::flushDeferredDeletes() {
    // Clips detached while these are deleted wait for the next flush.
    std::vector<std::unique_ptr<MovieClip>> doomed = std::move(deferredDeletes);
    // `doomed` is destroyed at the end of the function, after this, so a destructor that detaches
    // a clip adds it to an empty list.
    deferredDeletes.clear();
}

// Kept by name and not by entry, so the text outlasts frame changes that drop and remake the
// entry.
void MovieClip::setText(const std::string& name, const std::string& text) {
    for (auto& [key, value] : textOverrides)
        if (key == name) {
            value = text;
            return;
        }
    textOverrides.emplace_back(name, text);
}

void MovieClip::setChildAlpha(const std::string& name, float alpha) {
    for (auto& [key, value] : alphaOverrides)
        if (key == name) {
            value = alpha;
            return;
        }
    alphaOverrides.emplace_back(name, alpha);
}

// A second item of the same name is added beside the first, and findTextItem goes on returning the
// first.
TextItem* MovieClip::addTextItem(const std::string& name, const TextItem& item) {
    textItems.emplace_back(name, item);
    return &textItems.back().second;
}

TextItem* MovieClip::findTextItem(const std::string& name) {
    for (auto& [key, item] : textItems)
        if (key == name) return &item;
    return nullptr;
}

// Keeps the link one to one, at both ends. If M masks A and B takes M, A loses its mask and M
// points to B. Null removes the mask. Neither end owns the other.
void MovieClip::setMask(MovieClip* m) {
    if (mask && mask->maskedClip == this) mask->maskedClip = nullptr;
    if (m && m->maskedClip && m->maskedClip != this) m->maskedClip->mask = nullptr;
    mask = m;
    if (m) m->maskedClip = this;
}

const std::string* MovieClip::instanceName(const Child& entry) const { return library->instanceName(*entry.track); }

// The lowest match in display order. Entries without a clip are passed over, so a named shape is
// found by getChildPlacement only.
MovieClip* MovieClip::getChildByName(const std::string& name) const {
    for (const Child& entry : children) {
        if (!entry.clip) continue;
        const std::string* n = instanceName(entry);
        if (n && *n == name) return entry.clip.get();
    }
    return nullptr;
}

// The keyframe's own matrix, without a position or scale set on the clip. `out` is untouched when
// the name is not found.
bool MovieClip::getChildPlacement(const std::string& name, Affine& out) const {
    for (const Child& entry : children) {
        const std::string* n = instanceName(entry);
        if (!n || *n != name) continue;
        out = entry.track->keyframeAt(currentFrame).matrix;
        return true;
    }
    return false;
}

// Null when the lowest entry is a shape, even if there are attached clips: those count only while
// the display list is empty.
MovieClip* MovieClip::firstClip() const {
    if (!children.empty()) return children.front().clip.get();
    if (!attached.empty()) return attached.front().clip.get();
    return nullptr;
}

// The callback must not change this clip's frame, since a rebuild replaces the list being walked.
void MovieClip::forEachChild(const std::function<void(const std::string&, MovieClip*)>& callback) const {
    static const std::string kNoName;
    for (const Child& entry : children) {
        if (!entry.clip) continue;
        const std::string* n = instanceName(entry);
        callback(n ? *n : kNoName, entry.clip.get());
    }
}

// The keyframe to blend from, or null to use the current one as it is. A track that starts at
// frame 5 has no place at frame 4 to come from, and one keyframe held over both frames has nothing
// to blend.
const Keyframe* MovieClip::interpolationSource(const Child& entry, bool interpolate) const {
    const Track& track = *entry.track;
    if (!interpolate || previousFrame < 0 || previousFrame == currentFrame || previousFrame < track.firstFrame ||
        previousFrame > track.lastFrame)
        return nullptr;
    const Keyframe& previous = track.keyframeAt(previousFrame);
    return &previous == &track.keyframeAt(currentFrame) ? nullptr : &previous;
}

Affine MovieClip::placementOf(const Child& entry, bool interpolate, float alpha) const {
    Affine m = entry.track->keyframeAt(currentFrame).matrix;
    if (const Keyframe* previous = interpolationSource(entry, interpolate)) m = lerp(previous->matrix, m, alpha);
    if (const MovieClip* clip = entry.clip.get()) {
        // A scale set on the clip replaces the whole linear part, any rotation or skew of the
        // keyframe included; a position replaces only the translation. Each works without the
        // other.
        if (clip->hasScale) {
            m.a = clip->scaleX;
            m.b = 0;
            m.c = 0;
            m.d = clip->scaleY;
        }
        if (clip->hasPosition) {
            m.tx = clip->x;
            m.ty = clip->y;
        }
    }
    return m;
}

Affine MovieClip::localAffine() const {
    const float sx = hasScale ? scaleX : 1;
    const float sy = hasScale ? scaleY : 1;
    Affine m{sx, 0, 0, sy, 0, 0};
    if (hasPosition) {
        m.tx = x;
        m.ty = y;
    }
    // Degrees, applied after the scale: scales 2 and 3 turned by 90 give a = 0, b = 2, c = -3, d =
    // 0, to within rounding.
    if (rotation != 0) {
        const float r = rotation * 3.1415927f / 180.0f;
        m.a = std::cos(r) * sx;
        m.b = std::sin(r) * sx;
        m.c = -std::sin(r) * sy;
        m.d = std::cos(r) * sy;
    }
    return m;
}

bool MovieClip::entryShows(const Child& entry) const {
    const Track& track = *entry.track;
    if (track.clipDepth != 0) return false;  // mask layers are not drawn content
    const Keyframe& k = track.keyframeAt(currentFrame);
    // Hidden only if neither part can give any alpha: with aMul 0 and aAdd above 0 it still shows.
    if (k.hasColorTransform && k.colorTransform.aMul <= 0 && k.colorTransform.aAdd <= 0) return false;
    return !entry.clip || entry.clip->visible;
}

void MovieClip::accumulateChildBounds(const Child& entry, const Affine& parent, float& minX, float& minY, float& maxX,
                                      float& maxY, const TextRenderer* text) const {
    if (!entryShows(entry)) return;
    const Affine transform = parent * placementOf(entry, false, 0);
    const uint16_t id = entry.track->characterId;
    if (entry.clip) {
        // The text renderer is not passed on, so texts inside child clips add nothing to these
        // bounds.
        entry.clip->accumulateBounds(transform, minX, minY, maxX, maxY);
    } else if (const ShapeBounds* shape = library->findShape(id)) {
        widenBounds(*shape, transform, minX, minY, maxX, maxY);
    } else if (!text) {
        return;
    } else if (const auto field = text->edits.find(id); field != text->edits.end()) {
        const TextField& f = field->second;
        // A text set by name takes the place of the field's own. A field without border or text
        // adds nothing.
        const std::string* shown = textOf(entry);
        if (f.border || !(shown ? *shown : f.text).empty())
            widenBounds(ShapeBounds{f.xMin, f.yMin, f.xMax - f.xMin, f.yMax - f.yMin}, transform, minX, minY, maxX,
                        maxY);
    } else if (const auto found = text->texts.find(id); found != text->texts.end()) {
        const Affine placed = transform * found->second.matrix;
        for (const TextRecord& record : found->second.records) {
            float width = 0;
            for (const auto& glyph : record.glyphs) width += glyph.second;
            widenBounds(ShapeBounds{record.x, record.y - record.height, width, record.height}, placed, minX, minY,
                        maxX, maxY);
        }
    }
}

// Only widens the box it is given, so the caller starts from the empty bounds.
void MovieClip::accumulateBounds(const Affine& parent, float& minX, float& minY, float& maxX, float& maxY) const {
    for (const Child& entry : children) accumulateChildBounds(entry, parent, minX, minY, maxX, maxY);
    for (const Attached& a : attached)
        if (a.clip->visible) a.clip->accumulateBounds(parent * a.clip->localAffine(), minX, minY, maxX, maxY);
}

void MovieClip::forEachChildBounds(const Affine& parent, const BoundsVisitor& visit) const {
    const auto report = [&](float minX, float minY, float maxX, float maxY) {
        // Entries that are hidden or have no extent leave the empty starting box and are passed
        // over; a box of zero width still counts.
        if (maxX >= minX && maxY >= minY) visit(minX, minY, maxX, maxY);
    };
    for (const Child& entry : children) {
        float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
        accumulateChildBounds(entry, parent, minX, minY, maxX, maxY);
        report(minX, minY, maxX, maxY);
    }
    for (const Attached& a : attached) {
        if (!a.clip->visible) continue;
        float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
        a.clip->accumulateBounds(parent * a.clip->localAffine(), minX, minY, maxX, maxY);
        report(minX, minY, maxX, maxY);
    }
}

// Goes down to single shapes, texts and bitmaps and reports a box for each, where
// forEachChildBounds gives one box for a whole child.
void MovieClip::forEachShownPart(const Affine& parent, const SDL_FRect& backdrop, const TextRenderer* text,
                                 const BoundsVisitor& visit) const {
    const auto report = [&](float minX, float minY, float maxX, float maxY) {
        if (maxX < minX || maxY < minY) return;
        // Shared edges count as covering: over a backdrop of 800 x 600 at 0, 0, a box of just that
        // size is left out, and one 799 wide is reported.
        const bool isBackdrop = minX <= backdrop.x && minY <= backdrop.y && maxX >= backdrop.x + backdrop.w &&
                                maxY >= backdrop.y + backdrop.h;
        if (!isBackdrop) visit(minX, minY, maxX, maxY);
    };
    const auto reportBox = [&](const ShapeBounds& box) {
        float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
        widenBounds(box, parent, minX, minY, maxX, maxY);
        report(minX, minY, maxX, maxY);
    };
    // What is drawn only as a mask, or faded out by name, is not seen.
    const auto fadedOut = [&](const Child& entry) {
        const std::string* name = instanceName(entry);
        if (!name) return false;
        for (const auto& [key, alpha] : alphaOverrides)
            if (key == *name && alpha <= 0) return true;
        return false;
    };
    for (const Child& entry : children) {
        if (!entryShows(entry) || fadedOut(entry)) continue;
        if (entry.clip) {
            // A clip that serves as a mask is left out with all its content.
            if (!entry.clip->maskedClip)
                entry.clip->forEachShownPart(parent * placementOf(entry, false, 0), backdrop, text, visit);
            continue;
        }
        float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
        accumulateChildBounds(entry, parent, minX, minY, maxX, maxY, text);
        report(minX, minY, maxX, maxY);
    }
    for (const Attached& a : attached)
        if (a.clip->visible && !a.clip->maskedClip)
            a.clip->forEachShownPart(parent * a.clip->localAffine(), backdrop, text, visit);
    // The height is taken as 1.2 times the font size, for one line: size 20 gives 24.
    for (const auto& [name, item] : textItems)
        if (item.visible && !item.text.empty()) reportBox(ShapeBounds{item.x, item.y, item.width, item.size * 1.2f});
    // The bitmap holds a pointer to a texture pointer, and both must be set.
    for (const Bitmap& bitmap : bitmaps)
        if (bitmap.texture && *bitmap.texture) reportBox(ShapeBounds{bitmap.x, bitmap.y, bitmap.width, bitmap.height});
}

}  // namespace engine
