#pragma once
// The fields of one class while the evaluator runs its static initialiser
// and constructor, and what code the evaluator does not follow may do to
// them. The stack machine that runs the code is in ClassStatics.cpp.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Abc.h"
#include "EvalValue.h"

namespace swfimport::eval {

// What one class's evaluation may do besides its instructions (elements
// made, copied, compared or converted) and the memory it may make. A real
// table takes a small fraction of either.
constexpr uint64_t kMaxWork = uint64_t(1) << 24;
constexpr uint64_t kMaxBytes = uint64_t(32) << 20;

bool isSlot(const Abc::Trait& t);
bool isMethod(const Abc::Trait& t);
// The class whose constructor made a value, or "" for any other value.
std::string_view constructedClass(const Value& v);

// The fields of one class while its code runs. A field read or set by code
// lives here as a shared value; the statics map gets its final value at the end.
class ClassEvaluation {
public:
    // `maxWork` and `maxBytes` bound the evaluation below the bounds of one
    // class, when less of an import's budget is left.
    ClassEvaluation(const Abc& abc, Abc::Statics& statics, std::string_view className, uint64_t maxWork = kMaxWork,
                    uint64_t maxBytes = kMaxBytes)
        : abc_(abc), statics_(statics), className_(className), maxWork_(maxWork), maxBytes_(maxBytes) {}

    // The traits that name the class's fields and methods, searched in the order added.
    void addTraits(const std::vector<Abc::Trait>& traits) { traitLists_.push_back(&traits); }
    // A base class found in the block, nearest first: its fields and methods
    // are the class's too, and its constructor runs on the class's objects.
    void addBase(const Abc::Instance& base) {
        addTraits(base.traits);
        baseConstructors_.push_back(base.iinit);
    }

    // Puts the declared defaults of `traits` into the map, replacing what code set before.
    void declare(const std::vector<Abc::Trait>& traits);
    void run(uint32_t method);
    // Writes what the code set into the map; returns how many fields were left out.
    size_t finish();

    const Abc& abc() const { return abc_; }
    eval::Heap& heap() { return heap_; }
    bool overBudget() const { return heap_.work > maxWork_ || heap_.bytes > maxBytes_; }

    bool isField(std::string_view name);
    Value readField(std::string_view name);
    void storeField(std::string_view name, Value value);
    void forgetAllFields();
    bool isClassName(std::string_view name) const { return !className_.empty() && name == className_; }
    bool definesClass(std::string_view name);
    const Abc::Trait* findTrait(std::string_view name, bool (*kind)(const Abc::Trait&));
    std::optional<uint32_t> findSlotField(uint32_t slotId) const;
    Value otherClassConstant(std::string_view className, std::string_view name);

    // What calling a method of the class may do to the fields: those it
    // sets become unknown, arrays and objects it reads may have changed.
    void callMethods(std::string_view name);
    void callBaseConstructor();
    // What the code still reachable from `at` might do, for a run cut short there.
    void giveUpAt(const std::vector<uint8_t>& code, uint64_t at);
    // A value handed to code that is not followed: what it holds may change.
    void escape(const Value& v);

private:
    struct CodeStart {
        const std::vector<uint8_t>* code;
        uint64_t at;
    };
    void applyEffects(std::vector<CodeStart> pending);
    void markOpaque(const Value& v);
    Value declaredValue(const Abc::Trait& t) const;
    Value typeDefault(const Abc::Trait& t) const;
    Value coerceToTrait(std::string_view name, Value v);
    Value fromAbc(const AbcValue& v, int depth);
    std::optional<AbcValue> toAbc(const Value& v, int depth, uint64_t& made);

    const Abc& abc_;
    Abc::Statics& statics_;
    std::string_view className_;
    uint64_t maxWork_;
    uint64_t maxBytes_;
    std::vector<const std::vector<Abc::Trait>*> traitLists_;
    std::vector<uint32_t> baseConstructors_;
    const std::vector<Abc::Trait>* declared_ = nullptr;  // the traits declared last
    std::map<std::string, Value, std::less<>> live_;
    std::set<std::string, std::less<>> stored_;  // set by code since their declaration
    std::map<std::string, bool, std::less<>> classNames_;
    eval::Heap heap_;
};

// Runs one method's code on the class's fields.
void runMethod(ClassEvaluation& cls, const std::vector<uint8_t>& code);

}  // namespace swfimport::eval
