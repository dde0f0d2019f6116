#include "Audio.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>

#include <sys/stat.h>

#include "Environment.h"
#include "Fixtures.h"
#include "LogCapture.h"
#include "Sounds.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr SDL_AudioSpec kStereoFloat{SDL_AUDIO_F32, 2, 44100};

// `seconds` of a sine wave as 16-bit samples, the same on every channel.
std::vector<int16_t> sine(double hz, double seconds, int rate, int channels = 1, double amplitude = 0.8) {
    const size_t frames = size_t(seconds * rate);
    std::vector<int16_t> pcm;
    pcm.reserve(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        const auto value = int16_t(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
        for (int c = 0; c < channels; ++c) pcm.push_back(value);
    }
    return pcm;
}

// A sounds folder of a game, with WAV files written into it.
class SoundsFolder {
public:
    SoundsFolder() { fs::create_directories(path()); }
    fs::path path() const { return root_.path() / "sounds"; }
    std::string str() const { return path().string(); }
    void add(const std::string& name, const std::vector<uint8_t>& bytes) const {
        testsupport::writeFile(path() / (name + ".wav"), bytes);
    }
    void add(const std::string& name, const std::vector<int16_t>& pcm, uint32_t rate, uint32_t channels = 1) const {
        add(name, swfimport::makeWav(pcm, rate, channels));
    }

private:
    testsupport::TempDir root_;
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_DestroyAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

// A channel mixed by hand, as SDL's audio thread would, into a stream that
// nothing else reads.
class HandMixed {
public:
    explicit HandMixed(std::shared_ptr<const SoundData> sound) : stream_(SDL_CreateAudioStream(&kStereoFloat, &kStereoFloat)) {
        channel.data = std::move(sound);
        channel.master = &master;
    }

    // One request of `bytes`; returns the interleaved stereo frames delivered.
    std::vector<float> pull(int bytes) {
        mixSoundChannel(&channel, stream_.get(), bytes, bytes);
        std::vector<float> out(size_t(SDL_GetAudioStreamAvailable(stream_.get())) / sizeof(float));
        if (!out.empty()) SDL_GetAudioStreamData(stream_.get(), out.data(), int(out.size() * sizeof(float)));
        return out;
    }

    // Requests of 4096 bytes until one delivers nothing (or `limit` frames).
    std::vector<float> pullAll(size_t limit = size_t(1) << 22) {
        std::vector<float> all;
        while (all.size() / 2 < limit) {
            const std::vector<float> part = pull(4096);
            if (part.empty()) break;
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    SoundChannel channel;
    std::atomic<double> master{1.0};

private:
    Stream stream_;
};

// Values in [-1, 1) as the 16-bit samples that hold them (exactly, for
// multiples of 2^-15).
std::vector<int16_t> samplesOf(const std::vector<float>& values) {
    std::vector<int16_t> samples;
    for (const float value : values) samples.push_back(int16_t(std::lround(value * 32768)));
    return samples;
}

std::shared_ptr<const SoundData> monoSound(const std::vector<float>& values, int rate = 44100) {
    auto sound = std::make_shared<SoundData>();
    sound->rate = rate;
    sound->channels = 1;
    sound->samples = samplesOf(values);
    return sound;
}

// Root mean square of one side (0 left, 1 right) of interleaved stereo.
double rms(const std::vector<float>& stereo, int side) {
    double sum = 0;
    const size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i) sum += double(stereo[2 * i + size_t(side)]) * stereo[2 * i + size_t(side)];
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

}  // namespace

// --- Mixing ------------------------------------------------------------------

TEST(SoundMixing, PanHalfRightHalvesTheLeftSideAndTheMasterVolumeScalesBoth) {
    SoundsFolder folder;
    folder.add("tone", sine(440, 1.0, 44100), 44100);
    Audio audio;
    audio.setSoundsDir(folder.str());
    const auto tone = audio.loadSound("tone");
    ASSERT_TRUE(tone);

    HandMixed full(tone);
    full.channel.setVolumeAndPan(1.0, 0.5);
    const std::vector<float> loud = full.pullAll();
    ASSERT_EQ(loud.size(), 2u * 44100);
    const double left = rms(loud, 0), right = rms(loud, 1);
    EXPECT_NEAR(right, 0.8 / std::numbers::sqrt2, 0.01);
    EXPECT_NEAR(left / right, 0.5, 0.005);

    HandMixed quiet(tone);
    quiet.master = 0.25;
    quiet.channel.setVolumeAndPan(1.0, 0.5);
    const std::vector<float> soft = quiet.pullAll();
    EXPECT_NEAR(rms(soft, 0) / left, 0.25, 0.001);
    EXPECT_NEAR(rms(soft, 1) / right, 0.25, 0.001);
}

TEST(SoundMixing, GainsFollowVolumePanAndMaster) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double volume, pan, master;
        float left, right;  // gains on a sample of 0.5 at both sides
    };
    const Case cases[] = {
        {1, 0, 1, 1, 1},          {1, 0.5, 1, 0.5f, 1},   {1, -0.5, 1, 1, 0.5f},  {1, 1, 1, 0, 1},
        {1, -1, 1, 1, 0},         {0.5, 0, 1, 0.5f, 0.5f}, {1.5, 0, 1, 1, 1},     {-0.2, 0, 1, 0, 0},
        {1, 0, 0, 0, 0},          {0.5, 0.5, 0.5, 0.125f, 0.25f},                 {1, 0, 2, 2, 2},
        {nan, 0, 1, 0, 0},        {1, nan, 1, 1, 1},      {1, 3, 1, 0, 1},        {1, -7, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan << " master " << c.master);
        HandMixed mixed(monoSound(std::vector<float>(100, 0.5f)));
        mixed.master = c.master;
        mixed.channel.setVolumeAndPan(c.volume, c.pan);
        const std::vector<float> out = mixed.pull(16);
        ASSERT_EQ(out.size(), 4u);
        EXPECT_FLOAT_EQ(out[0], 0.5f * c.left);
        EXPECT_FLOAT_EQ(out[1], 0.5f * c.right);
        EXPECT_FALSE(mixed.channel.finished.load());  // silence is not the end
    }
}

TEST(SoundMixing, StereoSoundsKeepTheirSidesAndMonoPlaysOnBoth) {
    auto stereo = std::make_shared<SoundData>();
    stereo->channels = 2;
    stereo->samples = samplesOf({0.125f, 0.25f, 0.375f, 0.5f});
    HandMixed s(stereo);
    s.channel.setVolumeAndPan(1.0, 0.5);
    EXPECT_EQ(s.pull(16), (std::vector<float>{0.0625f, 0.25f, 0.1875f, 0.5f}));

    HandMixed m(monoSound({0.25f, -0.5f}));
    EXPECT_EQ(m.pull(16), (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));
}

TEST(SoundMixing, LoopCountsGiveTheNumberOfPasses) {
    struct Case {
        int loops;
        size_t frames;  // delivered before the channel finishes
    };
    const auto second = monoSound(std::vector<float>(44100, 0.1f));
    for (const Case c : {Case{0, 44100}, Case{1, 88200}, Case{2, 132300}, Case{-3, 44100}}) {
        SCOPED_TRACE(c.loops);
        HandMixed mixed(second);
        mixed.channel.loops = c.loops;
        EXPECT_EQ(mixed.pullAll().size() / 2, c.frames);
        EXPECT_TRUE(mixed.channel.finished.load());
        EXPECT_TRUE(mixed.pull(4096).empty());
    }

    HandMixed forever(second);
    forever.channel.loopForever = true;
    EXPECT_GE(forever.pullAll(5 * 44100).size() / 2, 5u * 44100);
    EXPECT_FALSE(forever.channel.finished.load());
}

TEST(SoundMixing, RequestsAreCountedInWholeStereoFrames) {
    HandMixed mixed(monoSound(std::vector<float>(44100, 0.1f)));
    EXPECT_EQ(mixed.pull(4096).size(), 2u * 512);
    EXPECT_TRUE(mixed.pull(7).empty());
    EXPECT_TRUE(mixed.pull(0).empty());
    EXPECT_EQ(mixed.channel.position, 512u);
    EXPECT_EQ(mixed.pull(4100).size(), 2u * 512);
    EXPECT_EQ(mixed.channel.position, 1024u);

    // The buffer grows for a larger request only.
    const float* buffer = mixed.channel.mixBuffer.data();
    mixed.pull(4096);
    EXPECT_EQ(mixed.channel.mixBuffer.data(), buffer);
}

TEST(SoundMixing, AVolumeChangeTakesEffectAtTheNextRequest) {
    HandMixed mixed(monoSound(std::vector<float>(100, 0.5f)));
    EXPECT_FLOAT_EQ(mixed.pull(8)[0], 0.5f);
    mixed.channel.setVolumeAndPan(0.5, -1);
    const std::vector<float> out = mixed.pull(8);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
}

TEST(SoundMixing, SoundsWithoutSamplesEndOnlyWhenTheyDoNotLoopForever) {
    HandMixed once(monoSound({}));
    EXPECT_TRUE(once.pull(4096).empty());
    EXPECT_TRUE(once.channel.finished.load());

    HandMixed twice(monoSound({}));
    twice.channel.loops = 1;
    twice.pull(4096);
    EXPECT_FALSE(twice.channel.finished.load());
    twice.pull(4096);
    EXPECT_TRUE(twice.channel.finished.load());

    HandMixed forever(monoSound({}));
    forever.channel.loopForever = true;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(forever.pull(4096).empty());
    EXPECT_FALSE(forever.channel.finished.load());
}

TEST(SoundMixing, StoppedAndIdleChannelsDeliverNothing) {
    HandMixed stopped(monoSound(std::vector<float>(100, 0.5f)));
    stopped.channel.stop();
    EXPECT_TRUE(stopped.channel.finished.load());
    EXPECT_TRUE(stopped.pull(4096).empty());

    HandMixed idle(nullptr);
    EXPECT_TRUE(idle.pull(4096).empty());
    EXPECT_FALSE(idle.channel.finished.load());
}

// --- Loading -----------------------------------------------------------------

TEST(SoundLoading, SixteenBitSamplesAreKeptAsTheyAre) {
    SoundsFolder folder;
    folder.add("mono", std::vector<int16_t>{0, 16384, -32768, 32767}, 22050);
    folder.add("stereo", std::vector<int16_t>{100, -100, 200, -200}, 11025, 2);
    Audio audio;
    audio.setSoundsDir(folder.str());

    const auto mono = audio.loadSound("mono");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->rate, 22050);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->samples, (std::vector<int16_t>{0, 16384, -32768, 32767}));

    const auto stereo = audio.loadSound("stereo");
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->rate, 11025);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->samples.size(), 4u);
    EXPECT_EQ(audio.loadSound("mono"), mono);  // decoded once
}

TEST(SoundLoading, OtherSampleFormatsLoadWithoutSamples) {
    // The same file declared as 8-bit: eight unsigned samples.
    std::vector<uint8_t> bytes = swfimport::makeWav({1, 2, 3, 4}, 8000, 1);
    bytes[28] = 0x40, bytes[29] = 0x1F, bytes[30] = bytes[31] = 0;  // byte rate 8000
    bytes[32] = 1, bytes[34] = 8;                                     // block align, bits
    SoundsFolder folder;
    folder.add("eight", bytes);
    Audio audio;
    audio.setSoundsDir(folder.str());
    const auto sound = audio.loadSound("eight");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->rate, 8000);
    EXPECT_TRUE(sound->samples.empty());
    EXPECT_TRUE(audio.play("eight", 0, 1, 0));
}

TEST(SoundLoading, DamagedFilesNeverCrash) {
    const std::vector<uint8_t> good = swfimport::makeWav(sine(440, 0.01, 22050), 22050, 1);
    SoundsFolder folder;
    for (size_t cut = 0; cut < 60; ++cut) folder.add("cut" + std::to_string(cut), {good.begin(), good.begin() + long(cut)});
    std::vector<uint8_t> flipped = good;
    for (size_t i = 0; i < 44; ++i) flipped[i] ^= 0xA5;
    folder.add("flipped", flipped);
    folder.add("text", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});

    Audio audio;
    audio.setSoundsDir(folder.str());
    for (const char* name : {"text", "flipped"}) {
        const testsupport::LogCapture log;
        EXPECT_FALSE(audio.loadSound(name));
        // The line says why it is left out.
        EXPECT_TRUE(log.contains("Cannot read " + (folder.path() / name).string() + ".wav: ")) << name;
    }
    for (size_t cut = 0; cut < 60; ++cut) {
        const auto sound = audio.loadSound("cut" + std::to_string(cut));
        if (sound) {
            EXPECT_LE(sound->samples.size(), (good.size() - 44) / 2);
        }
    }
}

// A file cut short plays the whole frames it holds, and says once that it
// was cut, however often it is read again.
TEST(SoundLoading, ASoundCutShortPlaysWhatItHoldsAndSaysSoOnce) {
    const std::vector<int16_t> samples{1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    const std::vector<uint8_t> whole = swfimport::makeWav(samples, 11025, 2);
    SoundsFolder folder;
    // Half of its 20 bytes of samples and three more: three whole frames of
    // four bytes, and a byte of a fourth, which is left out.
    folder.add("half", {whole.begin(), whole.begin() + long(44 + 10 + 3)});
    folder.add("whole", whole);
    const testsupport::LogCapture log;
    Audio audio;
    audio.setSoundsDir(folder.str());
    const auto half = audio.loadSound("half");
    ASSERT_TRUE(half);
    EXPECT_EQ(half->channels, 2);
    EXPECT_EQ(half->samples, (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
    EXPECT_TRUE(audio.play("half", 0, 1, 0));
    ASSERT_TRUE(audio.loadSound("whole"));
    EXPECT_EQ(audio.loadSound("whole")->samples, samples);
    // Read again, the folder set anew.
    audio.setSoundsDir(folder.str() + "/elsewhere");
    audio.setSoundsDir(folder.str());
    ASSERT_TRUE(audio.loadSound("half"));
    EXPECT_EQ(log.count("is cut short"), 1u);
    EXPECT_TRUE(log.contains("Sound " + (folder.path() / "half").string() +
                             ".wav is cut short: it holds 13 of its 20 bytes of samples, which play"));
}

// A pipe that no one writes, a link to a device and a sparse file of a
// gigabyte in place of sounds: each is refused at once, unread, with a line.
TEST(SoundLoading, WhatIsNoSoundFileIsRefusedUnread) {
    SoundsFolder folder;
    ASSERT_EQ(mkfifo((folder.path() / "pipe.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder.path() / "device.wav");
    folder.add("huge", std::vector<uint8_t>{});
    fs::resize_file(folder.path() / "huge.wav", uint64_t(1) << 30);
    Audio audio;
    audio.setSoundsDir(folder.str());
    for (const auto& [name, why] : {std::pair{"pipe", "not a regular file"}, std::pair{"device", "not a regular file"},
                                    std::pair{"huge", "the file is larger than"}}) {
        const testsupport::LogCapture log;
        EXPECT_FALSE(audio.loadSound(name)) << name;
        EXPECT_TRUE(log.contains("Cannot read " + (folder.path() / name).string() + ".wav: " + why)) << name;
    }
}

TEST(SoundLoading, FailuresAreCachedUntilTheFolderChanges) {
    SoundsFolder first, second;
    Audio audio;
    audio.setSoundsDir(first.str());
    EXPECT_FALSE(audio.loadSound("late"));
    first.add("late", sine(440, 0.01, 44100), 44100);
    EXPECT_FALSE(audio.loadSound("late"));  // not retried
    audio.setSoundsDir(first.str());
    EXPECT_FALSE(audio.loadSound("late"));  // the same folder keeps the cache

    second.add("late", std::vector<int16_t>{16384}, 44100);
    audio.setSoundsDir(second.str());
    const auto fromSecond = audio.loadSound("late");
    ASSERT_TRUE(fromSecond);
    EXPECT_EQ(fromSecond->samples, std::vector<int16_t>{16384});
    audio.setSoundsDir(first.str());
    ASSERT_TRUE(audio.loadSound("late"));
    EXPECT_EQ(audio.loadSound("late")->samples.size(), 441u);
}

TEST(SoundLoading, NamesThatAreNotPlainFileNamesAreRefused) {
    SoundsFolder folder;
    const auto pcm = sine(440, 0.01, 44100);
    // Files that each refused name would reach.
    testsupport::writeFile(folder.path().parent_path() / "secret.wav", swfimport::makeWav(pcm, 44100, 1));
    fs::create_directories(folder.path() / "sub");
    testsupport::writeFile(folder.path() / "sub" / "x.wav", swfimport::makeWav(pcm, 44100, 1));
    folder.add("getstar.wav", pcm, 44100);

    Audio audio;
    audio.setSoundsDir(folder.str());
    testsupport::LogCapture log;
    const std::string refused[] = {"../secret", "sub/x", "sub\\x", "..", "c:x", std::string("sub/x\0", 6), "a\nb"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(audio.loadSound(name));
        EXPECT_FALSE(audio.play(name, 0, 1, 0));
    }
    EXPECT_TRUE(log.contains("Sound name refused"));
    // The game's own names carry dots: "getstar.wav" is sounds/getstar.wav.wav.
    EXPECT_TRUE(audio.loadSound("getstar.wav"));
}

TEST(SoundLoading, NoSoundsFolderMeansNoSounds) {
    Audio audio;
    EXPECT_FALSE(audio.loadSound("tone"));
    EXPECT_FALSE(audio.play("tone", 0, 1, 0));
}

// --- Channels and their bookkeeping -----------------------------------------

TEST(SoundChannels, WithoutADeviceChannelsEndAtOnce) {
    SoundsFolder folder;
    folder.add("tone", sine(440, 0.1, 44100), 44100);
    Audio audio;  // never opened
    audio.setSoundsDir(folder.str());

    auto kept = audio.play("tone", 3, 0.5, -0.25);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->finished.load());
    EXPECT_EQ(kept->stream, nullptr);
    EXPECT_EQ(kept->loops, 3);
    EXPECT_FALSE(kept->loopForever);
    EXPECT_EQ(kept->volume.load(), 0.5);
    EXPECT_EQ(kept->pan.load(), -0.25);
    EXPECT_TRUE(audio.play("tone", 0, 1, 0));
    EXPECT_FALSE(audio.play("missing", 0, 1, 0));
    EXPECT_EQ(audio.activeChannels().size(), 2u);

    audio.update();  // the one nobody holds goes
    ASSERT_EQ(audio.activeChannels().size(), 1u);
    EXPECT_EQ(audio.activeChannels()[0], kept);
    kept.reset();
    audio.update();
    EXPECT_TRUE(audio.activeChannels().empty());

    EXPECT_EQ(audio.takeStartedNames(), (std::vector<std::string>{"tone", "tone"}));
    EXPECT_TRUE(audio.takeStartedNames().empty());
}

TEST(SoundChannels, LoopCountsAboveTheLimitLoopForever) {
    SoundsFolder folder;
    folder.add("tone", sine(440, 0.01, 44100), 44100);
    Audio audio;
    audio.setSoundsDir(folder.str());
    EXPECT_FALSE(audio.play("tone", 1073741822, 1, 0)->loopForever);
    EXPECT_TRUE(audio.play("tone", 1073741823, 1, 0)->loopForever);
    EXPECT_TRUE(audio.play("tone", 1073741824, 1, 0)->loopForever);  // the launcher's title music
    EXPECT_TRUE(audio.play("tone", 2147483647, 1, 0)->loopForever);  // the game's music
}

// The program opens the device after its first screen: what played before
// waits for it, kept whether or not anyone holds it, and starts with it, or
// ends where no device opens.
TEST(SoundChannels, SoundsPlayedBeforeTheDeviceOpensStartWithItOrEndWithout) {
    SoundsFolder folder;
    folder.add("tone", sine(440, 0.05, 22050), 22050);
    for (const bool deviceOpens : {true, false}) {
        Audio audio;
        audio.openLater();
        audio.setSoundsDir(folder.str());
        auto held = audio.play("tone", 0, 1, 0);
        ASSERT_TRUE(audio.play("tone", 0, 1, 0));
        auto stopped = audio.play("tone", 0, 1, 0);
        stopped->stop();
        stopped.reset();
        audio.update();
        ASSERT_EQ(audio.activeChannels().size(), 2u) << deviceOpens;
        for (const auto& channel : audio.activeChannels()) {
            EXPECT_FALSE(channel->finished.load()) << deviceOpens;
            EXPECT_EQ(channel->stream, nullptr) << deviceOpens;
        }

        if (!deviceOpens) SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, "no such driver", SDL_HINT_OVERRIDE);
        EXPECT_EQ(audio.open(), deviceOpens) << SDL_GetError();
        SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
        for (const auto& channel : audio.activeChannels()) {
            EXPECT_EQ(channel->finished.load(), !deviceOpens);
            EXPECT_EQ(channel->stream != nullptr, deviceOpens);
        }
        // Played now, a sound starts at once or ends at once, as it would
        // have without the wait.
        const auto later = audio.play("tone", 0, 1, 0);
        EXPECT_EQ(later->stream != nullptr, deviceOpens);
        EXPECT_EQ(later->finished.load(), !deviceOpens);
        held->stop();
    }
}

TEST(SoundChannels, AnIdleChannelIsSilentAndUnfinished) {
    const auto idle = std::make_shared<SoundChannel>();
    EXPECT_EQ(idle->stream, nullptr);
    EXPECT_EQ(idle->data, nullptr);
    EXPECT_EQ(idle->volume.load(), 1.0);
    EXPECT_EQ(idle->pan.load(), 0.0);
    EXPECT_FALSE(idle->finished.load());
    idle->stop();
    EXPECT_TRUE(idle->finished.load());
}

// The device is paused so that nothing but the test pulls the streams: the
// test mixes and drains them by hand, as SDL's audio thread would.
class PausedDevice : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.open()) << SDL_GetError();
        ASSERT_TRUE(SDL_PauseAudioDevice(audio.device()));
        folder.add("tone", sine(440, 0.05, GetParam()), uint32_t(GetParam()));
        audio.setSoundsDir(folder.str());
    }

    // Takes everything the device would take from the stream.
    static void drain(SDL_AudioStream* stream) {
        std::vector<float> buffer(4096);
        while (SDL_GetAudioStreamData(stream, buffer.data(), int(buffer.size() * sizeof(float))) > 0) {
        }
    }

    SoundsFolder folder;
    Audio audio;
};

TEST_P(PausedDevice, AnEndedChannelStaysUntilItsStreamHasDrained) {
    auto channel = audio.play("tone", 0, 1, 0);
    ASSERT_TRUE(channel);
    ASSERT_NE(channel->stream, nullptr);
    EXPECT_FALSE(channel->finished.load());
    SDL_AudioStream* stream = channel->stream;
    SoundChannel* raw = channel.get();
    const std::weak_ptr<SoundChannel> watch = channel;
    channel.reset();  // the caller lets go while it plays

    audio.update();
    ASSERT_EQ(audio.activeChannels().size(), 1u);
    mixSoundChannel(raw, stream, 1 << 20, 1 << 20);  // the whole sound at once
    EXPECT_TRUE(raw->finished.load());
    EXPECT_GT(SDL_GetAudioStreamQueued(stream), 0);
    audio.update();
    EXPECT_EQ(audio.activeChannels().size(), 1u) << "the end of the sound was cut";

    drain(stream);
    EXPECT_EQ(SDL_GetAudioStreamQueued(stream), 0) << "samples held back in the stream";
    audio.update();
    EXPECT_TRUE(audio.activeChannels().empty());
    EXPECT_TRUE(watch.expired());
}

TEST_P(PausedDevice, AHeldChannelStaysAfterItsEndUntilReleased) {
    auto channel = audio.play("tone", 0, 1, 0);
    ASSERT_TRUE(channel && channel->stream);
    mixSoundChannel(channel.get(), channel->stream, 1 << 20, 1 << 20);
    drain(channel->stream);
    audio.update();
    EXPECT_EQ(channel->stream, nullptr);  // the drained stream is freed
    ASSERT_EQ(audio.activeChannels().size(), 1u);
    channel.reset();
    audio.update();
    EXPECT_TRUE(audio.activeChannels().empty());
}

TEST_P(PausedDevice, StopSilencesAtOnce) {
    auto channel = audio.play("tone", 5, 1, 0);
    ASSERT_TRUE(channel && channel->stream);
    channel->stop();
    EXPECT_EQ(channel->stream, nullptr);
    EXPECT_TRUE(channel->finished.load());
    audio.update();
    EXPECT_EQ(audio.activeChannels().size(), 1u);
    channel.reset();
    audio.update();
    EXPECT_TRUE(audio.activeChannels().empty());
}

// A sound pulled through its channel's stream, converted to the device's
// format as the device would take it, at every rate: the pan and the master
// volume scale each frame, and nothing is lost or added.
TEST_P(PausedDevice, TheStreamCarriesTheSoundWithPanAndMasterVolume) {
    const auto pullAll = [this] {
        auto channel = audio.play("tone", 0, 1, 0.5);
        EXPECT_TRUE(channel && channel->stream);
        std::vector<float> out;
        if (!channel || !channel->stream) return out;
        std::vector<float> buffer(1024);
        for (;;) {
            const int got = SDL_GetAudioStreamData(channel->stream, buffer.data(), int(buffer.size() * sizeof(float)));
            if (got <= 0) break;
            out.insert(out.end(), buffer.begin(), buffer.begin() + got / int(sizeof(float)));
        }
        EXPECT_TRUE(channel->finished.load());
        return out;
    };
    const std::vector<float> full = pullAll();
    audio.setMasterVolume(0.5);
    const std::vector<float> half = pullAll();

    ASSERT_EQ(audio.deviceSpec().channels, 2);
    // 50 ms at the device's rate, give or take the resampler's edges.
    const double frames = 0.05 * audio.deviceSpec().freq;
    EXPECT_NEAR(double(full.size() / 2), frames, 0.01 * frames);
    ASSERT_EQ(half.size(), full.size());
    float peak = 0;
    for (size_t i = 0; i + 1 < full.size(); i += 2) {
        ASSERT_NEAR(full[i], 0.5f * full[i + 1], 1e-6f) << "frame " << i / 2;
        ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << "frame " << i / 2;
        ASSERT_NEAR(half[i + 1], 0.5f * full[i + 1], 1e-6f) << "frame " << i / 2;
        peak = std::max(peak, std::fabs(full[i + 1]));
    }
    EXPECT_NEAR(peak, 0.8f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Rates, PausedDevice, ::testing::Values(44100, 22050, 5512));

namespace {

// The device's final mix, from SDL's post-mix callback: what the device
// plays, and a count of its buffers that the test waits on in place of the
// clock.
class DeviceRecorder {
public:
    explicit DeviceRecorder(SDL_AudioDeviceID device) : device_(device) {
        EXPECT_TRUE(SDL_SetAudioPostmixCallback(device, &DeviceRecorder::onMix, this)) << SDL_GetError();
    }
    // Returns once no callback runs.
    ~DeviceRecorder() { SDL_SetAudioPostmixCallback(device_, nullptr, nullptr); }
    DeviceRecorder(const DeviceRecorder&) = delete;
    DeviceRecorder& operator=(const DeviceRecorder&) = delete;

    // Checks `done` after every buffer the device mixes, on this thread;
    // false when it does not hold within the timeout.
    bool waitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const uint64_t seen = buffers();
            if (done()) return true;
            std::unique_lock lock(mutex_);
            if (!mixed_.wait_until(lock, deadline, [&] { return buffers_ != seen; })) return false;
        }
    }

    // Waits until the device has mixed `count` more buffers.
    bool waitForBuffers(uint64_t count) {
        const uint64_t until = buffers() + count;
        return waitUntil([&] { return buffers() >= until; });
    }

    uint64_t buffers() const {
        std::lock_guard lock(mutex_);
        return buffers_;
    }

    // Every frame mixed so far, interleaved as the device's spec says.
    std::vector<float> samples() const {
        std::lock_guard lock(mutex_);
        return samples_;
    }

    int channels() const {
        std::lock_guard lock(mutex_);
        return channels_;
    }

private:
    static void SDLCALL onMix(void* userdata, const SDL_AudioSpec* spec, float* buffer, int bytes) {
        auto& self = *static_cast<DeviceRecorder*>(userdata);
        {
            std::lock_guard lock(self.mutex_);
            self.samples_.insert(self.samples_.end(), buffer, buffer + bytes / int(sizeof(float)));
            // A change of layout between buffers would make the recording unreadable.
            if (self.channels_ != 0 && self.channels_ != spec->channels) self.channels_ = -1;
            if (self.channels_ == 0) self.channels_ = spec->channels;
            ++self.buffers_;
        }
        self.mixed_.notify_all();
    }

    SDL_AudioDeviceID device_;
    mutable std::mutex mutex_;
    std::condition_variable mixed_;
    uint64_t buffers_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
};

// Until every channel has ended, drained and been dropped.
bool waitForSilence(Audio& audio, DeviceRecorder& recorder) {
    return recorder.waitUntil([&audio] {
        audio.update();
        return audio.activeChannels().empty();
    });
}

}  // namespace

// SDL's audio thread mixes while the main thread changes, stops and drops
// channels, a device buffer between steps; the sanitizers watch.
TEST(SoundDevice, ChannelsChangeStopAndGoWhilePlaying) {
    const testsupport::ScopedEnv fast("SDL_AUDIO_DUMMY_TIMESCALE", "0.1");
    SoundsFolder folder;
    folder.add("blip", sine(880, 0.02, 22050), 22050);
    Audio audio;
    ASSERT_TRUE(audio.open()) << SDL_GetError();
    DeviceRecorder recorder(audio.device());
    audio.setSoundsDir(folder.str());

    std::vector<std::shared_ptr<SoundChannel>> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(audio.play("blip", i % 4 == 0 ? 2147483647 : i % 3, 0.5, -1 + i / 8.0));
        audio.play("blip", 1, 1, 0);  // dropped by its caller at once
    }
    for (int step = 0; step < 50; ++step) {
        for (size_t i = 0; i < held.size(); ++i) held[i]->setVolumeAndPan(step / 50.0, std::sin(step + double(i)));
        audio.setMasterVolume(1 - step / 100.0);
        if (step == 20) {
            for (size_t i = 0; i < held.size(); i += 4) held[i]->stop();
        }
        if (step == 30) held.erase(held.begin(), held.begin() + 8);
        audio.update();
        ASSERT_TRUE(recorder.waitForBuffers(1)) << "the device stopped mixing";
    }
    held.clear();
    EXPECT_TRUE(waitForSilence(audio, recorder));
}

// The real path: the device mixes the channel's stream on SDL's audio thread.
// What it plays is taken from its final mix, so the checks hold however the
// sound falls across the device's buffers.
TEST(SoundDevice, PlaysThroughTheDeviceWithPanAndMasterVolume) {
    const testsupport::ScopedEnv fast("SDL_AUDIO_DUMMY_TIMESCALE", "0.2");
    SoundsFolder folder;
    folder.add("tone", sine(440, 1.0, 44100), 44100);
    for (const double master : {1.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "master " << master);
        std::vector<float> out;
        {
            Audio audio;
            ASSERT_TRUE(audio.open()) << SDL_GetError();
            ASSERT_EQ(audio.deviceSpec().format, SDL_AUDIO_F32);
            ASSERT_EQ(audio.deviceSpec().channels, 2);
            ASSERT_EQ(audio.deviceSpec().freq, 44100);
            DeviceRecorder recorder(audio.device());
            audio.setSoundsDir(folder.str());
            audio.setMasterVolume(master);
            ASSERT_TRUE(audio.play("tone", 0, 1.0, 0.5));
            ASSERT_TRUE(waitForSilence(audio, recorder)) << "the channel never drained";
            // The buffer that took the last frames has been handed over.
            ASSERT_TRUE(recorder.waitForBuffers(2));
            ASSERT_EQ(recorder.channels(), 2);
            out = recorder.samples();
        }
        // Every frame: the left side is half the right.
        for (size_t i = 0; i + 1 < out.size(); i += 2) ASSERT_FLOAT_EQ(out[i], 0.5f * out[i + 1]) << "frame " << i / 2;
        // The second of sound, whole and once, at its level.
        size_t first = out.size(), last = 0;
        float peak = 0;
        for (size_t frame = 0; frame < out.size() / 2; ++frame) {
            const float right = std::fabs(out[2 * frame + 1]);
            if (right == 0) continue;
            first = std::min(first, frame);
            last = frame;
            peak = std::max(peak, right);
        }
        ASSERT_LT(first, out.size()) << "nothing was heard";
        EXPECT_NEAR(double(last - first + 1), 44100.0, 2.0);
        EXPECT_NEAR(peak, 0.8f * float(master), 0.005f);
    }
}
