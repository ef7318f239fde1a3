#pragma once
// The last run's score and the best score (kept encrypted under "UserScore"), and the frame's
// start-up initialisation. Operations are static on the one instance; calls through
// GetInstance() work too.
class KRGlobal {
public:
    static constexpr const char* kUserScoreKey = "UserScore";
    // Scores above this are never stored as the best.
    static constexpr int kMaxStoredScore = 99999;

    // The first call seeds the process's random generator with the current time.
    static KRGlobal* GetInstance();

    // KRGameHelper, KRSoundHelper and KRUserData start-up, in this order.
    static void initGame();
    // Readies the sounds during initGame() (the sound helper's, set as the library loads).
    static void setSoundInit(void (*init)()) { soundInit_ = init; }

    static void setGameScore(int score);
    static int getGameScore();
    static int getUserBestScore();
    // Stores the game score as the best when it beats it and is at most kMaxStoredScore.
    static void saveUserScore();

private:
    inline static void (*soundInit_)() = nullptr;
    KRGlobal() = default;
    int gameScore_ = 0;
};
