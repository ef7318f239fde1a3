/*
 * Plays one piece of music at a time and many effects through SDL_mixer. An effect's path is
 * resolved to a full file name, decoded once into chunks_ and played on a channel the mixer picks.
 * channels_ holds each channel's id, gain and chunk, and channelById_ maps ids back to channels,
 * so the two must change together. An entry outlives a sound that ends by itself, until the
 * channel is reused or stopped or its chunk is unloaded.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {

namespace {

constexpr int kChannels = 32;

// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 becomes 89.6 and then 90.
int mixerVolume(float v) { return std::clamp(int(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

Uint8 panLevel(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// ALSA's library prints every failed step of a device search to stderr (a machine without a
// sound card gets a dozen lines). SDL loads that library by name when it looks for a device;
// loaded here first, it is the same instance, and its error printer is off while the device is
// opened and back on after. Without the library there is nothing to hold back.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        // setPrinter_ stays null when the library or the symbol is absent, and both the
        // constructor and destructor then skip the call.
        if (library_) setPrinter_ = reinterpret_cast<int (*)(Printer)>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setPrinter_) setPrinter_(&ignoreAlsaError);
    }
    ~QuietAlsa() {
        // Must run before dlclose, while setPrinter_ still points into a library this object holds
        // open.
        if (setPrinter_) setPrinter_(nullptr);  // the library's own printer again
        if (library_) dlclose(library_);
    }
    // A copy would restore the printer and close the same handle twice.
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
    int (*setPrinter_)(Printer) = nullptr;
};

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string* why) {
    // Lives until open returns, so it covers the failure paths as well.
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error text is copied before the shutdown calls, which undo the earlier steps in
        // reverse order.
        if (why) *why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // Sized by the number of channels the mixer reports, so that its channel numbers can index
    // this vector.
    backend->channels_.resize(size_t(Mix_AllocateChannels(kChannels)));
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before the music and chunks it reads are freed, and both are freed before the
    // device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudioBackend::resolve(const std::string& path) {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    // insert reports true only for a new path, so a missing file that is requested repeatedly is
    // logged once.
    if (full.empty() && reported_.insert(path).second) log("SdlMixerAudioBackend: no sound file %s", path.c_str());
    return full;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path) {
    const std::string full = resolve(path);
    if (full.empty()) return nullptr;
    // The key is the resolved name, so different paths that lead to one file share a chunk.
    auto it = chunks_.find(full);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        if (reported_.insert(path).second)
            log("SdlMixerAudioBackend: cannot decode %s: %s", full.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(full, chunk);
    return chunk;
}

// ---- Music ----

void SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    // Runs before the lookup, so the old music ends even if the new file is missing or cannot be
    // decoded.
    stopMusic();
    const std::string full = resolve(path);
    if (full.empty()) return;
    music_ = Mix_LoadMUS(full.c_str());
    if (!music_) {
        if (reported_.insert(path).second)
            log("SdlMixerAudioBackend: cannot decode %s: %s", full.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) log("SdlMixerAudioBackend: cannot play %s: %s", full.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPaused_ = false;
}

void SdlMixerAudioBackend::pauseMusic() {
    if (!music_ || !Mix_PlayingMusic()) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void SdlMixerAudioBackend::resumeMusic() {
    if (!music_ || !musicPaused_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

// Mix_PlayingMusic also counts paused music as playing, hence the separate flag.
bool SdlMixerAudioBackend::isMusicPlaying() const { return music_ && !musicPaused_ && Mix_PlayingMusic(); }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// ---- Effects ----

AudioBackend::EffectId SdlMixerAudioBackend::playEffect(const std::string& path, bool loop, float, float pan,
                                                        float gain) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // The first -1 lets the mixer pick a free channel. The last argument counts repeats, so 0
    // plays once, and -1 loops without end.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || size_t(channel) >= channels_.size()) {
        log("SdlMixerAudioBackend: no free channel for %s", path.c_str());
        return 0;
    }
    Channel& c = channels_[size_t(channel)];
    // The channel's previous effect has ended by itself. If its id stayed in the map, a later
    // stopEffect on it would halt the new sound.
    if (c.id) channelById_.erase(c.id);
    const EffectId id = nextId_++;
    // An id of 0 marks an unused channel entry, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    c.id = id;
    c.gain = std::clamp(gain, 0.0f, 1.0f);
    c.chunk = chunk;
    channelById_[id] = channel;
    applyChannelVolume(channel);
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan gets quieter: 0 gives 255 and 255, 0.5 gives 128 on the left
    // and 255 on the right.
    Mix_SetPanning(channel, panLevel(1.0f - p), panLevel(1.0f + p));
    return id;
}

int SdlMixerAudioBackend::channelOf(EffectId id) const {
    auto it = channelById_.find(id);
    // Callers must filter out -1, because the mixer's channel functions take it to mean every
    // channel.
    return it == channelById_.end() ? -1 : it->second;
}

void SdlMixerAudioBackend::applyChannelVolume(int channel) {
    // The gain is stored apart from the common volume, so either can change alone: 0.5 times 0.5
    // gives 32 of 128.
    Mix_Volume(channel, mixerVolume(channels_[size_t(channel)].gain * effectsVolume_));
}

void SdlMixerAudioBackend::stopEffect(EffectId id) {
    const int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[size_t(channel)] = Channel();
    channelById_.erase(id);
}

void SdlMixerAudioBackend::pauseEffect(EffectId id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(EffectId id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }

void SdlMixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) c = Channel();
    channelById_.clear();
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) { chunkFor(path); }

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    // Looks the file up directly instead of through resolve, so unloading a missing file logs
    // nothing.
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    auto it = chunks_.find(full);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        // One chunk may be on several channels, so the loop goes through them all.
        if (channels_[ch].chunk != it->second) continue;
        Mix_HaltChannel(int(ch));
        if (channels_[ch].id) channelById_.erase(channels_[ch].id);
        channels_[ch] = Channel();
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Unused channels are skipped; playEffect sets their volume when it takes them.
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].id) applyChannelVolume(int(ch));
}

}  // namespace eng
