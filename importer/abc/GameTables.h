#pragma once
// The nine game tables: the field values of the game's data classes as
// evaluated from its bytecode, written as JSON. A class object lists a
// class's known fields in byte order of their names, one per line:
//
//   {
//   "LIVES": 3,
//   "SPEEDS": [2,2.5]
//   }
//
// and a wrapper file holds several class objects under member names. Fields
// whose value could not be computed are left out; the readers of the tables
// give every missing key a default of their own.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Abc.h"
#include "OutputFile.h"
#include "SwfIndex.h"

namespace swfimport {

// The classes of effects.json and bullets.json (after "Bullet"), in file order.
extern const std::array<std::string_view, 50> effectClassNames;
extern const std::array<std::string_view, 19> bulletClassNames;

// Appends `value` as compact JSON. Whole numbers within the 64-bit range are
// written as integers, other finite numbers with 17 significant digits, NaN
// and infinities as null.
void writeJsonValue(std::string& out, const AbcValue& value);

// The class object of `package`.`className` from the first parsed block
// that knows the class; "{\n\n}" when none does, or when `budget` was spent
// before the class could be evaluated. Adds the fields the code sets to
// values that cannot be computed, left out of the object, to `leftOut`.
std::string classStaticsJson(const std::vector<Abc>& blocks, const std::string& package, const std::string& className,
                             size_t& leftOut, BytecodeBudget& budget);
// The same from the bytecode tags of a movie, parsed for this call.
std::string classStaticsJson(const SwfIndex& index, const std::string& package, const std::string& className);

// One member of a wrapper file.
struct TableMember {
    std::string name;
    std::string package;
    std::string className;
};

// A JSON object of class objects, one per member, in the order given.
std::string wrapperJson(const std::vector<Abc>& blocks, const std::vector<TableMember>& members, size_t& leftOut,
                        BytecodeBudget& budget);

// Each saves its text and a line feed; false, with SDL's error text and no
// file left, when the file could not be written whole.
bool writeClassJson(const std::vector<Abc>& blocks, const std::string& package, const std::string& className,
                    const std::string& path, size_t& leftOut, BytecodeBudget& budget, WriteRoom* room);
bool writeWrapperJson(const std::vector<Abc>& blocks, const std::vector<TableMember>& members,
                      const std::string& path, size_t& leftOut, BytecodeBudget& budget, WriteRoom* room);
// enemies.json: "Enemy", then "Enemy1" to "Enemy39".
void writeEnemiesJson(const SwfIndex& index, const std::string& path);

// The file names of the nine tables in the order they are written.
std::vector<std::string> gameTableNames();

// Writes the nine tables into `folder`, adding the fields left out to
// `leftOut`. False when a table could not be written whole: `error` then
// names it, and the tables after it are not written.
bool writeGameTables(const std::vector<Abc>& blocks, const std::string& folder, BytecodeBudget& budget,
                     WriteRoom* room, size_t& leftOut, std::string& error);
void writeGameTables(const SwfIndex& index, const std::string& folder);

}  // namespace swfimport
