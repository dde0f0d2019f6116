#pragma once
// The bytecode of the game's level tables, as the level decoder finds them:
// class dumoGame.data.LevelData with the exported class name of the level
// bitmap, its colour table and its text table.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AbcBuilder.h"

namespace testsupport {

// Code that leaves one table on the stack.
using TableCode = std::function<void(AbcCode&)>;

TableCode numberArray(const std::vector<double>& values);
TableCode stringArray(const std::vector<std::string>& values);

// The abcFile of the class, whose static initialiser stores the two tables.
std::vector<uint8_t> levelDataBlock(const TableCode& colours, const TableCode& texts,
                                    const std::string& bitmapName = "LevelBitmap");

}  // namespace testsupport
