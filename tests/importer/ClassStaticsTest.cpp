// The evaluator of static initialisers and constructors, the JSON of the
// values it finds, and the nine game tables written from them.
#include "GameTables.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "Fixtures.h"
#include "IndexedSwf.h"
#include "JsonTool.h"
#include "StaticsProbe.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using testsupport::AbcBuilder;
using testsupport::AbcCode;
using testsupport::CodeWriter;
using testsupport::parsed;
using testsupport::fieldJson;
using testsupport::storedValue;

namespace {

// The -0.0, NAN and INFINITY cases go through here unchanged, so any normalising seen in the
// results is the work of the code under test.
AbcValue numberValue(double n) {
    AbcValue v;
    v.kind = AbcValue::Number;
    v.number = n;
    return v;
}

// Takes a std::string and not a C string, because one case below passes text that begins with a
// NUL byte and gives its length, 6, explicitly.
AbcValue stringValue(const std::string& s) {
    AbcValue v;
    v.kind = AbcValue::String;
    v.text = s;
    return v;
}

// Writes one tag for each block, in the order given, and closes the frame. That order is the file
// order which BlocksInFileOrder depends on, and a block may hold bytes that are not valid ABC,
// since it is passed on as it is.
std::vector<uint8_t> movieWith(const std::vector<std::vector<uint8_t>>& blocks) {
    testsupport::SwfBuilder movie;
    for (const auto& block : blocks) movie.tag(testsupport::doAbc2(block));
    return movie.showFrame().build();
}

}  // namespace

TEST(GameTableJson, ValuesInCompactJson) {
    AbcValue nested;
    nested.kind = AbcValue::Array;
    // The default-constructed value in the middle is the null kind. Inside an array it has to be
    // written out, or the items after it would move to another index.
    nested.items = {numberValue(1), AbcValue{}, stringValue("a")};
    AbcValue object;
    object.kind = AbcValue::Object;
    // The name z is there twice on purpose: the writer prints members in the order held and does
    // not merge them. Merging equal names is done earlier, when the evaluator runs newobject.
    object.members = {{"z", numberValue(1)}, {"a\"b\\", AbcValue{}}, {"z", nested}};
    // 2 to the power 63 is the first whole double above the signed 64-bit range, while its
    // negative is the lowest value inside it. So -two63 is printed as an integer and two63 takes
    // the exponent form; converting two63 to int64_t would be undefined.
    const double two63 = 9223372036854775808.0;
    struct Case {
        AbcValue value;
        const char* text;
    } cases[] = {
        {AbcValue{}, "null"},
        {numberValue(0), "0"},
        {numberValue(-0.0), "0"},
        {numberValue(4294967295.0), "4294967295"},
        {numberValue(-two63), "-9223372036854775808"},
        {numberValue(two63), "9.2233720368547758e+18"},
        {numberValue(2.5), "2.5"},
        {numberValue(0.1), "0.10000000000000001"},
        {numberValue(-1e300), "-1.0000000000000001e+300"},
        {numberValue(NAN), "null"},
        {numberValue(INFINITY), "null"},
        {numberValue(-INFINITY), "null"},
        {stringValue(""), "\"\""},
        {stringValue("say \"hi\"\\\n"), "\"say \\\"hi\\\"\\\\\\u000a\""},
        {stringValue(std::string("\0\x1f\x7f/\xc3\xa9", 6)), "\"\\u0000\\u001f\x7f/\xc3\xa9\""},
        {nested, "[1,null,\"a\"]"},
        {object, "{\"z\":1,\"a\\\"b\\\\\":null,\"z\":[1,null,\"a\"]}"},
    };
    // Going through valueJson tests the text of a single value, without the line layout that
    // classStaticsJson puts around the fields of a class.
    for (const Case& c : cases) EXPECT_EQ(testsupport::valueJson(c.value), c.text);
}

// A class with declared constants, arrays, objects, constructed values and a
// constructor, written the way a compiler lays them out.
TEST(ClassStatics, ABuiltClassGivesItsClassObject) {
    // Runs the whole path at once: a block is built, wrapped in a movie, indexed, and the class
    // printed. The later tests mostly parse a block directly and look at single fields.
    AbcBuilder abc;
    // Holds the constant that Tuning's initialiser reads for TOP_SPEED. The value is declared with
    // the trait, so it can be read without running any code of Limits.
    abc.addClass("Limits", "dumoGame.data").staticConst("MAX_SPEED", abc.doubleValue(12.5));
    // Covers each source of a value: declared constants, slots filled by the static initialiser,
    // an instance default, and constructor stores. A Rectangle whose arguments are all numbers
    // becomes a bare array, as in BOUNDS; BAD_BOUNDS has a string among them and gets no entry.
    // Point keeps its class name and arguments. The field health starts at its default 10 and ends
    // at 12, because the constructor runs after the defaults are set.
    abc.addClass("Tuning", "dumoGame.data")
        .staticConst("LIVES", abc.intValue(3))
        .staticConst("TITLE", abc.stringValue("Dumo \"K\"\n"))
        .staticConst("SOUND_ON", {0x0B, 1})  // true: no booleans
        .staticSlot("SPEEDS")
        .staticSlot("Zeta")
        .staticSlot("alpha")
        .staticSlot("BOUNDS")
        .staticSlot("BAD_BOUNDS")
        .staticSlot("ORIGIN")
        .staticSlot("TOP_SPEED")
        .staticInit(abc.code()
                        .getlocal0().pushscope()
                        .findproperty("SPEEDS").pushbyte(1).pushdouble(2.5).pushstring("fast").pushtrue()
                        .newarray(4).initproperty("SPEEDS")
                        .findproperty("alpha").pushbyte(2).initproperty("alpha")
                        .findproperty("Zeta").pushbyte(1).initproperty("Zeta")
                        .findproperty("BOUNDS").findpropstrict("Rectangle").pushbyte(0).pushbyte(-32)
                        .pushshort(700).pushshort(416).constructprop("Rectangle", 4).initproperty("BOUNDS")
                        .findproperty("BAD_BOUNDS").findpropstrict("Rectangle").pushbyte(0).pushstring("x")
                        .constructprop("Rectangle", 2).initproperty("BAD_BOUNDS")
                        .findproperty("ORIGIN").findpropstrict("Point").pushbyte(1).pushbyte(2)
                        .constructprop("Point", 2).initproperty("ORIGIN")
                        .findproperty("TOP_SPEED").getlex("Limits", "dumoGame.data").getproperty("MAX_SPEED")
                        .setproperty("TOP_SPEED")
                        .returnvoid())
        .slot("health", abc.intValue(10))
        .slot("cycles")
        .constructor(abc.code()
                         .getlocal0().pushscope().getlocal0().constructsuper(0)
                         .getlocal0().pushstring("walk").pushbyte(0).pushstring("run").pushbyte(1).pushstring("idle")
                         .pushnull().newobject(3).initproperty("cycles")
                         .getlocal0().pushbyte(12).initproperty("health")
                         .returnvoid());
    testsupport::IndexedSwf movie = testsupport::indexedSwf(movieWith({abc.build()}));
    // Fields are sorted by the bytes of their names, not by declaration or by store: alpha is
    // stored before Zeta, yet capitals sort first, so Zeta is printed first. Static and instance
    // fields share the one object. Members of an object value such as cycles keep their source
    // order, and a null inside it is printed, although a field that is itself null is left out.
    EXPECT_EQ(classStaticsJson(movie.index, "dumoGame.data", "Tuning"),
              "{\n"
              "\"BOUNDS\": [0,-32,700,416],\n"
              "\"LIVES\": 3,\n"
              "\"ORIGIN\": {\"new\":\"Point\",\"args\":[1,2]},\n"
              "\"SPEEDS\": [1,2.5,\"fast\",1],\n"
              "\"TITLE\": \"Dumo \\\"K\\\"\\u000a\",\n"
              "\"TOP_SPEED\": 12.5,\n"
              "\"Zeta\": 1,\n"
              "\"alpha\": 2,\n"
              "\"cycles\": {\"walk\":0,\"run\":1,\"idle\":null},\n"
              "\"health\": 12\n"
              "}");
}

// Each expression is run and its result stored into a field, whose JSON is then compared. The
// expression must leave its result on top of the stack; values left below it do no harm, as the
// pushundefined case shows, where the 4 stays behind.
TEST(ClassStatics, WhatEachInstructionStores) {
    // The writer gets the block's builder as well as the code, so a case can add classes or names
    // to the pool. The text "absent" stands both for a field never stored and for one holding
    // null: pushnull gives absent here, while NaN is a number and prints as null.
    struct Case {
        const char* name;
        CodeWriter expression;
        const char* stored;
    } cases[] = {
        {"pushbyte", [](AbcBuilder&, AbcCode& c) { c.pushbyte(-5); }, "-5"},
        {"pushshort", [](AbcBuilder&, AbcCode& c) { c.pushshort(-300); }, "-300"},
        {"pushint", [](AbcBuilder&, AbcCode& c) { c.pushint(-70000); }, "-70000"},
        {"pushuint", [](AbcBuilder&, AbcCode& c) { c.pushuint(4294967295u); }, "4294967295"},
        {"pushdouble", [](AbcBuilder&, AbcCode& c) { c.pushdouble(0.25); }, "0.25"},
        {"pushdouble NaN", [](AbcBuilder&, AbcCode& c) { c.pushdouble(NAN); }, "null"},
        {"pushstring", [](AbcBuilder&, AbcCode& c) { c.pushstring("tile"); }, "\"tile\""},
        {"pushtrue", [](AbcBuilder&, AbcCode& c) { c.pushtrue(); }, "1"},
        {"pushfalse", [](AbcBuilder&, AbcCode& c) { c.pushfalse(); }, "0"},
        {"pushnull", [](AbcBuilder&, AbcCode& c) { c.pushnull(); }, "absent"},
        {"pushnan", [](AbcBuilder&, AbcCode& c) { c.pushnan(); }, "null"},
        {"getlocal_0", [](AbcBuilder&, AbcCode& c) { c.getlocal0(); }, "absent"},
        {"pushundefined", [](AbcBuilder&, AbcCode& c) { c.pushbyte(4).pushundefined(); }, "absent"},
        {"int() of a string",
         [](AbcBuilder&, AbcCode& c) { c.findpropstrict("int").pushstring("7").callproperty("int", 1); }, "7"},
        {"a call of an unknown function",
         [](AbcBuilder&, AbcCode& c) { c.findpropstrict("mystery").pushstring("7").callproperty("mystery", 1); },
         "absent"},
        {"a pushstring index outside the pool", [](AbcBuilder&, AbcCode& c) { c.op(0x2C).u30(999); }, "absent"},
        {"pop", [](AbcBuilder&, AbcCode& c) { c.pushbyte(1).pushbyte(2).pop(); }, "1"},
        // Popping the receiver away leaves the store nothing to store into.
        {"pop of an empty stack",
         [](AbcBuilder&, AbcCode& c) { c.pop().pop().pop().pushbyte(3).newarray(1); }, "absent"},
        {"dup", [](AbcBuilder&, AbcCode& c) { c.pushbyte(7).dup().newarray(2); }, "[7,7]"},
        {"dup of an empty stack", [](AbcBuilder&, AbcCode& c) { c.pop().dup().newarray(1); }, "absent"},
        {"registers", [](AbcBuilder&, AbcCode& c) { c.pushbyte(9).setlocal(255).getlocal(255); }, "9"},
        {"short register forms",
         [](AbcBuilder&, AbcCode& c) {
             // Uses the one-byte opcodes: 0xD5 to 0xD7 pop into registers 1 to 3, and 0xD1 to 0xD3
             // push them back. Three different values show that no two forms share a register.
             c.pushbyte(1).op(0xD5).pushbyte(2).op(0xD6).pushbyte(3).op(0xD7).op(0xD1).op(0xD2).op(0xD3).newarray(3);
         },
         "[1,2,3]"},
        {"setlocal_0 is not read by getlocal_0",
         [](AbcBuilder&, AbcCode& c) { c.pushbyte(5).op(0xD4).getlocal0().pop().getlocal(0); }, "5"},
        {"an unset register", [](AbcBuilder&, AbcCode& c) { c.op(0xD2); }, "absent"},
        {"registers past 255",
         [](AbcBuilder&, AbcCode& c) { c.pushbyte(1).pushbyte(2).setlocal(256).getlocal(256).newarray(2); },
         "absent"},
        {"another class's declared constant",
         [](AbcBuilder& abc, AbcCode& c) {
             // The class is added to the same block as the code that reads it. It lives in a
             // package, while getlex below names it without one.
             abc.addClass("Other", "elsewhere").staticConst("NAME", abc.stringValue("other"));
             c.getlex("Other").getproperty("NAME");
         },
         "\"other\""},
        {"a static of another class without a declared value",
         [](AbcBuilder& abc, AbcCode& c) {
             // The slot exists but has no declared value, so reading it gives nothing known, in
             // contrast to the constant in the case before.
             abc.addClass("Other").staticSlot("NAME");
             c.getlex("Other").getproperty("NAME");
         },
         "absent"},
        {"the length of a string", [](AbcBuilder&, AbcCode& c) { c.pushstring("Other").getproperty("length"); },
         "5"},
        {"a property of something unknown",
         [](AbcBuilder&, AbcCode& c) { c.findpropstrict("mystery").callproperty("mystery", 0).getproperty("length"); },
         "absent"},
        {"a runtime name is popped before the receiver",
         [](AbcBuilder& abc, AbcCode& c) {
             // The constant is found through a name that is pushed while the code runs, not one
             // fixed in the instruction.
             abc.addClass("Other").staticConst("N", abc.stringValue("n"));
             // The 7 is a marker below the operands. The property read must take exactly two
             // entries, first the name N and then the class; taking one more or one fewer would
             // change what newarray(2) collects.
             c.pushbyte(7).getlex("Other").pushstring("N");
             // 0x66 is getproperty, and multiname kind 0x1B carries only a namespace set, leaving
             // the name to the stack. With the operands gone the stack holds 7 and "n", which
             // gives [7,"n"].
             c.op(0x66).u30(abc.multiname(0x1B, {abc.nsSet({abc.ns("")})})).newarray(2);
         },
         "[7,\"n\"]"},
        {"a class reference itself", [](AbcBuilder&, AbcCode& c) { c.getlex("Other"); }, "absent"},
        {"object literal in source order",
         [](AbcBuilder&, AbcCode& c) { c.pushstring("b").pushbyte(1).pushstring("a").pushbyte(2).newobject(2); },
         "{\"b\":1,\"a\":2}"},
        {"an object name that is no string",
         [](AbcBuilder&, AbcCode& c) { c.pushbyte(3).pushbyte(1).newobject(1); }, "{\"3\":1}"},
        {"a name given twice holds the later value",
         [](AbcBuilder&, AbcCode& c) { c.pushstring("a").pushbyte(1).pushstring("a").pushbyte(2).newobject(2); },
         "{\"a\":2}"},
        {"Rectangle without arguments",
         [](AbcBuilder&, AbcCode& c) { c.findpropstrict("Rectangle").constructprop("Rectangle", 0); }, "[]"},
        {"another class with any arguments",
         [](AbcBuilder&, AbcCode& c) {
             // A null argument is kept in its place, so the position of each argument in args
             // still tells which parameter it belongs to. A class other than Rectangle may have
             // arguments of any kind.
             c.findpropstrict("Sprite").pushstring("s").pushnull().constructprop("Sprite", 2);
         },
         "{\"new\":\"Sprite\",\"args\":[\"s\",null]}"},
    };
    for (const Case& c : cases) EXPECT_EQ(storedValue(c.expression), c.stored) << c.name;
}

// Taken: 2 is stored, not taken: 1.
TEST(ClassStatics, ConditionalBranches) {
    // Left is pushed first and right second, so a test such as iflt asks whether left is below
    // right. The NaN rows tell the negated opcodes from their opposites: ifnlt is taken for NaN
    // because "less than" is false, while ifge on NaN is not taken, though both agree on ordinary
    // numbers.
    struct Case {
        uint8_t opcode;
        double left;
        double right;
        bool taken;
    } cases[] = {
        {0x0C, 1, 2, false}, {0x0C, 2, 1, true},  {0x0C, NAN, 1, true},   // ifnlt
        {0x0D, 2, 2, false}, {0x0D, 3, 2, true},  {0x0D, 1, NAN, true},   // ifnle
        {0x0E, 1, 2, true},  {0x0E, 2, 1, false}, {0x0E, NAN, 1, true},   // ifngt
        {0x0F, 2, 2, false}, {0x0F, 1, 2, true},  {0x0F, NAN, NAN, true}, // ifnge
        {0x13, 2, 2, true},  {0x13, 2, 3, false}, {0x13, NAN, NAN, false}, // ifeq
        {0x14, 2, 2, false}, {0x14, 2, 3, true},  {0x14, NAN, NAN, true},  // ifne
        {0x15, 1, 2, true},  {0x15, 2, 2, false}, {0x15, NAN, 2, false},  // iflt
        {0x16, 2, 2, true},  {0x16, 3, 2, false}, {0x16, NAN, 2, false},  // ifle
        {0x17, 3, 2, true},  {0x17, 2, 2, false}, {0x17, 3, NAN, false},  // ifgt
        {0x18, 2, 2, true},  {0x18, 1, 2, false}, {0x18, NAN, 2, false},  // ifge
        {0x19, 2, 2, true},  {0x19, 2, 3, false}, {0x19, NAN, NAN, false}, // ifstricteq
        {0x1A, 2, 2, false}, {0x1A, 2, 3, true},  {0x1A, NAN, NAN, true},  // ifstrictne
    };
    for (const Case& c : cases) {
        // Both paths leave one value and meet at "end", so the single store afterwards shows which
        // was run. For iflt with 1 and 2 the branch skips pushbyte(1) and the jump, and 2 is
        // stored.
        const std::string stored = storedValue([&](AbcBuilder&, AbcCode& code) {
            code.pushdouble(c.left).pushdouble(c.right).branch(c.opcode, "taken").pushbyte(1).jump("end")
                .label("taken").pushbyte(2).label("end");
        });
        // The opcode is converted to int because a uint8_t would be printed as a character. The
        // stream is set back to decimal afterwards.
        EXPECT_EQ(stored, c.taken ? "2" : "1") << std::hex << int(c.opcode) << std::dec << " " << c.left << " "
                                                << c.right;
    }

    // Truth values follow ActionScript: 0, NaN, the empty string and null are false, while an
    // empty array is true because it is an object. Both expectations are spelled out for each
    // value, so iftrue and iffalse are checked separately.
    struct Unary {
        const char* name;
        CodeWriter push;  // the tested value
        bool iftrueTaken;
        bool iffalseTaken;
    } unary[] = {
        {"1", [](AbcBuilder&, AbcCode& c) { c.pushbyte(1); }, true, false},
        {"-0.5", [](AbcBuilder&, AbcCode& c) { c.pushdouble(-0.5); }, true, false},
        {"0", [](AbcBuilder&, AbcCode& c) { c.pushbyte(0); }, false, true},
        {"NaN", [](AbcBuilder&, AbcCode& c) { c.pushdouble(NAN); }, false, true},
        {"a string", [](AbcBuilder&, AbcCode& c) { c.pushstring("yes"); }, true, false},
        {"the empty string", [](AbcBuilder&, AbcCode& c) { c.pushstring(""); }, false, true},
        {"null", [](AbcBuilder&, AbcCode& c) { c.pushnull(); }, false, true},
        {"an array", [](AbcBuilder&, AbcCode& c) { c.newarray(0); }, true, false},
    };
    for (const Unary& u : unary) {
        for (uint8_t opcode : {uint8_t(0x11), uint8_t(0x12)}) {
            // The captured writer pushes the tested value, then the same two-way pattern as above
            // records the path. A single operand is enough, since these opcodes pop one value.
            const std::string stored = storedValue([&](AbcBuilder& abc, AbcCode& code) {
                u.push(abc, code);
                code.branch(opcode, "taken").pushbyte(1).jump("end").label("taken").pushbyte(2).label("end");
            });
            EXPECT_EQ(stored, (opcode == 0x11 ? u.iftrueTaken : u.iffalseTaken) ? "2" : "1")
                << u.name << (opcode == 0x11 ? " iftrue" : " iffalse");
        }
    }
    // Equal strings are equal.
    EXPECT_EQ(storedValue([](AbcBuilder&, AbcCode& c) {
                  // Two separate pushes of the same text must compare by content. 0x13 is ifeq, so
                  // a match takes the branch and stores 2.
                  c.pushstring("a").pushstring("a").branch(0x13, "taken").pushbyte(1).jump("end").label("taken")
                      .pushbyte(2).label("end");
              }),
              "2");
    // A branch on a value that cannot be known: either way may store.
    for (uint8_t opcode : {uint8_t(0x11), uint8_t(0x12), uint8_t(0x13), uint8_t(0x15)}) {
        // The call to an unknown function gives a value that is not known. Treating it as false,
        // for example, would store 1 and present a guess as fact, so the expected result is no
        // value at all.
        EXPECT_EQ(storedValue([&](AbcBuilder&, AbcCode& c) {
                      c.findpropstrict("mystery").callproperty("mystery", 0);
                      // iftrue and iffalse pop one operand, ifeq and iflt pop two. The extra 1
                      // gives the latter a complete stack, so the unknown operand alone decides
                      // the outcome.
                      if (opcode != 0x11 && opcode != 0x12) c.pushbyte(1);
                      c.branch(opcode, "taken").pushbyte(1).jump("end").label("taken").pushbyte(2).label("end");
                  }),
                  "absent")
            << std::hex << int(opcode);
    }
}

// The values gathered before the end stay; what comes after is never run.
TEST(ClassStatics, WhereARunEnds) {
    // A is stored before the tail, so a result beginning with 1 shows that ending the run did not
    // throw away earlier stores. B shows whether the tail got as far as its own store.
    const auto run = [](const std::function<void(AbcCode&)>& tail) {
        AbcBuilder abc;
        AbcCode code = abc.code().findproperty("A").pushbyte(1).initproperty("A");
        tail(code);
        abc.addClass("Probe").staticSlot("A").staticSlot("B").staticInit(code);
        const Abc::Statics statics = testsupport::parsed(abc.build()).classStatics("", "Probe");
        return fieldJson(statics, "A") + " " + fieldJson(statics, "B");
    };
    // Returns the same code it was given, so a case can append further instructions after the
    // store or chain it onto others.
    const auto storeB = [](AbcCode& c) -> AbcCode& { return c.findproperty("B").pushbyte(2).initproperty("B"); };
    // Return instructions end the run: what follows them is reached only by branches.
    EXPECT_EQ(run([&](AbcCode& c) { storeB(c.returnvoid()).returnvoid(); }), "1 absent");
    // The jump passes over pushbyte(9) and lands on the store, so code after an unconditional jump
    // is still reached when a branch leads there.
    EXPECT_EQ(run([&](AbcCode& c) { storeB(c.jump("over").pushbyte(9).label("over")); }), "1 2");
    // A loop without an exit must still come to an end, or this test would hang. The store after
    // it is never reached.
    EXPECT_EQ(run([&](AbcCode& c) { c.label("top").jump("top"); storeB(c); }), "1 absent");
    // The offset is written by hand as a signed 24-bit number, because a label can only name a
    // place inside the code. The next case does the same in the other direction.
    EXPECT_EQ(run([&](AbcCode& c) { c.op(0x10).s24(1000); storeB(c); }), "1 absent");    // out of the code
    EXPECT_EQ(run([&](AbcCode& c) { c.op(0x10).s24(-1000); storeB(c); }), "1 absent");   // before its start
    // 0x2D is pushint, and the code ends where its pool index should follow. The index must not be
    // read from beyond the end of the code.
    EXPECT_EQ(run([&](AbcCode& c) { c.findproperty("B").op(0x2D); }), "1 absent");       // operand cut off
    // Here the damage comes after the store to B, so B is kept: the run handles instructions one
    // by one and does not reject the whole body for a bad ending.
    EXPECT_EQ(run([&](AbcCode& c) { storeB(c).op(0x12); }), "1 2");                     // a cut branch at the end
}

// Instruction 1,000,000 is not run: 999,999 are.
TEST(ClassStatics, TheInstructionCap) {
    // The store is the last instruction, with findproperty and pushbyte before the nops. With
    // 999996 nops it is number 2 + 999996 + 1 = 999999 and still runs; with one more it is number
    // 1000000 and the field stays empty.
    for (const int nops : {999996, 999997}) {
        AbcBuilder abc;
        AbcCode code = abc.code().findproperty("V").pushbyte(1);
        for (int i = 0; i < nops; ++i) code.nop();
        abc.addClass("Probe").staticSlot("V").staticInit(code.initproperty("V"));
        EXPECT_EQ(fieldJson(testsupport::parsed(abc.build()).classStatics("", "Probe"), "V"), nops == 999996 ? "1" : "absent")
            << nops;
    }
}

// Counts in the code that the stack cannot hold make no value.
TEST(ClassStatics, CountsBeyondTheStackMakeNothing) {
    // The counts come straight from the instruction. 0x3FFFFFFF is over a billion entries, so the
    // count must be compared with the stack before memory is reserved or entries are popped.
    struct Case {
        const char* name;
        CodeWriter expression;
        const char* stored;
    } cases[] = {
        {"newarray", [](AbcBuilder&, AbcCode& c) { c.pushbyte(1).pushbyte(2).newarray(0x3FFFFFFF); }, "absent"},
        {"newobject",
         [](AbcBuilder&, AbcCode& c) { c.pushstring("a").pushbyte(1).newobject(0x3FFFFFFF); }, "absent"},
        {"constructprop",
         [](AbcBuilder&, AbcCode& c) { c.pushbyte(1).pushbyte(2).constructprop("Point", 0x3FFFFFFF); }, "absent"},
        // Missing arguments would be nulls, so this is no Rectangle of numbers.
        {"Rectangle", [](AbcBuilder&, AbcCode& c) { c.pushbyte(1).pushbyte(2).constructprop("Rectangle", 9); },
         "absent"},
    };
    for (const Case& c : cases) EXPECT_EQ(storedValue(c.expression), c.stored) << c.name;
}

// Values nested deeper than the readers of the tables take are not kept.
TEST(ClassStatics, NestingIsBounded) {
    // Forty-eight levels is the deepest value kept. The two depths stand on either side of the
    // limit, so moving it by one in either direction fails the test.
    for (const int depth : {48, 49}) {
        const std::string stored = storedValue([&](AbcBuilder&, AbcCode& c) {
            c.pushbyte(1);
            // Each turn wraps the value in an array of one item, so the depth grows by one while
            // there is still just the number 1 inside.
            for (int i = 0; i < depth; ++i) c.newarray(1);
        });
        EXPECT_EQ(stored, depth == 48 ? std::string(48, '[') + "1" + std::string(48, ']') : "absent") << depth;
    }
    // Whatever holds a value nested too deep cannot be written either.
    EXPECT_EQ(storedValue([](AbcBuilder&, AbcCode& c) {
                  // With 50 turns the 49th array is already too deep and the 50th is built around
                  // it. The outer array must be dropped as well, and not stored as an array with a
                  // null or an empty item in it.
                  c.pushbyte(1);
                  for (int i = 0; i < 50; ++i) c.newarray(1);
              }),
              "absent");
}

// A value that doubles with every turn of a loop ends the run when it grows
// too large; what was stored before stays.
TEST(ClassStatics, HeldValuesAreBounded) {
    // Every turn puts two copies of the value into a new array, giving 1, then [1,1], then
    // [[1,1],[1,1]]. After 30 turns that would be over a billion numbers for only a few
    // instructions a turn, so neither the instruction cap nor the nesting limit comes in time. The
    // size of what is held needs its own limit.
    AbcBuilder abc;
    abc.addClass("Probe")
        .staticSlot("A")
        .staticSlot("B")
        .staticInit(abc.code()
                        .findproperty("A").pushstring("kept").initproperty("A")
                        .pushbyte(1).label("top").dup().newarray(2).dup().setlocal(1).jump("top"));
    const Abc::Statics statics = testsupport::parsed(abc.build()).classStatics("", "Probe");
    EXPECT_EQ(fieldJson(statics, "A"), "\"kept\"");
    // The result has the one entry A. B was neither declared with a value nor stored, so it has no
    // entry, not even a null one.
    EXPECT_EQ(statics.size(), 1u);
}

// Declared defaults, then the static initialiser, then the instance fields'
// defaults, then the constructor; a null store stores null, which the table
// leaves out.
TEST(ClassStatics, TheOrderOfDefaultsAndStores) {
    // Later steps overwrite earlier ones under the same name, whether the field is static or not.
    // C goes 1, 2 from the static initialiser, 3 from the instance default, then null from the
    // constructor; F goes from "f" to 4. B ends at 2, as nothing touches it after the static
    // initialiser.
    AbcBuilder abc;
    abc.addClass("Probe", "game")
        .staticConst("A", abc.intValue(1))
        .staticConst("B", abc.intValue(1))
        .staticConst("C", abc.intValue(1))
        .staticSlot("D", {0x0C, 1})  // a declared null
        .staticSlot("E")
        .staticInit(abc.code().findproperty("B").pushbyte(2).initproperty("B")
                        .findproperty("C").pushbyte(2).initproperty("C")
                        .findproperty("A").pushnull().initproperty("A"))
        .slot("C", abc.intValue(3))
        .slot("F", abc.stringValue("f"))
        .constructor(abc.code().getlocal0().pushbyte(4).initproperty("F").getlocal0().pushnull().setproperty("C"));
    const Abc::Statics statics = testsupport::parsed(abc.build()).classStatics("game", "Probe");
    std::string fields;
    // Reads the collected fields directly, because the printed table would hide the nulls. A, C
    // and D have entries holding null, while E, with no declared value and no store, does not
    // appear.
    for (const auto& [name, value] : statics) fields += name + "=" + testsupport::valueJson(value) + " ";
    EXPECT_EQ(fields, "A=null B=2 C=null D=null F=4 ");
}

// The first class of the pool with both the name and the package.
TEST(ClassStatics, FindsTheClassByNameAndPackage) {
    // The four classes share a name and differ in package, except for the two in b. Each constant
    // names its own class, so the result shows which one was picked.
    AbcBuilder abc;
    abc.addClass("Config", "a").staticConst("WHICH", abc.stringValue("a"));
    abc.addClass("Config", "b").staticConst("WHICH", abc.stringValue("b1"));
    abc.addClass("Config", "b").staticConst("WHICH", abc.stringValue("b2"));
    abc.addClass("Config").staticConst("WHICH", abc.stringValue("top"));
    const Abc a = testsupport::parsed(abc.build());
    // Two classes match here, and the first in the pool wins. Their fields are not merged.
    EXPECT_EQ(fieldJson(a.classStatics("b", "Config"), "WHICH"), "\"b1\"");
    EXPECT_EQ(fieldJson(a.classStatics("", "Config"), "WHICH"), "\"top\"");
    // The package is compared as a whole, so a.b matches neither a nor b. The next line shows that
    // class names are case-sensitive. A class that is not found gives an empty result and no
    // error.
    EXPECT_TRUE(a.classStatics("a.b", "Config").empty());
    EXPECT_TRUE(a.classStatics("a", "config").empty());
}

// The first block that parses and knows the class gives its object.
TEST(ClassStatics, BlocksInFileOrder) {
    // Parses correctly but lacks the class asked for, so the search must go on past it instead of
    // ending with an empty object.
    AbcBuilder without;
    without.addClass("Elsewhere", "dumoGame.data").staticConst("X", without.intValue(1));
    AbcBuilder first;
    // This block and the next both define DataManager, with X as 2 and 3. The expected 2 shows
    // that the search stops at the first match and that later blocks neither replace nor add
    // fields.
    first.addClass("DataManager", "dumoGame.data").staticConst("X", first.intValue(2));
    AbcBuilder second;
    second.addClass("DataManager", "dumoGame.data").staticConst("X", second.intValue(3));
    // The class exists but its only field is a declared null, which makes it possible to compare
    // an empty result with that of a class that does not exist.
    AbcBuilder nulls;
    nulls.addClass("Empty", "dumoGame.data").staticSlot("X", {0x0C, 1});
    // The three raw bytes at the front are no valid block. They must be skipped, since otherwise
    // one broken block would hide the classes of all the blocks after it.
    testsupport::IndexedSwf movie = testsupport::indexedSwf(
        movieWith({{0xAB, 0xC0, 0xDE}, without.build(), first.build(), second.build(), nulls.build()}));
    EXPECT_EQ(classStaticsJson(movie.index, "dumoGame.data", "DataManager"), "{\n\"X\": 2\n}");
    // A class whose fields are all null and a class found nowhere, as on the next line, print the
    // same empty object, so the text alone does not tell them apart.
    EXPECT_EQ(classStaticsJson(movie.index, "dumoGame.data", "Empty"), "{\n\n}");
    EXPECT_EQ(classStaticsJson(movie.index, "dumoGame.data", "Nobody"), "{\n\n}");
}

// Field names go through the same escaping as string values, because a name from the movie may
// hold quotes or line breaks that would break the JSON.
TEST(ClassStatics, MemberNamesAreEscaped) {
    AbcBuilder abc;
    abc.addClass("Odd").staticConst("say \"hi\"\\", abc.intValue(1)).staticConst("line\nbreak", abc.intValue(2));
    testsupport::IndexedSwf movie = testsupport::indexedSwf(movieWith({abc.build()}));
    EXPECT_EQ(classStaticsJson(movie.index, "", "Odd"), "{\n\"line\\u000abreak\": 2,\n\"say \\\"hi\\\"\\\\\": 1\n}");
}

TEST(GameTables, NineFilesInTheirLayouts) {
    // Only a few of the classes the tables ask for are present, so most entries show the layout
    // for a missing class. WORTH is NaN, which is a number: the field is kept and printed as null,
    // where a field holding null would be left out.
    AbcBuilder abc;
    abc.addClass("DataManager", "dumoGame.data").staticConst("TILE", abc.intValue(32));
    abc.addClass("Enemy7", "dumoGame.models.enemies").staticConst("HP", abc.intValue(3));
    abc.addClass("Enemy", "dumoGame.models").staticConst("NAME", abc.stringValue("base"));
    abc.addClass("DadireStar", "dumoGame.models.bullets").staticConst("SPEED", abc.doubleValue(7.5));
    abc.addClass("ZillaPartsEffect", "dumoGame.models.effects").staticConst("PARTS", abc.intValue(5));
    abc.addClass("ItemManager", "dumoGame.managers").staticConst("WORTH", abc.doubleValue(NAN));
    testsupport::IndexedSwf movie = testsupport::indexedSwf(movieWith({abc.build()}));
    testsupport::TempDir dir;
    writeGameTables(movie.index, dir.str());

    const std::vector<std::string> names = gameTableNames();
    // Pins the names and their order, since the list is also used further down to find the files
    // to check.
    EXPECT_EQ(names, (std::vector<std::string>{"datamanager.json", "customerchar.json", "enemies.json",
                                               "challenges.json", "userdata.json", "objects.json", "items.json",
                                               "effects.json", "bullets.json"}));
    const auto read = [&](const std::string& name) { return testsupport::readText(dir.path() / name); };
    // The first two tables are the bare object of one class. The others checked here put the class
    // name around each object, even with a single class, as in objects.json. Every file ends with
    // a line break that classStaticsJson itself does not add.
    EXPECT_EQ(read("datamanager.json"), "{\n\"TILE\": 32\n}\n");
    EXPECT_EQ(read("customerchar.json"), "{\n\n}\n");
    EXPECT_EQ(read("objects.json"), "{\n\"GameObject\": {\n\n}\n}\n");
    EXPECT_EQ(read("items.json"), "{\n\"ItemManager\": {\n\"WORTH\": null\n},\n\"GameItem\": {\n\n}\n}\n");

    // The base class comes first, then Enemy1 to Enemy39 in numeric order, so Enemy10 follows
    // Enemy9. Missing classes keep an entry with an empty object; only Enemy7 has a field here.
    std::string enemies = "{\n\"Enemy\": {\n\"NAME\": \"base\"\n}";
    for (int i = 1; i <= 39; ++i)
        enemies += ",\n\"Enemy" + std::to_string(i) + "\": {\n" + (i == 7 ? "\"HP\": 3" : "") + "\n}";
    EXPECT_EQ(read("enemies.json"), enemies + "\n}\n");
    // The enemies table can also be written by itself. This call takes the path of the file, where
    // writeGameTables takes a directory, and the text must be the same.
    writeEnemiesJson(movie.index, (dir.path() / "alone.json").string());
    EXPECT_EQ(read("alone.json"), enemies + "\n}\n");

    // Starts with only the brace, so the size test leaves out the comma before the first entry.
    // The bullets below start with the Bullet entry already written, so there every name gets a
    // comma.
    std::string effects = "{";
    for (std::string_view name : effectClassNames)
        effects += std::string(effects.size() > 1 ? "," : "") + "\n\"" + std::string(name) + "\": {\n" +
                   (name == "ZillaPartsEffect" ? "\"PARTS\": 5" : "") + "\n}";
    EXPECT_EQ(read("effects.json"), effects + "\n}\n");
    std::string bullets = "{\n\"Bullet\": {\n\n}";
    for (std::string_view name : bulletClassNames)
        bullets += ",\n\"" + std::string(name) + "\": {\n" + (name == "DadireStar" ? "\"SPEED\": 7.5" : "") + "\n}";
    EXPECT_EQ(read("bullets.json"), bullets + "\n}\n");
    // The expected texts above are built from these same lists, so a list that lost its last names
    // would still agree with itself. Checking the last name of each list closes that gap.
    EXPECT_EQ(effectClassNames.back(), "ZillaPartsEffect");
    EXPECT_EQ(bulletClassNames.back(), "DadireStar");

    // The comparisons above only show that the files match strings built here. A separate JSON
    // reader also confirms that those strings are valid JSON. The files lie in the temporary
    // directory, so this has to happen while dir still exists.
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names) files.push_back(dir.path() / name);
    const testsupport::JsonToolResult checked = testsupport::checkWithJsonTool(files);
    // Without python3 only this last check is given up; the comparisons before it have already
    // been made.
    if (!checked.ran) return testsupport::cannotCheck("python3, to check the JSON with");
    EXPECT_EQ(checked.complaint, "");
}

// What the real movies print of their classes' statics, where the evaluator
// can compute it; the rest is absent.
TEST(ClassStaticsFixtures, ValuesAgreeWithWhatTheMoviesPrint) {
    // The package and class name must match the movie exactly, and json is the complete printed
    // object, so an unexpected extra field fails the test as much as a missing one.
    struct Case {
        const char* path;
        const char* package;
        const char* className;
        const char* json;
    } cases[] = {
        // pubVar prints "Public static variable"; the other statics print
        // undefined only because the movie cannot reach them, and methods are
        // no values.
        {"ruffle/tests/tests/swfs/avm2/class_object_properties/test.swf", "Test.as$38", "MyClass",
         "{\n\"privConst\": \"Private const\",\n\"privVar\": 0,\n\"protectedConst\": \"Protected const\",\n"
         "\"protectedVar\": \"Protected static variable\",\n\"pubConst\": \"Public const\",\n"
         "\"pubVar\": \"Public static variable\"\n}"},
        // INSTANCE is made by a constructor call; NULL and UNDEFINED are null.
        {"ruffle/tests/tests/swfs/avm2/class_singleton/test.swf", "Test.as$38", "ES4Class", "{\n\n}"},
        // INSTANCE is made by a constructor call.
        {"ruffle/tests/tests/swfs/avm2/static_var_with_this_in_ctor/test.swf", "", "Test", "{\n\n}"},
        // true and false are numbers; null and undefined are absent.
        {"ruffle/swf/tests/swfs/Avm2DefaultValue.swf", "", "Avm2DefaultValue",
         "{\n\"defaultFalse\": 0,\n\"defaultTrue\": 1\n}"},
    };
    for (const Case& c : cases) {
        const auto path = testsupport::fixture(c.path);
        // A missing movie skips only its own row, and the others are still compared.
        if (testsupport::fixtureMissing(path)) continue;
        testsupport::IndexedSwf movie = testsupport::indexedSwf(testsupport::readFile(path));
        EXPECT_EQ(classStaticsJson(movie.index, c.package, c.className), c.json) << c.path;
    }
}
