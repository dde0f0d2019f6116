#pragma once
// One JSON save document, saves/<name>.json in the preference directory. The
// file is read when the object is made and written whole, flushed to the disk,
// into a temporary file of that write's own that is then moved over it, so a
// save file is always either the old document or a new one, even while
// another program saves the same slot. The temporary files of programs that
// died while saving (those no writer holds locked) are removed whenever a
// document is read or saved.

#include <cstddef>
#include <string>
#include <string_view>

#include "Json.h"

namespace engine {

// Largest save file the program reads: a game's saves are a few kilobytes.
constexpr size_t kMaxSaveFileSize = size_t(1) << 20;

class SaveFile {
public:
    // Loads the document; a missing file gives an empty one. A damaged file
    // is copied aside to the first free name of "<file>.damaged", "-2", "-3"
    // and so on (never replacing a copy), and the document keeps the
    // top-level members that stand whole in it, saved at once under the
    // file's name unless another program saved the slot meanwhile (its
    // document is then taken); both are logged.
    explicit SaveFile(std::string name);

    // True when the document is on disk under its final name; otherwise
    // SDL's error text says why.
    bool save();
    // Empties the document and deletes its file.
    void erase();

    // The top-level member stored under `key`, or null.
    const JsonValue* find(std::string_view key) const { return root.find(key); }
    // False for a missing or null member, false for 0, NaN and the empty
    // string; true for any array or object.
    bool getBool(std::string_view key) const;
    // Replaces (or creates) the top-level member `key` with `value`.
    void set(std::string_view key, JsonValue value);

    // The file of a document, or empty when there is no preference directory
    // or the name is not one of letters, digits, '_' and '-' (refused with a
    // log line: names come partly from imported data and must not reach
    // other folders). Creates the saves folder. Empty, SDL's error text says why.
    static std::string path(std::string_view name);
    // The folder of the save files, where the player finds them: "saves" in
    // the preference directory, or empty when there is none.
    static std::string folder();

    std::string name;
    JsonValue root;  // always an object after construction, erase and a failed load
};

}  // namespace engine
