#pragma once
// The minimal game (MinimalGame.h) whose maker's logo shows what a test
// needs: large pictures shown in turn, or small ones tinted anew at every
// frame. Its logo screen plays for as long as the program runs.

#include <cstdint>
#include <map>
#include <string>

#include "SwfBuilder.h"
#include "SwfTags.h"

namespace testsupport {

using GameFiles = std::map<std::string, std::string>;

// The minimal game's files with the sprites of `movie` added to its own,
// their exports winning over the game's.
GameFiles gameWith(SwfBuilder& movie);

// The bounds of a shape drawn from a picture of `side` x `side` pixels at
// the game's 2x.
swfimport::Rect squareOf(int side);

// The first shape of the logos below and the logo's sprite.
inline constexpr uint16_t kFirstLogoShape = 1000;
inline constexpr uint16_t kLogoSprite = 2000;

// A logo of `count` frames, frame k showing shape kFirstLogoShape + k alone,
// a picture of `side` x `side` of a colour of its own (logoShapeColour) shown
// a hundredth of its size, the frames in a loop.
GameFiles cycledShapesLogoGame(int count, int side);
uint32_t logoShapeColour(int shape);

// A logo of `count` shapes in rows of eight, each a picture of `side` x
// `side` shown at a quarter of its size and tinted: offsets that a
// multiplier of one takes past full intensity, which only a tinted copy
// draws. With `anew`, another tint at each of its 256 frames, else the same
// throughout.
GameFiles tintedShapesLogoGame(int count, int side, bool anew);

}  // namespace testsupport
