#pragma once
// A silent backend that records every call in order, for tests to inspect.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioCall {
    enum class Kind {
        PlayMusic, StopMusic, PauseMusic, ResumeMusic, SetMusicVolume,
        PlayEffect, StopEffect, PauseEffect, ResumeEffect,
        PauseAllEffects, ResumeAllEffects, StopAllEffects,
        PreloadEffect, UnloadEffect, SetEffectsVolume,
    };
    Kind kind;
    std::string path;     // play, preload, unload
    bool loop = false;    // play
    unsigned id = 0;      // effect id given out (PlayEffect) or addressed
    float pitch = 0.0f, pan = 0.0f, gain = 0.0f;  // PlayEffect
    float volume = 0.0f;  // Set...Volume
};

const char* toString(AudioCall::Kind kind);

class RecordingAudioBackend : public SilentAudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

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

    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOf(AudioCall::Kind kind) const;
    // One line per call, e.g. "PlayEffect SoundFiles/jump.mp3 loop=0 id=3", for readable failures.
    std::vector<std::string> describe() const;
    void clear() { calls_.clear(); }

private:
    AudioCall& record(AudioCall::Kind kind, const std::string& path = "", unsigned id = 0);
    std::vector<AudioCall> calls_;
};

}  // namespace eng
