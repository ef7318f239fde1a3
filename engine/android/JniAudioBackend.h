#pragma once
// The phone's sound: every call goes to the engine's Java sound helper (com.mintleaf.engine.
// EngineSound: effects preloaded into and played by a sound pool, the music track looped by a
// media player). Names are handed over as the file search finds them ("/android_asset/..." for
// the APK's assets); a name that is found nowhere is logged and not played. The state the engine
// asks for (music playing, volumes) is kept here, so no call waits for Java.
#include <memory>
#include <string>

#include "engine/android/JavaPeer.h"
#include "engine/audio/AudioBackend.h"

namespace eng {

class JniAudioBackend : public AudioBackend {
public:
    JniAudioBackend(JNIEnv* env, jobject helper);

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return music_ == Music::Playing; }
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

private:
    // The full name of `path` for Java, or "" (logged) when no file has that name.
    std::string locate(const std::string& path) const;
    void callWithName(const char* method, const std::string& name);

    enum class Music { Stopped, Playing, Paused };
    JavaPeer helper_;
    Music music_ = Music::Stopped;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace eng
