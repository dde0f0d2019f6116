// A movie of many bytecode blocks costs no more than one block that spends
// the bounds of the interpreters: the work and memory of the class
// evaluator, the work of the frame-script tracer and the memory of the parsed
// blocks are one budget for the whole import. Counted work, never time.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Abc.h"
#include "AbcBuilder.h"
#include "Fixtures.h"
#include "FrameScripts.h"
#include "GameTables.h"
#include "Importer.h"
#include "IndexedSwf.h"
#include "Levels.h"
#include "LogCapture.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

namespace {

using swfimport::BytecodeBudget;
using testsupport::AbcBuilder;
using testsupport::AbcCode;

// Every class that the import evaluates: the game tables' and the level data's.
std::vector<std::pair<std::string, std::string>> evaluatedClasses() {
    // The looping movie defines these classes, and their number is the ceiling for the classes
    // counted as not evaluated, so the list has to follow what the import evaluates.
    std::vector<std::pair<std::string, std::string>> classes = {
        {"dumoGame.data", "LevelData"},           {"dumoGame.data", "DataManager"},
        {"dumoGame.models.characters", "CustomerChar"}, {"dumoGame.models", "Enemy"},
        {"dumoGame.managers", "ChallengeManager"}, {"dumoGame.data", "UserData"},
        {"dumoGame.models", "GameObject"},        {"dumoGame.managers", "ItemManager"},
        {"dumoGame.models", "GameItem"},          {"dumoGame.models", "Bullet"}};
    for (int i = 1; i <= 39; ++i) classes.emplace_back("dumoGame.models.enemies", "Enemy" + std::to_string(i));
    for (std::string_view name : swfimport::effectClassNames) classes.emplace_back("dumoGame.models.effects", name);
    for (std::string_view name : swfimport::bulletClassNames) classes.emplace_back("dumoGame.models.bullets", name);
    return classes;
}

using LoopBody = std::function<AbcCode&(AbcCode&)>;

// Code that loops for ever over `body`.
AbcCode endless(AbcBuilder& abc, const LoopBody& body) {
    AbcCode code = abc.code();
    // The label stands before the body and the jump comes after it, so the code has no way out and
    // only the interpreter's bound ends it.
    code.label("top");
    body(code);
    return std::move(code.jump("top"));
}

// The copies differ only in their tag names: each block defines the same classes again, which lets
// a test tell a cost per block from a cost per import.
std::vector<uint8_t> movieOfBlocks(const std::vector<uint8_t>& block, int copies) {
    testsupport::SwfBuilder b;
    for (int i = 0; i < copies; ++i) b.tag(testsupport::doAbc2(block, "block" + std::to_string(i)));
    return b.showFrame().build();
}

// A block defining every evaluated class with `body` looping in its static
// initialiser and its constructor.
std::vector<uint8_t> loopingTables(const LoopBody& body) {
    AbcBuilder abc;
    for (const auto& [package, name] : evaluatedClasses())
        abc.addClass(name, package).staticInit(endless(abc, body)).constructor(endless(abc, body));
    return abc.build();
}

// What the import's evaluation of a movie took from its budget.
struct EvaluationCost {
    // Both amounts are what was spent, not what remains.
    uint64_t work = 0;
    uint64_t bytes = 0;
    size_t notEvaluated = 0;
};

// Follows the import's order: parse the blocks, decode the levels, write the tables. All three
// draw on the same budget object, so what one step spends is gone for the next; a budget for each
// step would hide the sum that the tests compare.
EvaluationCost evaluationCost(const std::vector<uint8_t>& file) {
    const testsupport::IndexedSwf movie = testsupport::indexedSwf(file);
    BytecodeBudget budget;
    const std::vector<swfimport::Abc> blocks = swfimport::parseBlocks(movie.index.abcTags, budget);
    std::string error;
    // The result is dropped because endless tables need not give any levels; only the cost counts
    // here.
    swfimport::decodeLevels(movie.index, blocks, budget, error);
    const testsupport::TempDir folder;
    size_t leftOut = 0;
    // Running out of budget must not fail the tables: classes are left out and the call still
    // succeeds.
    EXPECT_TRUE(swfimport::writeGameTables(blocks, folder.str(), budget, nullptr, leftOut, error)) << error;
    // The budget counts down from its defaults, so the cost is a fresh budget less what is left of
    // the used one.
    const BytecodeBudget full;
    return {full.evalWork - budget.evalWork, full.evalBytes - budget.evalBytes, budget.classesNotEvaluated};
}

}  // namespace

TEST(BytecodeBudget, ManyBlocksOfLoopingTablesCostAboutWhatOneBlockCosts) {
    // The first body spends instructions only, while the second also allocates on each round, so
    // that the memory bound is put to the test as well.
    const struct {
        const char* what;
        LoopBody body;
    } cases[] = {
        {"a loop that spins", [](AbcCode& c) -> AbcCode& { return c.pushbyte(1).pop(); }},
        {"a loop that makes arrays", [](AbcCode& c) -> AbcCode& { return c.pushbyte(1).newarray(1).pop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> block = loopingTables(c.body);
        const EvaluationCost one = evaluationCost(movieOfBlocks(block, 1));
        const EvaluationCost many = evaluationCost(movieOfBlocks(block, 48));
        // Without this check a movie that evaluated nothing would meet the limits below with 0 <=
        // 0.
        ASSERT_GT(one.work, 0u);
        EXPECT_LE(many.work, 3 * one.work);
        // A loop that allocates nothing may cost 0 bytes; taking at least 1 keeps the limit at 3
        // bytes instead of 0.
        EXPECT_LE(many.bytes, 3 * std::max<uint64_t>(one.bytes, 1));
        // What the budget left out is counted, once per class.
        EXPECT_GT(many.notEvaluated, 0u);
        // With 48 blocks the count still stays within one list of classes, not 48 of them.
        EXPECT_LE(many.notEvaluated, evaluatedClasses().size());
    }
}

TEST(BytecodeBudget, ManyBlocksOfLoopingConstructorsCostAboutWhatOneBlockCosts) {
    AbcBuilder abc;
    // The constructors are what the tracer follows here, and each of the 200 would use up any
    // amount of work on its own.
    for (int i = 0; i < 200; ++i)
        abc.addClass("Spin" + std::to_string(i), "game.clips")
            .constructor(endless(abc, [](AbcCode& c) -> AbcCode& { return c.nop(); }));
    const std::vector<uint8_t> block = abc.build();
    // A timeline ahead of them keeps its actions.
    AbcBuilder first;
    // This block goes first in the movie, so its stop() on frame 0 is traced before the endless
    // constructors drain the budget.
    first.addClass("Intro", "game.screens").timeline({{0, first.code().findpropstrict("stop").callpropvoid("stop", 0)}});

    const auto traceCost = [&](int copies, size_t& notTraced) {
        testsupport::SwfBuilder b;
        b.tag(testsupport::doAbc2(first.build(), "intro"));
        for (int i = 0; i < copies; ++i) b.tag(testsupport::doAbc2(block, "block" + std::to_string(i)));
        const testsupport::IndexedSwf movie = testsupport::indexedSwf(b.showFrame().build());
        BytecodeBudget budget;
        size_t skipped = 0;
        const std::string text =
            swfimport::frameScriptsText(swfimport::parseBlocks(movie.index.abcTags, budget), skipped, budget);
        // Only the first line is compared. If the text had no newline, npos + 1 would wrap to 0
        // and the empty string would fail the check.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), "game.screens.Intro 0 stop - 0\n");
        notTraced = budget.classesNotTraced;
        return BytecodeBudget{}.traceWork - budget.traceWork;
    };
    size_t oneLeftOut = 0, manyLeftOut = 0;
    const uint64_t one = traceCost(1, oneLeftOut);
    const uint64_t many = traceCost(400, manyLeftOut);
    ASSERT_GT(one, 0u);
    EXPECT_LE(many, 3 * one);
    // Fewer than 200 left out means that at least one class of the single block was traced before
    // the bound.
    EXPECT_LT(oneLeftOut, 200u);
    // Each class past the bound counts once: some of the 80,000 were traced.
    EXPECT_GT(manyLeftOut, 400u * 200u / 2);
    // The bounds are 40,000 and 80,000: more than half of the classes are refused, but not all of
    // them.
    EXPECT_LT(manyLeftOut, 400u * 200u);
}

TEST(BytecodeBudget, TheParsedBlocksShareOneBoundOfMemory) {
    AbcBuilder abc;
    // Distinct names for the classes and slots give each block contents of its own to be charged
    // for.
    for (int i = 0; i < 50; ++i) abc.addClass("Holder" + std::to_string(i), "game").staticSlot("VALUE" + std::to_string(i));
    const std::vector<uint8_t> block = abc.build();
    const testsupport::IndexedSwf movie = testsupport::indexedSwf(movieOfBlocks(block, 4));
    ASSERT_EQ(movie.index.abcTags.size(), 4u);

    // Parsing one block against a full budget measures what it holds. The four tags carry the same
    // block, so each is charged the same amount.
    BytecodeBudget alone;
    ASSERT_EQ(swfimport::parseBlocks({movie.index.abcTags[0]}, alone).size(), 1u);
    const uint64_t held = BytecodeBudget{}.blockBytes - alone.blockBytes;
    ASSERT_GT(held, 0u);

    const struct {
        uint64_t bound;
        size_t parsed;
    } cases[] = {{4 * held, 4}, {4 * held - 1, 3}, {2 * held + held / 2, 2}, {held - 1, 0}};
    for (const auto& c : cases) {
        BytecodeBudget budget;
        budget.blockBytes = c.bound;
        EXPECT_EQ(swfimport::parseBlocks(movie.index.abcTags, budget).size(), c.parsed) << c.bound;
        EXPECT_EQ(budget.blocksRefused, 4 - c.parsed) << c.bound;
        // A refused block is charged nothing: in the 2500 example, 500 bytes remain after two
        // blocks.
        EXPECT_EQ(budget.blockBytes, c.bound - c.parsed * held) << c.bound;
    }
}

TEST(BytecodeBudget, TheImportCountsWhatTheBoundsRefused) {
    const testsupport::TempDir files, data;
    const std::filesystem::path swf = files.path() / "blocks.swf";
    testsupport::writeFile(swf, movieOfBlocks(loopingTables([](AbcCode& c) -> AbcCode& { return c.nop(); }), 48));
    // The capture has to be open before the importer runs, since the refusals are reported only in
    // the log.
    const testsupport::LogCapture log;
    swfimport::Importer importer;
    // Reaching the bounds does not fail the import; it finishes without the refused classes and
    // says how many there were.
    ASSERT_TRUE(importer.run(swf.string(), data.str(), {}, "dk2")) << importer.error;
    EXPECT_TRUE(log.contains(" classes not evaluated: the bytecode's work reached its bound)"));
    EXPECT_TRUE(log.contains(" classes not traced: the bytecode's work reached its bound)"));
    // LevelData loops like the others, so its tables never come out and the levels file is
    // skipped.
    EXPECT_TRUE(log.contains("Import: no levels.xml (LevelData tables not found)"));
}
