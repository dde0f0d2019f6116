/*
 * Assembles the bytecode of a class whose static initialiser fills two tables, each pushed by a
 * TableCode that the caller passes in.
 */
#include "LevelData.h"

namespace testsupport {

TableCode numberArray(const std::vector<double>& values) {
    // Captures by value, because the code runs later, when levelDataBlock calls it.
    return [=](AbcCode& c) {
        for (double v : values) c.pushdouble(v);
        c.newarray(uint32_t(values.size()));
    };
}

TableCode stringArray(const std::vector<std::string>& values) {
    return [=](AbcCode& c) {
        for (const std::string& v : values) c.pushstring(v);
        c.newarray(uint32_t(values.size()));
    };
}

std::vector<uint8_t> levelDataBlock(const TableCode& colours, const TableCode& texts, const std::string& bitmapName) {
    AbcBuilder abc;
    // Each findproperty leaves the target object under the table, and initproperty takes both, so
    // a TableCode must leave exactly one value.
    AbcCode init = abc.code().getlocal0().pushscope().findproperty("colorTable");
    colours(init);
    init.initproperty("colorTable").findproperty("textTable");
    texts(init);
    init.initproperty("textTable").returnvoid();
    abc.addClass("LevelData", "dumoGame.data")
        .staticConst("encodedBitmapName", abc.stringValue(bitmapName))
        .staticSlot("colorTable")
        .staticSlot("textTable")
        .staticInit(init);
    return abc.build();
}

}  // namespace testsupport
