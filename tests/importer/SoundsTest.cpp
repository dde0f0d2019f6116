/*
 * Checks the sound importer at three levels: the bytes that makeWav writes, the samples that
 * decodeMp3Sound returns, and the files, counts and log lines that convertSounds produces from an
 * indexed movie. Most movies are built in memory from silent MP3 frames and short raw samples, so
 * exact lengths are known, and results are read back through SDL or compared as bytes. The last
 * tests use fixture movies, are skipped when those are absent, and compare durations with a
 * player's recorded output. PCM vectors hold interleaved values, while a tag's seek and sample
 * count are per channel.
 */
#include "Sounds.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "IndexedSwf.h"
#include "LogCapture.h"
#include "SoundDecoder.h"
#include "SwfBuilder.h"
#include "SwfTags.h"

using namespace swfimport;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Passed wherever a test wants the conversion to run to its end.
const std::atomic<bool> noCancel{false};

// A silent MPEG audio layer III frame at 32 kbit/s: zero side information
// and main data decode to one frame of zero samples.
enum class Mpeg { V1_44100, V1_48000, V2_22050 };
std::vector<uint8_t> silentFrame(Mpeg kind, bool stereo) {
    const bool v1 = kind != Mpeg::V2_22050;
    // The division truncates, and no padding is announced in the header: 144 * 32000 / 44100 gives
    // 104 bytes, and 48000 Hz gives 96. A wrong length would make the decoder look for the next
    // frame in the wrong place.
    const uint8_t rateIndex = kind == Mpeg::V1_48000 ? 1 : 0;
    // Frame bytes: 144 (MPEG-1) or 72 (MPEG-2) x bit rate / sample rate.
    const size_t length = kind == Mpeg::V1_44100 ? 104 : kind == Mpeg::V1_48000 ? 96 : 72 * 32000 / 22050;
    std::vector<uint8_t> frame(length, 0);
    frame[0] = 0xFF;
    // The two values differ in the bit that tells MPEG-1 from MPEG-2. Both announce layer III
    // without a checksum.
    frame[1] = v1 ? 0xFB : 0xF3;
    // The bit rate index has a separate table for each MPEG version, so 32 kbit/s is index 1 in
    // one and index 4 in the other. The sample rate index sits two bits up, giving 0x10, 0x14 or
    // 0x40 for the byte.
    frame[2] = uint8_t(((v1 ? 0x1 : 0x4) << 4) | (rateIndex << 2));  // 32 kbit/s in either table
    // The top two bits hold the channel mode: both set means mono, both clear means plain stereo.
    frame[3] = stereo ? 0x00 : 0xC0;
    return frame;
}

// Lays out the data as it stands in a sound tag: a signed 16-bit seek, then the frames back to
// back. A seek of -1 is stored as 0xFFFF.
std::vector<uint8_t> mp3Data(int16_t seek, const std::vector<std::vector<uint8_t>>& frames) {
    Bytes b;
    b.u16(uint16_t(seek));
    for (const auto& f : frames) b.raw(f);
    return b.data;
}

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// Through SDL's own reader, which also checks that the header is sound.
Wav readWav(const fs::path& path) {
    // If loading fails, the test is marked as failed and this empty value is returned, so callers
    // go on and compare against zero samples.
    Wav w;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return w;
    }
    EXPECT_EQ(spec.format, SDL_AUDIO_S16LE) << path;
    w.rate = spec.freq;
    w.channels = spec.channels;
    // Counts 16-bit values across the channels, so one second of 44100 Hz stereo is 88200 entries.
    w.samples.resize(length / 2);
    std::memcpy(w.samples.data(), buffer, w.samples.size() * 2);
    // SDL allocated the buffer, so it has to be released through SDL once the samples are copied.
    SDL_free(buffer);
    return w;
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    // A missing folder gives an empty set, because directory_iterator would throw on it. Folders
    // inside are listed along with files.
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

// Three values on two channels leave the last sample half filled, and the sizes still count just
// the 6 bytes present, without rounding up to a whole stereo sample. The byte rate is 22050 * 4,
// as one stereo sample takes four bytes.
TEST(MakeWav, WritesTheCanonicalHeader) {
    Bytes e;
    e.u8('R').u8('I').u8('F').u8('F').u32(36 + 6).u8('W').u8('A').u8('V').u8('E');
    e.u8('f').u8('m').u8('t').u8(' ').u32(16).u16(1).u16(2).u32(22050).u32(22050 * 4).u16(4).u16(16);
    e.u8('d').u8('a').u8('t').u8('a').u32(6).u16(1).u16(0xFFFF).u16(0x8000);
    EXPECT_EQ(makeWav({1, -1, -32768}, 22050, 2), e.data);
}

// A mono MPEG-1 frame yields 1152 values and a stereo one 2304. The seek is dropped from the front
// per channel, so 1105 removes 2210 stereo values. The sample count is applied after the seek: two
// stereo frames with seek 100 leave 4408 values, and a count of 2000 cuts them to 4000. A count of
// 0 sets no limit. The first decoded frame fixes rate and channels, so a later frame with other
// channels is dropped, while one with another rate is kept.
TEST(DecodeMp3Sound, FrameLoopSeekAndSampleCount) {
    const auto mono = silentFrame(Mpeg::V1_44100, false);
    const auto stereo = silentFrame(Mpeg::V1_44100, true);
    const auto mono48 = silentFrame(Mpeg::V1_48000, false);
    const auto mpeg2 = silentFrame(Mpeg::V2_22050, false);
    std::vector<uint8_t> cut = mono;
    cut.resize(50);
    // Ends with a 0xFF that does not begin a valid header, so finding that byte alone must not
    // pass for finding a frame.
    const std::vector<uint8_t> junk = {'j', 'u', 'n', 'k', 0xFF, 0x00, 0x12};
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        uint32_t sampleCount;
        bool ok;
        size_t values;
        int rate;
        int channels;
    } cases[] = {
        {"three mono frames", mp3Data(0, {mono, mono, mono}), 0, true, 3456, 44100, 1},
        {"a negative seek keeps everything", mp3Data(-1, {mono, mono, mono}), 0, true, 3456, 44100, 1},
        {"seek 1105 on stereo", mp3Data(1105, {stereo, stereo, stereo}), 0, true, 6912 - 2210, 44100, 2},
        {"seek past everything", mp3Data(5000, {mono}), 0, true, 0, 44100, 1},
        {"a sample count cuts the rest", mp3Data(0, {mono, mono, mono}), 1000, true, 1000, 44100, 1},
        {"seek, then the count", mp3Data(100, {stereo, stereo}), 2000, true, 4000, 44100, 2},
        {"a larger count cuts nothing", mp3Data(0, {mono, mono, mono}), 5000, true, 3456, 44100, 1},
        {"a stereo frame amid mono is dropped", mp3Data(0, {mono, stereo, mono}), 0, true, 2304, 44100, 1},
        {"another rate is kept as it is", mp3Data(0, {mono, mono48, mono}), 0, true, 3456, 44100, 1},
        {"MPEG-2 frames hold 576 samples", mp3Data(0, {mpeg2, mpeg2}), 0, true, 1152, 22050, 1},
        {"junk before the frames is passed over", mp3Data(0, {junk, mono, mono}), 0, true, 2304, 44100, 1},
        {"a cut-off last frame ends the sound", mp3Data(0, {mono, mono, cut}), 0, true, 2304, 44100, 1},
        {"no frame at all", mp3Data(0, {junk}), 0, false, 0, 0, 0},
        {"nothing after the seek", mp3Data(0, {}), 0, false, 0, 0, 0},
        {"no seek field", {0x01}, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting with leftover contents shows that the outputs are reset: a failed decode has to
        // leave no samples and zero for rate and channels.
        std::vector<int16_t> pcm = {7};
        int rate = -1, channels = -1;
        EXPECT_EQ(decodeMp3Sound(c.data.data(), c.data.size(), c.sampleCount, SoundLimits{}.perSound, pcm, rate, channels), c.ok) << c.what;
        EXPECT_EQ(pcm.size(), c.values) << c.what;
        EXPECT_EQ(rate, c.rate) << c.what;
        EXPECT_EQ(channels, c.channels) << c.what;
    }
}

// The cap counts values over both channels, unlike the sample count, and is rounded down to whole
// stereo samples: 999 keeps 998. The smaller of the two limits wins, and a cap of 0 still reports
// success because frames were found.
TEST(DecodeMp3Sound, KeepsNoMoreThanItsCap) {
    const auto mono = silentFrame(Mpeg::V1_44100, false);
    const auto stereo = silentFrame(Mpeg::V1_44100, true);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        uint32_t sampleCount;
        size_t cap;
        size_t values;
    } cases[] = {
        {"mid-frame", mp3Data(0, {mono, mono, mono}), 0, 1000, 1000},
        {"whole samples of stereo, after the seek", mp3Data(100, {stereo, stereo, stereo}), 0, 999, 998},
        {"the sample count below the cap", mp3Data(0, {mono, mono, mono}), 500, 1000, 500},
        {"a cap above the sound", mp3Data(0, {mono, mono}), 0, 1 << 20, 2304},
        {"nothing kept", mp3Data(0, {mono, mono}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> pcm;
        int rate = 0, channels = 0;
        EXPECT_TRUE(decodeMp3Sound(c.data.data(), c.data.size(), c.sampleCount, c.cap, pcm, rate, channels)) << c.what;
        EXPECT_EQ(pcm.size(), c.values) << c.what;
    }
}

// The limits allow 60 values per sound and 150 in total. A and B use 120 of them, so C gets the
// remaining 30 and D finds nothing left. C and D export the same tag as A, which shows that the
// total is charged per written file, not per tag.
TEST(ConvertSounds, LongSoundsAreCutAndAllSoundsTogetherAreBounded) {
    const std::vector<uint8_t> hundred(100, 0x90);
    const auto mono = silentFrame(Mpeg::V1_44100, false);
    SwfBuilder b;
    b.tag(defineSound(1, soundFormat(3, 0, false, false), 100, hundred))
        .tag(defineSound(2, soundFormat(2, 3, true, false), 0, mp3Data(0, {mono, mono})))
        .tag(symbolClass({{1, "A"}, {2, "B"}, {1, "C"}, {1, "D"}}));
    const IndexedSwf l = indexedSwf(b.build());
    TempDir dir;
    LogCapture log;
    size_t skipped = 0;
    EXPECT_EQ(convertSounds(l.index, dir.str(), skipped, noCancel, SoundLimits{60, 150}), 3u);
    EXPECT_EQ(skipped, 1u);
    const fs::path sounds = dir.path() / "sounds";
    EXPECT_EQ(readWav(sounds / "A.wav").samples.size(), 60u);
    EXPECT_EQ(readWav(sounds / "B.wav").samples.size(), 60u);
    EXPECT_EQ(readWav(sounds / "C.wav").samples.size(), 30u);
    EXPECT_FALSE(fs::exists(sounds / "D.wav"));
    for (const char* line : {"Import: sound A cut at 60 samples", "Import: sound B cut at 60 samples",
                             "Import: sound C cut at 30 samples",
                             "Import: sound D skipped (the sounds reached 150 samples)"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST(ConvertSounds, ACancelStopsTheConversion) {
    SwfBuilder b;
    b.tag(defineSound(1, soundFormat(3, 0, false, false), 1, {0x80})).tag(symbolClass({{1, "A"}, {1, "B"}}));
    const IndexedSwf l = indexedSwf(b.build());
    TempDir dir;
    // Set before the call, so the conversion has to check the flag before writing its first file.
    const std::atomic<bool> cancel{true};
    size_t skipped = 0;
    EXPECT_EQ(convertSounds(l.index, dir.str(), skipped, cancel), 0u);
    EXPECT_EQ(filesIn(dir.path() / "sounds"), 0u);
}

// Of the twelve exports six are written. Adpcm, Empty, Short and BrokenMp3 count as skipped.
// Square names a shape and Nothing names no tag, so neither is counted at all, and sound 9 has no
// class name and yields no file.
TEST(ConvertSounds, ConvertsCountsAndSkips) {
    const uint8_t raw8Mono11k = soundFormat(3, 1, false, false);
    const uint8_t raw16Stereo44k = soundFormat(0, 3, true, true);
    const auto mono = silentFrame(Mpeg::V1_44100, false);
    SwfBuilder b;
    b.tag(defineSound(1, raw8Mono11k, 3, {0x80, 0xFF, 0x00}))
        .tag(defineSound(2, raw16Stereo44k, 2, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0}))
        .tag(defineSound(3, soundFormat(3, 3, true, false), 2, {0x34, 0x12, 0x78}))  // the odd byte is dropped
        .tag(defineSound(4, soundFormat(1, 2, true, false), 100, {1, 2, 3, 4}))
        .tag(defineSound(5, soundFormat(3, 3, true, false), 0, {}))
        .tag(SwfTag{tagcode::DefineSound, {6, 0, 0x32, 1, 0}})  // shorter than its header
        .tag(defineSound(7, soundFormat(2, 3, true, false), 1152, mp3Data(0, {mono})))
        .tag(defineSound(8, soundFormat(2, 3, true, false), 1152, {0, 0, 1, 2, 3}))
        .tag(defineSound(9, raw8Mono11k, 1, {0x80}))  // never exported
        .tag(defineShape(10, swfimport::Rect{0, 20, 0, 20}))
        .tag(symbolClass({{1, "Beep"},
                          {2, "Pair"},
                          {3, "Odd"},
                          {4, "Adpcm"},
                          {5, "Empty"},
                          {6, "Short"},
                          {7, "Mp3"},
                          {8, "BrokenMp3"},
                          {10, "Square"},
                          {11, "Nothing"},
                          {1, "BeepAgain"},
                          {1, "x..y"}}));
    const IndexedSwf l = indexedSwf(b.build());
    TempDir dir;
    LogCapture log;
    // Starts at a wrong value to show that the count is set by the call, not added to.
    size_t skipped = 99;
    EXPECT_EQ(convertSounds(l.index, dir.str(), skipped, noCancel), 6u);
    EXPECT_EQ(skipped, 4u);
    const fs::path sounds = dir.path() / "sounds";
    EXPECT_EQ(namesIn(sounds),
              (std::set<std::string>{"Beep.wav", "BeepAgain.wav", "Mp3.wav", "Odd.wav", "Pair.wav", "x..y.wav"}));
    for (const char* line : {"Import: sound Adpcm not converted (format 1)", "Import: sound Empty not converted (format 3)",
                             "Import: sound BrokenMp3 not converted (format 2)"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_EQ(log.lines().size(), 3u) << "a short body is skipped in silence";

    // 8-bit samples are centred on 128.
    Bytes beep;
    beep.u8('R').u8('I').u8('F').u8('F').u32(36 + 6).u8('W').u8('A').u8('V').u8('E');
    beep.u8('f').u8('m').u8('t').u8(' ').u32(16).u16(1).u16(1).u32(11025).u32(22050).u16(2).u16(16);
    beep.u8('d').u8('a').u8('t').u8('a').u32(6).u16(0).u16(127 * 256).u16(uint16_t(-128 * 256));
    EXPECT_EQ(readFile(sounds / "Beep.wav"), beep.data);
    EXPECT_EQ(readFile(sounds / "BeepAgain.wav"), beep.data);

    const Wav pair = readWav(sounds / "Pair.wav");
    EXPECT_EQ(pair.channels, 2);
    EXPECT_EQ(pair.rate, 44100);
    // The data size is the field at byte 40, read from the file itself. The tag announced two
    // stereo samples, or four values, but its ten bytes are written in full: the announced count
    // does not cut raw sounds.
    EXPECT_EQ(readU32(&readFile(sounds / "Pair.wav")[40]), 10u) << "five values, the lone last one included";
    // Raw samples are little-endian, so 0x34 0x12 reads as 0x1234.
    EXPECT_EQ(readWav(sounds / "Odd.wav").samples, std::vector<int16_t>{0x1234});
    const Wav mp3 = readWav(sounds / "Mp3.wav");
    EXPECT_EQ(mp3.rate, 44100);
    EXPECT_EQ(mp3.samples.size(), 1152u);
}

// Separators, a drive colon, control characters and the name ".." are refused. Dots as such are
// not: "..." becomes the plain file name "....wav".
TEST(ConvertSounds, NamesThatWouldLeaveTheSoundsFolderAreSkipped) {
    const std::vector<std::string> unsafe = {"../up", "a/b", "a\\b", "C:drive", "..", "bell\a", "del\x7f", "line\nfeed"};
    std::vector<std::pair<uint16_t, std::string>> classes;
    for (const auto& name : unsafe) classes.emplace_back(1, name);
    // Three dots look close to the parent folder, but name an ordinary file once the extension is
    // added.
    classes.emplace_back(1, "...");
    classes.emplace_back(1, "fine name (2)");
    SwfBuilder b;
    b.tag(defineSound(1, soundFormat(3, 0, false, false), 1, {0x80})).tag(symbolClass(classes));
    const IndexedSwf l = indexedSwf(b.build());
    TempDir dir;
    LogCapture log;
    size_t skipped = 0;
    // The target folder does not exist yet, so the call has to create both it and the sounds
    // folder.
    EXPECT_EQ(convertSounds(l.index, (dir.path() / "game").string(), skipped, noCancel), 2u);
    EXPECT_EQ(skipped, unsafe.size());
    // The listings at three levels show where files ended up. "../up" would have landed beside the
    // sounds folder, inside "game", and "a/b" in a subfolder of it.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"game"});
    EXPECT_EQ(namesIn(dir.path() / "game"), std::set<std::string>{"sounds"});
    EXPECT_EQ(namesIn(dir.path() / "game" / "sounds"), (std::set<std::string>{"....wav", "fine name (2).wav"}));
    EXPECT_TRUE(log.contains("Import: sound ../up skipped (unsafe file name)"));
    // The control character is replaced by a question mark in the log, so a name cannot break or
    // forge log lines.
    EXPECT_TRUE(log.contains("Import: sound bell? skipped (unsafe file name)"));
    EXPECT_EQ(log.lines().size(), unsafe.size());
}

// One file that cannot be opened must not end the run: Blocked is counted as skipped and Free is
// still written.
TEST(ConvertSounds, UnwritableFilesCountAsSkipped) {
    SwfBuilder b;
    b.tag(defineSound(1, soundFormat(3, 0, false, false), 1, {0x80})).tag(symbolClass({{1, "Blocked"}, {1, "Free"}}));
    const IndexedSwf l = indexedSwf(b.build());
    TempDir dir;
    fs::create_directories(dir.path() / "sounds" / "Blocked.wav");  // a folder where the file should go
    size_t skipped = 0;
    EXPECT_EQ(convertSounds(l.index, dir.str(), skipped, noCancel), 1u);
    EXPECT_EQ(skipped, 1u);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "sounds" / "Free.wav"));
}

// For raw sound no tolerance is needed, so the samples must equal the source file value for value.
TEST(ConvertSounds, UncompressedRealSoundMatchesItsSource) {
    const fs::path swf = fixture("ruffle/swf/tests/swfs/DefineSound.swf");
    const fs::path wav = fixture("ruffle/swf/tests/swfs/test-sound.wav");
    SKIP_WITHOUT_FIXTURE(swf, wav);
    const IndexedSwf l = indexedSwf(readFile(swf));
    TempDir dir;
    size_t skipped = 0;
    ASSERT_EQ(convertSounds(l.index, dir.str(), skipped, noCancel), 1u);
    EXPECT_EQ(skipped, 0u);
    const Wav converted = readWav(dir.path() / "sounds" / "TestSound.wav");
    const Wav source = readWav(wav);
    EXPECT_EQ(converted.rate, source.rate);
    EXPECT_EQ(converted.channels, source.channels);
    EXPECT_FALSE(converted.samples.empty());
    EXPECT_EQ(converted.samples, source.samples);
}

namespace {

// The vector counts values over the channels, so dividing by rate times channels gives the time:
// 88200 stereo values at 44100 Hz last 1000 ms.
double durationMs(const Wav& w) { return w.samples.size() * 1000.0 / (double(w.rate) * w.channels); }

// The identifier that ends right before `end` in `line`.
std::string identifierBefore(const std::string& line, size_t end) {
    // Walks back over letters, digits and underscores, and returns an empty string if there are
    // none. In "var n = new Noise()" it finds "n" before " = new " and "Noise" before "()".
    size_t start = end;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '_')) --start;
    return line.substr(start, end - start);
}

// The lengths that a movie's script saw, from its output: `var x = new Class()`
// names a sound; `x.play(ms)` printing null means the sound is no longer than
// ms, a channel means it is longer.
std::map<std::string, std::pair<double, double>> playBounds(const fs::path& output) {
    std::ifstream in(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::map<std::string, std::string> classOf;
    // Keyed by class name, as low and high. Calls through several variables of one class narrow
    // the same pair.
    std::map<std::string, std::pair<double, double>> bounds;
    // The result of a call is on the line after it, so the last line is never taken as a call.
    // Writing i + 1 on the left also keeps an empty list from wrapping around below zero.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t created = line.find(" = new "), call = line.find(".play(");
        if (line.find("var ") != std::string::npos && created != std::string::npos) {
            const size_t open = line.find("()", created);
            if (open != std::string::npos) classOf[identifierBefore(line, created)] = identifierBefore(line, open);
        }
        if (call == std::string::npos) continue;
        const std::string variable = identifierBefore(line, call);
        // The 6 is the length of ".play(", leaving the text up to the closing bracket. A call
        // without an argument gives an empty string and is passed over below.
        const std::string ms = line.substr(call + 6, line.find(')', call) - call - 6);
        if (!classOf.count(variable) || ms.empty()) continue;
        // Bound by reference, so the updates go into the map. The range starts as wide as 0 to 1e9
        // ms and shrinks: play(400) giving a channel and play(500) giving null leave 400 to 500.
        auto& [low, high] = bounds.try_emplace(classOf[variable], 0.0, 1e9).first->second;
        if (lines[i + 1] == "null") high = std::min(high, std::stod(ms));
        else low = std::max(low, std::stod(ms));
    }
    return bounds;
}

}  // namespace

TEST(ConvertSounds, Mp3DurationsAgreeWithWhatThePlayerReported) {
    const fs::path dir = fixture("ruffle/tests/tests/swfs/avm2/sound_play");
    SKIP_WITHOUT_FIXTURE(dir / "test.swf", dir / "output.txt");
    const IndexedSwf l = indexedSwf(readFile(dir / "test.swf"));
    TempDir out;
    size_t skipped = 0;
    EXPECT_EQ(convertSounds(l.index, out.str(), skipped, noCancel), 3u);
    EXPECT_EQ(skipped, 0u);
    const auto bounds = playBounds(dir / "output.txt");
    ASSERT_EQ(bounds.size(), 2u);  // Noise and LofiSilence are played from an offset
    for (const auto& [name, range] : bounds) {
        const Wav w = readWav(out.path() / "sounds" / (name + ".wav"));
        // One frame, about 26 ms, is allowed on either side, since an MP3 sound is made of whole
        // frames and the bounds come from a player.
        const double frameMs = 1152 * 1000.0 / 44100;
        EXPECT_GT(durationMs(w), range.first - frameMs) << name;
        EXPECT_LE(durationMs(w), range.second + frameMs) << name;
    }
    // The MP3 sounds decode to the length that their tags announce.
    for (const char* name : {"Noise", "Silence"}) {
        // Goes from class name to character id and from there to the tag. The announced count lies
        // at byte 3, after the two-byte id and the format byte.
        const Tag& tag = l.index.tags.at(l.index.classes.at(name));
        const Wav w = readWav(out.path() / "sounds" / (std::string(name) + ".wav"));
        EXPECT_EQ(w.rate, 44100) << name;
        EXPECT_EQ(w.channels, 1) << name;
        // The count can only shorten a sound, so equality means that the frames held at least that
        // many samples. Comparing it with the vector size works because these sounds are mono.
        EXPECT_EQ(w.samples.size(), readU32(tag.data + 3)) << name;
    }
}

TEST(DecodeMp3Sound, DurationsAgreeWithWhatThePlayerReported) {
    // This movie exports its sounds for its own script, not as classes.
    const fs::path dir = fixture("ruffle/tests/tests/swfs/avm1/sound");
    SKIP_WITHOUT_FIXTURE(dir / "test.swf", dir / "output.txt");
    const IndexedSwf l = indexedSwf(readFile(dir / "test.swf"));
    std::map<std::string, uint16_t> exported;
    forEachTag(l.swf.bytes.data(), l.swf.firstTagOffset, l.swf.bytes.size(), [&](const Tag& t) {
        if (t.code != 56 || t.length < 2) return;  // ExportAssets
        // The list opens with a 16-bit count, then has an id and a zero-terminated name per entry.
        // The loop relies on readCString moving pos past the name, and also stops when no whole id
        // is left in the tag.
        uint64_t pos = 2;
        for (uint16_t i = 0; i < readU16(t.data) && pos + 2 <= t.length; ++i) {
            const uint16_t id = readU16(t.data + pos);
            pos += 2;
            exported[readCString(t.data, t.length, pos)] = id;
        }
    });
    std::ifstream in(dir / "output.txt");
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(".duration: ");
        // The text before ".duration: " has to be an exported name, which filters out the other
        // lines of the output.
        if (at == std::string::npos || !exported.count(line.substr(0, at))) continue;
        const std::string name = line.substr(0, at);
        const double reported = std::stod(line.substr(at + 11));
        const Tag& tag = l.index.tags.at(exported.at(name));
        std::vector<int16_t> pcm;
        int rate = 0, channels = 0;
        // Skips the seven header bytes (id, format and sample count), so the data begins with the
        // seek field, as decodeMp3Sound expects.
        ASSERT_TRUE(decodeMp3Sound(tag.data + 7, tag.length - 7, readU32(tag.data + 3), SoundLimits{}.perSound, pcm, rate,
                                   channels));
        const double ms = pcm.size() * 1000.0 / (double(rate) * channels);
        // The tolerance is 576 samples, half an MPEG-1 frame or one MPEG-2 frame: about 13 ms at
        // 44100 Hz.
        const double frameMs = 576 * 1000.0 / rate;
        EXPECT_NEAR(ms, reported, frameMs) << name;
        ++checked;
    }
    // Without this the test would pass even if no output line matched an exported sound.
    EXPECT_EQ(checked, 2);
}
