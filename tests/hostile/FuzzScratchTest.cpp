// Every fuzz program keeps what it writes inside a scratch folder of its
// own, which it removes when it ends: whoever fuzzes keeps the game
// program's preferences and saves. The replay programs are linked the way the
// libFuzzer ones are, their set-up referred to only weakly, so that this
// holds for both.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Fixtures.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> fuzzPrograms() {
    std::vector<std::string> programs;
    std::stringstream list(FUZZ_PROGRAMS);
    for (std::string program; std::getline(list, program, ',');) programs.push_back(program);
    return programs;
}

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
}

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs `program` over `inputs` with the home, data and temporary folders of
// the environment pointed at the given ones.
ProgramRun runIn(const std::string& program, const fs::path& inputs, const fs::path& home, const fs::path& dataHome,
          const fs::path& temporary, const fs::path& log) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("TMPDIR", temporary.c_str(), 1);
        if (FILE* out = std::freopen(log.c_str(), "w", stdout)) dup2(fileno(out), STDERR_FILENO);
        execl(program.c_str(), program.c_str(), inputs.c_str(), nullptr);
        _exit(127);
    }
    ProgramRun run;
    if (child < 0 || waitpid(child, &run.status, 0) != child) ADD_FAILURE() << "cannot run " << program;
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace

TEST(FuzzScratch, FuzzProgramsWriteNothingOutsideTheirScratchFolder) {
    const testsupport::TempDir inputs, home, dataHome, temporary, logs;
    // Inputs that the readers of settings and saves write where the game
    // program keeps its own before they read them back.
    testsupport::writeText(inputs.path() / "settings.ini", "[video]\nfullscreen=1\nvsync=0\n");
    testsupport::writeText(inputs.path() / "save.json", "{\"slot\": 1, \"levels\": [1, 2, 3]}");
    testsupport::writeText(inputs.path() / "damaged.json", "{\"slot\": [1, 2");
    testsupport::writeFile(inputs.path() / "empty", {});

    const std::vector<std::string> programs = fuzzPrograms();
    ASSERT_EQ(programs.size(), 18u);
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const ProgramRun run = runIn(program, inputs.path(), home.path(), dataHome.path(), temporary.path(),
                              logs.path() / "output.txt");
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        EXPECT_NE(run.output.find("4 inputs run"), std::string::npos) << run.output;
        EXPECT_EQ(entriesOf(home.path()), std::vector<std::string>{});
        EXPECT_EQ(entriesOf(dataHome.path()), std::vector<std::string>{});
        EXPECT_EQ(entriesOf(temporary.path()), std::vector<std::string>{}) << "the scratch folder is removed";
    }
}
