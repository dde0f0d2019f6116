#pragma once
// The scripted input of headless and developer runs: taps on the stage at
// given logic steps, counted from 1 (--tap), and the player's controls held
// over ranges of level steps (--input).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The six control flags of one level step, indexed by InputStep::action.
enum InputAction { kInputLeft, kInputRight, kInputUp, kInputDown, kInputJump, kInputAttack };
using InputFlags = std::array<bool, 6>;

// A press at a logical stage point at logic step `tick` (from 1), released two steps
// later; or, when `key` or `text` is set, that key held from step `tick` to
// step `lastTick` (pressed and released at once when they are equal), or
// that text typed, at that step.
struct Tap {
    float x = 0;
    float y = 0;
    uint64_t tick = 0;
    std::string key;   // an SDL key name: "Return", "Backspace", "A" ...
    std::string text;  // UTF-8
    uint64_t lastTick = 0;  // a key's last step held; `tick` for a press
};

// One action held from level step firstTick to lastTick, both included.
struct InputStep {
    int action = 0;  // an InputAction
    int firstTick = 0;
    int lastTick = 0;
};

// Items "x,y@tick" separated by ';', the logic steps counted from 1 (a tick
// of 0 is read as 1, the first step). An item that does not give all three
// values (or gives a negative tick) is skipped; the others are still read.
// Items "key:NAME@tick" and "text:TEXT@tick" press a key and type a text
// (the tick follows the last '@'); "key:NAME@first-last" holds the key over
// those steps, both included. An empty name or text, or a range that ends
// before it begins, is skipped.
std::vector<Tap> parseTapScript(std::string_view script);

// A hit dealt to every live enemy of a type at a level step, for scripted
// runs of fights too long to play out: a weapon's hit, or with the weapon
// "stomp" a stomp.
struct ScriptedHit {
    int enemyType = 0;
    std::string weapon = "none";
    int tick = 0;
};

// Items "TYPE:WEAPON@STEP" (or "TYPE@STEP", a hit by no weapon) separated by
// ','. An item that does not read is skipped; the others are still read.
std::vector<ScriptedHit> parseHitScript(std::string_view script);

// Items separated by ','. Each is one or more action letters (L, R, U, D, J,
// A; other letters are skipped, the first non-letter ends them) followed by
// "first-last": one step per action letter, in letter order. An item whose
// range does not read adds nothing.
std::vector<InputStep> parseInputScript(std::string_view script);

// Sets the flag of every step that holds at level step `tick`; a jump also
// holds up.
void applyInputScript(const std::vector<InputStep>& steps, int tick, InputFlags& flags);

}  // namespace engine
