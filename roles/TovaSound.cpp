/*
 * Maps effect and music numbers to file paths and passes them on to KRSoundHelper, which decides
 * by its switch whether anything starts. init has to run first: until then both maps are empty,
 * numbered effects return -1 and playMusic does nothing. Effects given by path skip the maps and
 * need no entry.
 */
#include "roles/TovaSound.h"

#include "roles/KRSoundHelper.h"
#include "ui/KRUISound.h"

TovaSound* TovaSound::getInstance() {
    static TovaSound* instance = new TovaSound();
    return instance;
}

void TovaSound::init() {
    TovaSound* self = getInstance();
    self->sounds_ = {
        {SOUND_BTN, "SoundFiles/Eff_Btn.mp3"},       {SOUND_DEAD, "SoundFiles/Eff_Dead.mp3"},
        {SOUND_FALL, "SoundFiles/Eff_Fall.mp3"},     {SOUND_SCORE, "SoundFiles/Eff_Score.mp3"},
        {SOUND_UIOPEN, "SoundFiles/Eff_Uiopen.mp3"}, {SOUND_UISLIDE, "SoundFiles/Eff_UIslide.mp3"},
        {SOUND_BON, "SoundFiles/Eff_Bon.mp3"},       {SOUND_COIN, "SoundFiles/Eff_Coin.mp3"},
    };
    self->musics_ = {{MUSIC_MAIN, "SoundFiles/Mus_Main.mp3"}};
    KRSoundHelper* helper = KRSoundHelper::GetInstance();
    for (const auto& entry : self->sounds_) helper->preSoundFile(entry.second);
    for (const auto& entry : self->musics_) helper->preSoundFile(entry.second);
    // Lets the UI code make its sounds without knowing this catalogue; any kind other than kButton
    // gets the dialog sound.
    KRUISound::setPlayer([](KRUISound::Kind kind) {
        playSound(kind == KRUISound::kButton ? SOUND_BTN : SOUND_UIOPEN, false);
    });
}

int TovaSound::playSound(MySound sound, bool loop) {
    const auto& sounds = getInstance()->sounds_;
    auto it = sounds.find(sound);
    if (it == sounds.end()) return -1;
    return KRSoundHelper::GetInstance()->playSound(it->second, loop);
}

int TovaSound::playSound(const std::string& path, bool loop) {
    return KRSoundHelper::GetInstance()->playSound(path, loop);
}

void TovaSound::playMusic(MyMusic music, bool /*loop: the music always loops*/) {
    const auto& musics = getInstance()->musics_;
    auto it = musics.find(music);
    if (it != musics.end()) KRSoundHelper::GetInstance()->playBackGroundSound(it->second);
}

void TovaSound::stopBackGroundSound() { KRSoundHelper::GetInstance()->stopBackGroundSound(); }

void TovaSound::stopSound(int id) { KRSoundHelper::GetInstance()->stopLoopSound(id); }

// Clearing the switch only blocks new sounds, so what already plays has to be stopped explicitly.
void TovaSound::turnSoundOff() {
    KRSoundHelper* helper = KRSoundHelper::GetInstance();
    helper->stopBackGroundSound();
    helper->stopAllSound();
    helper->setMusicOn(false);
    helper->saveSoundState();
}

void TovaSound::turnSoundOn() {
    KRSoundHelper* helper = KRSoundHelper::GetInstance();
    // The switch must be on before playMusic, or playBackGroundSound would return without starting
    // the track.
    helper->setMusicOn(true);
    helper->saveSoundState();
    playMusic(MUSIC_MAIN);
}
