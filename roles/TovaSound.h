#pragma once
// The catalogue of the game's fixed effects and its one music track, addressed by number and
// played through KRSoundHelper's switch. Operations are static on the one instance.
#include <map>
#include <string>

// Fixed effects.
enum MySound : int {
    SOUND_BTN = 0,      // a button is pressed
    SOUND_DEAD = 1,     // the character dies
    SOUND_FALL = 2,     // the character drops onto the stage
    SOUND_SCORE = 3,    // the result screen counts the score (looping)
    SOUND_UIOPEN = 4,   // a dialog opens
    SOUND_UISLIDE = 5,  // menu buttons slide in or out
    SOUND_BON = 6,      // the gold-earned tip
    SOUND_COIN = 7,     // a ranking reward or challenge result
};

enum MyMusic : int {
    MUSIC_MAIN = 0,
};

class TovaSound {
public:
    static TovaSound* getInstance();

    // Fills the catalogue and preloads every file in catalogue order.
    static void init();

    // The effect's id; -1 when the number is not in the catalogue or sound is off.
    static int playSound(MySound sound, bool loop = false);
    static int playSound(int sound, bool loop = false) { return playSound(static_cast<MySound>(sound), loop); }
    // Any file by path (role voices).
    static int playSound(const std::string& path, bool loop = false);
    static int playSound(const char* path, bool loop = false) { return playSound(std::string(path), loop); }
    // Starts the music unless it already plays; it always loops.
    static void playMusic(MyMusic music, bool loop = true);
    static void playMusic(int music, bool loop = true) { playMusic(static_cast<MyMusic>(music), loop); }
    static void stopBackGroundSound();
    static void stopSound(int id);

    // Sound off: stop music and effects, clear the switch and store it. On: set and store the
    // switch, then start the music.
    static void turnSoundOff();
    static void turnSoundOn();

    const std::map<MySound, std::string>& sounds() const { return sounds_; }
    const std::map<MyMusic, std::string>& musics() const { return musics_; }

private:
    TovaSound() = default;
    std::map<MySound, std::string> sounds_;
    std::map<MyMusic, std::string> musics_;
};
