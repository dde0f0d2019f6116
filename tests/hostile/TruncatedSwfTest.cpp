// A movie cut short is refused whether it is stored compressed or not: the
// art, sounds and code past the cut would be missing from an import that
// called itself done. A plain file whose tags end whole is no cut file, only
// one whose header states the wrong length, and imports as a compressed
// stream that decodes whole does.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "GameMovie.h"
#include "Importer.h"
#include "LogCapture.h"
#include "Swf.h"

namespace fs = std::filesystem;

TEST(TruncatedSwf, ACutFileIsRefusedAndThePreviousImportStays) {
    const std::vector<uint8_t> compressed = testsupport::syntheticGame().file;
    swfimport::Swf swf;
    std::string error;
    ASSERT_TRUE(swf.load(compressed, error)) << error;
    std::vector<uint8_t> plain = swf.bytes;
    plain[0] = 'F';
    const size_t size = plain.size();
    const std::string whole = std::to_string(size);

    std::vector<uint8_t> longerHeader = plain;
    longerHeader[4] = uint8_t(size + 100);
    longerHeader[5] = uint8_t((size + 100) >> 8);
    longerHeader[6] = uint8_t((size + 100) >> 16);

    const auto cut = [](const std::vector<uint8_t>& bytes, size_t n) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        std::string error;  // empty: it imports
    } cases[] = {
        {"whole", plain, ""},
        {"cut inside a tag", cut(plain, size / 2), "truncated SWF file (" + std::to_string(size / 2) + " of " + whole + " bytes)"},
        {"cut before the end tag", cut(plain, size - 2), "truncated SWF file (" + std::to_string(size - 2) + " of " + whole + " bytes)"},
        {"cut after the header", cut(plain, swf.firstTagOffset), "truncated SWF file (" + std::to_string(swf.firstTagOffset) + " of " + whole + " bytes)"},
        {"compressed, cut short", cut(compressed, compressed.size() / 2), "could not decompress the SWF"},
        {"whole, a longer length stated", longerHeader, ""},
    };

    const testsupport::TempDir files, data;
    const fs::path game = data.path() / "dk2";
    const testsupport::LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = files.path() / "game.swf";
        testsupport::writeFile(path, c.file);
        const bool imported = fs::exists(game / "manifest.json");
        const std::vector<uint8_t> manifest = imported ? testsupport::readFile(game / "manifest.json") : std::vector<uint8_t>{};
        swfimport::Importer importer;
        const bool done = importer.run(path.string(), data.str(), {}, "dk2");
        EXPECT_EQ(done, c.error.empty()) << importer.error;
        EXPECT_EQ(importer.error, c.error);
        if (!done) {
            ASSERT_TRUE(imported);
            EXPECT_EQ(testsupport::readFile(game / "manifest.json"), manifest) << "the previous import stays";
        }
    }
    // The last case imported over the first.
    EXPECT_NE(testsupport::readText(game / "manifest.json")
                  .find(swfimport::sha256Hex(longerHeader.data(), longerHeader.size())),
              std::string::npos);
}
