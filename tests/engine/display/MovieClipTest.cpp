// Movie clips on libraries built from small movies: playback, gotos, frame
// actions, display-list rebuilds, attached clips, overrides, masks, lookups,
// bounds and the guards against sprites that place themselves.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <SDL3/SDL_rect.h>
#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "BuiltLibrary.h"
#include "FrameScripts.h"
#include "IndexedSwf.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "SwfTags.h"
#include "TextBuilder.h"
#include "TextRenderer.h"

using namespace testsupport;
using engine::MovieClip;

namespace {

// The classes the tests play, each a sprite of its own:
//   Counter (10): three frames of one box; frame 0 stops nothing.
//   Jumper (11): five frames labelled a@1 and b@3.
//   Spin (12): two frames.
//   Stage (13): four frames of display-list changes (see DisplayListAcrossKeyframes).
//   Holder (14): places Flag (15, named "flag") whose first child is Pole (16, five frames).
//   Looper (17): five frames whose actions jump 1 -> 2 -> 3 -> 4 -> 1.
//   Boxes (18): a box, a named Spin, a mask and a faded box (bounds and lookups).
SwfBuilder clipMovie() {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10)).tag(shapeBox(2, 0, 0, 100, 100));

    SwfBuilder counter;
    counter.tag(placeObject(placeAt(1, 1))).showFrame().showFrame().showFrame();
    movie.tag(defineSprite(10, 3, counter));

    SwfBuilder jumper;
    jumper.showFrame().tag(frameLabel("a")).showFrame().showFrame().tag(frameLabel("b")).showFrame().showFrame();
    movie.tag(defineSprite(11, 5, jumper));

    SwfBuilder spin;
    spin.tag(placeObject(placeAt(1, 1))).showFrame().showFrame();
    movie.tag(defineSprite(12, 2, spin));

    SwfBuilder stage;
    Place first = placeAt(1, 12);
    first.name = "spin";
    Place moved;
    moved.depth = 1;
    moved.move = true;
    moved.matrix = swfimport::Matrix{1, 0, 0, 1, 30, 0};
    Place second = placeAt(1, 12);
    second.name = "spin";
    stage.tag(placeObject(first)).tag(placeObject(placeAt(3, 10))).showFrame();  // frame 0
    stage.tag(placeObject(moved)).tag(placeObject(placeAt(2, 11))).showFrame();   // frame 1
    stage.tag(removeObject2(1)).tag(placeObject(second)).showFrame();             // frame 2
    stage.showFrame();                                                            // frame 3
    movie.tag(defineSprite(13, 4, stage));

    SwfBuilder pole;
    pole.tag(placeObject(placeAt(1, 1))).showFrame().showFrame().showFrame().showFrame().showFrame();
    movie.tag(defineSprite(16, 5, pole));
    SwfBuilder flag;
    flag.tag(placeObject(placeAt(1, 16))).showFrame();
    movie.tag(defineSprite(15, 1, flag));
    SwfBuilder holder;
    Place flagPlace = placeAt(1, 15);
    flagPlace.name = "flag";
    holder.tag(placeObject(flagPlace)).showFrame().showFrame();
    movie.tag(defineSprite(14, 2, holder));

    SwfBuilder looper;
    looper.showFrame().showFrame().showFrame().showFrame().showFrame();
    movie.tag(defineSprite(17, 5, looper));

    SwfBuilder boxes;
    Place box = placeAt(1, 1);
    box.name = "box";
    box.matrix = swfimport::Matrix{1, 0, 0, 1, 5, 5};
    Place spinAt = placeAt(2, 12);
    spinAt.name = "spin";
    spinAt.matrix = swfimport::Matrix{1, 0, 0, 1, 50, 0};
    Place mask = placeAt(3, 2);
    mask.clipDepth = 4;
    mask.name = "mask";
    Place faded = placeAt(5, 2);
    faded.cxform = swfimport::Cxform{1, 1, 1, 0, 0, 0, 0, 0};
    boxes.tag(placeObject(box)).tag(placeObject(spinAt)).tag(placeObject(mask)).tag(placeObject(faded));
    boxes.showFrame();
    movie.tag(defineSprite(18, 1, boxes));

    movie.tag(symbolClass({{10, "Counter"},
                           {11, "Jumper"},
                           {12, "Spin"},
                           {13, "Stage"},
                           {14, "Holder"},
                           {16, "Pole"},
                           {17, "Looper"},
                           {18, "Boxes"}}));
    return movie;
}

struct State {
    int32_t frame, previous;
    bool playing;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "{" << s.frame << ", " << s.previous << ", " << (s.playing ? "playing" : "stopped") << "}";
}

State stateOf(const MovieClip& clip) { return {clip.currentFrame, clip.previousFrame, clip.playing}; }

class MovieClipTest : public ::testing::Test {
protected:
    std::unique_ptr<MovieClip> make(const char* className, std::string_view scripts = {}) {
        library = libraryOf(clipMovie(), scripts);
        auto clip = MovieClip::create(library.get(), className);
        EXPECT_NE(clip, nullptr) << className;
        return clip;
    }

    void TearDown() override { MovieClip::flushDeferredDeletes(); }

    std::unique_ptr<engine::SymbolLibrary> library;
};

float boundsWidth(const MovieClip& clip) {
    float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
    float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
    clip.accumulateBounds({}, minX, minY, maxX, maxY);
    return maxX - minX;
}

}  // namespace

TEST_F(MovieClipTest, PlayStopAndLoop) {
    auto clip = make("Counter", "Counter 0 stop - 0\n");
    EXPECT_EQ(stateOf(*clip), (State{0, -1, false})) << "frame 0's stop runs at construction";
    clip->playing = true;
    std::vector<State> seen;
    for (int i = 0; i < 4; ++i) {
        clip->advanceFrame();
        seen.push_back(stateOf(*clip));
        clip->playing = true;
    }
    // The loop back to frame 0 has no previous frame and runs frame 0's stop again.
    const std::vector<State> expected = {{1, 0, true}, {2, 1, true}, {0, -1, false}, {1, 0, true}};
    EXPECT_EQ(seen, expected);
    clip->playing = false;
    clip->advanceFrame();
    EXPECT_EQ(stateOf(*clip), (State{1, 1, false}));
}

TEST_F(MovieClipTest, OneFrameTimelineNeverStepsNorRerunsActions) {
    auto boxes = make("Boxes", "Boxes 0 stop - 0\n");
    EXPECT_FALSE(boxes->playing);
    boxes->playing = true;
    for (int i = 0; i < 3; ++i) boxes->advanceFrame();
    EXPECT_EQ(stateOf(*boxes), (State{0, 0, true}));
}

TEST_F(MovieClipTest, GotoByFrameAndLabel) {
    auto clip = make("Jumper", "Jumper 3 stop - 0\nJumper 4 play - 0\n");
    struct Step {
        const char* what;
        std::function<void(MovieClip&)> action;
        State after;
    };
    const std::vector<Step> steps = {
        {"to frame 2 stopped", [](MovieClip& c) { c.gotoFrame(2, false); }, {2, -1, false}},
        {"past the end", [](MovieClip& c) { c.gotoFrame(99, false); }, {4, -1, true}},
        {"before the start", [](MovieClip& c) { c.gotoFrame(-5, false); }, {0, -1, false}},
        {"label b, playing: its stop runs", [](MovieClip& c) { EXPECT_TRUE(c.gotoLabel("b", true)); }, {3, -1, false}},
        {"the same frame only plays", [](MovieClip& c) { c.gotoFrame(3, true); }, {3, -1, true}},
        {"unknown label", [](MovieClip& c) { EXPECT_FALSE(c.gotoLabel("B", false)); }, {3, -1, true}},
        {"a step", [](MovieClip& c) { c.advanceFrame(); }, {4, 3, true}},
        {"setFrame runs nothing", [](MovieClip& c) { c.setFrame(3); }, {3, -1, true}},
        {"label a", [](MovieClip& c) { EXPECT_TRUE(c.gotoLabel("a", false)); }, {1, -1, false}},
    };
    for (const Step& step : steps) {
        step.action(*clip);
        EXPECT_EQ(stateOf(*clip), step.after) << step.what;
    }
    EXPECT_EQ(clip->currentLabel(), "a");
    clip->gotoFrame(2, false);
    EXPECT_EQ(clip->currentLabel(), "");
}

TEST_F(MovieClipTest, FrameActionsRunInOrderAndStopAtAGoto) {
    struct Case {
        const char* scripts;
        State after;  // after one step from frame 0
    };
    const std::vector<Case> cases = {
        // stop, then a goto to a known label: plays from there; the last stop never runs.
        {"Jumper 1 stop - 0\nJumper 1 gotoAndPlay b 0\nJumper 1 stop - 0\n", {3, -1, true}},
        // an unknown label ends the frame's actions: stays stopped on frame 1.
        {"Jumper 1 stop - 0\nJumper 1 gotoAndPlay nowhere 0\nJumper 1 play - 0\n", {1, 0, false}},
        // frame numbers count from 1; 0 names no frame and ends the actions.
        {"Jumper 1 gotoAndStop - 5\n", {4, -1, false}},
        {"Jumper 1 gotoAndStop - 0\nJumper 1 stop - 0\n", {1, 0, true}},
        // a goto to the frame shown only sets the play state, and still ends the actions.
        {"Jumper 1 gotoAndStop - 2\nJumper 1 play - 0\n", {1, 0, false}},
        {"Jumper 1 stop - 0\nJumper 1 play - 0\nJumper 1 stop - 0\n", {1, 0, false}},
    };
    for (const Case& c : cases) {
        auto clip = make("Jumper", c.scripts);
        clip->advanceFrame();
        EXPECT_EQ(stateOf(*clip), c.after) << c.scripts;
    }
}

TEST_F(MovieClipTest, JumpsBetweenFramesEndAfterNineLevels) {
    // Levels 0 to 8 run frames 1, 2, 3, 4, 1, 2, 3, 4, 1; the ninth goto lands on
    // frame 2 without running its actions.
    auto clip = make("Looper",
                     "Looper 1 gotoAndStop - 3\nLooper 2 gotoAndStop - 4\n"
                     "Looper 3 gotoAndStop - 5\nLooper 4 gotoAndStop - 2\n");
    clip->gotoFrame(1, true);
    EXPECT_EQ(stateOf(*clip), (State{2, -1, false}));
}

TEST_F(MovieClipTest, ChildActionSendsTheNamedChildsFirstChild) {
    auto holder = make("Holder", "Holder 0 child flag 3\nHolder 0 stop - 0\n");
    MovieClip* flag = holder->getChildByName("flag");
    ASSERT_NE(flag, nullptr);
    MovieClip* pole = flag->firstClip();
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(stateOf(*pole), (State{2, -1, false}));
    EXPECT_FALSE(holder->playing) << "the next action follows a child action";

    holder.reset();
    holder = make("Holder", "Holder 0 child nobody 3\nHolder 0 stop - 0\n");
    EXPECT_TRUE(holder->playing) << "a missing child ends the frame's actions";
    EXPECT_EQ(holder->getChildByName("flag")->firstClip()->currentFrame, 0);
}

TEST_F(MovieClipTest, DisplayListAcrossKeyframes) {
    auto stage = make("Stage");
    ASSERT_EQ(stage->children.size(), 2u);
    MovieClip* spin = stage->getChildByName("spin");
    ASSERT_NE(spin, nullptr);
    spin->rotation = 7;  // game state on the instance
    const auto depths = [&] {
        std::vector<int> d;
        for (const auto& c : stage->children) d.push_back(c.track->depth);
        return d;
    };
    EXPECT_EQ(depths(), (std::vector<int>{1, 3}));

    stage->advanceFrame();  // a move on the same track keeps the instance, and it steps
    EXPECT_EQ(depths(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stage->getChildByName("spin"), spin);
    EXPECT_EQ(spin->currentFrame, 1);
    EXPECT_EQ(stage->children[1].clip->currentFrame, 0) << "a new child starts on frame 0";
    engine::Affine placed;
    ASSERT_TRUE(stage->getChildPlacement("spin", placed));
    EXPECT_EQ(placed.tx, 30);

    stage->advanceFrame();  // removed and placed again: a new instance
    MovieClip* again = stage->getChildByName("spin");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->rotation, 0);
    EXPECT_EQ(again->currentFrame, 0);
    EXPECT_EQ(stage->children[1].clip->currentFrame, 1) << "the child placed before steps once per tick";
    EXPECT_EQ(depths(), (std::vector<int>{1, 2, 3}));

    stage->advanceFrame();
    stage->advanceFrame();  // back to frame 0: the tracks of frames 1 to 3 end
    EXPECT_EQ(depths(), (std::vector<int>{1, 3}));
}

TEST_F(MovieClipTest, StoppedAndInvisibleClipsStillStepTheirChildren) {
    auto stage = make("Stage");
    stage->playing = false;
    stage->visible = false;
    MovieClip* spin = stage->getChildByName("spin");
    stage->advanceFrame();
    EXPECT_EQ(stage->currentFrame, 0);
    EXPECT_EQ(spin->currentFrame, 1);
}

TEST_F(MovieClipTest, AttachedClips) {
    make("Spin");
    auto root = MovieClip::createEmpty(library.get());
    MovieClip* a = root->attach("a", MovieClip::create(library.get(), "Spin"));
    MovieClip* b = root->attach("b", MovieClip::create(library.get(), "Counter"));
    MovieClip* c = root->attachBelow("c", MovieClip::create(library.get(), "Spin"));
    EXPECT_EQ(root->attach("none", nullptr), nullptr);
    ASSERT_EQ(root->attached.size(), 3u);
    EXPECT_EQ(root->attached[0].clip.get(), c);
    EXPECT_TRUE(root->attached[0].below);
    EXPECT_EQ(root->attached[1].clip.get(), a);
    EXPECT_FALSE(root->attached[2].below);
    EXPECT_EQ(root->firstClip(), c) << "an empty display list leaves the first attached clip";

    root->advanceFrame();
    EXPECT_EQ(a->currentFrame, 1);
    EXPECT_EQ(b->currentFrame, 1);

    auto alive = std::make_shared<int>();
    const std::weak_ptr<int> watch = alive;
    b->onClick = [alive = std::move(alive)] {};
    root->detach(b);
    root->detach(b);  // no longer attached here: nothing
    EXPECT_EQ(root->attached.size(), 2u);
    b->advanceFrame();  // still usable until the flush
    EXPECT_EQ(b->currentFrame, 2);
    root->advanceFrame();
    EXPECT_EQ(b->currentFrame, 2) << "a detached clip is no longer stepped";
    EXPECT_FALSE(watch.expired());
    MovieClip::flushDeferredDeletes();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(MovieClip::deferredDeletes.empty());
}

TEST_F(MovieClipTest, OverridesAndTextItems) {
    auto clip = make("Boxes");
    clip->setText("title", "one");
    clip->setText("score", "10");
    clip->setText("title", "two");
    clip->setChildAlpha("box", 0.5f);
    clip->setChildAlpha("box", 0.25f);
    using Texts = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(clip->textOverrides, (Texts{{"title", "two"}, {"score", "10"}}));
    EXPECT_EQ(clip->alphaOverrides, (std::vector<std::pair<std::string, float>>{{"box", 0.25f}}));

    engine::TextItem item;
    item.text = "hello";
    clip->addTextItem("greeting", item)->size = 30;
    clip->addTextItem("greeting", item);
    ASSERT_NE(clip->findTextItem("greeting"), nullptr);
    EXPECT_EQ(clip->findTextItem("greeting")->size, 30) << "the first of that name";
    EXPECT_EQ(clip->findTextItem("farewell"), nullptr);
}

TEST_F(MovieClipTest, MasksKeepTheirLinksConsistent) {
    make("Spin");
    auto a = MovieClip::create(library.get(), "Spin");
    auto b = MovieClip::create(library.get(), "Spin");
    auto m = MovieClip::create(library.get(), "Spin");
    a->setMask(m.get());
    EXPECT_EQ(m->maskedClip, a.get());
    b->setMask(m.get());  // one mask masks one clip
    EXPECT_EQ(a->mask, nullptr);
    EXPECT_EQ(m->maskedClip, b.get());

    a->mask = m.get();  // game code may write the member directly
    a.reset();
    EXPECT_EQ(m->maskedClip, b.get()) << "only a back-pointer to the deleted clip is cleared";
    m.reset();
    EXPECT_EQ(b->mask, nullptr);

    auto n = MovieClip::create(library.get(), "Spin");
    b->setMask(n.get());
    b->setMask(nullptr);
    EXPECT_EQ(n->maskedClip, nullptr);
    b->setMask(n.get());
    b.reset();
    EXPECT_EQ(n->maskedClip, nullptr);
}

TEST_F(MovieClipTest, LookupsAndBounds) {
    auto boxes = make("Boxes");
    ASSERT_EQ(boxes->children.size(), 4u);
    EXPECT_EQ(boxes->firstClip(), nullptr) << "the first entry is a shape";
    EXPECT_EQ(boxes->getChildByName("box"), nullptr) << "shapes are no child clips";
    MovieClip* spin = boxes->getChildByName("spin");
    ASSERT_NE(spin, nullptr);
    engine::Affine placed;
    ASSERT_TRUE(boxes->getChildPlacement("box", placed));
    EXPECT_EQ(placed.tx, 5);
    placed.tx = 99;
    EXPECT_FALSE(boxes->getChildPlacement("nothing", placed));
    EXPECT_EQ(placed.tx, 99);
    std::vector<std::string> names;
    boxes->forEachChild([&](const std::string& name, MovieClip* clip) {
        names.push_back(name);
        EXPECT_NE(clip, nullptr);
    });
    EXPECT_EQ(names, std::vector<std::string>{"spin"});
    // The box at 5 and the spin's box at 50 count; the mask and the faded box do not.
    float minX = engine::kEmptyBoundsMin, minY = engine::kEmptyBoundsMin;
    float maxX = engine::kEmptyBoundsMax, maxY = engine::kEmptyBoundsMax;
    boxes->accumulateBounds(engine::Affine{2, 0, 0, 2, 1, 0}, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 11);
    EXPECT_EQ(maxX, 121);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 30);

    spin->hasPosition = true;
    spin->x = 200;
    EXPECT_EQ(boundsWidth(*boxes), 205);
    spin->visible = false;
    EXPECT_EQ(boundsWidth(*boxes), 10);

    MovieClip* extra = boxes->attach("extra", MovieClip::create(library.get(), "Spin"));
    EXPECT_EQ(boxes->getChildByName("extra"), nullptr) << "attached clips are not searched";
    extra->hasPosition = true;
    extra->x = -20;
    extra->rotation = 90;  // the 10 x 10 box turns to the left of x = -20
    float minX2 = engine::kEmptyBoundsMin, minY2 = engine::kEmptyBoundsMin;
    float maxX2 = engine::kEmptyBoundsMax, maxY2 = engine::kEmptyBoundsMax;
    boxes->accumulateBounds({}, minX2, minY2, maxX2, maxY2);
    EXPECT_NEAR(minX2, -30, 1e-4);
    EXPECT_EQ(maxX2, 15);
}

TEST_F(MovieClipTest, UnknownClassesGiveNoClip) {
    make("Spin");
    EXPECT_EQ(MovieClip::create(library.get(), "Nobody"), nullptr);
    EXPECT_EQ(MovieClip::create(nullptr, "Spin"), nullptr);
    auto empty = MovieClip::createEmpty(library.get());
    EXPECT_EQ(empty->timeline->frameCount, 1);
    EXPECT_TRUE(empty->children.empty());
    empty->advanceFrame();
    EXPECT_EQ(empty->currentFrame, 0);
}

// Sprites that place themselves, directly or through others, and chains
// deeper than clips may nest: the offending tracks get no clip.
TEST(MovieClipNesting, SelfPlacingSpritesLoadWithoutACrash) {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10));
    SwfBuilder self;
    self.tag(placeObject(placeAt(1, 1))).tag(placeObject(placeAt(2, 5))).showFrame().showFrame();
    movie.tag(defineSprite(5, 2, self));
    SwfBuilder a, b;
    a.tag(placeObject(placeAt(1, 7))).showFrame();
    b.tag(placeObject(placeAt(1, 6))).showFrame();
    movie.tag(defineSprite(6, 1, a)).tag(defineSprite(7, 1, b));
    // A chain of 100 distinct sprites, 100 placing 101 and so on.
    for (uint16_t id = 199; id >= 100; --id) {
        SwfBuilder level;
        if (id < 199) level.tag(placeObject(placeAt(1, uint16_t(id + 1))));
        level.showFrame();
        movie.tag(defineSprite(id, 1, level));
    }
    movie.tag(placeObject(placeAt(1, 5))).tag(placeObject(placeAt(2, 6))).tag(placeObject(placeAt(3, 100)));
    movie.showFrame();
    const auto library = libraryOf(movie);

    MovieClip root(library.get(), library->findTimeline(0));
    ASSERT_EQ(root.children.size(), 3u);
    MovieClip* self5 = root.children[0].clip.get();
    ASSERT_NE(self5, nullptr);
    ASSERT_EQ(self5->children.size(), 2u);
    EXPECT_EQ(self5->children[1].clip, nullptr) << "sprite 5 inside sprite 5";
    MovieClip* a6 = root.children[1].clip.get();
    MovieClip* b7 = a6->firstClip();
    ASSERT_NE(b7, nullptr);
    EXPECT_EQ(b7->children.size(), 1u);
    EXPECT_EQ(b7->firstClip(), nullptr) << "sprite 6 inside 7 inside 6";

    int depth = 1;  // the root
    for (const MovieClip* c = root.children[2].clip.get(); c; c = c->firstClip()) ++depth;
    EXPECT_EQ(depth, 64);

    for (int i = 0; i < 3; ++i) root.advanceFrame();
    EXPECT_EQ(self5->children[1].clip, nullptr);
}

namespace {

size_t clipsIn(const MovieClip& clip) {
    size_t n = 1;
    for (const MovieClip::Child& child : clip.children)
        if (child.clip) n += clipsIn(*child.clip);
    return n;
}

size_t placementsIn(const MovieClip& clip) {
    size_t n = clip.children.size();
    for (const MovieClip::Child& child : clip.children)
        if (child.clip) n += placementsIn(*child.clip);
    return n;
}

}  // namespace

// Forty sprites, each placing the next twice, would make a tree of 2^40
// clips: the tree stops at the bound of placements, says so once, and the
// library's other clips find no room until it is gone.
TEST(MovieClipNesting, SpritesThatFanOutStopAtTheBoundOfAllClips) {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10));
    for (uint16_t id = 139; id >= 100; --id) {
        SwfBuilder level;
        const uint16_t next = id == 139 ? 1 : uint16_t(id + 1);
        level.tag(placeObject(placeAt(1, next))).tag(placeObject(placeAt(2, next))).showFrame();
        movie.tag(defineSprite(id, 1, level));
    }
    movie.tag(symbolClass({{100, "Fan"}, {130, "Small"}}));
    const auto library = libraryOf(movie);

    LogCapture log;
    std::unique_ptr<MovieClip> fan = MovieClip::create(library.get(), "Fan");
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(placementsIn(*fan), MovieClip::kMaxPlacements);
    EXPECT_EQ(log.count("Clips of more than 131072 placements in all"), 1u);
    for (int i = 0; i < 2; ++i) fan->advanceFrame();
    EXPECT_EQ(placementsIn(*fan), MovieClip::kMaxPlacements);

    // Sprite 130 and its nine levels below would be 2^10 - 1 clips: while
    // the fan holds the bound, another clip, attached or not, is empty.
    std::unique_ptr<MovieClip> small = MovieClip::create(library.get(), "Small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(clipsIn(*small), 1u);
    MovieClip* attached = fan->attach("small", MovieClip::create(library.get(), "Small"));
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(clipsIn(*attached), 1u);
    EXPECT_EQ(log.count("Clips of more than"), 1u);

    fan.reset();
    small = MovieClip::create(library.get(), "Small");
    EXPECT_EQ(clipsIn(*small), 1023u);
}

// Two sprites of 65535 shapes fill the clips to their bound, and their
// second frame puts new shapes in the place of all of them: those that go
// leave their room to those that come, and none is left out.
TEST(MovieClipNesting, ClipsAtTheirBoundReplaceTheirPlacements) {
    constexpr uint32_t kShapes = (MovieClip::kMaxPlacements - 2) / 2;
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10));
    SwfBuilder crowd;
    for (int frame = 0; frame < 2; ++frame) {
        for (uint32_t depth = 1; depth <= kShapes; ++depth) {
            if (frame == 1) crowd.tag(removeObject2(uint16_t(depth)));
            crowd.tag(placeObject(placeAt(uint16_t(depth), 1)));
        }
        crowd.showFrame();
    }
    movie.tag(defineSprite(100, 2, crowd));
    movie.tag(placeObject(placeAt(1, 100))).tag(placeObject(placeAt(2, 100))).showFrame();
    const auto library = libraryOf(movie);

    const LogCapture log;
    MovieClip root(library.get(), library->findTimeline(0));
    ASSERT_EQ(placementsIn(root), MovieClip::kMaxPlacements);
    const engine::Track* first = root.children[0].clip->children[0].track;
    root.advanceFrame();
    EXPECT_EQ(placementsIn(root), MovieClip::kMaxPlacements);
    for (const MovieClip::Child& sprite : root.children) {
        ASSERT_EQ(sprite.clip->currentFrame, 1);
        EXPECT_NE(sprite.clip->children[0].track, first) << "the second frame's own shapes";
    }
    EXPECT_FALSE(log.contains("Clips of more than"));
}

// Frame actions as the importer extracts them from a class's bytecode:
// frame 0 sends the flag's pole to frame 3 and stops, frame 1 plays from frame 1.
TEST(MovieClipScripts, ActionsExtractedByTheImporterPlay) {
    AbcBuilder abc;
    abc.addClass("Intro", "game.screens")
        .timeline({{0, abc.code()
                           .getlocal0()
                           .getproperty("flag")
                           .pushbyte(0)
                           .callproperty("getChildAt", 1)
                           .pushbyte(3)
                           .callpropvoid("gotoAndStop", 1)
                           .findpropstrict("stop")
                           .callpropvoid("stop", 0)},
                    {1, abc.code().findpropstrict("gotoAndPlay").pushbyte(1).callpropvoid("gotoAndPlay", 1)}});
    SwfBuilder movie = clipMovie();
    movie.tag(symbolClass({{14, "game.screens.Intro"}})).tag(doAbc2(abc.build()));
    const std::vector<uint8_t> file = movie.build();
    size_t skipped = 0;
    const std::string text = swfimport::frameScriptsText(indexedSwf(file).index.abcTags, skipped);
    EXPECT_EQ(skipped, 0u);
    const auto library = libraryOf(movie, text);

    auto intro = MovieClip::create(library.get(), "game.screens.Intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->playing);
    MovieClip* pole = intro->getChildByName("flag")->firstClip();
    EXPECT_EQ(stateOf(*pole), (State{2, -1, false}));
    pole->gotoFrame(0, true);
    intro->playing = true;
    intro->advanceFrame();  // frame 1 goes back to frame 0, whose actions run again
    EXPECT_EQ(stateOf(*intro), (State{0, -1, false}));
    EXPECT_EQ(stateOf(*pole), (State{2, -1, false}));
}

// What a screen shows, thing by thing, on a 100 x 100 stage: its backdrop (a
// shape as large as the stage) is left out; the panel's box, a field with
// text and a text item each count; a field without text, a hidden panel and
// a panel faded out by name show nothing.
TEST(MovieClipShownParts, AreWhatIsDrawnButTheBackdrop) {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 100, 100)).tag(shapeBox(2, 0, 0, 10, 10));
    for (const uint16_t id : {3, 4}) {
        EditTextFields field;
        field.id = id;
        field.bounds = swfimport::Rect{0, 400, 0, 200};
        movie.tag(tagcode::DefineEditText, editTextBody(field));
    }
    SwfBuilder panel;
    panel.tag(placeObject(placeAt(1, 2))).showFrame();
    movie.tag(defineSprite(10, 1, panel));
    const auto at = [](uint16_t depth, uint16_t character, float x, float y, const char* name) {
        Place place = placeAt(depth, character);
        place.matrix = swfimport::Matrix{1, 0, 0, 1, x, y};
        place.name = name;
        return place;
    };
    SwfBuilder screen;
    screen.tag(placeObject(at(1, 1, 0, 0, "backdrop")))
        .tag(placeObject(at(2, 10, 5, 5, "panel")))
        .tag(placeObject(at(3, 10, 80, 5, "hidden")))
        .tag(placeObject(at(4, 3, 60, 80, "title")))
        .tag(placeObject(at(5, 4, 10, 80, "empty")))
        .tag(placeObject(at(6, 10, 80, 50, "faded")))
        .showFrame();
    movie.tag(defineSprite(11, 1, screen));
    movie.tag(symbolClass({{11, "Screen"}}));
    const auto library = libraryOf(movie);

    engine::TextRenderer text;
    engine::TextField title;
    title.xMax = 20;
    title.yMax = 10;
    title.text = "GO";
    text.edits[3] = title;
    engine::TextField empty = title;
    empty.text.clear();
    text.edits[4] = empty;

    auto layer = MovieClip::createEmpty(library.get());
    MovieClip* shown = layer->attach("screen", MovieClip::create(library.get(), "Screen"));
    ASSERT_NE(shown, nullptr);
    shown->getChildByName("hidden")->visible = false;
    shown->setChildAlpha("faded", 0);
    shown->addTextItem("greeting", engine::TextItem{.size = 10, .x = 30, .y = 40, .width = 20, .text = "Hi"});

    const auto partsOf = [&](const engine::Affine& placed) {
        std::vector<std::array<float, 4>> parts;
        layer->forEachShownPart(placed, SDL_FRect{0, 0, 100, 100}, &text, [&](float x0, float y0, float x1, float y1) {
            parts.push_back({x0, y0, x1, y1});
        });
        return parts;
    };
    using Parts = std::vector<std::array<float, 4>>;
    EXPECT_EQ(partsOf({}), (Parts{{5, 5, 15, 15}, {60, 80, 80, 90}, {30, 40, 50, 52}}));
    // Moved down, the backdrop no longer covers the stage: it is a box like the others.
    EXPECT_EQ(partsOf(engine::Affine{1, 0, 0, 1, 0, 50}),
              (Parts{{0, 50, 100, 150}, {5, 55, 15, 65}, {60, 130, 80, 140}, {30, 90, 50, 102}}));
    MovieClip::flushDeferredDeletes();
}
