#pragma once
// One row of the past week's final ranking: rank, avatar, name and score; the signed-in player's
// row is highlighted.
#include <string>

#include "platform/KRPlatformRecords.h"
#include "ui/TovaEditorBaseLayer.h"

class RankWeekPanel;

class RankWeekPanel_cell : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "RankWeekPanel_cell.xml";
    static constexpr const char* kIcon = "icon";
    static constexpr const char* kMyName = "myName";
    static constexpr const char* kOtherName = "otherName";
    static constexpr const char* kScore = "score";
    static constexpr const char* kRank = "rank";
    static constexpr const char* kMyNameBack = "myNameBack";
    static constexpr int kNameFontSize = 26;
    static constexpr int kNameWidth = 175;

    static RankWeekPanel_cell* create(const RankUserInfo& info);
    explicit RankWeekPanel_cell(const RankUserInfo& info);

    // Builds the layout, takes the layout's design size as its own size, then flush().
    bool init() override;
    void flush();
    void setWeekPanel(RankWeekPanel* panel) { weekPanel = panel; }
    RankWeekPanel* getWeekPanel() const { return weekPanel; }

    bool isOwnRow() const { return ownRow; }
    int getUid() const { return uid; }
    const std::string& getName() const { return name; }
    int getScore() const { return score; }
    int getRank() const { return rank; }
    const std::string& getAvatar() const { return avatar; }
    int getGender() const { return gender; }
    bool isGuest() const { return guest; }

private:
    int uid;
    std::string name;
    int score;
    int rank;
    std::string avatar;
    int gender;
    bool guest;
    RankWeekPanel* weekPanel = nullptr;  // the panel owns the list that holds this row
    bool ownRow = false;
};
