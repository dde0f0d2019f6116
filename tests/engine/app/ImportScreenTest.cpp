#include "ImportScreen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ImportHelpers.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "SwfBuilder.h"

using engine::ImportScreen;
using engine::ImportStatus;
using testsupport::answerDialog;
using testsupport::dialogRequests;
using testsupport::waitUntilIdle;
namespace fs = std::filesystem;

namespace {

class ImportScreenTest : public ::testing::Test {
protected:
    ImportScreenTest() : screen(std::make_unique<ImportScreen>(nullptr, dataDir(), swfimport::newImporter())) {
        testsupport::recordDialogs(*screen);
    }

    ~ImportScreenTest() override {
        // Every dialog gets its answer, as the platform's would.
        testsupport::answerAllDialogs();
    }

    std::string dataDir() const { return (dir.path() / "data").string(); }

    // A movie of the dk2 stage size, which an import of dk2 accepts.
    std::string gameFile(const std::string& name = "game.swf") const {
        const fs::path path = dir.path() / name;
        testsupport::writeFile(path, testsupport::SwfBuilder().showFrame().build());
        return path.string();
    }

    bool symbolsExist(const std::string& id) const { return fs::is_regular_file(dir.path() / "data" / id / "symbols.bin"); }

    testsupport::TempDir dir;
    std::unique_ptr<ImportScreen> screen;
};

TEST_F(ImportScreenTest, ChoosingAGameOpensTheDialogForSwfFiles) {
    screen->startFor("dk2");
    ASSERT_EQ(dialogRequests.size(), 1u);
    EXPECT_EQ(dialogRequests[0].filterName, "Flash games (*.swf)");
    EXPECT_EQ(dialogRequests[0].filterPattern, "swf");
    EXPECT_EQ(dialogRequests[0].filterCount, 1);
    EXPECT_FALSE(dialogRequests[0].allowMany);
    EXPECT_EQ(screen->status().gameId, "dk2");

    // An unknown game opens nothing and keeps the choice.
    screen->startFor("dk9");
    EXPECT_EQ(dialogRequests.size(), 1u);
    EXPECT_EQ(screen->status().gameId, "dk2");
}

TEST_F(ImportScreenTest, ACancelledDialogChangesNothingAndAFailedOneIsShown) {
    ImportStatus status;
    // SDL answers a cancel with an empty list, and through zenity (which
    // prints no name and ends with status 1) with one empty name.
    for (const char* cancelled : {static_cast<const char*>(nullptr), ""}) {
        const testsupport::LogCapture log;
        screen->startFor("dk3");
        answerDialog(cancelled);
        status = screen->status();
        EXPECT_FALSE(status.busy);
        EXPECT_FALSE(status.failed) << status.error;
        EXPECT_FALSE(status.choosingFile);
        EXPECT_EQ(status.gameId, "dk3");
        EXPECT_FALSE(log.contains("Import failed"));
        EXPECT_FALSE(log.contains("File picker error"));
    }

    screen->startFor("dk3");
    SDL_SetError("no portal");
    answerDialog(nullptr, true);
    status = screen->status();
    EXPECT_TRUE(status.failed);
    EXPECT_EQ(status.error, "no portal");

    // Choosing again clears the failure.
    screen->startFor("dk1");
    EXPECT_FALSE(screen->status().failed);
    EXPECT_EQ(screen->status().error, "");
}

TEST_F(ImportScreenTest, ADialogThatCannotOpenTellsWhetherThereIsNoneAtAll) {
    const struct {
        const char* reason;
        bool noDialog;
    } cases[] = {
        {testsupport::kNoFileDialogReason, true},
        {"SDL not built with dialog support", true},
        {"That operation is not supported", true},
        // A dialog that exists but failed.
        {"Could not run zenity: exit code 255", false},
        {"Failed to connect to DBus", false},
    };
    for (const auto& c : cases) {
        screen->startFor("dk3");
        SDL_SetError("%s", c.reason);
        answerDialog(nullptr, true);
        const ImportStatus status = screen->status();
        EXPECT_TRUE(status.failed) << c.reason;
        EXPECT_EQ(status.noDialog, c.noDialog) << c.reason;
        EXPECT_EQ(status.error, c.reason);
    }
    // Choosing again clears it.
    screen->startFor("dk2");
    EXPECT_FALSE(screen->status().noDialog);
}

// SDL's own answer where no file dialog can open, asked for with a driver
// that does not exist.
TEST_F(ImportScreenTest, SdlsAnswerWithoutAnyFileDialogIsRecognised) {
    ImportScreen real(nullptr, dataDir(), swfimport::newImporter());
    SDL_SetHint(SDL_HINT_FILE_DIALOG_DRIVER, "none");
    real.startFor("dk2");
    SDL_ResetHint(SDL_HINT_FILE_DIALOG_DRIVER);
    const ImportStatus status = real.status();
    EXPECT_TRUE(status.failed);
    EXPECT_TRUE(status.noDialog) << status.error;
    EXPECT_EQ(status.gameId, "dk2");
}

TEST_F(ImportScreenTest, AClickPicksTheRowUnderIt) {
    struct Case {
        float x, y;
        const char* picked;  // null: no dialog
    };
    const Case cases[] = {
        {39, 130, nullptr}, {40, 130, "dk1"}, {600, 170, nullptr}, {690, 180, "dk2"}, {45, 279, "dk3"}, {45, 280, nullptr},
    };
    for (const Case& c : cases) {
        screen->clickAt(c.x, c.y);
        EXPECT_EQ(dialogRequests.size(), c.picked ? 1u : 0u) << c.x << "," << c.y;
        if (c.picked) {
            EXPECT_EQ(screen->status().gameId, c.picked) << c.x << "," << c.y;
        }
        testsupport::answerAllDialogs();
    }
}

TEST_F(ImportScreenTest, AChosenFileIsImportedOnItsOwnThread) {
    const testsupport::LogCapture log;
    screen->startFor("dk2");
    const std::string file = gameFile();
    // SDL may deliver the answer on a thread of its own.
    std::thread platform([&] { answerDialog(file.c_str()); });
    platform.join();
    waitUntilIdle(*screen);

    const ImportStatus status = screen->status();
    EXPECT_FALSE(status.failed) << status.error;
    EXPECT_EQ(status.progress, 1.0f);
    EXPECT_TRUE(symbolsExist("dk2"));
    EXPECT_TRUE(log.contains("Import done: Imported"));
    EXPECT_EQ(screen->takeResult(), "dk2");
    EXPECT_EQ(screen->takeResult(), "");
}

TEST_F(ImportScreenTest, AFileThatIsNotTheGameShowsTheImportersText) {
    struct Case {
        const char* game;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"dk2", {'n', 'o', 't', ' ', 'a', ' ', 's', 'w', 'f'}},
        // Another stage size is not dk2 unless its digest says so.
        {"dk2", testsupport::SwfBuilder().stageTwips(0, 550 * 20, 0, 400 * 20).showFrame().build()},
    };
    for (const Case& c : cases) {
        const fs::path path = dir.path() / "bad.swf";
        testsupport::writeFile(path, c.bytes);
        const testsupport::LogCapture log;
        screen->startFor(c.game);
        answerDialog(path.string().c_str());
        waitUntilIdle(*screen);
        const ImportStatus status = screen->status();
        EXPECT_TRUE(status.failed);
        EXPECT_FALSE(status.error.empty());
        EXPECT_EQ(status.error, screen->importer->error);
        EXPECT_TRUE(log.contains("Import failed: " + status.error)) << status.error;
        EXPECT_FALSE(log.contains("Import failed: Import failed:"));
        EXPECT_EQ(screen->takeResult(), "");
        EXPECT_FALSE(symbolsExist(c.game));
    }
}

// A program that hands the screen no importer (the engine does not link one)
// shows why nothing is imported, and starts no thread.
TEST_F(ImportScreenTest, WithoutAnImporterAChosenFileFailsAtOnce) {
    ImportScreen bare(nullptr, dataDir(), nullptr);
    testsupport::recordDialogs(bare);
    bare.startFor("dk2");
    answerDialog(gameFile().c_str());
    const ImportStatus status = bare.status();
    EXPECT_FALSE(status.busy);
    EXPECT_TRUE(status.failed);
    EXPECT_EQ(status.error, "this program has no importer");
    EXPECT_EQ(bare.takeResult(), "");
    EXPECT_FALSE(symbolsExist("dk2"));
}

TEST_F(ImportScreenTest, TwoImportsInARowBothFinish) {
    for (const char* game : {"dk2", "dk2"}) {
        fs::remove_all(dir.path() / "data");
        screen->startFor(game);
        answerDialog(gameFile().c_str());
        waitUntilIdle(*screen);
        EXPECT_EQ(screen->takeResult(), game);
        EXPECT_TRUE(symbolsExist(game));
    }
}

TEST_F(ImportScreenTest, OneDialogAtATimeAndNoneOutlivesTheScreen) {
    testsupport::endRecordedDialogsAtClose(*screen);
    screen->startFor("dk2");
    EXPECT_TRUE(screen->status().choosingFile);
    // Asked again, and by a click on a row, while the first is open.
    screen->startFor("dk2");
    screen->clickAt(690, 180);
    EXPECT_EQ(dialogRequests.size(), 1u);
    screen.reset();
    EXPECT_EQ(testsupport::dialogsEnded, 1);
    EXPECT_TRUE(dialogRequests.empty());
}

TEST_F(ImportScreenTest, AnsweredDialogsNeedNoEndingAndTheNextOneOpens) {
    testsupport::endRecordedDialogsAtClose(*screen);
    screen->startFor("dk2");
    answerDialog(nullptr);
    EXPECT_FALSE(screen->status().choosingFile);
    screen->startFor("dk2");
    EXPECT_EQ(dialogRequests.size(), 1u);
    answerDialog(nullptr);
    screen.reset();
    EXPECT_EQ(testsupport::dialogsEnded, 0);
}

TEST_F(ImportScreenTest, AnAnswerAfterTheScreenIsGoneStartsNothing) {
    screen->startFor("dk2");
    const testsupport::LogCapture log;
    screen.reset();
    // The user picked a file while the program was closing.
    answerDialog(gameFile().c_str());
    EXPECT_FALSE(log.contains("Import"));
    EXPECT_FALSE(fs::exists(dir.path() / "data"));
}

TEST_F(ImportScreenTest, DestroyingTheScreenStopsARunningImport) {
    const testsupport::LogCapture log;
    {
        // The import thread, once it has identified the game, goes on only
        // when the destruction has asked it to stop.
        const ImportScreen* raw = screen.get();
        const testsupport::LogGate gate("accepted as dk2", [raw] { return raw->importer->cancel.load(); });
        screen->startFor("dk2");
        answerDialog(gameFile().c_str());
        ASSERT_TRUE(gate.waitUntilReached());
        EXPECT_TRUE(screen->isBusy());
        screen.reset();
    }

    EXPECT_TRUE(log.contains("Import failed: cancelled"));
    EXPECT_FALSE(log.contains("Import failed: Import failed:"));
    EXPECT_FALSE(symbolsExist("dk2"));
}

}  // namespace
