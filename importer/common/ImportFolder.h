#pragma once
// An import writes into a folder of its own beside the game's folder,
// "<game>.importing", and swaps it in only once the import is complete: the
// game's folder moves aside to "<game>.previous", the new one takes its name,
// and the previous one is deleted. Whenever the import stops on the way, by a
// failure, a cancel or the end of the program, the game's folder still holds
// the previous import whole, or nothing when there was none.

#include <string>

namespace swfimport {

// Puts right what an import that ended half-way left beside `gameFolder`: an
// unfinished new folder is deleted, and a previous import is moved back when
// the swap was cut between its two moves, or deleted when the new folder is
// in place. Call it only while no import of that game runs.
void restoreInterruptedImport(const std::string& gameFolder);

class ImportFolder {
public:
    explicit ImportFolder(const std::string& gameFolder);
    // Deletes the new folder unless it was swapped in.
    ~ImportFolder();
    ImportFolder(const ImportFolder&) = delete;
    ImportFolder& operator=(const ImportFolder&) = delete;

    // Makes the new folder, with its parents; false with SDL's error text.
    bool create();
    // Where the import writes.
    const std::string& path() const { return staging_; }
    // Swaps the new folder in; false with SDL's error text, the game's
    // folder then as it was.
    bool commit();

private:
    std::string game_;
    std::string staging_;
    std::string previous_;
    bool created_ = false;
};

}  // namespace swfimport
