#pragma once
// Where the program keeps the player's files and finds the imported games,
// and the whole-file reads and writes of the files it keeps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The preference directory (organisation "Quenwick", application "Ombrin"),
// ending with a separator, or empty when the platform gives none. On Windows
// too its separators are '/' (swfimport::withSlashes), as those of the paths
// joined to it. Computed, with the move of former folders, on the first call
// only.
std::string prefDir();

// The work behind prefDir: asks SDL for the folder and, on the way, moves
// "saves" and "settings.ini" out of a folder of a former name of the program
// ("Tessaly", then "Velmora") standing beside it, when the current folder
// does not have them yet.
std::string computePrefDir();

// Moves fromDir + name to toDir + name (both folders end with a separator)
// when the source exists and the target does not; logs a failed move.
void movePrefEntry(const std::string& fromDir, const std::string& toDir, const std::string& name);

// The folder of the imported games: the argument after "--data", else the
// environment variable OMBRIN_DATA when it is set and not empty, else "data"
// beside the executable, else "data" in the working directory; on Windows
// with '/' for its separators. Not tested for existence.
std::string findDataDir(int argc, char** argv);

// `path` as a player reads it in a log line or a message: with the system's
// own separator ('\' on Windows, swfimport::withSystemSeparators), escaped
// as escapeForLog escapes a name.
std::string shownPath(std::string_view path);

// What stands at a folder that the program reads, as the game picker and the
// log tell it: nothing yet, a folder it can list, a name that Windows takes
// for a device, something else than a folder, or a folder it cannot list
// (`error` then says why).
enum class FolderState { Missing, Found, Device, NotAFolder, Unlisted };
FolderState folderState(const std::string& path, std::string& error);

// False too for a path with a name that Windows takes for a device
// (swfimport::namesADevice).
bool fileExists(const std::string& path);
bool dirExists(const std::string& path);

// The most that the files directly in an imported game's folder may hold
// together (symbols.bin, framescripts.txt, levels.xml, the game tables,
// text.json, manifest.json): far above any game's, and low enough that the
// program holds a game at this bound well within 1 GB, whatever is in the
// files. A game over it is not loaded.
constexpr uint64_t kMaxGameFilesSize = uint64_t(32) << 20;

// The bytes of the regular files directly in `directory` (not in its folders).
uint64_t filesSize(const std::string& directory);
// False, with a log line naming the game `id`, when the files directly in
// its folder `directory` hold more than kMaxGameFilesSize.
bool gameFilesWithinBound(const std::string& directory, const std::string& id);

// Missing: no file of that name. Unreadable: something else is there (a
// folder, a pipe, a device), or reading it failed.
enum class LoadResult { Ok, Missing, Unreadable, TooLarge };

// Reads a whole regular file into `out`, refusing one larger than `limit`
// bytes, before reading any of it, and anything else (a folder, a pipe, a
// device), without waiting on it. Every file that the game program reads
// from a game's folder comes through here. On failure SDL's error text says
// why.
LoadResult loadFile(const std::string& path, size_t limit, std::string& out);
// loadFile for a file that may be absent: a missing one is passed over in
// silence, any other failure says in the log why the file was not read.
// True when it was read.
bool loadFileIfThere(const std::string& path, size_t limit, std::string& out);

// Creates `path` only where no file of that name is, writes `bytes` whole and
// flushes them to the disk. On failure SDL's error text says why, a file left
// half-written is removed, and `nameTaken` tells whether a file of that name
// was there already.
bool writeNewFile(const std::string& path, std::string_view bytes, bool& nameTaken);

// Puts `bytes` in place of the file `path` so that it always holds either its
// old content or the new one whole, whatever happens meanwhile (a crash, a
// full disk, another program writing it): they go into a temporary file of
// this write's own, "<path>.<16 random hexadecimal digits>.tmp", held locked
// while it is written, flushed to the disk and then moved over `path` (on
// Windows, tried again for up to a second while another program holds the
// file). On failure SDL's error text says why, `path` is as it was and no
// temporary file is left.
bool replaceFile(const std::string& path, std::string_view bytes);

// Removes from `folder` the temporary files of replaceFile that are left
// when a program ends between writing one and moving it (killed, or its
// machine stopped): those that no writer holds locked, whoever made them. A
// writer's file is never touched, whatever process, PID namespace or machine
// writes it. The removals are logged in one line.
void removeLeftTemporaries(const std::string& folder);

}  // namespace engine
