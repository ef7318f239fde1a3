#pragma once
// What the run and the menu screens ask of the game scene that holds them: move on to the main
// menu, start or restart a run, end one. The game scene implements it; the layers are given it.
class KRSceneFlow {
public:
    // The main menu, opening the ranking or a challenge when asked.
    virtual void home(bool openRank = false, bool openChallenge = false, int challengeId = 0) = 0;
    virtual void start() = 0;
    virtual void restart() = 0;
    virtual void gameOver() = 0;

protected:
    ~KRSceneFlow() = default;
};
