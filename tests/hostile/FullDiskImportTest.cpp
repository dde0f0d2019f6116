// A disk that fills up during a re-import, at every file of it: the import
// fails naming what it could not write, never reports "Done", and leaves the
// previous import whole; only with room for every byte does it complete. The
// disk's room is the importer's own bound on the bytes its files may take,
// which a write past it fails as a full disk does, with what fits written.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "GameMovie.h"
#include "GameTables.h"
#include "Importer.h"
#include "LogCapture.h"
#include "Swf.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

namespace fs = std::filesystem;
namespace tagcode = testsupport::tagcode;

namespace {

using FolderFiles = std::map<std::string, std::vector<uint8_t>>;

FolderFiles contentsOf(const fs::path& folder) {
    FolderFiles files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = testsupport::readFile(entry);
    return files;
}

// The stages of an import in the order it writes them, each with the error
// that a failed write in it gives (a prefix of it).
struct WriteStage {
    std::string firstPath;  // the files of the stage: this path, or paths under it when it ends in "/"
    std::string error;
};

std::vector<WriteStage> writeStages() {
    std::vector<WriteStage> stages = {{"symbols.bin", "cannot write symbols.bin: "},
                                      {"levels.xml", "cannot write levels.xml: "}};
    for (const std::string& table : swfimport::gameTableNames())
        stages.push_back({table, "cannot write " + table + ": "});
    const std::vector<WriteStage> rest = {{"framescripts.txt", "cannot write framescripts.txt: "},
                                          {"sounds/", "cannot write sounds/"},
                                          {"shapes/", "could not write the shapes"},
                                          {"sheets/", "could not write the sheets"},
                                          {"fonts/", "could not write the fonts"},
                                          {"text.json", "could not write the fonts"},
                                          {"manifest.json", "cannot write manifest.json: "}};
    stages.insert(stages.end(), rest.begin(), rest.end());
    return stages;
}

size_t stageOf(const std::vector<WriteStage>& stages, const std::string& path) {
    for (size_t i = 0; i < stages.size(); ++i) {
        const std::string& s = stages[i].firstPath;
        if (s.ends_with('/') ? path.starts_with(s) : path == s) return i;
    }
    ADD_FAILURE() << "an import wrote " << path << ", which no stage names";
    return stages.size();
}

// A room on disk at which the import must fail, and the error it must give.
struct FullDisk {
    uint64_t room;
    std::string error;
};

// For every stage of a complete import, the room that ends right before it,
// and the rooms that cut its first, middle and last file in the middle (the
// files of a stage are written alike).
std::vector<FullDisk> fullDisks(const FolderFiles& complete, uint64_t& total) {
    const std::vector<WriteStage> stages = writeStages();
    std::vector<std::vector<uint64_t>> sizes(stages.size());  // per stage, its files' sizes in path order
    for (const auto& [path, bytes] : complete) {
        const size_t stage = stageOf(stages, path);
        if (stage < stages.size() && !bytes.empty()) sizes[stage].push_back(bytes.size());
    }
    std::vector<FullDisk> disks;
    total = 0;
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        const std::vector<uint64_t>& files = sizes[stage];
        if (files.empty()) continue;
        disks.push_back({total, stages[stage].error});
        const std::set<size_t> cut = {0, files.size() / 2, files.size() - 1};
        for (size_t i = 0; i < files.size(); ++i) {
            if (cut.count(i)) disks.push_back({total + files[i] / 2, stages[stage].error});
            total += files[i];
        }
    }
    disks.push_back({total - 1, stages.back().error});
    return disks;
}

// The movie with only the shapes that its sprites place, the others being
// the largest, so that every import of the sweep draws little; stored
// uncompressed.
std::vector<uint8_t> fewerShapes(const std::vector<uint8_t>& movie) {
    swfimport::Swf swf;
    std::string error;
    EXPECT_TRUE(swf.load(movie, error)) << error;
    testsupport::SwfBuilder b;
    swfimport::forEachTag(swf.bytes.data(), swf.firstTagOffset, swf.bytes.size(), [&](const swfimport::Tag& t) {
        const bool shape = t.code == tagcode::DefineShape || t.code == tagcode::DefineShape2 ||
                           t.code == tagcode::DefineShape3 || t.code == tagcode::DefineShape4;
        if (!(shape && t.length >= 2 && swfimport::readU16(t.data) > 10))
            b.tag(t.code, std::vector<uint8_t>(t.data, t.data + t.length));
    });
    return b.build();
}

}  // namespace

TEST(FullDisk, AReimportFailsAtEveryFileAndLeavesThePreviousImportWhole) {
    const testsupport::TempDir files, data, reference;
    const fs::path first = files.path() / "game.swf", second = files.path() / "game2.swf";
    const std::vector<uint8_t> firstBytes = testsupport::syntheticGame().file;
    testsupport::writeFile(first, firstBytes);
    testsupport::writeFile(second, fewerShapes(firstBytes));

    const testsupport::LogCapture quiet;
    {
        swfimport::Importer importer;
        ASSERT_TRUE(importer.run(first.string(), data.str(), {}, "dk2")) << importer.error;
        swfimport::Importer complete;
        ASSERT_TRUE(complete.run(second.string(), reference.str(), {}, "dk2")) << complete.error;
    }
    const fs::path game = data.path() / "dk2";
    const FolderFiles before = contentsOf(game);
    const FolderFiles after = contentsOf(reference.path() / "dk2");
    ASSERT_NE(before.at("manifest.json"), after.at("manifest.json"));

    uint64_t needed = 0;
    const std::vector<FullDisk> disks = fullDisks(after, needed);
    ASSERT_GT(disks.size(), 2 * writeStages().size());
    for (const FullDisk& disk : disks) {
        SCOPED_TRACE("room for " + std::to_string(disk.room) + " of " + std::to_string(needed) + " bytes");
        swfimport::Importer importer;
        importer.diskSpace = disk.room;
        bool done = false;
        EXPECT_FALSE(importer.run(second.string(), data.str(),
                                  [&](const swfimport::Progress& p) { done = done || p.text == "Done"; }, "dk2"));
        EXPECT_FALSE(done);
        EXPECT_TRUE(importer.error.starts_with(disk.error)) << importer.error << "; expected " << disk.error;
        if (disk.error.starts_with("cannot write")) {
            EXPECT_TRUE(importer.error.ends_with(": No space left on device")) << importer.error;
        }
        EXPECT_EQ(contentsOf(game), before);
        EXPECT_FALSE(fs::exists(data.path() / "dk2.importing"));
        EXPECT_FALSE(fs::exists(data.path() / "dk2.previous"));
    }

    // With room for every byte, and no more, it completes.
    swfimport::Importer importer;
    importer.diskSpace = needed;
    ASSERT_TRUE(importer.run(second.string(), data.str(), {}, "dk2")) << importer.error;
    EXPECT_EQ(contentsOf(game), after);
}
