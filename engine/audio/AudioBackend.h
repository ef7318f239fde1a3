#pragma once
// What a sound player offers the engine: one music channel and many effects addressed by id.
// Backends: the silent one (default), the recording one for tests, a real player on the desktop.
#include <string>

namespace eng {

class AudioBackend {
public:
    // Effect ids start at 1; 0 means nothing is playing under that id.
    using EffectId = unsigned;

    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // Volumes are in [0, 1].
    virtual void setMusicVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;

    virtual EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(EffectId id) = 0;
    virtual void pauseEffect(EffectId id) = 0;
    virtual void resumeEffect(EffectId id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// Makes no sound but keeps the state a player would have: whether music plays or is paused, the
// volumes, and a new id for every effect.
class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    float getMusicVolume() const override { return musicVolume_; }

    EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(EffectId) override {}
    void pauseEffect(EffectId) override {}
    void resumeEffect(EffectId) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    float getEffectsVolume() const override { return effectsVolume_; }

    const std::string& currentMusic() const { return musicPath_; }

private:
    enum class MusicState { Stopped, Playing, Paused };
    MusicState musicState_ = MusicState::Stopped;
    std::string musicPath_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    EffectId nextEffectId_ = 1;
};

}  // namespace eng
