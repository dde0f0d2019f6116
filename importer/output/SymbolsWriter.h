#pragma once
// symbols.bin: the characters, exported class names and timelines from which
// the engine plays a game. Little-endian, unpadded:
//
//   "DKSY", u32 version 1
//   u32 string count, strings (u16 byte length, bytes)
//   u32 character count, characters (u16 id, u8 kind; shapes add f32 x, y, width, height)
//   u32 class count, classes (u32 name string, u16 id), in byte order of the name
//   u32 timeline count, timelines in id order (the movie is id 0):
//     u16 id, u16 frame count, u16 label count, labels (u32 string, u16 frame) by frame,
//     u32 track count, tracks:
//       u16 depth, u16 character id, u32 name string (0xFFFFFFFF: none), u16 clip depth,
//       u8 blend mode, u8 filter count, u16 first frame, u16 last frame, u32 keyframe count,
//       keyframes: u16 frame, u8 flags (1: colour transform, 2: ratio), f32 a b c d tx ty,
//                  [f32 multipliers r g b a, offsets r g b a], [u16 ratio]
//
// Strings are numbered in order of first use: class names, then per timeline
// its labels and its track names.

#include <cstdint>
#include <vector>

#include "Swf.h"
#include "SwfIndex.h"

namespace swfimport {

std::vector<uint8_t> writeSymbols(const Swf& swf, const SwfIndex& index);

}  // namespace swfimport
