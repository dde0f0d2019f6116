// The pointer step over clip trees: which clip is hit, the hover, press and
// click callbacks, the frames of buttons, and handlers that delete clips.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BuiltLibrary.h"
#include "LogCapture.h"
#include "MovieClip.h"
#include "SwfTags.h"

using namespace testsupport;
using engine::MovieClip;
using engine::PointerState;

namespace {

// Pad (20): a 10 x 10 box. Panel (21): a pad at the origin and, at
// (100, 0) and named "btn", button 30, whose up, over and down states show
// the box at scales 1, 2 and 3 and whose hit area is a 40 x 40 box.
SwfBuilder pointerMovie() {
    SwfBuilder movie;
    movie.tag(shapeBox(1, 0, 0, 10, 10)).tag(shapeBox(2, 0, 0, 40, 40));
    SwfBuilder pad;
    pad.tag(placeObject(placeAt(1, 1))).showFrame();
    movie.tag(defineSprite(20, 1, pad));
    std::vector<ButtonRecord> records(4);
    for (uint8_t i = 0; i < 4; ++i) {
        records[i].states = uint8_t(1 << i);
        records[i].character = i == 3 ? 2 : 1;
        records[i].depth = uint16_t(i + 1);
        const float scale = i == 3 ? 1.0f : float(i + 1);
        records[i].matrix = swfimport::Matrix{scale, 0, 0, scale, 0, 0};
    }
    movie.tag(defineButton2(30, records));
    SwfBuilder panel;
    Place button = placeAt(2, 30);
    button.name = "btn";
    button.matrix = swfimport::Matrix{1, 0, 0, 1, 100, 0};
    panel.tag(placeObject(placeAt(1, 20))).tag(placeObject(button)).showFrame();
    movie.tag(defineSprite(21, 1, panel));
    movie.tag(symbolClass({{20, "Pad"}, {21, "Panel"}}));
    return movie;
}

PointerState at(float x, float y, bool down = false, bool pressed = false, bool released = false) {
    return {x, y, down, pressed, released};
}
PointerState press(float x, float y) { return at(x, y, true, true, false); }
PointerState drag(float x, float y) { return at(x, y, true); }
PointerState release(float x, float y) { return at(x, y, false, false, true); }

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.reset();
        events.clear();
        library = libraryOf(pointerMovie());
        root = MovieClip::createEmpty(library.get());
        a = addPad("A", 0);
        b = addPad("B", 20);
    }

    void TearDown() override { MovieClip::flushDeferredDeletes(); }

    // A pad at x whose four callbacks record themselves in `events`.
    MovieClip* addPad(const std::string& name, float x) {
        MovieClip* pad = root->attach(name, MovieClip::create(library.get(), "Pad"));
        pad->hasPosition = true;
        pad->x = x;
        pad->onRollOver = [this, name] { events.push_back(name + " over"); };
        pad->onRollOut = [this, name] { events.push_back(name + " out"); };
        pad->onPress = [this, name] { events.push_back(name + " press"); };
        pad->onClick = [this, name] { events.push_back(name + " click"); };
        return pad;
    }

    void step(const PointerState& state) { root->updatePointer({}, state); }

    std::unique_ptr<engine::SymbolLibrary> library;
    std::unique_ptr<MovieClip> root;
    MovieClip* a = nullptr;
    MovieClip* b = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PointerTest, ClickSequences) {
    struct Case {
        const char* name;
        std::vector<PointerState> steps;
        Events events;
    };
    const std::vector<Case> cases = {
        {"press and release in one tick", {at(5, 5, false, true, true)}, {"A over", "A press", "A click"}},
        {"press over A, release over B",
         {press(5, 5), drag(25, 5), release(25, 5)},
         {"A over", "A press", "A out", "B over"}},
        {"press over A, leave and come back",
         {press(5, 5), drag(60, 5), release(5, 5)},
         {"A over", "A press", "A out", "A over", "A click"}},
        {"press on nothing, release over A", {press(60, 5), release(5, 5)}, {"A over"}},
        {"across and off", {at(5, 5), at(25, 5), at(60, 5), at(25, 5), at(-1, -1)},
         {"A over", "A out", "B over", "B out", "B over", "B out"}},
    };
    const LogCapture quiet;
    for (const Case& c : cases) {
        SetUp();  // a fresh tree: deleting the old one ends its hover and press
        for (const PointerState& state : c.steps) step(state);
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(MovieClip::pressedClip, nullptr) << c.name;
    }
}

TEST_F(PointerTest, PressesAreLogged) {
    const LogCapture log;
    step(press(45.4f, 5));
    EXPECT_TRUE(log.contains("POINTER 45,5 on nothing"));
    EXPECT_EQ(MovieClip::pressedClip, nullptr);
    step(release(45.4f, 5));
    step(press(5.6f, 4.4f));
    EXPECT_TRUE(log.contains("POINTER 6,4 on clip"));
    EXPECT_EQ(MovieClip::pressedClip, a);
}

TEST_F(PointerTest, WhichClipIsHit) {
    EXPECT_EQ(root->hitTest({}, 5, 5), a);
    EXPECT_EQ(root->hitTest({}, 10, 10), a) << "edges count";
    EXPECT_EQ(root->hitTest({}, 15, 5), nullptr);
    EXPECT_EQ(root->hitTest(engine::Affine{2, 0, 0, 2, 0, 0}, 15, 5), a) << "under the root's transform";

    b->x = 0;  // overlapping: the clip attached last is on top
    EXPECT_EQ(root->hitTest({}, 5, 5), b);
    b->visible = false;
    EXPECT_EQ(root->hitTest({}, 5, 5), a);
    a->mouseEnabled = false;
    EXPECT_EQ(root->hitTest({}, 5, 5), nullptr);

    // Only onRollOut set: not hittable, so the container decides.
    a->mouseEnabled = true;
    a->onClick = a->onPress = a->onRollOver = nullptr;
    EXPECT_EQ(root->hitTest({}, 5, 5), nullptr);
    root->onClick = [] {};
    EXPECT_EQ(root->hitTest({}, 5, 5), root.get());

    // Without mouseChildren the container is hit over its children.
    a->onClick = [] {};
    EXPECT_EQ(root->hitTest({}, 5, 5), a);
    root->mouseChildren = false;
    EXPECT_EQ(root->hitTest({}, 5, 5), root.get());
    root->mouseEnabled = false;
    EXPECT_EQ(root->hitTest({}, 5, 5), nullptr);
}

TEST_F(PointerTest, ButtonStates) {
    MovieClip* panel = root->attach("panel", MovieClip::create(library.get(), "Panel"));
    MovieClip* button = panel->getChildByName("btn");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isButton);
    EXPECT_FALSE(button->playing);
    EXPECT_EQ(button->currentFrame, 0);
    const auto shownDepth = [&] {
        return button->children.size() == 1 ? int(button->children[0].track->depth) : -1;
    };
    EXPECT_EQ(shownDepth(), 1);

    const LogCapture log;
    step(at(130, 30));  // in the hit area, outside the up state's box
    EXPECT_EQ(MovieClip::hoverClip, button);
    EXPECT_EQ(button->currentFrame, 1);
    EXPECT_EQ(shownDepth(), 2);
    step(press(130, 30));
    EXPECT_TRUE(log.contains("POINTER 130,30 on button"));
    EXPECT_EQ(button->currentFrame, 2);
    EXPECT_TRUE(button->pointerDown);
    EXPECT_EQ(shownDepth(), 3);
    root->advanceFrame();
    EXPECT_EQ(button->currentFrame, 2) << "hit by the latest pointer step: kept";

    step(at(300, 30));
    EXPECT_EQ(button->currentFrame, 2) << "kept until its next step";
    root->advanceFrame();
    EXPECT_EQ(button->currentFrame, 0);
    EXPECT_EQ(shownDepth(), 1);

    step(at(130, 30));
    auto other = MovieClip::createEmpty(library.get());
    other->updatePointer({}, at(130, 30));  // another tree's step: this one was not hit by the latest
    root->advanceFrame();
    EXPECT_EQ(button->currentFrame, 0);

    button->mouseEnabled = false;
    EXPECT_EQ(root->hitTest({}, 130, 30), nullptr);
}

TEST_F(PointerTest, HandlerDetachingItsOwnClip) {
    auto alive = std::make_shared<int>();
    const std::weak_ptr<int> watch = alive;
    a->onClick = [this, alive = std::move(alive)] {
        root->detach(a);
        a->visible = false;  // still valid inside its own handler
        events.push_back("A detached");
    };
    step(press(5, 5));
    step(release(5, 5));
    EXPECT_EQ(events, (Events{"A over", "A press", "A detached"}));
    EXPECT_EQ(root->attached.size(), 1u);
    EXPECT_EQ(root->hitTest({}, 5, 5), nullptr) << "no longer hit";
    EXPECT_EQ(MovieClip::hoverClip, a);
    MovieClip::flushDeferredDeletes();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(MovieClip::hoverClip, nullptr);
}

TEST_F(PointerTest, HandlersDeletingClipsOutright) {
    // The old hover clip's roll-out deletes the new one before its roll-over.
    a->onRollOut = [this] {
        events.push_back("A out");
        root->attached.pop_back();
    };
    step(at(5, 5));
    step(at(25, 5));
    EXPECT_EQ(events, (Events{"A over", "A out"}));
    EXPECT_EQ(MovieClip::hoverClip, nullptr);

    // A press handler that deletes the whole tree, itself included.
    a->onPress = [this] {
        root.reset();
        events.push_back("A press");  // `this` comes from the handler, which the reset deleted with its clip
    };
    events.clear();
    MovieClip* oldRoot = root.get();
    oldRoot->updatePointer({}, at(5, 5, true, true, true));
    EXPECT_EQ(events, (Events{"A over", "A press"}));
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(MovieClip::hoverClip, nullptr);
    EXPECT_EQ(MovieClip::pressedClip, nullptr);
}
