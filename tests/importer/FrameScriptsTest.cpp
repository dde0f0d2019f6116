/*
 * Builds small ActionScript bytecode blocks and checks which timeline actions the importer reads
 * from the frame methods that classes register with addFrameScript. The usual path is that
 * AbcBuilder writes a class, parse turns the bytes into an Abc, and frameScripts traces the
 * constructor and the registered methods into a list of actions per class. A counter passed by
 * reference goes up for calls that give no action. Later tests turn such lists into the lines of
 * the script file, or trace real Flash movies when the fixtures are present.
 */
#include "FrameScripts.h"

#include <functional>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "Fixtures.h"
#include "SwfIndex.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using testsupport::AbcBuilder;
using testsupport::AbcCode;

namespace {

// An expected action without its frame number, which the test checks apart because its cases
// register frame 0 only. The target holds a label or a child's name and is empty for a numbered
// frame; arg is 0 when a label is given. Comparison is exact, for the double too.
struct Op {
    std::string op;
    std::string target;
    double arg;
    bool operator==(const Op&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as Op. Without it a failed comparison would show the raw bytes of the struct.
void PrintTo(const Op& op, std::ostream* os) { *os << op.op << " '" << op.target << "' " << op.arg; }

// A block that does not parse marks the test as failed but does not stop it. Callers pass a
// temporary block and call frameScripts in the same expression, so the bytes live until the
// actions have been read.
Abc parse(const std::vector<uint8_t>& block) {
    Abc abc;
    EXPECT_TRUE(abc.parse(block.data(), block.size()));
    return abc;
}

// this.<child>.getChildAt(0), as the receiver of a following call.
AbcCode& firstChild(AbcCode& c, const std::string& child = "mc") {
    // The call consumes this.<child> and the index 0 and leaves one value, the child. What the
    // caller pushed earlier, such as the function of a cast, stays beneath it on the stack.
    return c.getlocal0().getproperty(child).pushbyte(0).callproperty("getChildAt", 1);
}
// Takes a temporary such as abc.code(), which cannot bind to the reference of the other overload.
// Inside, c is an lvalue, so the call goes to that other overload and not back to this one.
AbcCode firstChild(AbcCode&& c, const std::string& child) { return std::move(firstChild(c, child)); }

}  // namespace

// One frame method per case, registered for frame 0 of a timeline class.
TEST(FrameScripts, TimelineCallsOfAFrameMethod) {
    // Each case gives the statements of one method, the actions expected from them in order, and
    // how many calls must be counted as skipped. A case with no actions and no skips means that
    // the trace ended before it could judge a call.
    struct Case {
        const char* name;
        std::function<void(AbcCode&)> statements;
        std::vector<Op> ops;
        size_t skipped;
    } cases[] = {
        {"stop", [](AbcCode& c) { c.findpropstrict("stop").callpropvoid("stop", 0); }, {{"stop", "", 0}}, 0},
        {"play on this", [](AbcCode& c) { c.getlocal0().callpropvoid("play", 0); }, {{"play", "", 0}}, 0},
        {"stop used as a value", [](AbcCode& c) { c.findpropstrict("stop").callproperty("stop", 0).pop(); },
         {{"stop", "", 0}}, 0},
        {"go to a label",
         [](AbcCode& c) { c.findpropstrict("gotoAndStop").pushstring("end").callpropvoid("gotoAndStop", 1); },
         {{"gotoAndStop", "end", 0}}, 0},
        {"numbers of every kind",
         [](AbcCode& c) {
             // Arguments are kept as doubles and are not checked as frame numbers here: -300 and
             // 2.5 come through unchanged, and 4000000000, which is too large for a signed 32-bit
             // integer, must not turn negative.
             c.findpropstrict("gotoAndPlay").pushbyte(5).callpropvoid("gotoAndPlay", 1);
             c.findpropstrict("gotoAndPlay").pushshort(-300).callpropvoid("gotoAndPlay", 1);
             c.findpropstrict("gotoAndStop").pushint(70000).callpropvoid("gotoAndStop", 1);
             c.findpropstrict("gotoAndStop").pushuint(4000000000u).callpropvoid("gotoAndStop", 1);
             c.findpropstrict("gotoAndPlay").pushdouble(2.5).callpropvoid("gotoAndPlay", 1);
         },
         {{"gotoAndPlay", "", 5}, {"gotoAndPlay", "", -300}, {"gotoAndStop", "", 70000},
          {"gotoAndStop", "", 4000000000.0}, {"gotoAndPlay", "", 2.5}},
         0},
        {"stop with an argument", [](AbcCode& c) { c.findpropstrict("stop").pushbyte(1).callpropvoid("stop", 1); }, {},
         1},
        {"go to a reference", [](AbcCode& c) { c.getlocal0().getlex("where").callpropvoid("gotoAndStop", 1); }, {}, 1},
        {"go to without a frame", [](AbcCode& c) { c.getlocal0().callpropvoid("gotoAndPlay", 0); }, {}, 1},
        {"another call on this", [](AbcCode& c) { c.findpropstrict("trace").pushstring("hi").callpropvoid("trace", 1); },
         {}, 1},
        {"a named child itself",
         [](AbcCode& c) { c.getlocal0().getproperty("mc").pushbyte(2).callpropvoid("gotoAndStop", 1); }, {}, 1},
        {"first child cast by a call",
         [](AbcCode& c) {
             // The cast is an ordinary call with the child as its one argument: findpropstrict
             // pushes the receiver, firstChild pushes the argument. The trace must pass the child
             // through the call, or the gotoAndStop after it would have an unknown receiver and be
             // skipped.
             firstChild(c.findpropstrict("MovieClip")).callproperty("MovieClip", 1);
             c.pushbyte(3).callpropvoid("gotoAndStop", 1);
         },
         {{"child", "mc", 3}}, 0},
        {"first child without a cast",
         [](AbcCode& c) { firstChild(c).pushbyte(3).callpropvoid("gotoAndStop", 1); }, {{"child", "mc", 3}}, 0},
        {"first child cast with as",
         [](AbcCode& c) { firstChild(c).getlex("MovieClip").astypelate().pushbyte(3).callpropvoid("gotoAndStop", 1); },
         {{"child", "mc", 3}}, 0},
        {"first child cast through a function value",
         [](AbcCode& c) { firstChild(c.getlex("Sprite").getlocal0()).call(1).pushbyte(3).callpropvoid("gotoAndStop", 1); },
         {{"child", "mc", 3}}, 0},
        {"first child cast to DisplayObject",
         [](AbcCode& c) {
             // The same cast made with callproplex and another class name. It must be seen through
             // just like callproperty with MovieClip.
             firstChild(c.findpropstrict("DisplayObject")).callproplex("DisplayObject", 1);
             c.pushbyte(4).callpropvoid("gotoAndStop", 1);
         },
         {{"child", "mc", 4}}, 0},
        {"first child played, not stopped",
         [](AbcCode& c) { firstChild(c).pushbyte(3).callpropvoid("gotoAndPlay", 1); }, {}, 1},
        {"second child",
         [](AbcCode& c) {
             // Only index 0 makes a child action. The index 1 here leaves the receiver of
             // gotoAndStop unusable, so the call is counted and gives no action.
             c.getlocal0().getproperty("mc").pushbyte(1).callproperty("getChildAt", 1).pushbyte(3);
             c.callpropvoid("gotoAndStop", 1);
         },
         {}, 1},
        {"first child of a grandchild",
         [](AbcCode& c) {
             // A child action has room for one name, and this.a.b is two steps away from the
             // timeline, so the call is skipped and not recorded under a or b.
             c.getlocal0().getproperty("a").getproperty("b").pushbyte(0).callproperty("getChildAt", 1);
             c.pushbyte(2).callpropvoid("gotoAndStop", 1);
         },
         {}, 1},
        {"values that disturb nothing",
         [](AbcCode& c) {
             // The pushes and pops balance and debugline leaves the stack alone, so the play after
             // them is read as if they were not there and nothing is counted as skipped.
             c.findpropstrict("stop").callpropvoid("stop", 0).pushfalse().pop().pushnull().pop().debugline(7);
             c.findpropstrict("play").callpropvoid("play", 0);
         },
         {{"stop", "", 0}, {"play", "", 0}}, 0},
        {"an argument lost to arithmetic is unknown",
         [](AbcCode& c) {
             // The value of x is not known, so neither is the result of the operation on x and 1.
             // Two values must still become one, so that the call finds its receiver beneath a
             // single argument. The call is skipped and the trace goes on to stop.
             c.findpropstrict("gotoAndStop").getlex("x").pushbyte(1).op(0xA0).callpropvoid("gotoAndStop", 1);
             c.findpropstrict("stop").callpropvoid("stop", 0);
         },
         {{"stop", "", 0}}, 1},
        {"a jump skips code",
         [](AbcCode& c) { c.jump("on").findpropstrict("stop").callpropvoid("stop", 0).label("on").getlocal0().callpropvoid("play", 0); },
         {{"play", "", 0}}, 0},
        {"conditional branches are not taken",
         [](AbcCode& c) {
             // The condition is plainly true, yet the trace does not follow the branch but falls
             // through. So it records the stop that a player would jump over, and then reaches
             // play at the label.
             c.pushtrue().iftrue("on").findpropstrict("stop").callpropvoid("stop", 0);
             c.label("on").getlocal0().callpropvoid("play", 0);
         },
         {{"stop", "", 0}, {"play", "", 0}}, 0},
        {"a return ends the trace",
         [](AbcCode& c) { c.findpropstrict("stop").callpropvoid("stop", 0).returnvoid().getlocal0().callpropvoid("play", 0); },
         {{"stop", "", 0}}, 0},
        {"a jump past the end ends the trace",
         [](AbcCode& c) { c.findpropstrict("stop").callpropvoid("stop", 0).op(0x10).s24(1000).getlocal0().callpropvoid("play", 0); },
         {{"stop", "", 0}}, 0},
        {"an argument count beyond the code ends the trace",
         [](AbcCode& c) { c.findpropstrict("stop").callpropvoid("stop", 0x0FFFFFFF).getlocal0().callpropvoid("play", 0); },
         {}, 0},
        {"an operand cut by the end of the code",
         [](AbcCode& c) { c.findpropstrict("stop").callpropvoid("stop", 0).getlocal0().op(0x4F).u8(0x80); },
         {{"stop", "", 0}}, 0},
    };
    for (const Case& c : cases) {
        // A new builder for each case keeps the classes and names of one case out of the next. The
        // statements are written into code taken from the same builder that makes the block.
        AbcBuilder abc;
        AbcCode statements = abc.code();
        c.statements(statements);
        abc.addClass("Clip").timeline({{0, statements}});
        size_t skipped = 0;
        const Abc::FrameScripts scripts = parse(abc.build()).frameScripts(skipped);
        std::vector<Op> ops;
        // at() throws if the class has no entry, so the cases without actions also check that a
        // registered class is listed with an empty list.
        for (const Abc::FrameOp& op : scripts.at("Clip")) {
            EXPECT_EQ(op.frame, 0) << c.name;
            ops.push_back({op.op, op.target, op.arg});
        }
        EXPECT_EQ(ops, c.ops) << c.name;
        EXPECT_EQ(skipped, c.skipped) << c.name;
    }
}

// The 200,000th instruction of a method is not run: a frame method that
// loops forever stops after 199,999. Of its 66,665 calls the first 1,024
// are kept and the rest counted as skipped.
TEST(FrameScripts, ALoopEndsAtTheInstructionCap) {
    AbcBuilder abc;
    // Three instructions before the loop (getlocal_0, pushscope, nop) put
    // every 200,000th instruction on a call.
    abc.addClass("Loop").timeline(
        {{0, abc.code().nop().label("top").findpropstrict("stop").callpropvoid("stop", 0).jump("top")}});
    size_t skipped = 0;
    const auto scripts = parse(abc.build()).frameScripts(skipped);
    // The calls are instructions 5, 8, 11 and so on, 3k + 2 in general. The last one within
    // 199,999 is 3 * 66,665 + 2 = 199,997, and the next would be number 200,000, so a cap that is
    // off by one changes the count.
    EXPECT_EQ(scripts.at("Loop").size(), 1024u);
    EXPECT_EQ(skipped, 66665u - 1024u);
}

// Looks at which arguments of addFrameScript count as registrations. Each class below shows one
// form in its constructor, and all of them share one block, so the checks on the skipped counter
// cover them together.
TEST(FrameScripts, RegistrationOfFrameMethods) {
    AbcBuilder abc;
    const auto stop = [&] { return abc.code().getlocal0().pushscope().findpropstrict("stop").callpropvoid("stop", 0).returnvoid(); };
    const auto play = [&] { return abc.code().getlocal0().pushscope().getlocal0().callpropvoid("play", 0).returnvoid(); };

    // The form of the Flash compiler's own example: four arguments on this.
    abc.addClass("Pairs").method("frame1", stop()).method("frame5", play()).constructor(
        abc.code().getlocal0().pushbyte(0).getlocal0().getproperty("frame1").pushbyte(4).getlocal0()
            .getproperty("frame5").callpropvoid("addFrameScript", 4).returnvoid());
    // An odd last argument is ignored.
    abc.addClass("Odd").method("frame1", stop()).constructor(
        abc.code().getlocal0().pushbyte(0).getlocal0().getproperty("frame1").pushbyte(4)
            .callpropvoid("addFrameScript", 3).returnvoid());
    // Methods that are not this.<name>, names with no method or no body, getters.
    const uint32_t bodiless = abc.method();
    // The ten arguments are five pairs for frames 0 to 4: a plain name without this, a method
    // without a body, a getter, a name the class lacks, and a string that only looks like a path.
    // None of them may run the stop that frame1 holds.
    abc.addClass("Unusable")
        .method("frame1", stop())
        .instanceTrait({abc.qname("frame2"), 1, bodiless, 0, {}})
        .getter("frame3", stop())
        .constructor(abc.code().getlocal0().pushbyte(0).getlex("frame1").pushbyte(1).getlocal0().getproperty("frame2")
                         .pushbyte(2).getlocal0().getproperty("frame3").pushbyte(3).getlocal0().getproperty("nothing")
                         .pushbyte(4).pushstring("this.frame1").callpropvoid("addFrameScript", 10).returnvoid());
    // Frame numbers are truncated and kept in 16 bits; a later method of the same name wins.
    abc.addClass("Numbers").method("frame1", stop()).method("frame1", play()).constructor(
        abc.code().getlocal0().pushdouble(70000.7).getlocal0().getproperty("frame1").pushint(-1).getlocal0()
            .getproperty("frame1").callpropvoid("addFrameScript", 4).returnvoid());
    // Registered on something else, or not at all.
    abc.addClass("Elsewhere").method("frame1", stop()).constructor(
        abc.code().getlex("other").pushbyte(0).getlocal0().getproperty("frame1").callpropvoid("addFrameScript", 2).returnvoid());
    abc.addClass("Plain").method("frame1", stop());

    size_t skipped = 7;  // added to, never reset
    const Abc::FrameScripts scripts = parse(abc.build()).frameScripts(skipped);
    // Registrations that cannot be used are passed over without being counted. The counter is for
    // calls inside frame methods, and those in this block all give an action.
    EXPECT_EQ(skipped, 7u);

    // Reduces a class's actions to frame and action name, in the order they are stored. It throws
    // for a class without an entry, so the absent classes are checked with count instead.
    const auto frames = [&](const std::string& cls) {
        std::vector<std::pair<int, std::string>> out;
        for (const Abc::FrameOp& op : scripts.at(cls)) out.emplace_back(op.frame, op.op);
        return out;
    };
    using Frames = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(frames("Pairs"), (Frames{{0, "stop"}, {4, "play"}}));
    EXPECT_EQ(frames("Odd"), (Frames{{0, "stop"}}));
    EXPECT_EQ(frames("Unusable"), Frames{});  // registered, so the class has an entry
    // 70000.7 is cut to 70000, whose low 16 bits are 70000 - 65536 = 4464, and -1 becomes 65535.
    // Both run play because the second frame1 replaced the first.
    EXPECT_EQ(frames("Numbers"), (Frames{{70000 & 0xFFFF, "play"}, {0xFFFF, "play"}}));
    // An addFrameScript on another object does not register frames for this class, and a class
    // that registers nothing has no entry at all, unlike one whose registrations are unusable.
    EXPECT_FALSE(scripts.count("Elsewhere"));
    EXPECT_FALSE(scripts.count("Plain"));
}

// A frame registered again runs the method given last, and a constructor
// that registers in a loop registers each frame once.
TEST(FrameScripts, AFrameRegisteredAgain) {
    AbcBuilder abc;
    const auto stop = [&] { return abc.code().findpropstrict("stop").callpropvoid("stop", 0).returnvoid(); };
    const auto play = [&] { return abc.code().getlocal0().callpropvoid("play", 0).returnvoid(); };
    // The three pairs give frame 3 the stop method, frame 0 the stop method, and then frame 3
    // again the play method.
    abc.addClass("Again").method("frame1", stop()).method("frame2", play()).constructor(
        abc.code().getlocal0().pushbyte(3).getlocal0().getproperty("frame1").pushbyte(0).getlocal0()
            .getproperty("frame1").pushbyte(3).getlocal0().getproperty("frame2").callpropvoid("addFrameScript", 6)
            .returnvoid());
    // The constructor jumps back to its start without end, so it is the instruction cap that stops
    // its trace. The repeated registrations of frame 1 must collapse into one.
    abc.addClass("Looping").method("frame1", stop()).constructor(
        abc.code().label("top").getlocal0().pushbyte(1).getlocal0().getproperty("frame1")
            .callpropvoid("addFrameScript", 2).jump("top"));
    size_t skipped = 0;
    const Abc::FrameScripts scripts = parse(abc.build()).frameScripts(skipped);
    std::vector<std::pair<int, std::string>> again, looping;
    for (const Abc::FrameOp& op : scripts.at("Again")) again.emplace_back(op.frame, op.op);
    for (const Abc::FrameOp& op : scripts.at("Looping")) looping.emplace_back(op.frame, op.op);
    using Frames = std::vector<std::pair<int, std::string>>;
    // Frame 3 keeps the place of its first registration but runs the later method, so it still
    // comes before frame 0.
    EXPECT_EQ(again, (Frames{{3, "play"}, {0, "stop"}}));
    EXPECT_EQ(looping, (Frames{{1, "stop"}}));
    EXPECT_EQ(skipped, 0u);
}

// However many frames run a method that loops over timeline calls, a
// block gives at most 65,536 actions; the rest are counted as skipped.
TEST(FrameScripts, TheActionsOfABlockAreBounded) {
    AbcBuilder abc;
    AbcCode registration = abc.code();
    const int frames = 70;
    registration.getlocal0();
    // Pushes one pair per frame on top of the receiver pushed above, 140 arguments in all. The
    // frame number has to fit the signed byte of pushbyte, which holds for 0 to 69.
    for (int frame = 0; frame < frames; ++frame) registration.pushbyte(int8_t(frame)).getlocal0().getproperty("frame1");
    abc.addClass("Many")
        .method("frame1", abc.code().label("top").findpropstrict("stop").callpropvoid("stop", 0).jump("top"))
        .constructor(registration.callpropvoid("addFrameScript", 2 * frames).returnvoid());
    size_t skipped = 0;
    const Abc::FrameScripts scripts = parse(abc.build()).frameScripts(skipped);
    // The loop makes 66,666 calls in 199,999 instructions; each frame keeps 1,024 of them.
    const size_t calls = 66666;
    // Keeping 1,024 actions for each of 70 frames would give 71,680, so the limit of the block
    // takes hold before the last frames are reached.
    EXPECT_EQ(scripts.at("Many").size(), 65536u);
    EXPECT_EQ(skipped, frames * calls - 65536u);
    // 65,536 / 1,024 = 64 frames fill the limit exactly. Frames 0 to 63 keep their actions and
    // frames 64 to 69 only add to the skipped count.
    EXPECT_EQ(scripts.at("Many").back().frame, 65536 / 1024 - 1);
}

// The classes are added as b, Title, B, so the expected order cannot come from the order of the
// block.
TEST(FrameScripts, ClassesInByteOrderWithTheirPackages) {
    AbcBuilder abc;
    const auto stop = [&] { return abc.code().findpropstrict("stop").callpropvoid("stop", 0); };
    abc.addClass("b").timeline({{0, stop()}});
    abc.addClass("Title", "game.screens").timeline({{1, stop()}});
    abc.addClass("B").timeline({{2, stop()}});
    size_t skipped = 0;
    const auto scripts = parse(abc.build()).frameScripts(skipped);
    std::vector<std::string> names;
    for (const auto& [name, ops] : scripts) names.push_back(name);
    // Upper case sorts before lower case in byte order. A class in a package is listed under the
    // package, a dot and its name; one without a package has its bare name.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "b", "game.screens.Title"}));
}

// Checks the line format: class, frame, action, target and number, separated by single spaces,
// with "-" for an empty target.
TEST(FrameScriptsFile, LinesOfABuiltClass) {
    AbcBuilder abc;
    abc.addClass("Intro").timeline({
        {3, abc.code().findpropstrict("gotoAndStop").pushstring("loop").callpropvoid("gotoAndStop", 1)},
        {0, firstChild(abc.code(), "flag").pushbyte(2).callpropvoid("gotoAndStop", 1)},
        {5, abc.code().findpropstrict("stop").callpropvoid("stop", 0)},
        {300, abc.code().findpropstrict("gotoAndPlay").pushdouble(2.5).callpropvoid("gotoAndPlay", 1)
                  .findpropstrict("gotoAndPlay").pushint(1000000).callpropvoid("gotoAndPlay", 1)},
    });
    size_t skipped = 0;
    std::string text;
    appendFrameScriptLines(text, parse(abc.build()).frameScripts(skipped), skipped);
    // The lines of a class follow the order of registration, here 3, 0, 5, 300, and are not sorted
    // by frame. Numbers are written in a short form, so 1000000 appears as 1e+06.
    EXPECT_EQ(text,
              "Intro 3 gotoAndStop loop 0\n"
              "Intro 0 child flag 2\n"
              "Intro 5 stop - 0\n"
              "Intro 300 gotoAndPlay - 2.5\n"
              "Intro 300 gotoAndPlay - 1e+06\n");
    EXPECT_EQ(skipped, 0u);
}

// Actions that the reader of the file could not take back as five fields.
TEST(FrameScriptsFile, UnreadableNamesAreSkippedAndCounted) {
    // These two lengths stand on either side of the limit: a name of 255 characters is written,
    // and one of 256 is skipped. The limit is tested for labels and for class names.
    const std::string longest(255, 'n');
    const std::string tooLong(256, 'n');
    Abc::FrameScripts scripts;
    const Abc::FrameOp stop{0, "stop", "", 0};
    const auto go = [](const std::string& label) { return Abc::FrameOp{1, "gotoAndStop", label, 0}; };
    // The first three labels hold a space, a tab and a line break, each of which would split the
    // line into the wrong fields. A bad label drops its own action only; the rest of the class is
    // still written.
    scripts["Clip"] = {go("a b"), go("tab\there"), go("line\nend"), go(tooLong), go(longest), stop};
    scripts["My Clip"] = {stop};
    scripts[""] = {stop};
    scripts[tooLong] = {stop};
    scripts[longest] = {stop};
    size_t skipped = 2;
    std::string text = "kept\n";
    appendFrameScriptLines(text, scripts, skipped);
    // Lines are added behind the text that is already there. An empty class name is skipped and
    // not written as "-", which stands only for an empty target.
    EXPECT_EQ(text, "kept\nClip 1 gotoAndStop " + longest + " 0\nClip 0 stop - 0\n" + longest + " 0 stop - 0\n");
    // Seven actions are dropped: four for their labels in Clip, and one each for the class names
    // with a space, without any character and with 256 characters.
    EXPECT_EQ(skipped, 2u + 7u);
}

// Zeta stands in the first block and Alpha in the last, so sorting all classes together would swap
// the two lines. Byte order holds only within a block.
TEST(FrameScriptsFile, BlocksInFileOrder) {
    AbcBuilder second;
    second.addClass("Alpha").timeline({{0, second.code().findpropstrict("stop").callpropvoid("stop", 0)}});
    AbcBuilder first;
    first.addClass("Zeta").timeline({{2, first.code().getlocal0().callpropvoid("play", 0).findpropstrict("trace")
                                             .pushstring("x").callpropvoid("trace", 1)}});
    // A tag with code 82 carries a header before its bytecode, which doAbc2 adds, while the body
    // of code 72 is the bare block. The vectors have to outlive the tags, which hold only pointers
    // to their bytes.
    const std::vector<uint8_t> body82 = testsupport::doAbc2(first.build()).body;
    const std::vector<uint8_t> broken = testsupport::doAbc2({0x10, 0x00, 0x2E, 0x00, 0x05}).body;
    const std::vector<uint8_t> body72 = second.build();
    const std::vector<Tag> tags = {
        {82, body82.data(), uint32_t(body82.size())},
        {82, broken.data(), uint32_t(broken.size())},
        {72, body72.data(), uint32_t(body72.size())},
    };
    size_t skipped = 0;
    EXPECT_EQ(frameScriptsText(tags, skipped), "Zeta 2 play - 0\nAlpha 0 stop - 0\n");
    // The one skip is the trace call in Zeta. The broken block between the two good ones neither
    // ends the conversion nor adds to the count.
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(frameScriptsText(std::vector<Tag>{}, skipped), "");
}

// Flash registers the document class's frame scripts in its constructor.
TEST(FrameScriptsFixtures, DocumentClassesRegisterTheirFrames) {
    const char* movies[] = {
        "ruffle/swf/tests/swfs/DefineBitsJpeg3.swf",
        "ruffle/swf/tests/swfs/DefineBitsLossless.swf",
        "ruffle/tests/tests/swfs/avm2/bitmapdata_embedded/test.swf",
        "ruffle/tests/tests/swfs/avm2/class_object_properties/test.swf",
        "ruffle/tests/tests/swfs/avm2/sound_play/test.swf",
    };
    for (const char* movie : movies) {
        const auto path = testsupport::fixture(movie);
        // A movie that is not on this machine is passed over, so the test can succeed without
        // having checked all five.
        if (testsupport::fixtureMissing(path)) continue;
        Swf swf;
        ASSERT_TRUE(testsupport::loadSwf(path, swf));
        const std::vector<Tag> tags = indexSwf(swf).abcTags;
        ASSERT_EQ(tags.size(), 1u) << movie;
        const std::span<const uint8_t> block = abcBlock(tags[0]);
        Abc abc;
        ASSERT_TRUE(abc.parse(block.data(), block.size())) << movie;

        size_t registrations = 0;
        for (const Abc::Instance& instance : abc.instances) {
            // The leading dot asks for a MainTimeline that lies in a package.
            if (!abc.qualifiedName(instance.name).ends_with(".MainTimeline")) continue;
            // iinit is the index of the instance constructor. The callback gets each traced call
            // with its receiver, name and symbolic arguments, which shows the raw values that
            // frameScripts works from.
            abc.traceMethod(abc.bodies.at(instance.iinit), [&](const Sym& receiver, const std::string& name,
                                                               const std::vector<Sym>& args) {
                if (name != "addFrameScript") return;
                ++registrations;
                EXPECT_EQ(receiver.kind, Sym::Path);
                EXPECT_EQ(receiver.name, "this");
                // The argument count must hold before args[0] and args[1] are read. An ASSERT here
                // leaves the callback only; the trace and the test go on.
                ASSERT_EQ(args.size(), 2u);
                EXPECT_EQ(args[0].kind, Sym::Number);
                EXPECT_EQ(args[0].number, 0);
                EXPECT_EQ(args[1].kind, Sym::Path);
                EXPECT_EQ(args[1].name, "this.frame1");
            });
        }
        EXPECT_EQ(registrations, 1u) << movie;

        size_t skipped = 0;
        const Abc::FrameScripts scripts = abc.frameScripts(skipped);
        // The class is listed because it registered frame 0, even though its frame method gives no
        // timeline action, and so the text made from the same tags is empty.
        ASSERT_EQ(scripts.size(), 1u) << movie;
        EXPECT_TRUE(scripts.begin()->first.ends_with(".MainTimeline"));
        EXPECT_TRUE(scripts.begin()->second.empty()) << movie;  // their frame scripts only run tests
        EXPECT_EQ(frameScriptsText(tags, skipped), "") << movie;
    }
}
