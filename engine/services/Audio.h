#pragma once
// The imported game's sounds through SDL's audio device. Each sound is a WAV
// file of the game folder's sounds/, decoded into 16-bit samples charged to
// the memory budget and cached by name: the budget may let a sound that no
// channel plays go, and it is read again when next played. Each playing
// instance is a SoundChannel with its own SDL audio stream bound to the one
// playback device. SDL's audio thread pulls every stream through
// mixSoundChannel, which applies the channel's volume and pan and the master
// volume.

#include <SDL3/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MemoryBudget.h"

namespace engine {

// A decoded sound, never changed after loading: the audio thread reads it
// without a lock.
struct SoundData {
    int rate = 44100;              // sample frames per second
    int channels = 1;              // 1 (mono) or 2 (stereo)
    std::vector<int16_t> samples;  // interleaved; empty unless the file decodes to 16-bit PCM
    MemoryBudget::Charge charge;   // the samples' bytes, held until the last holder releases it
};

// One playing instance of a sound. Its starter may keep it to change its
// volume and pan or to stop it; Audio keeps it until it has ended, its last
// samples have left its stream and nobody else holds it.
class SoundChannel {
public:
    SoundChannel() = default;  // idle: no stream, no data, never heard
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Takes effect at the channel's next mixing call.
    void setVolumeAndPan(double newVolume, double newPan);
    // Silences the channel at once and marks it finished.
    void stop();

    SDL_AudioStream* stream = nullptr;        // main thread; null without one, after stop and once drained
    std::shared_ptr<const SoundData> data;    // set before the stream is bound, then fixed
    uint64_t position = 0;                    // next sample frame to mix; audio thread only
    int loops = 0;                            // passes still to play after this one; audio thread once bound
    bool loopForever = false;
    std::atomic<double> volume{1.0};          // clamped to [0, 1] when mixed
    std::atomic<double> pan{0.0};             // -1 full left, 0 centre, 1 full right
    std::atomic<bool> finished{false};        // ended, stopped, or never started
    const std::atomic<double>* master = nullptr;  // the Audio's master volume; 1 when null
    std::vector<float> mixBuffer;             // the mixing call's output; audio thread only once bound
};

// The get-callback of every channel stream, called on SDL's audio thread with
// the channel as userdata: mixes the next frames of the sound into
// interleaved stereo floats and puts them into the stream. Takes no lock of
// its own, logs nothing, and allocates only when a request is larger than any
// before.
void SDLCALL mixSoundChannel(void* userdata, SDL_AudioStream* stream, int additionalAmount, int totalAmount);

class Audio {
public:
    explicit Audio(MemoryBudget* budget = nullptr) : budget_(budget) {}
    // Drops the channels, closes the device, then ends the audio subsystem.
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the audio subsystem and the default playback device; false (and
    // a log line) when there is none. Sounds still "play" without one: their
    // channels are finished at once.
    bool open();
    // The device is opened later (looking for devices can take longer than
    // the first screen does): until open is called, sounds played wait for
    // it, unfinished, and start once it is open, or end if there is none.
    void openLater() { opening_ = !device_; }

    // The folder of the current game's WAV files; another folder empties the cache.
    void setSoundsDir(const std::string& dir);

    // The decoded sound <soundsDir>/<name>.wav, or null when the name is not a
    // plain file name, the file cannot be read or decodes to more samples
    // than an import makes, or the budget has no room for it. Failures are
    // cached too: a file is tried once per sounds folder (one refused,
    // again once the budget has room).
    std::shared_ptr<const SoundData> loadSound(const std::string& name);

    // Starts a channel playing the sound `loops` + 1 times (a negative count
    // plays once; above 1,073,741,822 for ever). Null when the sound has no
    // data.
    std::shared_ptr<SoundChannel> play(const std::string& name, int loops, double volume, double pan);

    // Once per logic step: frees the streams of ended channels once they have
    // drained, and drops the drained channels that nobody else holds.
    void update();

    // The names passed to play since the last call.
    std::vector<std::string> takeStartedNames();

    // Multiplies every channel; 0 mutes. Read by the audio thread.
    void setMasterVolume(double value) { masterVolume_.store(value); }
    double masterVolume() const { return masterVolume_.load(); }

    SDL_AudioDeviceID device() const { return device_; }
    const SDL_AudioSpec& deviceSpec() const { return deviceSpec_; }
    const std::string& soundsDir() const { return soundsDir_; }
    const std::vector<std::shared_ptr<SoundChannel>>& activeChannels() const { return activeChannels_; }

private:
    // A sound asked for: its data, or the bytes it needed when the budget had
    // no room for them.
    struct Cached {
        std::shared_ptr<SoundData> data;
        size_t refusedBytes = 0;
    };
    // The sound as its file decodes, charged to the budget; null when it
    // cannot be (`refusedBytes` says the bytes it needed when there was no
    // room).
    std::shared_ptr<SoundData> readWav(const std::string& name, size_t& refusedBytes);

    // Gives `channel` a stream on the device, which plays it from where it is.
    void bindStream(SoundChannel& channel);

    MemoryBudget* budget_;
    bool subsystemOpen_ = false;
    bool opening_ = false;  // open is to come: channels wait for it
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec deviceSpec_{};
    int deviceFrames_ = 0;  // sample frames of one device buffer
    std::string soundsDir_;
    std::map<std::string, Cached, std::less<>> cache_;
    // The files found cut short, each told once in a run.
    std::set<std::string, std::less<>> cutShortTold_;
    std::vector<std::shared_ptr<SoundChannel>> activeChannels_;
    std::atomic<double> masterVolume_{1.0};
    std::vector<std::string> startedNames_;
};

}  // namespace engine
