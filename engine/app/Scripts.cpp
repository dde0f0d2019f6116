/*
 * Reads short text scripts of taps, held inputs and hits, and sets input flags from the parsed
 * steps. Each parser splits its script into items and reads an item from the front, every take
 * call moving the view past what it read. An item that does not parse is dropped without a message
 * and the rest still count. Results keep the script's order and are not sorted by tick.
 */
#include "Scripts.h"

#include <algorithm>
#include <utility>

#include "Strings.h"

namespace engine {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int actionOf(char letter) {
    switch (letter) {
    case 'L': return kInputLeft;
    case 'R': return kInputRight;
    case 'U': return kInputUp;
    case 'D': return kInputDown;
    case 'J': return kInputJump;
    case 'A': return kInputAttack;
    default: return -1;
    }
}

// A key or text item: its kind's prefix, the name or text, '@' and the tick;
// a key's tick may be a range of steps to hold it over.
bool readKeyItem(std::string_view item, Tap& tap) {
    // Each prefix is paired with the Tap member it fills, so one body serves both kinds.
    for (const auto& [prefix, field] : {std::pair{std::string_view("key:"), &Tap::key}, {"text:", &Tap::text}}) {
        if (!item.starts_with(prefix)) continue;
        // The last '@' splits the item, so text may hold one itself: "text:a@b@5" types "a@b" at
        // tick 5. An empty name, as in "key:@5", is refused.
        const size_t at = item.rfind('@');
        if (at == std::string_view::npos || at <= prefix.size()) return false;
        std::string_view tick = item.substr(at + 1);
        if (!takeUint64(tick, tap.tick)) return false;
        tap.lastTick = tap.tick;
        // "key:X@10-20" holds from 10 to 20; "key:X@20-10" is refused. Text keeps a single tick.
        if (field == &Tap::key && takeChar(tick, '-') && (!takeUint64(tick, tap.lastTick) || tap.lastTick < tap.tick))
            return false;
        tap.*field = std::string(item.substr(prefix.size(), at - prefix.size()));
        return true;
    }
    return false;
}

}  // namespace

std::vector<Tap> parseTapScript(std::string_view script) {
    std::vector<Tap> taps;
    // The logic steps are counted from 1: step 0 is the first of them, not
    // one that never comes.
    const auto fromFirstStep = [](uint64_t tick) { return std::max<uint64_t>(tick, 1); };
    for (const std::string& item : split(script, ';')) {
        std::string_view rest = item;
        Tap tap;
        if (readKeyItem(item, tap)) {
            tap.tick = fromFirstStep(tap.tick);
            // Raising the first tick could pass the last: "key:X@0" has both at 0, and both become
            // 1.
            tap.lastTick = std::max(tap.lastTick, tap.tick);
            taps.push_back(tap);
            continue;
        }
        // "120,80@30" is a tap at x 120, y 80 on tick 30.
        if (takeFloat(rest, tap.x) && takeChar(rest, ',') && takeFloat(rest, tap.y) && takeChar(rest, '@') &&
            takeUint64(rest, tap.tick)) {
            tap.tick = fromFirstStep(tap.tick);
            taps.push_back(tap);
        }
    }
    return taps;
}

std::vector<InputStep> parseInputScript(std::string_view script) {
    std::vector<InputStep> steps;
    for (const std::string& item : split(script, ',')) {
        size_t letters = 0;
        while (letters < item.size() && isLetter(item[letters])) ++letters;
        std::string_view range = std::string_view(item).substr(letters);
        int32_t first = 0;
        int32_t last = 0;
        if (!takeInt(range, first) || !takeChar(range, '-') || !takeInt(range, last)) continue;
        // Each letter becomes a step of its own over the same range: "RJ10-20" gives right and
        // jump, both from 10 to 20. Letters without an action are skipped, which also keeps -1
        // from becoming an index into the flags.
        for (size_t i = 0; i < letters; ++i)
            if (const int action = actionOf(item[i]); action >= 0) steps.push_back({action, first, last});
    }
    return steps;
}

std::vector<ScriptedHit> parseHitScript(std::string_view script) {
    std::vector<ScriptedHit> hits;
    for (const std::string& item : split(script, ',')) {
        std::string_view rest = item;
        ScriptedHit hit;
        // "3:club@40" is enemy type 3, weapon "club", tick 40; "3@40" leaves the weapon as it was.
        // "3:@40" and "3x@40" are dropped.
        if (!takeInt(rest, hit.enemyType)) continue;
        const size_t at = rest.rfind('@');
        if (at == std::string_view::npos) continue;
        std::string_view weapon = rest.substr(0, at);
        std::string_view tick = rest.substr(at + 1);
        if (takeChar(weapon, ':')) {
            if (weapon.empty()) continue;
            hit.weapon = std::string(weapon);
        } else if (!weapon.empty()) {
            continue;
        }
        if (!takeInt(tick, hit.tick) || !tick.empty() || hit.tick < 0) continue;
        hits.push_back(hit);
    }
    return hits;
}

void applyInputScript(const std::vector<InputStep>& steps, int tick, InputFlags& flags) {
    for (const InputStep& step : steps) {
        // Both ends belong to the range, so 10-20 covers 11 ticks.
        if (tick < step.firstTick || tick > step.lastTick) continue;
        // Flags are only ever set here, so overlapping steps add up and the caller has to clear
        // old ones.
        flags[size_t(step.action)] = true;
        if (step.action == kInputJump) flags[kInputUp] = true;
    }
}

}  // namespace engine
