#pragma once
// One playing instance of a timeline: its frame and play state, the display
// list of the current frame (a child clip for every sprite and button placed
// on it), the frame actions of each frame it enters, and what the game adds
// at run time: attached clips, text and alpha overrides for named children,
// text items, image quads, pointer callbacks and a mask. The game's screens,
// HUD and menus are trees of clips; game code reads and writes the public
// members directly. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PointerState.h"
#include "SymbolLibrary.h"
#include "TextItem.h"
#include "Transform.h"

struct SDL_FRect;
struct SDL_Texture;

namespace engine {

struct RenderContext;
class TextRenderer;

class MovieClip {
public:
    // The most display-list entries (sprites, buttons, shapes, texts) that
    // the clips of one library (every clip of a game) hold together.
    static constexpr size_t kMaxPlacements = 131072;

    using Callback = std::function<void()>;

    // One display-list entry; `clip` is null for everything but sprites and buttons.
    struct Child {
        const Track* track = nullptr;
        std::unique_ptr<MovieClip> clip;
    };

    struct Attached {
        std::string name;
        std::unique_ptr<MovieClip> clip;
        bool below = false;  // drawn before the display list instead of after it
    };

    // An image quad: a source rectangle in texture pixels onto a destination
    // rectangle in clip units, of the texture kept where `texture` points,
    // so that a texture made again there after a reset of the renderer shows.
    struct Bitmap {
        SDL_Texture* const* texture = nullptr;  // not owned
        float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        float x = 0, y = 0, width = 0, height = 0;
    };

    Callback onClick;     // release over the clip that was pressed
    Callback onPress;     // the pointer goes down over the clip
    Callback onRollOver;  // the clip becomes the hover clip
    Callback onRollOut;   // the clip stops being the hover clip
    bool mouseEnabled = true;   // the clip itself can be hit
    bool mouseChildren = true;  // hit testing descends into attached clips and children
    bool grayscale = false;     // this subtree is drawn with the gray shape textures
    SymbolLibrary* library;     // not owned
    const Timeline* timeline;   // not owned
    int32_t currentFrame = 0;
    int32_t previousFrame = -1;  // shown before the last step; -1: none, no interpolation from it
    bool playing = true;
    std::vector<Child> children;  // depth order
    std::vector<Attached> attached;
    std::vector<std::pair<std::string, std::string>> textOverrides;  // instance name, text
    std::vector<std::pair<std::string, float>> alphaOverrides;       // instance name, alpha
    std::vector<std::pair<std::string, TextItem>> textItems;
    std::vector<Bitmap> bitmaps;
    MovieClip* mask = nullptr;        // the clip that masks this one; not owned
    MovieClip* maskedClip = nullptr;  // the clip this one masks; such a clip is not drawn as content
    bool visible = true;
    bool hasPosition = false;  // x and y replace the placement's translation
    bool hasScale = false;     // scaleX and scaleY replace the placement's linear part
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;     // degrees; attached clips only
    bool isButton = false;  // frames 0 up, 1 over, 2 down, 3 hit area
    uint64_t pointerStamp = 0;  // pointerFrame when the clip was last hit
    bool pointerDown = false;   // the pointer was down at that hit
    // Steps of this clip's display-list rebuilds (tracks walked, entries
    // looked at and compared), for measuring what playing a timeline costs.
    uint64_t rebuildWork = 0;

    // Shared by every clip.
    static inline MovieClip* hoverClip = nullptr;    // under the pointer at the last updatePointer
    static inline MovieClip* pressedClip = nullptr;  // pressed and not yet released
    static inline uint64_t pointerFrame = 0;         // counts updatePointer calls
    // Detached, not yet deleted. Defined in MovieClip.cpp: as an inline member
    // every file including this header guarded its construction at start-up,
    // a page of code read from each.
    static std::vector<std::unique_ptr<MovieClip>> deferredDeletes;

    // Builds frame 0 and runs its actions. `library` must outlive the clip
    // (null: a clip without content); a null `timeline` is the empty one.
    // The clips of a library hold at most kMaxPlacements entries together:
    // what would be placed beyond them is left out, with a log line, until
    // others leave room.
    MovieClip(SymbolLibrary* library, const Timeline* timeline);
    ~MovieClip();
    MovieClip(const MovieClip&) = delete;
    MovieClip& operator=(const MovieClip&) = delete;

    // A clip of the exported class, or null when the name or its timeline is unknown.
    static std::unique_ptr<MovieClip> create(SymbolLibrary* library, std::string_view className);
    // A clip on an empty one-frame timeline: a container for attached clips.
    static std::unique_ptr<MovieClip> createEmpty(SymbolLibrary* library);

    // One logic step of this tree.
    void advanceFrame();
    // Frames count from 0 and are clamped to the timeline. Runs the frame's
    // actions only when the frame changes.
    void gotoFrame(int32_t frame, bool play);
    // False, and nothing changes, when the timeline has no such label.
    bool gotoLabel(const std::string& label, bool play);
    // Shows a frame without running its actions or touching `playing`.
    void setFrame(int32_t frame);
    // The first label on exactly the current frame; empty when none.
    std::string currentLabel() const;

    // Both return the attached clip; an empty pointer is refused (null).
    MovieClip* attach(std::string name, std::unique_ptr<MovieClip> clip);
    MovieClip* attachBelow(std::string name, std::unique_ptr<MovieClip> clip);
    // Takes the clip out of `attached`; it stays alive and usable until the
    // next flushDeferredDeletes.
    void detach(MovieClip* clip);
    // Deletes the detached clips; never call it during a walk of a tree.
    static void flushDeferredDeletes();

    // Overrides are kept by instance name: they survive display-list rebuilds
    // and apply to any child that later appears with that name.
    void setText(const std::string& name, const std::string& text);
    void setChildAlpha(const std::string& name, float alpha);
    // The stored copy, valid until the next addTextItem on this clip.
    TextItem* addTextItem(const std::string& name, const TextItem& item);
    TextItem* findTextItem(const std::string& name);

    // `m` masks this clip when it is a sibling of it (both display-list
    // children or both attached clips of one parent). A mask masks one clip:
    // a clip that `m` masked before loses it.
    void setMask(MovieClip* m);

    // The first display-list child clip of that instance name; attached clips are not searched.
    MovieClip* getChildByName(const std::string& name) const;
    // The keyframe matrix at the current frame of the first entry of any
    // kind with that name; false, and `out` untouched, when none.
    bool getChildPlacement(const std::string& name, Affine& out) const;
    // The clip of the first display-list entry (null for a shape or text),
    // or of the first attached entry when the display list is empty.
    MovieClip* firstClip() const;
    // Every display-list child clip in order, with its instance name ("" when none).
    void forEachChild(const std::function<void(const std::string&, MovieClip*)>& callback) const;
    // Widens the bounds by the drawn content under `parent`. Start from
    // kEmptyBoundsMin / kEmptyBoundsMax.
    void accumulateBounds(const Affine& parent, float& minX, float& minY, float& maxX, float& maxY) const;
    using BoundsVisitor = std::function<void(float minX, float minY, float maxX, float maxY)>;
    // The bounds under `parent` of each display-list child and attached clip
    // that draws something, one child at a time.
    void forEachChildBounds(const Affine& parent, const BoundsVisitor& visit) const;
    // The bounds under `parent` of each thing this subtree draws, one at a
    // time: every shape, text item, image quad and, with `text` (which holds
    // their boxes), text, but for those that hold the whole of `backdrop`,
    // which are the backdrop behind the rest.
    void forEachShownPart(const Affine& parent, const SDL_FRect& backdrop, const TextRenderer* text,
                          const BoundsVisitor& visit) const;

    // The transform of an attached clip from its own position, scale and rotation.
    Affine localAffine() const;

    // Draws this clip and its subtree under the parent's transforms. The
    // clip's own `visible` flag is not consulted: parents decide that.
    void render(const RenderContext& context, const Affine& parent, const ColorTransform& parentColor) const;

    // The topmost interactive clip of this subtree under the point, or null;
    // `transform` places this clip.
    MovieClip* hitTest(const Affine& transform, float px, float py);
    // One pointer step for the tree under this root: hover, press and click
    // callbacks, and the over and down frames of buttons.
    void updatePointer(const Affine& transform, const PointerState& state);
    // The bounds of every clip of this subtree that hitTest can find, where it finds them.
    void forEachPointerTarget(const Affine& transform, const BoundsVisitor& visit) const;

private:
    MovieClip(SymbolLibrary* library, const Timeline* timeline, const MovieClip* parent);

    void gotoFrameAt(int32_t frame, bool play, int depth);
    void runFrameActions(int depth);
    // False ends the frame's remaining actions.
    bool runFrameAction(const FrameAction& action, int depth);
    void rebuildDisplayList(bool advance);
    // The position of the entry of `track` in `list` (in display order), or
    // SIZE_MAX; the search starts at `hint`, which becomes the position found.
    size_t findEntry(const std::vector<Child>& list, const Track& track, size_t& hint);
    std::unique_ptr<MovieClip> makeChild(const Track& track) const;
    bool canNest(const Timeline* child) const;
    int32_t clampFrame(int32_t frame) const;
    const std::string* instanceName(const Child& entry) const;
    // The keyframe in force at the previous frame when an entry is to be
    // interpolated from it; null when the entry simply shows its current one.
    const Keyframe* interpolationSource(const Child& entry, bool interpolate) const;
    // An entry's matrix at the current frame, interpolated from the previous
    // frame by `alpha` when asked, with the child clip's own position and scale.
    Affine placementOf(const Child& entry, bool interpolate, float alpha) const;
    // Whether an entry draws: no mask layer, not faded out, not hidden.
    bool entryShows(const Child& entry) const;
    // With `text`, a text entry widens the bounds by its box too.
    void accumulateChildBounds(const Child& entry, const Affine& parent, float& minX, float& minY, float& maxX,
                               float& maxY, const TextRenderer* text = nullptr) const;
    bool interactive() const;
    void renderChild(const RenderContext& context, const Child& entry, const Affine& parent,
                     const ColorTransform& parentColor) const;
    void renderAttached(const RenderContext& context, const Attached& entry, const Affine& parent,
                        const ColorTransform& parentColor) const;
    // A mask entry at `maskIndex` and the entries it masks; returns the index after the group.
    size_t renderMaskGroup(const RenderContext& context, size_t maskIndex, const Affine& parent,
                           const ColorTransform& parentColor) const;
    void renderBitmaps(const RenderContext& context, const Affine& parent, const ColorTransform& parentColor) const;
    // Text items are drawn in their own colours: the colour transform does not reach them.
    void renderTextItems(const RenderContext& context, const Affine& parent) const;
    // The text override for a text-field entry's instance name; null: the field's own text.
    const std::string* textOf(const Child& entry) const;

    // The clip whose display list holds this one; null for roots and attached clips.
    const MovieClip* parent_ = nullptr;

    // Takes room for one more entry among the library's; false, with a log
    // line once per library, when there is none.
    bool roomForPlacement(const Track& track);
    // The library's count, kept alive by its clips: a library replaced
    // before its last clip is gone keeps counting for the clips left.
    std::shared_ptr<PlacementCount> count_;
};

}  // namespace engine
