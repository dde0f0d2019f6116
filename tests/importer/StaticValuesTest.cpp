// What the class-statics evaluator computes: every operation of the bytecode
// on known operands gives the value the virtual machine gives, and anything
// it cannot be sure of leaves the field out, never a wrong value in it.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "AbcBuilder.h"
#include "StaticsProbe.h"

using namespace swfimport;
using testsupport::AbcBuilder;
using testsupport::AbcCode;
using testsupport::fieldJson;
using testsupport::parsed;
using testsupport::storedValue;

namespace {

using Push = std::function<void(AbcCode&)>;

// Each of these pushers returns a closure and emits nothing itself, so a table row can name its
// operands before any AbcCode exists. applied(), called() and the loops below run the closures
// later, in stack order. Each one must leave exactly one more value on the stack than it found;
// the opcode that follows relies on that.
Push num(double v) {
    return [v](AbcCode& c) { c.pushdouble(v); };
}
Push integer(int32_t v) {
    return [v](AbcCode& c) { c.pushint(v); };
}
// The closure keeps its own copy of the text. A captured reference would dangle, because the
// string made from a literal is gone long before a loop runs the closure.
Push str(const std::string& s) {
    return [s](AbcCode& c) { c.pushstring(s); };
}
Push yes() {
    return [](AbcCode& c) { c.pushtrue(); };
}
Push none() {
    return [](AbcCode& c) { c.pushnull(); };
}
Push undef() {
    return [](AbcCode& c) { c.pushundefined(); };
}
// The result of a function the evaluator knows nothing of.
Push mystery() {
    // findpropstrict pushes the object that holds the name, and callproperty with no arguments
    // replaces it with the result. The net effect is one pushed value, so an unknown can stand
    // wherever a known operand can.
    return [](AbcCode& c) { c.findpropstrict("mystery").callproperty("mystery", 0); };
}

// One row for a two-operand opcode. `left` is pushed first, so `right` ends on top of the stack,
// the order in which the machine expects them for subtraction, division, shifts and comparisons.
struct Binary {
    const char* name;
    uint8_t opcode;
    Push left;
    Push right;
    // The expected JSON text of the field, compared character by character. Strings carry their
    // quotes, so the number 5 and the string "5" cannot be confused. True and false are written as
    // 1 and 0, NaN as null, and a field that was left out reads as absent, without quotes.
    const char* stored;
};

struct Unary {
    const char* name;
    uint8_t opcode;
    Push operand;
    const char* stored;
};

// Builds code that pushes the operands in order and then emits the bare opcode, whose result
// becomes the stored value. This suits only opcodes that take no operand bytes and leave one
// result. Those that name a register need the longer form used in RegisterSteps.
std::string applied(uint8_t opcode, const std::vector<Push>& operands) {
    return storedValue([&](AbcBuilder&, AbcCode& c) {
        for (const Push& p : operands) p(c);
        c.op(opcode);
    });
}

// A call of a function: `receiver` pushes what it is called on.
std::string called(const Push& receiver, const std::string& name, const std::vector<Push>& args) {
    return storedValue([&](AbcBuilder&, AbcCode& c) {
        receiver(c);
        for (const Push& a : args) a(c);
        // The count must equal the number of values just pushed: callproperty takes that many
        // arguments off the stack and treats the next value down as the receiver. A wrong count
        // would make an argument the receiver.
        c.callproperty(name, uint32_t(args.size()));
    });
}

Push math() {
    return [](AbcCode& c) { c.getlex("Math"); };
}
// Pushes the object on which the global function `name` is found, not the function. That is why
// callers give the name twice: once here to find the holder, and once to called() as the property
// to call.
Push global(const std::string& name) {
    return [name](AbcCode& c) { c.findpropstrict(name); };
}

}  // namespace

// The examples that once stored the wrong value, and every two-operand
// operator on numbers, on an int with a Number, on strings, and on values
// of other kinds. A NaN is written as null.
TEST(StaticValues, BinaryOperators) {
    const double nan = NAN;
    // Some rows worked out: a shift count of 33 keeps its low five bits, so 1 << 1 is 2. As uint,
    // -1 is 0xFFFFFFFF, and shifting it right by 28 leaves four set bits, 15. The Number
    // 4294967295 wraps to the int -1, and -1 & 255 is 255. 65536 * 65536 is 2^32, whose low 32
    // bits are 0. The NaN rows for lessequals and greaterequals would fail if `a <= b` were
    // computed as "not b < a", which is true for NaN.
    const Binary cases[] = {
        {"2*3", 0xA2, integer(2), integer(3), "6"},
        {"10+5", 0xA0, integer(10), integer(5), "15"},
        {"add int and Number", 0xA0, integer(7), num(0.5), "7.5"},
        {"add strings", 0xA0, str("ab"), str("cd"), "\"abcd\""},
        {"add string and int", 0xA0, str("tile"), integer(5), "\"tile5\""},
        {"add Number and string", 0xA0, num(0.5), str("x"), "\"0.5x\""},
        {"add string and true", 0xA0, str("is "), yes(), "\"is true\""},
        {"add string and null", 0xA0, str("a"), none(), "\"anull\""},
        {"add true and int", 0xA0, yes(), integer(1), "2"},
        {"add null and int", 0xA0, none(), integer(1), "1"},
        {"add undefined and int", 0xA0, undef(), integer(1), "null"},
        {"subtract", 0xA1, integer(10), integer(5), "5"},
        {"subtract Number from int", 0xA1, integer(3), num(0.5), "2.5"},
        {"subtract strings", 0xA1, str("10"), str("4"), "6"},
        {"multiply int and Number", 0xA2, integer(-4), num(2.5), "-10"},
        {"multiply string and int", 0xA2, str("3"), integer(2), "6"},
        {"multiply a string that is no number", 0xA2, str("x"), integer(1), "null"},
        {"divide", 0xA3, integer(7), integer(2), "3.5"},
        {"divide ints", 0xA3, integer(1), integer(4), "0.25"},
        {"modulo", 0xA4, integer(7), integer(3), "1"},
        {"modulo keeps the dividend's sign", 0xA4, integer(-7), integer(3), "-1"},
        {"modulo of Numbers", 0xA4, num(5.5), integer(2), "1.5"},
        {"lshift counts modulo 32", 0xA5, integer(1), integer(33), "2"},
        {"lshift into the sign", 0xA5, integer(-1), integer(31), "-2147483648"},
        {"lshift of a Number", 0xA5, num(1.9), integer(1), "2"},
        {"rshift keeps the sign", 0xA6, integer(-8), integer(1), "-4"},
        {"urshift", 0xA7, integer(-1), integer(28), "15"},
        {"urshift by 0 is uint", 0xA7, integer(-1), integer(0), "4294967295"},
        {"bitand", 0xA8, integer(12), integer(10), "8"},
        {"bitand wraps Numbers to int", 0xA8, num(4294967295.0), integer(255), "255"},
        {"bitor", 0xA9, integer(12), integer(10), "14"},
        {"bitxor", 0xAA, integer(12), integer(10), "6"},
        {"equals int and string", 0xAB, integer(1), str("1"), "1"},
        {"equals null and undefined", 0xAB, none(), undef(), "1"},
        {"null is not 0", 0xAB, none(), integer(0), "0"},
        {"NaN equals nothing", 0xAB, num(nan), num(nan), "0"},
        {"strictequals int and Number", 0xAC, integer(1), num(1), "1"},
        {"strictequals int and string", 0xAC, integer(1), str("1"), "0"},
        {"lessthan", 0xAD, integer(1), integer(2), "1"},
        {"lessthan orders strings by code units", 0xAD, str("10"), str("9"), "1"},
        {"lessthan of int and string compares numbers", 0xAD, integer(10), str("9"), "0"},
        {"lessthan NaN", 0xAD, num(nan), integer(1), "0"},
        {"lessequals", 0xAE, integer(2), num(2), "1"},
        {"lessequals NaN", 0xAE, num(nan), integer(1), "0"},
        {"lessequals strings", 0xAE, str("b"), str("a"), "0"},
        {"greaterthan", 0xAF, num(3), integer(2), "1"},
        {"greaterequals", 0xB0, integer(2), integer(3), "0"},
        {"greaterequals NaN", 0xB0, num(nan), num(nan), "0"},
        {"add_i wraps", 0xC5, integer(2147483647), integer(1), "-2147483648"},
        {"add_i truncates Numbers", 0xC5, num(2.9), num(2.9), "4"},
        {"subtract_i wraps", 0xC6, integer(-2147483647 - 1), integer(1), "2147483647"},
        {"multiply_i wraps", 0xC7, integer(65536), integer(65536), "0"},
        {"multiply_i truncates Numbers", 0xC7, integer(3), num(-2.5), "-6"},
    };
    // Every row is checked on this one line, so the row's name in the message is what tells which
    // of them failed.
    for (const Binary& c : cases) EXPECT_EQ(applied(c.opcode, {c.left, c.right}), c.stored) << c.name;

    // Any operand that cannot be known makes the result unknown.
    for (uint8_t opcode : {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE,
                           0xAF, 0xB0, 0xC5, 0xC6, 0xC7}) {
        // The unknown is tried on each side, since an evaluator that looked at just one operand
        // would pass half of these checks. The opcode is cast to int for the message because a
        // uint8_t would be streamed as a character.
        EXPECT_EQ(applied(opcode, {integer(1), mystery()}), "absent") << std::hex << int(opcode);
        EXPECT_EQ(applied(opcode, {mystery(), str("1")}), "absent") << std::hex << int(opcode);
    }
}

TEST(StaticValues, OneOperandOperatorsAndConversions) {
    const double nan = NAN;
    // Some rows worked out: 4294967296.5 truncates to 2^32, which wraps to 0. 200 is 0xC8, whose
    // sign bit is set as a byte, so sxi8 gives 200 - 256 = -56. The smallest int has no positive
    // counterpart in 32 bits, so negate_i gives it back unchanged. For the truncating rows the
    // conversion comes before the step: -1.5 becomes -1 and then -2, and bitnot of 1.5 is ~1,
    // which is -2.
    const Unary cases[] = {
        {"-(0.5)", 0x90, num(0.5), "-0.5"},
        {"negate a string", 0x90, str("3"), "-3"},
        {"increment", 0x91, num(1.5), "2.5"},
        {"increment a string", 0x91, str("1"), "2"},
        {"decrement", 0x93, integer(0), "-1"},
        {"increment_i wraps", 0xC0, integer(2147483647), "-2147483648"},
        {"increment_i truncates", 0xC0, num(1.5), "2"},
        {"decrement_i truncates", 0xC1, num(-1.5), "-2"},
        {"negate_i of the smallest int", 0xC4, integer(-2147483647 - 1), "-2147483648"},
        {"negate_i truncates", 0xC4, num(2.7), "-2"},
        {"not 0", 0x96, integer(0), "1"},
        {"not the empty string", 0x96, str(""), "1"},
        {"not a string", 0x96, str("a"), "0"},
        {"not NaN", 0x96, num(nan), "1"},
        {"bitnot", 0x97, integer(0), "-1"},
        {"bitnot truncates", 0x97, num(1.5), "-2"},
        {"convert_i", 0x73, num(3.7), "3"},
        {"convert_i toward zero", 0x73, num(-3.7), "-3"},
        {"convert_i wraps", 0x73, num(4294967296.5), "0"},
        {"convert_i of a hex string", 0x73, str("0x10"), "16"},
        {"convert_u", 0x74, integer(-1), "4294967295"},
        {"convert_d trims spaces", 0x75, str(" 12 "), "12"},
        {"convert_d with an exponent", 0x75, str("1e3"), "1000"},
        {"convert_d of the empty string", 0x75, str(""), "0"},
        {"convert_d of no number", 0x75, str("12px"), "null"},
        {"convert_s of 0.1", 0x70, num(0.1), "\"0.1\""},
        {"convert_s of an int", 0x70, integer(123), "\"123\""},
        {"convert_s of a small Number", 0x70, num(-0.000001), "\"-0.000001\""},
        {"convert_s of NaN", 0x70, num(nan), "\"NaN\""},
        {"convert_s of true", 0x70, yes(), "\"true\""},
        {"convert_s of null", 0x70, none(), "\"null\""},
        // Players print these digits differently; no one string is certain.
        {"convert_s of a third", 0x70, num(1.0 / 3), "absent"},
        {"convert_s of 1e21", 0x70, num(1e21), "absent"},
        {"coerce_s keeps null", 0x85, none(), "absent"},
        {"coerce_s of an int", 0x85, integer(4), "\"4\""},
        {"convert_b", 0x76, str("a"), "1"},
        {"coerce_i", 0x83, num(-0.5), "0"},
        {"coerce_u", 0x88, num(-2), "4294967294"},
        {"coerce_d", 0x84, str("0.25"), "0.25"},
        {"typeof a string", 0x95, str("x"), "\"string\""},
        {"typeof null", 0x95, none(), "\"object\""},
        {"sxi8", 0x51, integer(200), "-56"},
    };
    for (const Unary& c : cases) EXPECT_EQ(applied(c.opcode, {c.operand}), c.stored) << c.name;

    // Even typeof, `not` and convert_b, which have few possible results, must stay unknown here:
    // choosing any one of them would be a guess.
    for (uint8_t opcode : {0x90, 0x91, 0x93, 0xC0, 0xC1, 0xC4, 0x96, 0x97, 0x73, 0x74, 0x75, 0x70, 0x85, 0x76, 0x83,
                           0x88, 0x84, 0x95, 0x51})
        EXPECT_EQ(applied(opcode, {mystery()}), "absent") << std::hex << int(opcode);
}

// inclocal and declocal change a register in place.
TEST(StaticValues, RegisterSteps) {
    // These opcodes name their register in an operand and leave nothing on the stack, so applied()
    // cannot test them and the rows carry a starting value instead.
    struct Case {
        const char* name;
        Push start;
        uint8_t opcode;
        const char* stored;
    } cases[] = {
        {"inclocal", num(1.5), 0x92, "2.5"},
        {"declocal of a string", str("5"), 0x94, "4"},
        {"inclocal_i wraps", integer(2147483647), 0xC2, "-2147483648"},
        {"declocal_i truncates", num(0.5), 0xC3, "-1"},
        {"inclocal of an unknown", mystery(), 0x92, "absent"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedValue([&](AbcBuilder&, AbcCode& code) {
                      c.start(code);
                      // setlocal moves the starting value into register 3, the opcode followed by
                      // its u30 operand changes that register, and getlocal puts the result back
                      // on the stack to be stored. All three must name the same register. For
                      // declocal_i, 0.5 is truncated to 0 first and then stepped to -1.
                      code.setlocal(3).op(c.opcode).u30(3).getlocal(3);
                  }),
                  c.stored)
            << c.name;
    }
}

// The global conversion functions and the constant functions and constants of Math.
TEST(StaticValues, ConstantFunctions) {
    // Several rows separate ActionScript from the C library. C's pow(1, INFINITY) is 1, but
    // Math.pow gives NaN. C's round(-2.5) is -3, but Math.round takes halves upward to -2.
    // Rounding by floor(x + 0.5) fails for 0.49999999999999994, because that sum is rounded to 1.0
    // as a double and would give 1 instead of 0.
    struct Case {
        const char* name;
        // A function and not a ready string, so that nothing is evaluated until the loop reaches
        // the row, and so that rows can either call something through called() or read a constant
        // property with code of their own.
        std::function<std::string()> value;
        const char* stored;
    } cases[] = {
        {"Math.sqrt(16)", [] { return called(math(), "sqrt", {integer(16)}); }, "4"},
        {"Math.abs", [] { return called(math(), "abs", {num(-2.5)}); }, "2.5"},
        {"Math.ceil", [] { return called(math(), "ceil", {num(1.2)}); }, "2"},
        {"Math.floor", [] { return called(math(), "floor", {num(-1.2)}); }, "-2"},
        {"Math.round up at a half", [] { return called(math(), "round", {num(2.5)}); }, "3"},
        {"Math.round of a negative half", [] { return called(math(), "round", {num(-2.5)}); }, "-2"},
        {"Math.round just below a half",
         [] { return called(math(), "round", {num(0.49999999999999994)}); }, "0"},
        {"Math.pow", [] { return called(math(), "pow", {integer(2), integer(10)}); }, "1024"},
        {"Math.pow(1, Infinity)", [] { return called(math(), "pow", {integer(1), num(INFINITY)}); }, "null"},
        {"Math.min of three", [] { return called(math(), "min", {integer(3), integer(1), integer(2)}); }, "1"},
        {"Math.max of a string", [] { return called(math(), "max", {integer(1), str("5")}); }, "5"},
        {"Math.max with NaN", [] { return called(math(), "max", {integer(1), num(NAN)}); }, "null"},
        {"Math.sin", [] { return called(math(), "sin", {integer(0)}); }, "0"},
        {"Math.cos", [] { return called(math(), "cos", {integer(0)}); }, "1"},
        {"Math.atan2", [] { return called(math(), "atan2", {integer(1), integer(1)}); }, "0.78539816339744828"},
        {"Math.exp", [] { return called(math(), "exp", {integer(0)}); }, "1"},
        {"Math.random", [] { return called(math(), "random", {}); }, "absent"},
        {"Math.sqrt of an unknown", [] { return called(math(), "sqrt", {mystery()}); }, "absent"},
        {"int()", [] { return called(global("int"), "int", {num(-7.9)}); }, "-7"},
        {"uint()", [] { return called(global("uint"), "uint", {integer(-1)}); }, "4294967295"},
        {"Number() of hex", [] { return called(global("Number"), "Number", {str("0x1F")}); }, "31"},
        {"String()", [] { return called(global("String"), "String", {num(2.5)}); }, "\"2.5\""},
        {"Boolean() of the empty string", [] { return called(global("Boolean"), "Boolean", {str("")}); }, "0"},
        {"isNaN", [] { return called(global("isNaN"), "isNaN", {str("x")}); }, "1"},
        {"Math.PI",
         [] { return storedValue([](AbcBuilder&, AbcCode& c) { c.getlex("Math").getproperty("PI"); }); },
         "3.1415926535897931"},
        {"int.MAX_VALUE",
         [] { return storedValue([](AbcBuilder&, AbcCode& c) { c.getlex("int").getproperty("MAX_VALUE"); }); },
         "2147483647"},
        // A class of the movie's own named Math is not the built-in one.
        {"another Math",
         [] {
             // The same call as in the first row, where it gives 4. Recognising Math by its short
             // name alone would store 4 here too, although this class could define sqrt in any way
             // or not at all.
             return storedValue([](AbcBuilder& abc, AbcCode& c) {
                 abc.addClass("Math", "game.util");
                 c.getlex("Math").pushbyte(16).callproperty("sqrt", 1);
             });
         },
         "absent"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value(), c.stored) << c.name;
}

// Loops and branches on known values run as they would; a table built in a
// loop comes out whole.
TEST(StaticValues, ATableBuiltInALoop) {
    // for (var i:int = 0; i < 5; i++) v.push(i * i)
    EXPECT_EQ(storedValue([](AbcBuilder&, AbcCode& c) {
                  // Register 1 holds the array and register 2 the counter. Each pass pushes i and
                  // 5, and ifnlt leaves the loop once i < 5 is false; otherwise i * i is appended
                  // and i stepped. The pass with i = 4 appends 16, then i becomes 5 and the loop
                  // ends. callpropvoid drops the result of push, so the stack has the same depth
                  // each time control returns to "top". The last getlocal leaves the array as the
                  // value to store.
                  c.newarray(0).setlocal(1).pushbyte(0).setlocal(2).label("top").getlocal(2).pushbyte(5)
                      .branch(0x0C, "end")  // ifnlt
                      .getlocal(1).getlocal(2).getlocal(2).op(0xA2).callpropvoid("push", 1)
                      .op(0xC2).u30(2)  // inclocal_i
                      .jump("top").label("end").getlocal(1);
              }),
              "[0,1,4,9,16]");
}

// A field holds what its declared type makes of the value stored in it.
TEST(StaticValues, TypedFieldsConvertWhatTheyAreGiven) {
    // The value goes in with initproperty and no conversion opcode before it, so any change seen
    // comes from the declared type alone. Null in a String field reads as absent, just as an
    // unknown does.
    struct Case {
        const char* type;
        Push value;
        const char* stored;
    } cases[] = {
        {"int", num(3.5), "3"},
        {"uint", integer(-1), "4294967295"},
        {"Number", str("5"), "5"},
        {"String", integer(5), "\"5\""},
        {"String", none(), "absent"},
        {"Boolean", integer(2), "1"},
        {"Array", integer(2), "absent"},
        {"int", mystery(), "absent"},
        {"", num(3.5), "3.5"},
    };
    for (const Case& c : cases) {
        AbcBuilder abc;
        // The object that owns V has to be on the stack before the value, because initproperty
        // takes the value from the top and the object beneath it. The code is therefore started
        // here, the row adds its value, and the store is added when the class is built.
        AbcCode code = abc.code().findproperty("V");
        c.value(code);
        abc.addClass("Probe").staticSlot("V", {}, c.type).staticInit(code.initproperty("V"));
        EXPECT_EQ(fieldJson(parsed(abc.build()).classStatics("", "Probe"), "V"), c.stored) << c.type;
    }
    // A field no code sets starts from its type's own value.
    AbcBuilder abc;
    // COUNT is given no value, so as an int it must start at 0, and the increment (0x91) makes V
    // 1. If it started as undefined, the increment would give NaN and V would read null.
    abc.addClass("Probe")
        .staticSlot("COUNT", {}, "int")
        .staticSlot("V")
        .staticInit(abc.code().findproperty("V").getlex("COUNT").op(0x91).initproperty("V"));
    EXPECT_EQ(fieldJson(parsed(abc.build()).classStatics("", "Probe"), "V"), "1");
}

// The class's own fields read and change as the machine would; what code
// the evaluator does not follow might change is left out.
TEST(StaticValues, FieldsReadChangedAndLeftOut) {
    // Kind 0x1B is a multiname whose name part is taken from the stack at run time, as in `list[i]
    // = x`. The setproperty opcode 0x61 used with it therefore pops three things: the value, then
    // the index or name, then the object.
    const auto multinameL = [](AbcBuilder& abc) { return abc.multiname(0x1B, {abc.nsSet({abc.ns("")})}); };
    struct Case {
        const char* name;
        std::function<void(AbcBuilder&, AbcCode&)> code;
        // LIST and OTHER are both checked in every row, so a row also shows that a change reaches
        // no further than it should, or that it reaches both when it must.
        const char* list;
        const char* other;
    } cases[] = {
        {"a field read back", [](AbcBuilder&, AbcCode& c) {
             // A is the constant 3 that the loop below gives to every Probe, so OTHER becomes 3 *
             // 2 = 6.
             c.findproperty("OTHER").getlex("A").pushbyte(2).op(0xA2).initproperty("OTHER");
         }, "absent", "6"},
        {"push onto a field's array", [](AbcBuilder&, AbcCode& c) {
             c.findproperty("LIST").pushbyte(1).newarray(1).initproperty("LIST");
             // getlex yields the array the field refers to, not a copy, so the push has to show
             // when the field is read at the end.
             c.getlex("LIST").pushbyte(2).callpropvoid("push", 1);
         }, "[1,2]", "absent"},
        {"an element set past the end", [&](AbcBuilder& abc, AbcCode& c) {
             c.findproperty("LIST").pushbyte(1).newarray(1).initproperty("LIST");
             // Stores 7 at index 2 of a one-element array. The array grows to length 3, and index
             // 1, which was never set, is written as null.
             c.getlex("LIST").pushbyte(2).pushbyte(7).op(0x61).u30(multinameL(abc));
         }, "[1,null,7]", "absent"},
        {"the same array under two names", [](AbcBuilder&, AbcCode& c) {
             // dup makes a second reference to one array: setlocal takes one and initproperty the
             // other. The push through register 1 must then show in both fields. An evaluator that
             // copied arrays on assignment would leave both of them empty.
             c.findproperty("LIST").newarray(0).dup().setlocal(1).initproperty("LIST");
             c.findproperty("OTHER").getlocal(1).initproperty("OTHER");
             c.getlocal(1).pushstring("x").callpropvoid("push", 1);
         }, "[\"x\"]", "[\"x\"]"},
        {"an array handed to an unknown function", [](AbcBuilder&, AbcCode& c) {
             c.findproperty("LIST").pushbyte(1).newarray(1).initproperty("LIST");
             // The callee receives a reference and could add to, clear or reorder the array, so
             // [1] is no longer certain even though no code here changes it.
             c.findpropstrict("mystery").getlex("LIST").callpropvoid("mystery", 1);
         }, "absent", "absent"},
        {"an array method the evaluator does not know", [](AbcBuilder&, AbcCode& c) {
             c.findproperty("LIST").pushbyte(2).pushbyte(1).newarray(2).initproperty("LIST");
             // sort works in place, so keeping the contents from before the call would report
             // [2,1], an order the machine no longer has. Once an unfollowed method has been
             // called on it, the whole array is given up.
             c.getlex("LIST").callpropvoid("sort", 0);
         }, "absent", "absent"},
        {"a store through an unknown name", [&](AbcBuilder& abc, AbcCode& c) {
             c.findproperty("LIST").newarray(0).initproperty("LIST");
             // The object is register 0, the class itself in a static initializer, and the
             // property name is the result of mystery. The store could land on any field, so LIST
             // is given up too, although its own assignment was known.
             c.getlocal0().findpropstrict("mystery").callproperty("mystery", 0).pushbyte(1);
             c.op(0x61).u30(multinameL(abc));
         }, "absent", "absent"},
    };
    for (const Case& c : cases) {
        // Each row gets a new builder, so no class or name from one row reaches the next. The
        // builder is passed to the row along with the code because the names the code uses must be
        // made in the same builder that writes the file.
        AbcBuilder abc;
        AbcCode code = abc.code();
        c.code(abc, code);
        abc.addClass("Probe").staticConst("A", abc.intValue(3)).staticSlot("LIST").staticSlot("OTHER").staticInit(code);
        // Evaluates once and reads both fields from that one result, so the two checks describe
        // the same run.
        const Abc::Statics statics = parsed(abc.build()).classStatics("", "Probe");
        EXPECT_EQ(fieldJson(statics, "LIST"), c.list) << c.name;
        EXPECT_EQ(fieldJson(statics, "OTHER"), c.other) << c.name;
    }
}

// A constructor that calls the class's own methods, or its base class's
// constructor, loses the fields that code sets and keeps the others.
TEST(StaticValues, CallsOfTheClassesOwnCode) {
    AbcBuilder abc;
    abc.addClass("Base", "game").constructor(abc.code().getlocal0().pushbyte(1).initproperty("hp").returnvoid());
    // Makes the body of a method that stores one small number in a field of `this`.
    const auto set = [&](const char* field, int8_t value) {
        return abc.code().getlocal0().pushbyte(value).initproperty(field).returnvoid();
    };
    // The calls reach their stores at different depths: constructsuper runs Base's constructor,
    // which sets hp itself, while helper sets nothing but calls setup, which sets speed. The
    // effects must therefore be followed through calls of calls. hp and speed already hold 3 and 2
    // when the calls happen, and keeping those values would be wrong, as the machine ends with 1
    // and 9.
    abc.addClass("Probe", "game")
        .extends("Base", "game")
        .slot("hp")
        .slot("speed")
        .slot("size")
        .slot("kept")
        .method("setup", set("speed", 9))
        .method("helper", abc.code().getlocal0().callpropvoid("setup", 0).returnvoid())
        .method("quiet", abc.code().returnvoid())
        .constructor(abc.code()
                         .getlocal0().pushbyte(3).initproperty("hp")    // set before the base constructor runs
                         .getlocal0().pushbyte(2).initproperty("speed")  // set before a method that sets it
                         .getlocal0().pushbyte(5).initproperty("kept")
                         .getlocal0().constructsuper(0)
                         .getlocal0().callpropvoid("helper", 0)
                         .getlocal0().callpropvoid("quiet", 0)
                         .getlocal0().callpropvoid("gotoAndStop", 0)  // the player's own, not the class's
                         .getlocal0().pushbyte(4).initproperty("size")
                         .returnvoid());
    size_t leftOut = 0;
    const Abc::Statics statics = parsed(abc.build()).classStatics("game", "Probe", leftOut);
    EXPECT_EQ(fieldJson(statics, "hp"), "absent");
    EXPECT_EQ(fieldJson(statics, "speed"), "absent");
    // `kept` is set before every call and no called method touches it, so its survival shows that
    // a call loses only the fields its code sets. `size` shows that evaluation goes on after the
    // calls.
    EXPECT_EQ(fieldJson(statics, "kept"), "5");
    EXPECT_EQ(fieldJson(statics, "size"), "4");
    // hp and speed. A field is counted once, however many stores or calls touched it.
    EXPECT_EQ(leftOut, 2u);
}

// Every field the code set to something that cannot be computed is counted.
TEST(StaticValues, FieldsLeftOutAreCounted) {
    AbcBuilder abc;
    // A and B fail in different ways: A comes from a function that is not known at all, B from one
    // that is known but gives no fixed value. C is set after both, so it also shows that a failed
    // field does not end the evaluation. The appended code puts its result above the object pushed
    // by findproperty, as initproperty needs.
    abc.addClass("Probe")
        .staticSlot("A")
        .staticSlot("B")
        .staticSlot("C")
        .staticInit(abc.code()
                        .findproperty("A").append(abc.code().findpropstrict("mystery").callproperty("mystery", 0))
                        .initproperty("A")
                        .findproperty("B").getlex("Math").callproperty("random", 0).initproperty("B")
                        .findproperty("C").pushbyte(1).initproperty("C"));
    size_t leftOut = 0;
    const Abc::Statics statics = parsed(abc.build()).classStatics("", "Probe", leftOut);
    EXPECT_EQ(fieldJson(statics, "C"), "1");
    // A and B are counted; C was computed and is not.
    EXPECT_EQ(leftOut, 2u);
}
