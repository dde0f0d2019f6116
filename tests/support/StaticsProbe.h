#pragma once
// What the class-statics evaluator makes of a piece of code: tests write the
// code, these give the JSON of the field it sets, or "absent".

#include <functional>
#include <string>
#include <vector>

#include "Abc.h"
#include "AbcBuilder.h"

namespace testsupport {

std::string valueJson(const swfimport::AbcValue& v);

// The JSON of a class's field, or "absent" when the evaluator left it out.
std::string fieldJson(const swfimport::Abc::Statics& statics, const std::string& name);

using CodeWriter = std::function<void(AbcBuilder&, AbcCode&)>;

// The value that a static initialiser stores in the static V of class Probe:
// the code runs between findproperty V and initproperty V.
std::string storedValue(const CodeWriter& expression);

}  // namespace testsupport
