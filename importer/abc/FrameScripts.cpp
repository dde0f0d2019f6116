#include "FrameScripts.h"

#include <SDL3/SDL.h>

namespace swfimport {
namespace {

constexpr int kMaxTraceSteps = 199999;

// A frame script with more timeline calls than this is no real one; the
// rest are counted as skipped.
constexpr size_t kMaxOpsPerMethod = 1024;

// Longer texts are never a name that the tracer acts on; holding them as
// Unknown keeps a looping trace from copying huge strings on every step.
constexpr size_t kMaxSymText = 1024;

// The widest class name and target that the reader of framescripts.txt takes as one field.
constexpr size_t kMaxFieldBytes = 255;

Sym textSym(int kind, std::string_view text) {
    Sym s;
    if (text.size() <= kMaxSymText) {
        s.kind = kind;
        s.name = text;
    }
    return s;
}

Sym numberSym(double value) {
    Sym s;
    s.kind = Sym::Number;
    s.number = value;
    return s;
}

bool isPath(const Sym& s, const char* text) { return s.kind == Sym::Path && s.name == text; }

class Tracer {
public:
    // `work` is what the trace may still do; it is used up as the trace runs.
    Tracer(const Abc& abc, const std::vector<uint8_t>& code, const Abc::CallObserver& observer, uint64_t& work)
        : abc_(abc), code_(code), observer_(observer), work_(work) {
        r_.data = code.data();
        r_.size = code.size();
    }

    void run() {
        for (int step = 0; step < kMaxTraceSteps && r_.pos < r_.size && work_ > 0; ++step) {
            --work_;
            if (!execute(r_.readU8()) || !r_.ok) return;
        }
    }

private:
    // False ends the trace.
    bool execute(uint8_t op) {
        switch (op) {
        case 0x02: case 0x09: case 0x1D: case 0x80: case 0x82: case 0x85:  // nop, label, popscope, coerce...
        case 0xEF: case 0xF0: case 0xF1:                                   // debug, debugline, debugfile
            r_.skipOperands(op);
            return true;
        case 0x10: {  // jump
            const int32_t offset = r_.readS24();
            const int64_t target = int64_t(r_.pos) + offset;
            if (!r_.ok || target < 0 || uint64_t(target) > r_.size) return false;
            r_.pos = uint64_t(target);
            return true;
        }
        case 0x24: {  // pushbyte
            const int8_t value = int8_t(r_.readU8());
            return r_.ok && push(numberSym(value));
        }
        case 0x25: {  // pushshort
            const int16_t value = int16_t(uint16_t(r_.readU30()));
            return r_.ok && push(numberSym(value));
        }
        case 0x2C: {  // pushstring
            const uint32_t index = r_.readU30();
            if (!r_.ok) return false;
            return push(textSym(Sym::String, index < abc_.strings.size() ? abc_.strings[index] : std::string_view()));
        }
        case 0x2D:    // pushint
        case 0x2E:    // pushuint
        case 0x2F: {  // pushdouble
            const uint8_t kind = op == 0x2D ? 0x03 : op == 0x2E ? 0x04 : 0x06;
            const uint32_t index = r_.readU30();
            return r_.ok && push(numberSym(abc_.constantValue(index, kind).number));  // 0 when out of range
        }
        case 0x29:  // pop
        case 0x30:  // pushscope
            pop();
            return true;
        case 0x2A:  // dup
            if (stack_.empty()) return true;
            return push(Sym(stack_.back()));
        case 0x5D:  // findpropstrict
        case 0x5E:  // findproperty
            r_.readU30();
            return r_.ok && push(textSym(Sym::Path, "this"));
        case 0x60: {  // getlex
            const uint32_t name = r_.readU30();
            return r_.ok && push(textSym(Sym::Path, abc_.multinameName(name)));
        }
        case 0x66: {  // getproperty
            const uint32_t name = r_.readU30();
            if (!r_.ok) return false;
            return push(member(pop(), abc_.multinameName(name)));
        }
        case 0x87: {  // astypelate
            pop();
            return push(pop());
        }
        case 0xD0:  // getlocal_0
            return push(textSym(Sym::Path, "this"));
        case 0x41:  // call
            return call();
        case 0x46:  // callproperty
        case 0x4C:  // callproplex
            return callProperty(true);
        case 0x4F:  // callpropvoid
            return callProperty(false);
        case 0x47:  // returnvoid
        case 0x48:  // returnvalue
            return false;
        default:
            r_.skipOperands(op);
            stack_.clear();
            return true;
        }
    }

    // A verified method never holds more values than it has bytes of code:
    // a deeper stack or a larger argument count marks the code as malformed.
    bool push(Sym s) {
        if (stack_.size() >= code_.size()) return false;
        stack_.push_back(std::move(s));
        return true;
    }

    Sym pop() {
        if (stack_.empty()) return {};
        Sym s = std::move(stack_.back());
        stack_.pop_back();
        return s;
    }

    // The arguments in source order, Unknown where the stack ran out.
    bool popArguments(std::vector<Sym>& args) {
        const uint32_t count = r_.readU30();
        if (!r_.ok || count > code_.size() || count > work_) return false;
        work_ -= count;
        args.resize(count);
        for (uint32_t i = count; i > 0; --i) args[i - 1] = pop();
        return true;
    }

    static Sym member(const Sym& receiver, std::string_view name) {
        if (receiver.kind != Sym::Path || receiver.name.size() + 1 + name.size() > kMaxSymText) return {};
        return textSym(Sym::Path, receiver.name + "." + std::string(name));
    }

    bool call() {
        std::vector<Sym> args;
        if (!popArguments(args)) return false;
        pop();  // receiver
        const Sym function = pop();
        if (args.size() == 1 && (isPath(function, "MovieClip") || isPath(function, "Sprite")))
            return push(std::move(args[0]));
        return push({});
    }

    bool callProperty(bool pushesResult) {
        const uint32_t nameIndex = r_.readU30();
        std::vector<Sym> args;
        if (!r_.ok || !popArguments(args)) return false;
        const Sym receiver = pop();
        const std::string name(abc_.multinameName(nameIndex));
        if (pushesResult) {
            if (name == "getChildAt" && receiver.kind == Sym::Path && args.size() == 1 &&
                args[0].kind == Sym::Number) {
                const std::string index = std::to_string(truncateToInt32(args[0].number));
                if (receiver.name.size() + index.size() + 2 > kMaxSymText) return push({});
                return push(textSym(Sym::Path, receiver.name + "[" + index + "]"));
            }
            if (args.size() == 1 && (name == "MovieClip" || name == "DisplayObject" || name == "Sprite"))
                return push(std::move(args[0]));
        }
        if (observer_) observer_(receiver, name, args);
        return !pushesResult || push({});
    }

    const Abc& abc_;
    const std::vector<uint8_t>& code_;
    const Abc::CallObserver& observer_;
    uint64_t& work_;
    AbcReader r_;
    std::vector<Sym> stack_;
};

// The op that a call made in a frame method stands for; its op text stays
// empty when the call is not a timeline action the engine plays.
Abc::FrameOp timelineOp(uint16_t frame, const Sym& receiver, const std::string& name, const std::vector<Sym>& args) {
    Abc::FrameOp op;
    op.frame = frame;
    if (receiver.kind != Sym::Path) return op;
    if (receiver.name == "this") {
        if ((name == "stop" || name == "play") && args.empty()) {
            op.op = name;
        } else if ((name == "gotoAndPlay" || name == "gotoAndStop") && args.size() == 1) {
            if (args[0].kind == Sym::String) {
                op.op = name;
                op.target = args[0].name;
            } else if (args[0].kind == Sym::Number) {
                op.op = name;
                op.arg = args[0].number;
            }
        }
        return op;
    }
    // this.<child>[0]: the first child of a named child, as getChildAt(0) gives it.
    const std::string& path = receiver.name;
    if (name != "gotoAndStop" || args.size() != 1 || args[0].kind != Sym::Number) return op;
    if (path.size() <= 8 || !path.starts_with("this.") || !path.ends_with("[0]")) return op;
    std::string child = path.substr(5, path.size() - 8);
    if (child.find('.') != std::string::npos) return op;
    op.op = "child";
    op.target = std::move(child);
    op.arg = args[0].number;
    return op;
}

bool readableField(const std::string& text) {
    if (text.size() > kMaxFieldBytes) return false;
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return false;
    return true;
}

}  // namespace

void Abc::traceMethod(const std::vector<uint8_t>& code, const CallObserver& observer) const {
    uint64_t work = kMaxTraceSteps;
    Tracer(*this, code, observer, work).run();
}

Abc::FrameScripts Abc::frameScripts(size_t& skipped) const {
    BytecodeBudget budget;
    return frameScripts(skipped, budget);
}

// The work of the traces is what a game's timelines take a small part of:
// constructors that loop over calls of thousands of arguments end at it.
Abc::FrameScripts Abc::frameScripts(size_t& skipped, BytecodeBudget& budget) const {
    FrameScripts result;
    uint64_t& work = budget.traceWork;
    size_t& opsLeft = budget.traceOps;

    // Each frame method is traced once, however many frames run it; its ops
    // are kept with frame 0 and take their frames when they are copied out.
    struct Traced {
        std::vector<FrameOp> ops;
        size_t skipped = 0;
    };
    std::map<uint32_t, Traced> traced;
    const auto traceFrameMethod = [&](uint32_t method, const std::vector<uint8_t>& code) -> const Traced& {
        const auto [found, added] = traced.try_emplace(method);
        Traced& t = found->second;
        if (!added) return t;
        Tracer(*this, code, [&](const Sym& receiver, const std::string& name, const std::vector<Sym>& args) {
            FrameOp op = timelineOp(0, receiver, name, args);
            if (op.op.empty() || t.ops.size() >= kMaxOpsPerMethod) ++t.skipped;
            else t.ops.push_back(std::move(op));
        }, work).run();
        return t;
    };

    for (const Instance& instance : instances) {
        const auto constructor = bodies.find(instance.iinit);
        if (constructor == bodies.end()) continue;
        if (work == 0) {
            ++budget.classesNotTraced;
            continue;
        }

        std::map<std::string, uint32_t, std::less<>> methods;
        for (const Trait& t : instance.traits)
            if (t.type() == Method) methods[std::string(multinameName(t.name))] = t.index;

        // addFrameScript(frame, this.method, frame, this.method, ...). A frame
        // registered again runs the method given last; frames keep the order
        // of their first registration, and there are at most 65,536 of them.
        struct Registration {
            uint16_t frame = 0;
            const std::pair<const uint32_t, std::vector<uint8_t>>* body = nullptr;  // none: adds nothing
        };
        std::vector<Registration> registrations;
        std::map<uint16_t, size_t> registered;
        Tracer(*this, constructor->second, [&](const Sym& receiver, const std::string& name, const std::vector<Sym>& args) {
            if (name != "addFrameScript" || !isPath(receiver, "this")) return;
            for (size_t i = 0; i + 1 < args.size(); i += 2) {
                if (args[i].kind != Sym::Number || args[i + 1].kind != Sym::Path || !args[i + 1].name.starts_with("this."))
                    continue;
                const uint16_t frame = uint16_t(truncateToInt32(args[i].number));
                const auto [slot, added] = registered.try_emplace(frame, registrations.size());
                if (added) registrations.push_back({frame, nullptr});
                const auto method = methods.find(std::string_view(args[i + 1].name).substr(5));
                const auto body = method == methods.end() ? bodies.end() : bodies.find(method->second);
                registrations[slot->second].body = body == bodies.end() ? nullptr : &*body;
            }
        }, work).run();
        if (registrations.empty()) continue;

        std::vector<FrameOp>& ops = result[qualifiedName(instance.name)];
        for (const Registration& r : registrations) {
            if (!r.body) continue;
            const Traced& t = traceFrameMethod(r.body->first, r.body->second);
            skipped += t.skipped;
            const size_t copied = std::min(t.ops.size(), opsLeft);
            for (size_t n = 0; n < copied; ++n) {
                ops.push_back(t.ops[n]);
                ops.back().frame = r.frame;
            }
            opsLeft -= copied;
            skipped += t.ops.size() - copied;
        }
    }
    return result;
}

void appendFrameScriptLines(std::string& text, const Abc::FrameScripts& scripts, size_t& skipped) {
    for (const auto& [className, ops] : scripts) {
        for (const Abc::FrameOp& op : ops) {
            if (className.empty() || !readableField(className) || !readableField(op.target)) {
                ++skipped;
                continue;
            }
            const char* target = op.target.empty() ? "-" : op.target.c_str();
            const char* format = "%s %u %s %s %g\n";
            const int length = SDL_snprintf(nullptr, 0, format, className.c_str(), unsigned(op.frame), op.op.c_str(),
                                            target, op.arg);
            if (length <= 0) continue;
            const size_t start = text.size();
            text.resize(start + size_t(length) + 1);
            SDL_snprintf(text.data() + start, size_t(length) + 1, format, className.c_str(), unsigned(op.frame),
                         op.op.c_str(), target, op.arg);
            text.resize(start + size_t(length));
        }
    }
}

std::string frameScriptsText(const std::vector<Abc>& blocks, size_t& skipped, BytecodeBudget& budget) {
    std::string text;
    for (const Abc& abc : blocks) appendFrameScriptLines(text, abc.frameScripts(skipped, budget), skipped);
    return text;
}

std::string frameScriptsText(const std::vector<Tag>& abcTags, size_t& skipped) {
    BytecodeBudget budget;
    return frameScriptsText(parseBlocks(abcTags, budget), skipped, budget);
}

}  // namespace swfimport
