#pragma once
// The pre-rendered pictures of an imported game's shapes as textures, loaded
// the first time each is drawn: as drawn, as a white silhouette (adds a
// colour transform's positive offsets) and in gray (clips drawn in
// grayscale), and tinted by colour transforms that blending alone cannot
// apply. The importer drew them at N pixels per shape unit into
// shapes/<N>x/<id>.png, and again, for the shapes that the movie shows
// larger, at the scales it shows them into <id>.<n>.png (listed in
// scaled.txt). Every picture is charged to the memory budget lent to the
// store, which may evict it: it is loaded again when next drawn, and one
// for which the budget has no room is not drawn until it has. Main thread
// only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "MemoryBudget.h"
#include "RenderContext.h"
#include "Transform.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class ShapeTextures {
public:
    SDL_Renderer* renderer = nullptr;
    std::string directory;  // <game>/shapes/<N>x/
    int32_t scale = 1;      // N

    explicit ShapeTextures(MemoryBudget* budget = nullptr) : budget_(budget) {}
    ~ShapeTextures();
    ShapeTextures(const ShapeTextures&) = delete;
    ShapeTextures& operator=(const ShapeTextures&) = delete;

    // Points the store at a game's pictures of scale N; loads nothing.
    void init(SDL_Renderer* renderer, const std::string& gameDirectory, int32_t scale);

    // A shape's pictures: its own (0), and those drawn at scale (1 and up).
    // Null when the picture is missing or unreadable, or the budget has no
    // room for it; a failure is remembered, so each file is tried once per
    // variant, and `get` logs it. A picture handed out stays until the
    // budget's next use.
    SDL_Texture* get(uint16_t id, uint16_t picture = 0);
    SDL_Texture* getWhite(uint16_t id, uint16_t picture = 0);
    SDL_Texture* getGray(uint16_t id, uint16_t picture = 0);
    // The coverage of the shape's outline as a mask clips, in white, from
    // <id>.mask.png (<id>.<n>.mask.png): the importer draws it for the shapes
    // that masks show. Null, silently, when there is none. The texture holds
    // the picture with maskMargin() transparent texels around it: a mask that
    // lands off its picture's pixel grid fades out at its edges by the
    // texture's filtering, where a quad cut at the picture's own edge would
    // clip whole pixels or none.
    SDL_Texture* getMask(uint16_t id, uint16_t picture = 0);
    // N texels, a shape unit of a shape's own picture: a mask on whole
    // pixels keeps its quad's corners on whole pixels.
    int maskMargin() const { return scale; }

    // The picture to draw a shape from where it is shown at `sx` by `sy`
    // stage units per shape unit along its axes: of its own picture and those
    // drawn at scale, the one nearest that scale, a picture smaller than it
    // counting twice as far off as a larger one (magnified, it blurs).
    uint16_t pictureFor(uint16_t id, float sx, float sy);

    // Where a picture lies: the stage point of its top-left corner in the
    // shape's units, and its pixels per shape unit along each axis.
    struct Frame {
        float x = 0, y = 0;
        float texelsX = 1, texelsY = 1;
    };
    // For the shape's own picture, whose shape bounds start at (boundsX,
    // boundsY), the corner is the whole stage pixel at or before them,
    // unless origins.txt beside the pictures lists the shape, whose picture
    // the importer drew on the pixel grid of where the movie shows it; a
    // picture at scale has its corner in scaled.txt.
    Frame frameOf(uint16_t id, uint16_t picture, float boundsX, float boundsY);

    // Whether the shape is filled with a bitmap (snapped.txt): a Flash player
    // puts such a shape, unrotated and evenly scaled, on whole pixels.
    bool snapsToPixels(uint16_t id);

    // The picture (in gray with `gray`) with every pixel's red, green and
    // blue turned into clamp(channel x multiplier + offset) and its alpha
    // kept, for ordinary alpha blending; the transform's alpha is not used.
    // Kept as far as the budget has room, which lets the least recently
    // used go first. Null when the picture cannot be loaded or tinted, or
    // the budget has no room for it now.
    SDL_Texture* getTinted(uint16_t id, uint16_t picture, const ColorTransform& color, bool gray);

    // Destroys every texture and forgets them all; call it before the
    // renderer goes or another game loads.
    void releaseTextures();
    // After a reset of the renderer that took every texture, drops them all
    // (failed loads are tried again too): each is made again when next
    // drawn. A reset of the render targets takes none of these.
    void recover(RenderReset reset);

private:
    // A picture of a shape: (picture << 16) | id.
    using Key = uint32_t;
    static Key keyOf(uint16_t id, uint16_t picture) { return Key(picture) << 16 | id; }

    // A picture held, owned with its charge to the budget. Neither pointer
    // set: the file failed, or, with `refusedBytes`, the budget had no room
    // for it; it is tried again once the budget has.
    struct Held {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        MemoryBudget::Charge charge;
        size_t refusedBytes = 0;

        Held() = default;
        Held(Held&& other) noexcept;
        Held& operator=(Held&&) = delete;
        ~Held();
    };
    using HeldMap = std::unordered_map<Key, Held>;

    // The map's picture of that key. When there is none yet, or one
    // refused now fits, `make` fills a new record, given how the budget is
    // to evict it. Null when it cannot be had.
    template <typename Make>
    Held* held(HeldMap& map, Key key, const Make& make);
    // Lets the budget drop the map's picture of that key.
    MemoryBudget::Evict evictFrom(HeldMap& map, Key key);

    enum class Variant { White, Gray };
    SDL_Texture* variant(Key key, Variant kind);
    std::string pathOf(Key key, const char* suffix = ".png") const;
    // The picture as loaded, kept for tinting; null when it cannot be loaded.
    SDL_Surface* loadedPicture(Key key);
    // Reads origins.txt, scaled.txt and snapped.txt, once per game.
    void readLists();

    struct TintKey {
        Key picture;
        bool gray;
        float mul[3], add[3];
        bool operator==(const TintKey& other) const;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& key) const;
    };
    // The textures of tints the budget evicted are kept, a few of them and
    // outside the budget, to be filled anew by the next tints of their size
    // and format: OpenGL in software (Mesa's llvmpipe) holds memory back for
    // each texture destroyed after it was drawn, which tints made anew at
    // every frame would pile up.
    static constexpr size_t kSpareTints = 8;
    static constexpr size_t kSpareTintBytes = size_t(16) << 20;
    // Keeps the tint's texture as a spare when there is room among them.
    void keepSpare(Held& tint);
    // A spare of that size and format, the caller's to fill; null when none.
    SDL_Texture* takeSpare(int width, int height, SDL_PixelFormat format);
    // The tinted texture of the picture as loaded: written into the
    // texture's own pixels where the renderer hands them out, else made from
    // a tinted copy. Null, with SDL's error text, when it cannot be made.
    SDL_Texture* tintInPlace(const SDL_Surface& source, const TintKey& key);
    SDL_Texture* tintThroughCopy(const SDL_Surface& source, const TintKey& key);
    // The picture's pixels tinted into rows `pitch` bytes apart, in its
    // order of bytes.
    static void tintRows(const SDL_Surface& source, const TintKey& key, uint8_t* to, size_t pitch);
    void dropSpares();

    MemoryBudget* budget_;
    HeldMap normal_;
    HeldMap white_;
    HeldMap gray_;
    HeldMap masks_;
    struct Origin {
        float x, y;
    };
    struct Scaled {
        uint16_t picture;
        float sx, sy;  // stage units per shape unit
        float x, y;    // corner, shape units
    };
    bool listsRead_ = false;
    std::unordered_map<uint16_t, Origin> origins_;
    std::unordered_map<uint16_t, std::vector<Scaled>> scaled_;
    std::unordered_set<uint16_t> snapped_;
    HeldMap pictures_;
    std::unordered_map<TintKey, Held, TintKeyHash> tinted_;
    std::vector<SDL_Texture*> spareTints_;
};

}  // namespace engine
