// Two programs on one save folder, as two game windows would be, one of them
// in a container or a sandbox of its own: each loads and saves the same slot
// over and over. No save fails, no load finds a torn file, and nothing is
// left behind, not even by programs killed while they save. A damaged slot is
// copied aside under a name no copy has, however many copies there are.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Fixtures.h"
#include "Json.h"
#include "LogCapture.h"
#include "Paths.h"
#include "SaveFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 200;
constexpr const char* kSlot = "Race_1";

fs::path savesFolder() { return fs::path(engine::prefDir()) / "saves"; }

// A document large enough that writing it takes a while: a few thousand
// numbers under "filler", and this writer's round.
engine::JsonValue fillerOf(int writer) {
    std::vector<double> filler(2000);
    for (size_t i = 0; i < filler.size(); ++i) filler[i] = double(writer) * 1e6 + double(i) + 0.125;
    return engine::numbersToJson(filler);
}

// One program's rounds: load the slot, check what it holds, save it with
// this writer's round. Exits with the number of faults seen.
[[noreturn]] void writerRounds(int writer, int rounds = kRounds) {
    int faults = 0;
    const std::string key = "round_" + std::to_string(writer);
    for (int round = 1; round <= rounds; ++round) {
        const testsupport::LogCapture log;
        engine::SaveFile save(kSlot);
        // Once this writer has saved, every load sees a whole document: one with all of a filler.
        const engine::JsonValue* filler = save.find("filler");
        if (round > 1 && (!filler || filler->items.size() != 2000)) ++faults;
        if (log.contains("damaged")) ++faults;
        save.set(key, engine::JsonValue::fromNumber(round));
        save.set("filler", fillerOf(writer));
        if (!save.save()) ++faults;
    }
    _exit(faults > 100 ? 100 : faults);
}

// The temporary files in the saves folder that the writer `pid` holds open
// and locked: those it is writing.
std::vector<fs::path> temporariesOf(pid_t pid) {
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    const fs::path folder = fs::canonical(savesFolder());
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(process / "fd", error)) {
        const fs::path file = fs::read_symlink(entry.path(), error);
        if (error || file.parent_path() != folder || file.extension() != ".tmp") continue;
        // The system's files give no size: read to their end.
        std::ifstream in(process / "fdinfo" / entry.path().filename());
        const std::string info{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (info.find("OFDLCK") != std::string::npos && info.find("WRITE") != std::string::npos)
            found.push_back(file);
    }
    return found;
}

// After two writers' rounds: the saves folder holds the slot alone, one
// writer's whole document.
void expectTheSlotAloneAndWhole() {
    for (const auto& entry : fs::directory_iterator(savesFolder()))
        EXPECT_EQ(entry.path().filename(), std::string(kSlot) + ".json") << "left behind";
    engine::JsonValue last;
    ASSERT_TRUE(engine::parseJson(testsupport::readText(savesFolder() / (std::string(kSlot) + ".json")), last));
    ASSERT_NE(last.find("filler"), nullptr);
    EXPECT_EQ(last.find("filler")->items.size(), 2000u);
    EXPECT_TRUE(last.find("round_1") || last.find("round_2"));
}

// Puts the calling process into a PID namespace of its own, as a container
// or a sandbox does (within a user namespace of its own when it may not make
// one alone): its next child is the namespace's first process, which sees no
// process outside. False, with errno, where the machine does not allow it.
bool enterNewPidNamespace() { return unshare(CLONE_NEWPID) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0; }

// A writer of `rounds` rounds, stopped at a moment when it holds its
// temporary file locked in the saves folder: it is stopped and looked at over
// and over until then. 0 when it ended first.
pid_t writerStoppedWhileSaving(int writer, int rounds) {
    const pid_t pid = fork();
    if (pid == 0) writerRounds(writer, rounds);
    if (pid < 0) return 0;
    for (;;) {
        kill(pid, SIGSTOP);
        int status = 0;
        if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return 0;
        if (!temporariesOf(pid).empty()) return pid;
        kill(pid, SIGCONT);
        // Not caught this time: it runs on a little before the next look.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

// One writer stopped while it saves, then three killed while they save, one
// after the other: the next save removes what the killed ones left, and
// leaves the stopped one's file, which it goes on to move into place.
TEST(SaveRace, TheNextSaveRemovesWhatWritersKilledWhileSavingLeft) {
    ASSERT_FALSE(engine::prefDir().empty());
    fs::remove_all(savesFolder());
    fs::create_directories(savesFolder());
    // A writer of few rounds may end before it is caught saving: another takes its place.
    pid_t stopped = 0;
    for (int attempt = 0; attempt < 20 && stopped == 0; ++attempt) stopped = writerStoppedWhileSaving(1, 20);
    ASSERT_NE(stopped, 0) << "no writer was caught while saving";
    const std::vector<fs::path> stoppedFiles = temporariesOf(stopped);

    std::vector<fs::path> killedFiles;
    for (int writer = 2; writer <= 4; ++writer) {
        const pid_t pid = writerStoppedWhileSaving(writer, 1 << 30);
        ASSERT_NE(pid, 0);
        const std::vector<fs::path> files = temporariesOf(pid);
        killedFiles.insert(killedFiles.end(), files.begin(), files.end());
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    }
    // The writers that ran after one was killed may have removed its files
    // already; nothing ran after the last.
    ASSERT_TRUE(fs::exists(killedFiles.back()));

    {
        const testsupport::LogCapture log;
        engine::SaveFile save(kSlot);
        save.set("last", engine::JsonValue::fromNumber(1));
        ASSERT_TRUE(save.save());
        EXPECT_TRUE(log.contains("left by a program that ended while writing it") ||
                    log.contains("by programs that ended while writing them"));
    }
    for (const fs::path& file : killedFiles) EXPECT_FALSE(fs::exists(file)) << "left behind: " << file;
    for (const fs::path& file : stoppedFiles) EXPECT_TRUE(fs::exists(file)) << "a running writer's file was touched";

    kill(stopped, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(stopped, &status, 0), stopped);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "faults seen by the stopped writer";
    for (const auto& entry : fs::directory_iterator(savesFolder()))
        EXPECT_EQ(entry.path().filename(), std::string(kSlot) + ".json") << "left behind";
    fs::remove_all(savesFolder());
}

TEST(SaveRace, TwoProgramsSavingOneSlotNeverTearNorLoseIt) {
    ASSERT_FALSE(engine::prefDir().empty());
    fs::remove_all(savesFolder());
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) writerRounds(w + 1);
        ASSERT_GT(writers[w], 0);
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "faults seen by one writer";
    }
    expectTheSlotAloneAndWhole();
    fs::remove_all(savesFolder());
}

// One of the two programs runs in a PID namespace of its own, as in a
// container or a sandbox: neither can see the other's process, and neither
// takes the file the other is writing for one left behind by a program that
// ended. 3,000 saves each, and none fails.
TEST(SaveRace, AWriterInAnotherPidNamespaceNeverTakesTheOthersFile) {
    ASSERT_FALSE(engine::prefDir().empty());
    const pid_t probe = fork();
    if (probe == 0) _exit(enterNewPidNamespace() ? 0 : errno);
    ASSERT_GT(probe, 0);
    int probed = 0;
    ASSERT_EQ(waitpid(probe, &probed, 0), probe);
    ASSERT_TRUE(WIFEXITED(probed));
    if (WEXITSTATUS(probed) != 0)
        GTEST_SKIP() << "this machine makes no PID namespace: unshare: " << std::strerror(WEXITSTATUS(probed));

    constexpr int kSaves = 3000;
    fs::remove_all(savesFolder());
    const pid_t outside = fork();
    if (outside == 0) writerRounds(1, kSaves);
    ASSERT_GT(outside, 0);
    const pid_t inside = fork();
    if (inside == 0) {
        if (!enterNewPidNamespace()) _exit(101);
        const pid_t first = fork();
        if (first == 0) writerRounds(2, kSaves);
        int status = 0;
        if (first < 0 || waitpid(first, &status, 0) != first) _exit(102);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 103);
    }
    ASSERT_GT(inside, 0);
    for (const pid_t writer : {outside, inside}) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "faults seen by the writer " << (writer == inside ? "inside" : "outside");
    }
    expectTheSlotAloneAndWhole();
    fs::remove_all(savesFolder());
}

TEST(SaveRace, EveryDamagedSlotKeepsACopyOfItsOwnPastAnyCount) {
    ASSERT_FALSE(engine::prefDir().empty());
    fs::remove_all(savesFolder());
    const fs::path slot = savesFolder() / "Torn_1.json";
    const auto copy = [&](int n) { return slot.string() + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n)); };
    constexpr int kCopies = 30;
    for (int round = 1; round <= kCopies; ++round) {
        fs::create_directories(savesFolder());
        testsupport::writeText(slot, "{\"kept\":" + std::to_string(round) + ",\"torn\":[1,");
        testsupport::LogCapture log;
        const engine::SaveFile save("Torn_1");
        EXPECT_TRUE(log.contains("kept as " + copy(round))) << round;
        EXPECT_EQ(engine::jsonToNumber(save.find("kept")), round);
    }
    for (int n = 1; n <= kCopies; ++n)
        EXPECT_EQ(testsupport::readText(copy(n)), "{\"kept\":" + std::to_string(n) + ",\"torn\":[1,") << n;
    EXPECT_EQ(testsupport::readText(slot), "{\"kept\":30}");
    fs::remove_all(savesFolder());
}
