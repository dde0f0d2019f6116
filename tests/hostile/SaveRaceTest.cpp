// Two programs on one save folder, as two game windows would be: each loads
// and saves the same slot over and over. No save fails, no load finds a torn
// file, and nothing is left behind, not even by programs killed while they
// save. A damaged slot is copied aside under a name no copy has, however many
// copies there are.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The temporary files of the writer `pid` in the saves folder.
std::vector<fs::path> temporariesOf(pid_t pid) {
    const std::string prefix = std::string(kSlot) + ".json." + std::to_string(pid) + "-";
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(savesFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".tmp")) found.push_back(entry.path());
    }
    return found;
}

// A writer of `rounds` rounds, stopped at a moment when its temporary file
// stands in the saves folder: it is stopped and looked at over and over
// until then. 0 when it ended first.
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

    std::vector<pid_t> killed;
    for (int writer = 2; writer <= 4; ++writer) {
        const pid_t pid = writerStoppedWhileSaving(writer, 1 << 30);
        ASSERT_NE(pid, 0);
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
        killed.push_back(pid);
    }
    // The writers that ran after one was killed may have removed its files
    // already; nothing ran after the last.
    ASSERT_FALSE(temporariesOf(killed.back()).empty());

    {
        const testsupport::LogCapture log;
        engine::SaveFile save(kSlot);
        save.set("last", engine::JsonValue::fromNumber(1));
        ASSERT_TRUE(save.save());
        EXPECT_TRUE(log.contains("left by a program that ended while writing it"));
    }
    for (const pid_t pid : killed) EXPECT_TRUE(temporariesOf(pid).empty()) << "left by writer " << pid;
    EXPECT_EQ(temporariesOf(stopped), stoppedFiles) << "a running writer's file was touched";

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
    for (const auto& entry : fs::directory_iterator(savesFolder()))
        EXPECT_EQ(entry.path().filename(), std::string(kSlot) + ".json") << "left behind";
    engine::JsonValue last;
    ASSERT_TRUE(engine::parseJson(testsupport::readText(savesFolder() / (std::string(kSlot) + ".json")), last));
    ASSERT_NE(last.find("filler"), nullptr);
    EXPECT_EQ(last.find("filler")->items.size(), 2000u);
    EXPECT_TRUE(last.find("round_1") || last.find("round_2"));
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
