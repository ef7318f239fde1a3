#pragma once
// The engine's sound player: forwards every call to the installed backend (silent until one is
// installed). Used on the game thread.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

class AudioEngine {
public:
    using EffectId = AudioBackend::EffectId;

    static AudioEngine& instance();

    // Replaces the backend; null installs a silent one. The previous backend is destroyed.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void playMusic(const std::string& path, bool loop) { backend_->playMusic(path, loop); }
    void stopMusic() { backend_->stopMusic(); }
    void pauseMusic() { backend_->pauseMusic(); }
    void resumeMusic() { backend_->resumeMusic(); }
    bool isMusicPlaying() const { return backend_->isMusicPlaying(); }
    // Volumes outside [0, 1] are clamped.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return backend_->getMusicVolume(); }

    EffectId playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) {
        return backend_->playEffect(path, loop, pitch, pan, gain);
    }
    void stopEffect(EffectId id) { backend_->stopEffect(id); }
    void pauseEffect(EffectId id) { backend_->pauseEffect(id); }
    void resumeEffect(EffectId id) { backend_->resumeEffect(id); }
    void pauseAllEffects() { backend_->pauseAllEffects(); }
    void resumeAllEffects() { backend_->resumeAllEffects(); }
    void stopAllEffects() { backend_->stopAllEffects(); }
    void preloadEffect(const std::string& path) { backend_->preloadEffect(path); }
    void unloadEffect(const std::string& path) { backend_->unloadEffect(path); }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return backend_->getEffectsVolume(); }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace eng
