// The ranking and the challenges: both panels with their lists, their notices and rules, each
// challenge dialog in each of its outcomes, and the share pictures.
#include "desktop/gallery/GalleryCatalogue.h"
#include "desktop/gallery/GallerySamples.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "screens/KRMainUI.h"
#include "scene/KRGameScene.h"
#include "app/TovaGlobal.h"
#include "social/KRChallengeAccept.h"
#include "social/KRChallengePanel.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeRules.h"
#include "social/KRChallengeThem.h"
#include "social/KRChallengeUser.h"
#include "social/KRChallengeWait.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRRankBonus.h"
#include "social/KRRankPanel.h"
#include "social/KRRankRules.h"
#include "social/KRRankUser.h"
#include "social/KRScoreException.h"
#include "social/KRShareChallenge.h"
#include "social/KRShareRole.h"
#include "social/KRShareScore.h"
#include "social/RankWeekPanel.h"
#include "social/RankWeekPanel_cell.h"

namespace {

using namespace gallerysamples;

// Rank 4 keeps the player's row apart from rank 2, which carries the long name, and leaves a
// better rank, 3, for the rules to show.
constexpr int kMyRank = 4;

// Unlike the menu of the offer states, this one sets no gold or scores, so the menu shows whatever
// progress is current.
KRMainUI* menu(eng::Scene* scene) {
    KRMainUI* screen = KRMainUI::create();
    if (screen) scene->addChild(screen, KRGameScene::kMainMenuZOrder);
    return screen;
}

// Opens the panel on a fresh menu and then hands it both answers directly, so the list is filled
// before the first settle frame. A notice the panel opens from the awards is already among its
// children when this returns, which rankNotice() relies on.
KRRankPanel* rankPanel(eng::Scene* scene, const AwardAndRankingList& awards = AwardAndRankingList()) {
    // Not the first visit: the rules do not open by themselves over the list.
    TovaGlobal::setNoFirstTimeOpenRankPanel();
    KRMainUI* screen = menu(scene);
    auto* panel = screen ? static_cast<KRRankPanel*>(openOn(screen, KRRankPanel::create())) : nullptr;
    if (!panel) return nullptr;
    // Both answers: the ranking, and the rewards claimed (by default none, so the list shows at
    // once; a weekly reward keeps it hidden behind its notice).
    panel->onRankList(true, rankInfo(kMyRank));
    panel->onAwards(true, awards);
    return panel;
}

// The notice of class T the rank panel opened from its award answer.
template <class T>
TovaEditorBaseLayer* rankNotice(eng::Scene* scene, const AwardAndRankingList& awards) {
    // The panel creates the notice itself, so it has to be searched for by class among the
    // children. If the awards led to a different notice, or to none, the result is null and the
    // state counts as not shown.
    KRRankPanel* panel = rankPanel(scene, awards);
    if (!panel) return nullptr;
    for (eng::Node* child : panel->getChildren())
        if (auto* notice = dynamic_cast<T*>(child)) return notice;
    return nullptr;
}

// The rules are opened first and then given their two answers. For rank 4 the better award is that
// of rank 3, with 50 for the day and 500 for the week.
KRRankRules* rankRules(eng::Scene* scene) {
    KRRankPanel* panel = rankPanel(scene);
    auto* rules = panel ? static_cast<KRRankRules*>(openOn(panel, KRRankRules::create(kMyRank))) : nullptr;
    if (!rules) return nullptr;
    rules->showRankingAward(rankingAward());
    rules->showBetterAward(true, true, betterAward(kMyRank));
    return rules;
}

// If the strip cannot be created, the panel is still returned with its five records, just without
// the recommended opponents.
KRChallengePanel* challengePanel(eng::Scene* scene) {
    KRMainUI* screen = menu(scene);
    auto* panel = screen ? static_cast<KRChallengePanel*>(openOn(screen, KRChallengePanel::create())) : nullptr;
    if (!panel) return nullptr;
    panel->initInfos(challenges());
    // The recommended opponents, where the panel puts them when they arrive.
    if (KRChallengeThem* strip = KRChallengeThem::create(targets())) {
        // The offsets are taken from the centre of the visible area, so the strip keeps its place
        // relative to the middle in wide and narrow shapes alike. In a visible area of 1136 x 640
        // they are subtracted from (568, 320).
        const eng::Size window = eng::Director::instance().getVisibleSize();
        strip->setOwner(panel);
        strip->setPosition(window.width * 0.5f - KRChallengePanel::kStripLeftOfCentre,
                           window.height * 0.5f - KRChallengePanel::kStripBelowCentre);
        panel->addChild(strip, KRChallengePanel::kStripZOrder);
    }
    return panel;
}

// The dialog is an argument, so it exists before the menu and the panel are created. A dialog that
// reads something the panel sets up has to be created after rankPanel() instead, as rankRules()
// does.
TovaEditorBaseLayer* onRankPanel(eng::Scene* scene, TovaEditorBaseLayer* dialog) {
    KRRankPanel* panel = rankPanel(scene);
    return panel ? openOn(panel, dialog) : nullptr;
}

// As in onRankPanel(), the caller creates the dialog before the menu exists.
TovaEditorBaseLayer* onMenu(eng::Scene* scene, TovaEditorBaseLayer* dialog) {
    KRMainUI* screen = menu(scene);
    return screen ? openOn(screen, dialog) : nullptr;
}

// A share picture as it is drawn into its file: alone, from its own origin, at full scale.
TovaEditorBaseLayer* sharePicture(eng::Scene* scene, TovaEditorBaseLayer* picture) {
    // No menu is put beneath the picture. A picture that could not be created is passed on as
    // null, which show() reports as nothing shown.
    if (picture) scene->addChild(picture, KRGameScene::kMainMenuZOrder);
    return picture;
}

// The values go in by position, so a change to the order of the fields in RankAwardInfo has to be
// followed here.
RankAwardInfo award(int rank) { return {"", rank, 300, 0}; }

// Registers one build under two layouts: "RankRules" becomes RankRules_EN.xml with "en" and
// RankRules_CN.xml with "zh". The file suffix and the language code differ for Chinese, and the
// codes must match those of galleryLanguages().
void addBothLanguages(std::vector<GalleryState>& states, const char* base, const std::string& state,
                      const std::function<TovaEditorBaseLayer*(eng::Scene*)>& build) {
    states.push_back({std::string(base) + "_EN.xml", state, build, "en"});
    states.push_back({std::string(base) + "_CN.xml", state, build, "zh"});
}

}  // namespace

// Nothing is built here: the functions stored in the list run later, when GalleryStage::show()
// passes them its scene. They must therefore not hold references to locals of this function.
void addSocialStates(std::vector<GalleryState>& states) {
    states.push_back({KRRankPanel::kLayoutName, "list", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          return rankPanel(scene);
                      }});
    // The row layout has no screen of its own, so it is shown through the same filled panel as the
    // list.
    states.push_back({KRRankUser::kLayoutName, "rows", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                          return rankPanel(scene);
                      }});
    // This notice takes the game's own path: the daily award goes into the panel's answer, and the
    // panel opens the bonus.
    addBothLanguages(states, "RankDayBonus", "reward", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
        AwardAndRankingList awards;  // the day's reward, claimed as the panel opens
        awards.dailyPresent = true;
        awards.dailyRank = 1;
        awards.daily1100 = 300;
        return rankNotice<KRRankBonus>(scene, awards);
    });
    // Here the bonus is created directly with a sample award of 300 for rank 1, and the panel
    // beneath it gets the default, empty awards.
    addBothLanguages(states, "RankWeekBonus", "reward", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
        return onRankPanel(scene, KRRankBonus::create(true, award(1)));
    });
    addBothLanguages(states, "RankRules", "rules", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
        return rankRules(scene);
    });
    for (const char* layout : {RankWeekPanel::kLayoutName, RankWeekPanel_cell::kLayoutName})
        states.push_back({layout, "weekly-reward", [](eng::Scene* scene) {
                              AwardAndRankingList awards;
                              awards.weeklyPresent = true;
                              awards.weeklyRank = kMyRank;
                              awards.weekly1100 = 300;
                              // The ranking is built for the same rank as weeklyRank, so the
                              // player's row in the notice agrees with the rank being rewarded.
                              awards.weeklyRanking = ranking(kMyRank);
                              return rankNotice<RankWeekPanel>(scene, awards);
                          }});
    states.push_back({KRScoreException::kLayoutName, "score-zero", [](eng::Scene* scene) {
                          AwardAndRankingList awards;  // a day that ended at score zero
                          awards.dailyPresent = true;
                          awards.dailyRank = kMyRank;
                          // This flag is what sets the state apart from the daily reward. The
                          // search asks for KRScoreException, so a bonus opened in its place would
                          // not be returned.
                          awards.dailyZeroNoAward = true;
                          return rankNotice<KRScoreException>(scene, awards);
                      }});
    states.push_back({KRChanllengeInvitation::kLayoutName, "invite", [](eng::Scene* scene) {
                          return onRankPanel(scene, KRChanllengeInvitation::create(opponent()));
                      }});

    // One screen serves three layouts: the panel, its record rows and the strip of recommended
    // opponents.
    for (const char* layout : {KRChallengePanel::kLayoutName, KRChallengeUser::kLayoutName,
                               KRChallengeThem::kLayoutName})
        states.push_back({layout, "records", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
                              return challengePanel(scene);
                          }});
    addBothLanguages(states, "ChallengeRules", "rules", [](eng::Scene* scene) -> TovaEditorBaseLayer* {
        KRChallengePanel* panel = challengePanel(scene);
        // Written inside the conditional, the rules are created after the panel, and not at all
        // when the panel is missing.
        return panel ? openOn(panel, KRChallengeRules::create()) : nullptr;
    });
    states.push_back({KRChallengeAccept::kLayoutName, "received", [](eng::Scene* scene) {
                          return onMenu(scene, KRChallengeAccept::create(challenge(0, false)));
                      }});
    states.push_back({KRChallengeWait::kLayoutName, "sent", [](eng::Scene* scene) {
                          return onMenu(scene, KRChallengeWait::create(challenge(0, true)));
                      }});
    // The numbers are the statuses challenge() understands, and they also choose its scores:
    // "lost" shows 1234 against 8765.
    const std::pair<const char*, int> outcomes[] = {{"won", 1}, {"lost", 2}, {"draw", 3}};
    // The status is copied into the function below, because the function is called long after this
    // loop has ended.
    for (const auto& [name, status] : outcomes)
        states.push_back({KRChallengeResult::kLayoutName, name, [status = status](eng::Scene* scene) {
                              return onMenu(scene, KRChallengeResult::create(challenge(status, true)));
                          }});

    // The picture is created before sharePicture() runs and adds it to the scene, so it cannot
    // rely on a parent while it is being built.
    states.push_back({KRShareScore::kLayoutName, "picture", [](eng::Scene* scene) {
                          return sharePicture(scene, KRShareScore::create(9876, kGoldRole));
                      }});
    states.push_back({KRShareRole::kLayoutName, "picture", [](eng::Scene* scene) {
                          return sharePicture(scene, KRShareRole::create(kGoldRole));
                      }});
    // The long name is used here to show that the picture has room for it.
    states.push_back({KRShareChallenge::kLayoutName, "picture", [](eng::Scene* scene) {
                          return sharePicture(scene, KRShareChallenge::create("", "", longName()));
                      }});
}
