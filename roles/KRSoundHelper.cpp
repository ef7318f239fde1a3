/*
 * Routes the game's music and effect calls to the engine's audio instance and holds the on/off
 * switch in front of them. Only the two methods that start a sound from a path test the switch;
 * the stop, pause, resume, preload and unload calls do not look at it. Until initData has run the
 * switch is simply on, whatever the store says, so that function is handed to KRGlobal during
 * static initialisation.
 */
#include "roles/KRSoundHelper.h"

#include "app/KRGlobal.h"
#include "app/KRUserData.h"
#include "engine/audio/AudioEngine.h"

namespace {
eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }
}  // namespace

KRSoundHelper* KRSoundHelper::GetInstance() {
    static KRSoundHelper* instance = new KRSoundHelper();
    return instance;
}

KRSoundHelper::~KRSoundHelper() = default;

bool KRSoundHelper::getMusicOn() { return musicOn_; }

void KRSoundHelper::setMusicOn(bool on) { musicOn_ = on; }

void KRSoundHelper::initData() {
    audio();
    musicOn_ = KRUserData::getBoolForKey(kSoundOnKey, true);
}

void KRSoundHelper::saveSoundState() {
    KRUserData::setBoolForKey(kSoundOnKey, musicOn_);
    KRUserData::flush();
}

void KRSoundHelper::playBackGroundSound(const std::string& path) {
    // A second track is refused while one plays, so changing the music means stopping it first.
    if (audio().isMusicPlaying() || !musicOn_) return;
    audio().playMusic(path, true);
}

void KRSoundHelper::stopBackGroundSound() {
    if (audio().isMusicPlaying()) audio().stopMusic();
}

void KRSoundHelper::pauseBackGroundSound() {
    if (audio().isMusicPlaying()) audio().pauseMusic();
}

void KRSoundHelper::resumeBackGroundSound() { audio().resumeMusic(); }

bool KRSoundHelper::isBackGroundSoundPlaying() { return audio().isMusicPlaying(); }

int KRSoundHelper::playSound(const std::string& path, bool loop) {
    if (!musicOn_) return -1;
    return static_cast<int>(audio().playEffect(path, loop, 1.0f, 0.0f, 1.0f));
}

void KRSoundHelper::stopLoopSound(int id) {
    // playSound gives -1 with the switch off, so callers can hand its result back untested.
    if (id == -1) return;
    audio().stopEffect(static_cast<eng::AudioEngine::EffectId>(id));
}

void KRSoundHelper::stopAllSound() { audio().stopAllEffects(); }

void KRSoundHelper::preSoundFile(const std::string& path) { audio().preloadEffect(path); }

void KRSoundHelper::unloadSoundFile(const std::string& path) { audio().unloadEffect(path); }

namespace {

// The game's start-up readies the sounds.
[[maybe_unused]] const bool soundInitWired = [] {
    KRGlobal::setSoundInit([] { KRSoundHelper::GetInstance()->initData(); });
    return true;
}();

}  // namespace
