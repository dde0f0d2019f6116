// write_fuzz_seeds <folder>: the seed corpus of every fuzz target, one
// folder per target, made by the tests' own builders (the synthetic game
// movie, the minimal imported game) and a few small hand-made inputs. No
// game file is involved.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SDL3/SDL_surface.h>

#include "Abc.h"
#include "BitmapBuilder.h"
#include "GameMovie.h"
#include "IndexedSwf.h"
#include "CoverCache.h"
#include "MinimalGame.h"
#include "Readers.h"
#include "SwfBuilder.h"

namespace fs = std::filesystem;

namespace {

// Both add overloads and next draw on one counter per target, so two seeds of a target never share
// a name within a run. The counters start again at zero in each run: a second run into the same
// folder writes over seed1, seed2 and so on, and leaves any higher-numbered files in place.
class Seeds {
public:
    explicit Seeds(fs::path root) : root_(std::move(root)) {}

    void add(const std::string& target, const std::vector<uint8_t>& bytes) {
        const fs::path folder = root_ / target;
        fs::create_directories(folder);
        const int n = ++counts_[target];
        std::ofstream(folder / ("seed" + std::to_string(n)), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    void add(const std::string& target, const std::string& text) {
        add(target, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // The file of the target's next seed, for a writer that makes it itself.
    fs::path next(const std::string& target) {
        // The outside writer gets just a path, so the folder has to exist before it is called. The
        // number is used up by the call itself: a writer that then fails leaves a gap in the
        // numbering.
        const fs::path folder = root_ / target;
        fs::create_directories(folder);
        return folder / ("seed" + std::to_string(++counts_[target]));
    }

private:
    fs::path root_;
    std::map<std::string, int> counts_;
};

// The added byte is the selector by which readers::bitmap picks the tag, since the body alone does
// not say which kind it is.
std::vector<uint8_t> withPrefix(uint8_t first, const swfimport::Tag& tag) {
    std::vector<uint8_t> out = {first};
    out.insert(out.end(), tag.data, tag.data + tag.length);
    return out;
}

// Pictures as the game picker caches them, of a few sizes and of formats it
// reads back, written by its own writer.
void cachedPictureSeeds(Seeds& seeds) {
    // All of these formats take 4 bytes a pixel, which the fill below counts on when it writes
    // width * 4 bytes a row.
    const struct {
        int width, height;
        SDL_PixelFormat format;
    } pictures[] = {{4, 2, SDL_PIXELFORMAT_ARGB8888}, {1, 1, SDL_PIXELFORMAT_XBGR8888},
                    {16, 8, SDL_PIXELFORMAT_ABGR2101010}, {3, 5, SDL_PIXELFORMAT_RGBA8888}};
    for (const auto& p : pictures) {
        SDL_Surface* picture = SDL_CreateSurface(p.width, p.height, p.format);
        if (!picture) continue;
        // Rows are found through the pitch because SDL may pad them. The values wrap at 256: row
        // 7, byte 63 of the 16 by 8 picture gives 217 + 441 = 658, stored as 146.
        for (int row = 0; row < p.height; ++row)
            for (int byte = 0; byte < p.width * 4; ++byte)
                static_cast<uint8_t*>(picture->pixels)[row * picture->pitch + byte] = uint8_t(row * 31 + byte * 7);
        // The key must be the one readers::cachedPicture reads with. A failure is reported and the
        // remaining pictures are still written.
        if (!engine::cacheCover(seeds.next("cached_pictures").string(), readers::kCachedPictureKey, picture))
            std::fprintf(stderr, "write_fuzz_seeds: a kept picture not written: %s\n", SDL_GetError());
        SDL_DestroySurface(picture);
    }
}

// PNG files of every depth and colour type the format has, interlaced and
// not (the rows of the interlaced ones end early), a picture of the game's
// own kind, and the damaged ones the decoder refuses.
void pngSeeds(Seeds& seeds) {
    // The last column counts samples per pixel: 1 for grey and for palette indices, 2 for grey
    // with alpha, 3 for RGB and 4 for RGBA.
    const struct {
        uint8_t depth, colour, samples;
    } kinds[] = {{1, 0, 1}, {2, 0, 1}, {4, 0, 1}, {8, 0, 1}, {16, 0, 1}, {8, 2, 3}, {16, 2, 3}, {1, 3, 1},
                 {2, 3, 1}, {4, 3, 1}, {8, 3, 1}, {8, 4, 2},  {16, 4, 2}, {8, 6, 4}, {16, 6, 4}};
    constexpr uint32_t kWidth = 5, kHeight = 3;
    // A row is one filter byte plus its bits rounded up to whole bytes. Five 1-bit pixels give 1 +
    // (5 + 7) / 8 = 2 bytes; five 16-bit RGBA pixels give 1 + (320 + 7) / 8 = 41.
    for (const auto& kind : kinds) {
        // Each row its filter (the five kinds in turn), then its samples.
        const size_t rowBytes = 1 + (size_t(kWidth) * kind.depth * kind.samples + 7) / 8;
        std::vector<uint8_t> rows;
        for (uint32_t row = 0; row < kHeight; ++row)
            for (size_t i = 0; i < rowBytes; ++i) rows.push_back(i == 0 ? uint8_t(row % 5) : uint8_t(i * 37 + row));
        // Twelve bytes make four equal grey entries. That covers indices of 1 and 2 bits; deeper
        // ones can name an entry past the end, as the 8-bit index 37 does.
        const std::vector<uint8_t> palette = kind.colour == 3 ? std::vector<uint8_t>(12, 0x80) : std::vector<uint8_t>();
        for (const bool interlaced : {false, true})
            seeds.add("png", testsupport::pngFile(kWidth, kHeight, kind.depth, kind.colour, interlaced,
                                                  testsupport::zlibCompress(rows), palette));
    }
    seeds.add("png", testsupport::plainPng(7, 4, 0x3080c0));
    for (const testsupport::DamagedPng& damaged : testsupport::damagedPngs()) seeds.add("png", damaged.bytes);
}

// The tags of a movie, their bodies sorted into the targets that read them.
void seedsOfMovie(Seeds& seeds, const std::vector<uint8_t>& file) {
    const testsupport::IndexedSwf movie = testsupport::indexedSwf(file);
    // Tag code to selector byte, in the order readers::bitmap documents: DefineBits is 0 and
    // DefineBitsLossless2 is 5. The two must be changed together.
    static const std::map<uint16_t, uint8_t> bitmapSelector = {{6, 0}, {21, 1}, {35, 2}, {90, 3}, {20, 4}, {36, 5}};
    swfimport::forEachTag(movie.swf.bytes.data(), movie.swf.firstTagOffset, movie.swf.bytes.size(),
                          [&](const swfimport::Tag& tag) {
        const std::vector<uint8_t> body(tag.data, tag.data + tag.length);
        switch (tag.code) {
        // Shapes of every version and both morph shapes go to one target, whatever version its
        // reader takes the bytes for.
        case 2: case 22: case 32: case 83: case 46: case 84: seeds.add("shape", body); break;
        case 14:
            // The first 7 bytes are the sound's id, its format byte and its sample count; the
            // target wants the data after them. A body with nothing more gives no seed.
            if (tag.length > 7) seeds.add("sound", std::vector<uint8_t>(tag.data + 7, tag.data + tag.length));
            break;
        case 48: case 75: case 11: case 33: case 37: seeds.add("text", body); break;
        default:
            if (const auto found = bitmapSelector.find(tag.code); found != bitmapSelector.end())
                seeds.add("bitmap", withPrefix(found->second, tag));
        }
    });
    // One block feeds three targets, as each of them reads the same bytes in its own way.
    for (const swfimport::Tag& tag : movie.index.abcTags) {
        const std::span<const uint8_t> block = swfimport::abcBlock(tag);
        const std::vector<uint8_t> bytes(block.begin(), block.end());
        for (const char* target : {"bytecode", "framescripts", "classstatics"}) seeds.add(target, bytes);
    }
    seeds.add("symbols", testsupport::symbolsOf(file));
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: write_fuzz_seeds <folder>\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A leading dash is taken for a mistyped option, so that no folder of that name is made. The
    // help test has to come first, since its options start with a dash too.
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Seeds seeds(argv[1]);

    const testsupport::GameMovie game = testsupport::syntheticGame();
    const std::vector<uint8_t> shapes = testsupport::typicalShapesMovie(12);
    for (const auto& file : {game.file, shapes}) {
        seeds.add("swf", file);
        seeds.add("import", file);
        seedsOfMovie(seeds, file);
    }
    seeds.add("swf", testsupport::SwfBuilder().showFrame().build(true));

    // The first 1 is the selector for DefineBitsJPEG2; the id is the 1, 0 after it, low byte
    // first.
    std::vector<uint8_t> jpeg = {1, 1, 0};  // DefineBitsJPEG2: a character id, then the picture
    const std::vector<uint8_t> picture = testsupport::jpegImage(16, 8);
    jpeg.insert(jpeg.end(), picture.begin(), picture.end());
    seeds.add("bitmap", jpeg);

    for (const auto& [name, content] : testsupport::minimalGameFiles()) {
        // The exact names are tested before the endings: text.json would otherwise land among the
        // plain json seeds. PNG files of 4096 bytes or more, and names that match nothing, are
        // left out.
        if (name == "symbols.bin") seeds.add("symbols", content);
        else if (name == "framescripts.txt") seeds.add("framescripts_text", content);
        else if (name == "text.json") seeds.add("text_json", content);
        else if (name == "levels.xml") seeds.add("xml", content);
        else if (name.size() > 5 && name.ends_with(".json")) seeds.add("json", content);
        else if (name.ends_with(".png") && content.size() < 4096) seeds.add("png", content);
    }
    pngSeeds(seeds);
    cachedPictureSeeds(seeds);
    seeds.add("framescripts_text", "Main 0 stop - 0\nMain 2 gotoAndPlay end 0\ngame.Clip 1 child child 3\n"
                                   "Clip 4 gotoAndStop - 1\nMain 3 play - 0\n");
    // The text and the edit field both refer to font 1, which the same document defines, so the
    // lookups between the sections have something to find.
    seeds.add("text_json", R"({"em": 64, "scale": 2, "fonts": {"1": {"name": "Arial", "bold": false, "italic": false,
"ascent": 58, "descent": 14, "leading": 2, "glyphs": [[65,40,1,1,30,40,1,35]]}}, "texts": {"2": {"bounds": [0,0,50,20],
"matrix": [1,0,0,1,0,15], "records": [{"font": 1, "height": 12, "color": [0,0,0,1], "x": 0, "y": 12,
"glyphs": [[0,10]]}]}}, "edits": {"3": {"bounds": [0,0,100,20], "font": 1, "height": 12, "color": [0,0,0,1],
"align": 0, "left": 0, "right": 0, "indent": 0, "leading": 0, "wordWrap": true, "multiline": true, "html": true,
"autoSize": false, "variable": "", "text": "<p>A<b>A</b> A</p>"}}})");
    seeds.add("json", R"({"a":[1,2.5,-3e10,"x\u00e9\n"],"b":{"c":null,"d":true}})");
    seeds.add("settings", "interpolation=0\nfps_cap=60\nlanguage=es\ntouch_opacity=0.5\ntouch_size=1.5\n"
                          "widescreen=1\nshow_overlay=0\nwait_intro_music=1\n");
    seeds.add("saves", R"({"highScores":[1000,1001],"name":"Ann","slots":[[1,0],[2,1]],"unlocked":{"1":true}})");
    // Ends inside an array, with neither it nor the object closed, to start the fuzzer on input
    // that stops midway.
    seeds.add("saves", R"({"level":3,"cut":[1,2)");
    return 0;
}
