#include "Audio.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "LittleEndian.h"
#include "Paths.h"
#include "SoundNames.h"

namespace engine {

namespace {

// What every channel delivers and what the device is asked for.
constexpr SDL_AudioFormat kMixFormat = SDL_AUDIO_F32;
constexpr int kMixChannels = 2;
constexpr int kMixRate = 44100;
constexpr size_t kBytesPerFrame = sizeof(float) * kMixChannels;

// Loop counts above this repeat without end (the game passes 2^31 - 1 for its
// music, the launcher 2^30).
constexpr int kLoopForeverAbove = 1073741822;

// Volumes outside [0, 1] are clamped; NaN, from a game computation gone
// wrong, is silence rather than noise.
double clampVolume(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }

// A pan past either side is that side; NaN is the centre.
double clampPan(double p) {
    if (p > 1) return 1;
    if (p < -1) return -1;
    return p == p ? p : 0.0;
}

// The largest sound file read: the longest sound an import writes, as
// 16-bit values, and room for the file's own chunks.
constexpr size_t kMaxSoundFileSize = 2 * swfimport::SoundLimits{}.perSound + (size_t(1) << 16);

constexpr float kSampleUnit = 1.0f / 32768.0f;

// The 16- or 32-bit value at `at` of the file's bytes.
uint32_t littleEndian(std::string_view bytes, size_t at, size_t count) {
    return uint32_t(swfimport::readLittleEndian(reinterpret_cast<const uint8_t*>(bytes.data()) + at, count));
}

// Whether the WAV file's "fmt " chunk says 16-bit PCM, which decodes to its
// own size; any other coding decodes to at most four times it (4-bit ADPCM).
bool sixteenBitPcm(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const size_t size = littleEndian(bytes, at + 4, 4);
        if (bytes.substr(at, 4) == "fmt ")
            return size >= 16 && at + 24 <= bytes.size() && littleEndian(bytes, at + 8, 2) == 1 &&
                   littleEndian(bytes, at + 22, 2) == 16;
        at += 8 + size + (size & 1);
    }
    return false;
}

// Whether a WAV file is laid out as an import writes it (a 44-byte header of
// 16-bit PCM, mono or stereo, then its data, or the first part of it where
// the file was cut short): its samples are then its whole frames from byte
// 44 on, taken without SDL's copy of them.
bool importedLayout(std::string_view bytes) {
    if (bytes.size() < 44 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 8) != "WAVEfmt " ||
        littleEndian(bytes, 16, 4) != 16 || bytes.substr(36, 4) != "data")
        return false;
    const uint32_t channels = littleEndian(bytes, 22, 2), rate = littleEndian(bytes, 24, 4);
    const uint32_t block = littleEndian(bytes, 32, 2), size = littleEndian(bytes, 40, 4);
    return littleEndian(bytes, 20, 2) == 1 && littleEndian(bytes, 34, 2) == 16 && channels >= 1 && channels <= 2 &&
           rate >= 1 && rate <= 384000 && block == 2 * channels && littleEndian(bytes, 28, 4) == rate * block &&
           size >= bytes.size() - 44 && size % block == 0;
}

// The bytes of samples that a WAV file's "data" chunk declares and that the
// file holds of them; both 0 without such a chunk.
struct DataChunk {
    uint64_t declared = 0;
    uint64_t held = 0;
};

DataChunk dataChunkOf(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return {};
    for (uint64_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = littleEndian(bytes, size_t(at + 4), 4);
        if (bytes.substr(size_t(at), 4) == "data") return {size, std::min<uint64_t>(size, bytes.size() - at - 8)};
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

std::shared_ptr<SoundData> Audio::readWav(const std::string& name, size_t& refusedBytes) {
    const std::string path = soundsDir_ + "/" + name + ".wav";
    std::string bytes;
    if (!loadFileIfThere(path, kMaxSoundFileSize, bytes)) return nullptr;
    // What it decodes to, judged before it is decoded: a few megabytes of
    // ADPCM make four times as many of samples. SDL's samples are copied.
    const bool imported = importedLayout(bytes);
    const size_t decoded = (imported || sixteenBitPcm(bytes) ? 1 : 4) * bytes.size();
    if (decoded > kMaxSoundFileSize) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "Cannot read %s: it decodes to up to %zu MB, more than an import makes", path.c_str(),
                    decoded >> 20);
        return nullptr;
    }
    const size_t charged = imported ? decoded : 2 * decoded;
    auto sound = std::make_shared<SoundData>();
    if (!chargeTo(budget_, sound->charge, charged, path, [this, name, self = sound.get()] {
            const auto found = cache_.find(name);
            if (found == cache_.end() || found->second.data.get() != self) return true;
            // A channel that plays it holds it.
            if (found->second.data.use_count() > 1) return false;
            cache_.erase(found);
            return true;
        })) {
        refusedBytes = charged;
        return nullptr;
    }
    // A file cut short plays what it holds, and says so once.
    if (const DataChunk data = dataChunkOf(bytes); data.held < data.declared && cutShortTold_.insert(path).second)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "Sound %s is cut short: it holds %llu of its %llu bytes of samples, which play",
                    path.c_str(), static_cast<unsigned long long>(data.held),
                    static_cast<unsigned long long>(data.declared));
    if (imported) {
        const size_t block = littleEndian(bytes, 32, 2);
        sound->rate = int(littleEndian(bytes, 24, 4));
        sound->channels = int(littleEndian(bytes, 22, 2));
        sound->samples.resize((bytes.size() - 44) / block * block / 2);
        if (!sound->samples.empty()) std::memcpy(sound->samples.data(), bytes.data() + 44, sound->samples.size() * 2);
    } else {
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        const bool loaded =
            SDL_LoadWAV_IO(SDL_IOFromConstMem(bytes.data(), bytes.size()), true, &spec, &buffer, &length);
        bytes = std::string();
        if (!loaded) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), SDL_GetError());
            return nullptr;
        }
        sound->rate = spec.freq;
        sound->channels = std::clamp(spec.channels, 1, 2);
        if (spec.format == SDL_AUDIO_S16LE && length >= 2) {
            sound->samples.resize(length / 2);
            std::memcpy(sound->samples.data(), buffer, sound->samples.size() * 2);
        }
        SDL_free(buffer);
    }
    sound->charge.shrink(sound->samples.size() * sizeof(int16_t));
    return sound;
}

SoundChannel::~SoundChannel() {
    // Unbinding waits for a running mixing call, so the members below are
    // never freed under the audio thread.
    if (stream) SDL_DestroyAudioStream(stream);
}

void SoundChannel::setVolumeAndPan(double newVolume, double newPan) {
    volume.store(newVolume);
    pan.store(newPan);
}

void SoundChannel::stop() {
    if (stream) {
        SDL_DestroyAudioStream(stream);
        stream = nullptr;
    }
    finished.exchange(true);
}

void SDLCALL mixSoundChannel(void* userdata, SDL_AudioStream* stream, int additionalAmount, int /*totalAmount*/) {
    auto& channel = *static_cast<SoundChannel*>(userdata);
    if (!channel.data || channel.finished.load() || additionalAmount < 1) return;
    const size_t frames = size_t(additionalAmount) / kBytesPerFrame;
    if (frames == 0) return;
    if (channel.mixBuffer.size() < 2 * frames) channel.mixBuffer.resize(2 * frames);

    const double master = channel.master ? channel.master->load() : 1.0;
    const double volume = clampVolume(channel.volume.load());
    const double pan = clampPan(channel.pan.load());
    // Linear and one-sided: panning right only lowers the left side.
    const float leftGain = float((pan > 0 ? 1 - pan : 1.0) * master * volume);
    const float rightGain = float((pan < 0 ? 1 + pan : 1.0) * master * volume);

    const SoundData& sound = *channel.data;
    const bool stereo = sound.channels == 2;
    const uint64_t soundFrames = sound.samples.size() / (stereo ? 2 : 1);
    const int16_t* samples = sound.samples.data();
    float* out = channel.mixBuffer.data();
    size_t written = 0;
    bool ended = false;
    while (written < frames) {
        if (channel.position >= soundFrames) {
            if (!channel.loopForever) {
                if (channel.loops < 1) {
                    ended = true;
                    break;
                }
                --channel.loops;
            }
            channel.position = 0;
            if (soundFrames == 0) {
                // A looping sound without samples stays silent; a finite one
                // ends once its passes are used up, one call at a time.
                break;
            }
        }
        const size_t count = size_t(std::min<uint64_t>(soundFrames - channel.position, frames - written));
        float* to = out + 2 * written;
        if (stereo) {
            const int16_t* from = samples + 2 * channel.position;
            for (size_t i = 0; i < count; ++i) {
                to[2 * i] = leftGain * (float(from[2 * i]) * kSampleUnit);
                to[2 * i + 1] = rightGain * (float(from[2 * i + 1]) * kSampleUnit);
            }
        } else {
            const int16_t* from = samples + channel.position;
            for (size_t i = 0; i < count; ++i) {
                const float sample = float(from[i]) * kSampleUnit;
                to[2 * i] = leftGain * sample;
                to[2 * i + 1] = rightGain * sample;
            }
        }
        channel.position += count;
        written += count;
    }
    if (written > 0) SDL_PutAudioStreamData(stream, out, int(written * kBytesPerFrame));
    if (ended) {
        // The flush lets a resampling stream give out its last frames, which
        // it would otherwise hold back waiting for more input. The channel is
        // marked only after that, so that the main thread never finds it
        // ended with a stream that merely looks drained.
        SDL_FlushAudioStream(stream);
        channel.finished.exchange(true);
    }
}

Audio::~Audio() {
    activeChannels_.clear();
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::open() {
    if (device_) return true;
    const bool waited = std::exchange(opening_, false);
    if (!subsystemOpen_) {
        if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Audio: %s", SDL_GetError());
        } else {
            subsystemOpen_ = true;
        }
    }
    const SDL_AudioSpec wanted{kMixFormat, kMixChannels, kMixRate};
    if (subsystemOpen_) {
        device_ = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &wanted);
        if (!device_) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Audio: no playback device (%s)", SDL_GetError());
    }
    if (device_ && !SDL_GetAudioDeviceFormat(device_, &deviceSpec_, &deviceFrames_)) {
        deviceSpec_ = wanted;
        deviceFrames_ = 0;
    }
    // The sounds played while the device was to come start now, or end.
    if (waited)
        for (const auto& channel : activeChannels_)
            if (!channel->stream && !channel->finished.load()) {
                if (device_) bindStream(*channel);
                if (!channel->stream) channel->finished.exchange(true);
            }
    return device_ != 0;
}

void Audio::setSoundsDir(const std::string& dir) {
    if (dir == soundsDir_) return;
    cache_.clear();
    soundsDir_ = dir;
}

std::shared_ptr<const SoundData> Audio::loadSound(const std::string& name) {
    if (const auto it = cache_.find(name); it != cache_.end()) {
        Cached& cached = it->second;
        if (cached.data) cached.data->charge.touch();
        if (cached.data || !cached.refusedBytes || (budget_ && !budget_->fits(cached.refusedBytes))) return cached.data;
        cache_.erase(it);
    }
    Cached cached;
    // Names come from the game's data: one that is not a plain file name
    // could reach files outside the sounds folder.
    if (!swfimport::isSafeSoundName(name)) {
        const int shown = int(std::min<size_t>(name.size(), 64));
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Sound name refused: \"%.*s\"", shown, name.data());
    } else if (!soundsDir_.empty()) {
        cached.data = readWav(name, cached.refusedBytes);
    }
    std::shared_ptr<const SoundData> sound = cached.data;
    cache_.emplace(name, std::move(cached));
    return sound;
}

std::shared_ptr<SoundChannel> Audio::play(const std::string& name, int loops, double volume, double pan) {
    std::shared_ptr<const SoundData> data = loadSound(name);
    if (!data) return nullptr;
    auto channel = std::make_shared<SoundChannel>();
    channel->data = std::move(data);
    channel->loopForever = loops > kLoopForeverAbove;
    channel->loops = loops;
    channel->master = &masterVolume_;
    channel->setVolumeAndPan(volume, pan);
    startedNames_.push_back(name);

    if (device_) bindStream(*channel);
    if (!channel->stream && !opening_) channel->finished.exchange(true);
    activeChannels_.push_back(channel);
    return channel;
}

void Audio::bindStream(SoundChannel& channel) {
    const SDL_AudioSpec source{kMixFormat, kMixChannels, channel.data->rate};
    SDL_AudioStream* stream = SDL_CreateAudioStream(&source, &deviceSpec_);
    if (!stream) return;
    // Room for a few device buffers of any sound rate up to twice the
    // device's, so that the audio thread does not allocate.
    channel.mixBuffer.reserve(2 * (2 * size_t(std::max(deviceFrames_, 0)) + 1024));
    SDL_SetAudioStreamGetCallback(stream, mixSoundChannel, &channel);
    if (SDL_BindAudioStream(device_, stream))
        channel.stream = stream;
    else
        SDL_DestroyAudioStream(stream);
}

void Audio::update() {
    for (const auto& channel : activeChannels_) {
        if (channel->stream && channel->finished.load() && SDL_GetAudioStreamQueued(channel->stream) <= 0) {
            SDL_DestroyAudioStream(channel->stream);
            channel->stream = nullptr;
        }
    }
    // A channel whose stream still holds samples stays, even when nobody else
    // holds it, so that the end of its sound is heard.
    // One waiting for the device to open stays too.
    std::erase_if(activeChannels_, [this](const std::shared_ptr<SoundChannel>& channel) {
        return !channel->stream && channel.use_count() == 1 && (!opening_ || channel->finished.load());
    });
}

std::vector<std::string> Audio::takeStartedNames() { return std::exchange(startedNames_, {}); }

}  // namespace engine
