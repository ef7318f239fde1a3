#pragma once
// The share picture of a run: the score between two ornaments, and the role that made it.
#include "social/KRSharePicture.h"

class KRShareScore : public KRSharePicture {
public:
    static constexpr const char* kLayoutName = "ShareScore.xml";
    static constexpr const char* kScore = "score";
    static constexpr const char* kLeft = "left";
    static constexpr const char* kRight = "right";
    // The ornaments keep this gap to the number's edges.
    static constexpr float kOrnamentGap = 30.f;

    static KRShareScore* create(int score, int roleId);
    KRShareScore(int score, int roleId);

    bool init() override;
    void flush();

    int getScore() const { return score; }
    int getRoleId() const { return roleId; }

private:
    int score;
    int roleId;
};
