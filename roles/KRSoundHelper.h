#pragma once
// The engine's sound player behind one on/off switch, which silences music and effects alike
// and is kept under "SoundOn" in the encrypted local store.
#include <string>

#include "engine/base/Ref.h"

class KRSoundHelper : public eng::Ref {
public:
    static constexpr const char* kSoundOnKey = "SoundOn";

    // Created on first use with the switch on.
    static KRSoundHelper* GetInstance();
    ~KRSoundHelper() override;
    virtual bool getMusicOn();
    // Sets the switch only: what plays is not touched and nothing is stored.
    virtual void setMusicOn(bool on);

    // Loads the switch from the store (default on).
    void initData();
    // Stores the switch and flushes the store.
    void saveSoundState();

    // Starts `path` looping unless music is already playing or the switch is off.
    void playBackGroundSound(const std::string& path);
    void stopBackGroundSound();
    void pauseBackGroundSound();
    void resumeBackGroundSound();
    bool isBackGroundSoundPlaying();

    // The effect's id, or -1 (nothing played) with the switch off.
    int playSound(const std::string& path, bool loop);
    // -1 is ignored.
    void stopLoopSound(int id);
    void stopAllSound();
    void preSoundFile(const std::string& path);
    void unloadSoundFile(const std::string& path);

private:
    KRSoundHelper() = default;
    bool musicOn_ = true;
};
