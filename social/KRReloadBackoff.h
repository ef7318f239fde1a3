#pragma once
// How long a list panel waits before reloading when a countdown of its list is at 0: not at all
// when the answer that built the list counted down from above 0 (the countdown really ended),
// otherwise kFirstWait, doubling with every further such answer up to kLongestWait, each wait
// spread by ±kJitter from the game's random source. A server that keeps answering 0 is thus
// asked ever less often, and a fleet of clients does not ask it in step.
class KRReloadBackoff {
public:
    static constexpr float kFirstWait = 30.f;
    static constexpr float kLongestWait = 600.f;
    static constexpr float kJitter = 0.2f;

    // The answer that built the list: whether every countdown in it was above 0.
    void answered(bool countdownsAhead);
    // Seconds before the next reload; each call after an answer at 0 or less doubles the next.
    float nextWait();
    // Reloads in a row whose answer was at 0 or less.
    int fruitlessReloads() const { return fruitless_; }

private:
    bool ahead_ = true;
    int fruitless_ = 0;
};
