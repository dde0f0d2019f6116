/*
 * Assembles a snippet into the static initialiser of a small class, parses the result and returns
 * the JSON of the static field it set.
 */
#include "StaticsProbe.h"

#include <gtest/gtest.h>

#include "GameTables.h"

namespace testsupport {

std::string valueJson(const swfimport::AbcValue& v) {
    std::string out;
    swfimport::writeJsonValue(out, v);
    return out;
}

std::string fieldJson(const swfimport::Abc::Statics& statics, const std::string& name) {
    const auto found = statics.find(name);
    // A stored null reads the same as a missing field.
    return found == statics.end() || found->second.kind == swfimport::AbcValue::Null ? "absent"
                                                                                       : valueJson(found->second);
}

std::string storedValue(const CodeWriter& expression) {
    AbcBuilder abc;
    AbcCode code = abc.code().findproperty("V");
    // The snippet must leave one value on top of the object that findproperty pushed, since
    // initproperty consumes both.
    expression(abc, code);
    abc.addClass("Probe").staticSlot("V").staticInit(code.initproperty("V").returnvoid());
    return fieldJson(parsed(abc.build()).classStatics("", "Probe"), "V");
}

}  // namespace testsupport
