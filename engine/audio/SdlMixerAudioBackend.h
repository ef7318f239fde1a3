#pragma once
// The desktop's sound player on SDL_mixer: one music stream and effects on mixing channels,
// each play under a fresh id. Names are resolved through the file utilities' search paths; a
// file that cannot be found or decoded is logged once and plays nothing (id 0). Pitch is not
// supported by the mixer and is ignored. Used on the game thread.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null, with SDL's reason in `why` when given, when there is none.
    // Logs nothing: the caller says once that there is no sound (the sound library's own error
    // printing is held back while the device is looked for).
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string* why = nullptr);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }

    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(EffectId id) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // The mixing channel an id plays on, or -1 when the id no longer owns one.
    int channelOf(EffectId id) const;
    size_t loadedEffectCount() const { return chunks_.size(); }

private:
    SdlMixerAudioBackend() = default;
    // The full path of `path`, or "" (logged once per name) when no such file exists.
    std::string resolve(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& path);
    void applyChannelVolume(int channel);

    Mix_Music* music_ = nullptr;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;  // by full path
    std::map<EffectId, int> channelById_;
    struct Channel {
        EffectId id = 0;
        float gain = 1.0f;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<Channel> channels_;
    std::set<std::string> reported_;  // names already logged as missing or undecodable
    EffectId nextId_ = 1;
};

}  // namespace eng
