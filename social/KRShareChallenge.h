#pragma once
// The share picture of a won challenge: both players' pictures and a boast naming the opponent.
#include <string>

#include "social/KRSharePicture.h"

class KRShareChallenge : public KRSharePicture {
public:
    static constexpr const char* kLayoutName = "ShareChallenge.xml";
    static constexpr const char* kIcon1 = "icon1";
    static constexpr const char* kIcon2 = "icon2";
    static constexpr const char* kContent = "content";
    // The boast wraps at this width, inside the 480-point picture, however long the name.
    static constexpr float kContentWidth = 440.f;
    static constexpr const char* kContentText = "shareChallenge";

    static KRShareChallenge* create(const std::string& myAvatar, const std::string& otherIcon,
                                    const std::string& otherName);
    KRShareChallenge(const std::string& myAvatar, const std::string& otherIcon, const std::string& otherName);

    bool init() override;
    void flush();

private:
    std::string myAvatar;
    std::string otherIcon;
    std::string otherName;
};
