// Checks of the shipped content against the code that reads it: every layout described and
// readable without skipped rows, every screen built from its shipped layout without a lookup of
// a missing key, every text in both languages with the placeholders its caller fills.
//
// Screens add a row to kScreens (and texts to kTexts) when they are written.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/SaxParser.h"
#include "tests/game/ui/UiTestSupport.h"
#include "ui/TovaParserXml.h"
#include "ads/KRAD1.h"
#include "ads/KRAD2.h"
#include "offers/KRBuyDlg.h"
#include "offers/KRDeveloper.h"
#include "offers/KRGoldDesc.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPXLoginOrSignin3.h"
#include "offers/KRPromptDlg.h"
#include "offers/KRRoleListDialogs.h"
#include "offers/KRSetting.h"
#include "roles/KRSelectRole.h"
#include "roles/KRSelectRolePanel.h"
#include "roles/TovaRole.h"
#include "engine/armature/ArmatureDataManager.h"
#include "gameplay/KRGameUI.h"
#include "gameplay/KRGuideTips.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPXLoginOrSignin.h"
#include "offers/KRRevive.h"
#include "app/KRGameHelper.h"
#include "social/KRRankBonus.h"
#include "social/KRRankPanel.h"
#include "social/KRRankRules.h"
#include "social/KRRankUser.h"
#include "social/KRScoreException.h"
#include "social/RankWeekPanel.h"
#include "social/RankWeekPanel_cell.h"
#include "testing/fakes/PlatformFake.h"
#include "offers/KRGiftPanel.h"
#include "screens/KRMainUI.h"
#include "screens/KROpenSoundTips.h"
#include "screens/KRResultUI.h"
#include "engine/armature/ArmatureDataManager.h"
#include "social/KRChallengeAccept.h"
#include "social/KRChallengePanel.h"
#include "social/KRChallengeResult.h"
#include "social/KRChallengeRules.h"
#include "social/KRChallengeThem.h"
#include "social/KRChallengeUser.h"
#include "social/KRChallengeWait.h"
#include "social/KRChanllengeInvitation.h"
#include "social/KRShareChallenge.h"
#include "social/KRShareRole.h"
#include "social/KRShareScore.h"
#include "offers/KRPaperTips.h"
#include "offers/KRPaperTips2.h"

namespace {

using uitest::UiTest;

// A key a screen looks up outside its construction (in a hook, a tick, an answer handler).
struct LaterKey {
    // Picks the getter in EveryScreenFindsEveryKeyItLooksUp, which compares it with these words; a
    // word it doesn't know fails the test instead of being passed over.
    const char* registry;  // "armature", "label", "sprite", "9sprite", "btn", "particle", "layer"
    const char* key;
};

// One row of the screen table. A layout may appear in several rows when the arguments or the
// language make the screen take another path through its construction, as with the gold and
// credits variants of KRBuyDlg, because each path can look up other keys.
struct ScreenLayout {
    // Used only in the failure trace, so it may carry a note on the variant in brackets.
    const char* screenClass;
    // The bare file name with its extension. It must equal a key of the layout config and also the
    // name the built layer reports, so a folder in front of it would fail both checks.
    const char* layoutFile;
    // Builds the screen the way the game does; the test adds it to the running scene.
    std::function<eng::Node*()> build;
    // Keys looked up while the screen is built or during its first two frames are caught without
    // being listed. Only those needed later, such as buttons compared in a click handler, belong
    // here, and the list may be empty.
    std::vector<LaterKey> laterKeys;
};

// The table is made once, on the first call, but its build functions run later, one at a time
// inside the test. That matters because they need the fixture's search paths and a running
// platform fake, and because some of them change the language for a moment.
const std::vector<ScreenLayout>& kScreens() {
    static const std::vector<ScreenLayout> screens = {
        {"TovaEditorBaseLayer (game scene backdrop)", "BG.xml", [] { return TovaEditorBaseLayer::create("BG.xml"); },
         {}},
        {"KRSelectRolePanel", "SelectRolePanel.xml",
         [] {
             // Registered by the game scene at start.
             eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Random.ExportJson");
             // The armature file is registered first, since the game scene that normally does it
             // isn't running here and the panel is built from a layout that may refer to it.
             return KRSelectRolePanel::create(KRRoleListDialogs::make());
         },
         {{"btn", "closeBtn"}, {"btn", "randomBtn"}}},
        {"KRSelectRole", "Hero.xml", [] { return KRSelectRole::create(*TovaRole::getRoleInfo(86)); }, {}},
        {"KRBuyDlg (gold)", "BuyDlg.xml", [] { return KRBuyDlg::create(*TovaRole::getRoleInfo(9)); },
         {{"label", "pxNum"}, {"btn", "okBtn"}, {"btn", "closeBtn"}}},
        {"KRBuyDlg (credits)", "BuyDlg.xml", [] { return KRBuyDlg::create(*TovaRole::getRoleInfo(18)); },
         {{"label", "goldNum"}}},
        {"KRNullGold", "NullGold.xml", [] { return KRNullGold::create(); }, {{"btn", "closeBtn"}}},
        {"KRNullPX", "NullPX.xml", [] { return KRNullPX::create(); }, {{"sprite", "content"}, {"btn", "closeBtn"}}},
        {"KRGoldDesc", "GoldDesc.xml", [] { return KRGoldDesc::create(); }, {{"btn", "closeBtn"}}},
        {"KRSetting", "SettingPanel2.xml", [] { return KRSetting::create(); },
         {{"btn", "closeBtn"}, {"btn", "evaluateBtn"}, {"btn", "developerBtn"}}},
        {"KRDeveloper", "Developer.xml", [] { return KRDeveloper::create(); }, {{"btn", "closeBtn"}}},
        {"KRPromptDlg (guest)", "Prompt.xml", [] { return KRPromptDlg::create(0); }, {{"btn", "closeBtn"}}},
        {"KRPromptDlg (rank)", "Prompt.xml", [] { return KRPromptDlg::create(2); }, {}},
        {"KRPXLoginOrSignin2", "PXLoginOrSignin2.xml", [] { return KRPXLoginOrSignin2::create(); },
         {{"btn", "loginBtn"}, {"btn", "signinBtn"}, {"btn", "closeBtn"}}},
        {"KRPXLoginOrSignin3", "PXLoginOrSignin3.xml", [] { return KRPXLoginOrSignin3::create(); },
         {{"btn", "loginBtn"}, {"btn", "signinBtn"}, {"btn", "closeBtn"}}},
        {"KRAD1", "AD1.xml",
         [] {
             PXAdsData ads;
             ads.games = {{1, "a", "icon-a", "Game A", "pic-a"}, {2, "b", "icon-b", "Game B", "pic-b"}};
             return KRAD1::create(ads);
         },
         {{"btn", "closeBtn"}, {"btn", "iconBtn01"}, {"btn", "iconBtn11"}}},
        {"KRAD2", "AD2.xml",
         [] {
             // Platforms are filled here as well as games, unlike in the KRAD1 row, so that this
             // screen has data for both lists when it is built.
             PXAdsData ads;
             ads.platforms = {{"platform-pic"}};
             ads.games = {{1, "a", "icon-a", "Game A", "pic-a"}, {2, "b", "icon-b", "Game B", "pic-b"}};
             return KRAD2::create(ads);
         },
         {{"btn", "closeBtn"}, {"btn", "iconBtn01"}, {"btn", "iconBtn11"}}},
        {"KRGameUI", "GameUI.xml", [] { return KRGameUI::create(); },
         {{"sprite", "left"}, {"sprite", "right"}, {"label", "score"}, {"label", "goldBonus"}}},
        {"KRGuideTips", "GuideTips.xml", [] { return KRGuideTips::create(); }, {{"btn", "ok"}}},
        {"KRRevive", "Revive.xml", [] { return KRRevive::create(); },
         {{"btn", "closeBtn"}, {"btn", "adBtn4"}, {"btn", "pxBtn4"}, {"label", "PX"}, {"label", "px4"}}},
        {"KRNullPXForGameScene", "NullPXForGameScene.xml", [] { return KRNullPXForGameScene::create(); },
         {{"btn", "OKBtn"}, {"btn", "closeBtn"}}},
        {"KRPXLoginOrSignin", "PXLoginOrSignin.xml", [] { return KRPXLoginOrSignin::create(2); },
         {{"btn", "loginBtn"}, {"btn", "signinBtn"}, {"btn", "closeBtn"}, {"sprite", "content"}}},
        {"KRRankPanel", "RankPanel.xml", [] { return KRRankPanel::create(); },
         {{"btn", "helpBtn"}, {"btn", "closeBtn"}, {"btn", "challengeBtn"}}},
        {"KRRankUser", "RankUser.xml",
         [] {
             RankUserInfo other;
             other.uid = 101;
             other.name = "player";
             return KRRankUser::create(other);
         },
         {{"btn", "challengeBtn"}, {"sprite", "challenge"}}},
        {"RankWeekPanel", "RankWeekPanel.xml", [] { return RankWeekPanel::create(); }, {{"btn", "okBtn"}}},
        {"RankWeekPanel_cell", "RankWeekPanel_cell.xml",
         [] {
             RankUserInfo other;
             other.uid = 101;
             return RankWeekPanel_cell::create(other);
         },
         {}},
        {"KRRankBonus (daily)", "RankDayBonus_EN.xml", [] { return KRRankBonus::create(false, {"", 3, 50, 1}); },
         {{"btn", "okBtn"}}},
        {"KRRankBonus (weekly)", "RankWeekBonus_EN.xml", [] { return KRRankBonus::create(true, {"", 2, 300, 1}); },
         {{"btn", "okBtn"}}},
        {"KRRankBonus (daily, Chinese)", "RankDayBonus_CN.xml",
         [] {
             // The language has to change before the dialog is created, because the layout file,
             // _CN or _EN, is chosen during creation. Setting the platform's text alone isn't
             // enough: initLocalLanguage has to run again to take it over.
             PlatformFake::instance().setText("PXGetLanguage", "zh-CN");
             KRGameHelper::initLocalLanguage();
             eng::Node* dlg = KRRankBonus::create(false, {"", 3, 50, 1});
             // Undoes the switch once the dialog exists, which keeps the layout it was built from.
             // Left in place, the switch would reach later rows, and KRRankRules, for one, would
             // no longer report the RankRules_EN.xml its row expects.
             PlatformFake::instance().setText("PXGetLanguage", "");
             KRGameHelper::initLocalLanguage();
             return dlg;
         },
         {{"btn", "okBtn"}}},
        {"KRRankBonus (weekly, Chinese)", "RankWeekBonus_CN.xml",
         [] {
             PlatformFake::instance().setText("PXGetLanguage", "zh-CN");
             KRGameHelper::initLocalLanguage();
             // The first argument picks the weekly dialog and so RankWeekBonus instead of
             // RankDayBonus; together with the language this makes four layouts, each with a row
             // of its own.
             eng::Node* dlg = KRRankBonus::create(true, {"", 2, 300, 1});
             PlatformFake::instance().setText("PXGetLanguage", "");
             KRGameHelper::initLocalLanguage();
             return dlg;
         },
         {{"btn", "okBtn"}}},
        {"KRScoreException", "ScoreException.xml", [] { return KRScoreException::create(KRScoreException::kScoreZero); },
         {{"btn", "okBtn"}, {"btn", "closeBtn"}}},
        {"KRRankRules", "RankRules_EN.xml", [] { return KRRankRules::create(2); },
         {{"btn", "closeBtn"}, {"label", "curPXDay"}, {"label", "curPXWeek"}, {"label", "dayDesc"},
          {"label", "week1Desc"}, {"label", "week2Desc"}, {"label", "targetRank"}, {"label", "targetPXDay"},
          {"label", "targetPXWeek"}, {"layer", "targetLayer"}}},
        {"KRRankRules (Chinese)", "RankRules_CN.xml",
         [] {
             PlatformFake::instance().setText("PXGetLanguage", "zh-CN");
             KRGameHelper::initLocalLanguage();
             // Built with 1 where the English row passes 2. The later keys differ to match: this
             // row asks for the sprite "first", the other for the layer "targetLayer", so the two
             // have to be changed together with their arguments.
             eng::Node* dlg = KRRankRules::create(1);
             PlatformFake::instance().setText("PXGetLanguage", "");
             KRGameHelper::initLocalLanguage();
             return dlg;
         },
         {{"btn", "closeBtn"}, {"label", "curPXDay"}, {"label", "curPXWeek"}, {"label", "dayDesc"},
          {"label", "week1Desc"}, {"label", "week2Desc"}, {"label", "targetRank"}, {"label", "targetPXDay"},
          {"label", "targetPXWeek"}, {"sprite", "first"}}},
        {"KRMainUI", "MainUI.xml",
         [] {
             // Registered by the game scene at start.
             eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Logo.ExportJson");
             return KRMainUI::create();
         },
         {{"btn", "showGold"}, {"btn", "showPX"}, {"btn", "PXBtn"}, {"btn", "rankBtn"}, {"btn", "challengeBtn"},
          {"btn", "startBtn"}, {"btn", "settingBtn"}, {"btn", "roleBtn"}, {"btn", "roleBtn2"}, {"label", "PX"},
          {"label", "gold"}, {"label", "bestScore"}, {"sprite", "pxBtnPg"}, {"sprite", "best"},
          {"sprite", "rankBack"}, {"sprite", "challengeBack"}, {"sprite", "roleText"}, {"armature", "logo"}}},
        {"KROpenSoundTips", "OpenSoundTips.xml",
         [] {
             eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Role1.ExportJson");
             return KROpenSoundTips::create();
         },
         {{"armature", "role"}}},
        {"KRResultUI", "ResultUI.xml",
         [] {
             // The result screen draws on several armatures, so all of them are registered before
             // it is created. The prefix AE_ is part of the listed names and not added by the
             // loop, because "video" has none: "AE_Crown" becomes
             // GameImage/Armature/AE_Crown.ExportJson.
             for (const char* name : {"AE_Role1", "AE_Crown", "AE_gift", "video", "AE_Fireworks", "AE_NewRecord"})
                 eng::ArmatureDataManager::instance().addArmatureFileInfo(std::string("GameImage/Armature/") +
                                                                          name + ".ExportJson");
             return KRResultUI::create();
         },
         {{"btn", "homeBtn"}, {"btn", "restartBtn"}, {"btn", "homeBtn2"}, {"btn", "roleBtn"}, {"btn", "giftBtn"},
          {"btn", "rankBtn"}, {"armature", "giftArmature"}, {"armature", "record"}, {"armature", "hero"},
          {"label", "giftTime0"}, {"label", "giftTime00"}, {"label", "giftTime"}, {"label", "giftTime1"},
          {"label", "giftTime2"}, {"label", "score"}, {"label", "bestScore"}, {"sprite", "giftTimeUp"},
          {"sprite", "giftBg"}, {"sprite", "logoBg"}, {"sprite", "overLogo"}, {"sprite", "newRecordLogo"},
          {"sprite", "paper"}, {"sprite", "roleContent"}, {"layer", "newLayer"}, {"layer", "giftLayer"},
          {"layer", "layerLeft"}, {"layer", "layerRight"}, {"layer", "layerUp"}, {"layer", "layerDown"}}},
        {"KRGiftPanel", "GiftPanel.xml", [] { return KRGiftPanel::create(9, false); },
         {{"layer", "wait"}, {"layer", "timeUp"}, {"layer", "finish"}, {"label", "waitTime0"},
          {"label", "waitTime1"}, {"label", "waitTime2"}, {"armature", "finishRole"}, {"btn", "closeBtn"},
          {"btn", "waitBtn"}, {"btn", "timeUpBtn"}, {"btn", "finishBtn"}, {"btn", "shareBtn"}}},
        {"KRGiftPanel (finished)", "GiftPanel.xml",
         [] {
             // The same panel and role as the row above, but built with the finished flag set,
             // which needs the armature of role 9. The later keys are already covered by that row,
             // so only the lookups of this construction path are of interest here.
             eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Role9.ExportJson");
             return KRGiftPanel::create(9, true);
         },
         {}},
        {"KRChallengePanel", "ChallengePanel.xml", [] { return KRChallengePanel::create(); },
         {{"btn", "helpBtn"}, {"btn", "closeBtn"}, {"btn", "rankBtn"}}},
        {"KRChallengeUser", "ChallengeUser.xml",
         [] {
             ChallengeRecordInfo won;
             // A status of 1 is a won challenge and 2 a lost one, as the two KRChallengeResult
             // rows show. The later keys include labels and sprites for the other states as well,
             // since a row of the list can change its state after it is built.
             won.status = 1;
             return KRChallengeUser::create(won);
         },
         {{"btn", "viewBtn"}, {"btn", "acceptBtn"}, {"label", "time"}, {"label", "timeOut"}, {"label", "failure"},
          {"sprite", "waiting"}, {"sprite", "accept"}, {"sprite", "new"}}},
        {"KRChallengeThem", "ChallengeThem.xml", [] { return KRChallengeThem::create({}); },
         {{"btn", "moreBtn"}, {"btn", "icon0"}, {"btn", "icon4"}}},
        {"KRChallengeRules", "ChallengeRules_EN.xml", [] { return KRChallengeRules::create(); }, {{"btn", "closeBtn"}}},
        {"KRChallengeRules (Chinese)", "ChallengeRules_CN.xml",
         [] {
             PlatformFake::instance().setText("PXGetLanguage", "zh-CN");
             KRGameHelper::initLocalLanguage();
             eng::Node* dlg = KRChallengeRules::create();
             PlatformFake::instance().setText("PXGetLanguage", "");
             KRGameHelper::initLocalLanguage();
             return dlg;
         },
         {{"btn", "closeBtn"}}},
        {"KRChanllengeInvitation", "ChallengeInvitation.xml", [] { return KRChanllengeInvitation::create({}); },
         {{"btn", "closeBtn"}, {"btn", "PXBtn"}, {"btn", "nullPXBtn"}, {"btn", "challengeBtn"},
          {"sprite", "PXSelect"}, {"sprite", "nullPXSelect"}}},
        {"KRChallengeAccept", "ChallengeAccept.xml", [] { return KRChallengeAccept::create({}); },
         {{"btn", "closeBtn"}, {"btn", "acceptBtn"}, {"sprite", "accept"}, {"label", "time"}}},
        {"KRChallengeWait", "ChallengeWait.xml", [] { return KRChallengeWait::create({}); },
         {{"btn", "closeBtn"}, {"btn", "OKBtn"}, {"label", "time"}}},
        {"KRChallengeResult (won)", "ChallengeResult.xml",
         [] {
             // Won and lost records share ChallengeResult.xml, and the status decides which parts
             // of it the dialog touches. The won one also gets a stake, so that there is an amount
             // to show.
             ChallengeRecordInfo won;
             won.status = 1;
             won.stake = 5;
             return KRChallengeResult::create(won);
         },
         {{"btn", "closeBtn"}, {"btn", "challengeBtn"}, {"btn", "shareBtn"}}},
        {"KRChallengeResult (lost)", "ChallengeResult.xml",
         [] {
             // Only the construction differs from the won row, so the button keys aren't repeated.
             ChallengeRecordInfo lost;
             lost.status = 2;
             return KRChallengeResult::create(lost);
         },
         {}},
        {"KRShareScore", "ShareScore.xml",
         [] {
             eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Role1.ExportJson");
             return KRShareScore::create(7, 1);
         },
         {}},
        {"KRShareRole", "ShareRole.xml",
         [] {
             // The armature goes with the role number passed to create: AE_Role1 for role 1, as
             // AE_Role9 goes with role 9 in the gift panel. Another number here means registering
             // another file.
             eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Role1.ExportJson");
             return KRShareRole::create(1);
         },
         {}},
        {"KRShareChallenge", "ShareChallenge.xml", [] { return KRShareChallenge::create("", "", "rival"); }, {}},
        {"KRPaperTips", "PaperTips.xml", [] { return KRPaperTips::create(nullptr); },
         {{"layer", "discount"}, {"layer", "near"}, {"layer", "share"}, {"layer", "challenge"}, {"layer", "task"},
          {"layer", "login"}, {"layer", "shake"}, {"layer", "video"}, {"layer", "moreGame"}, {"layer", "rate"},
          {"armature", "discountRole"}, {"label", "discountOriginPrice"}, {"label", "discountCurPrice"},
          {"label", "discountTime1"}, {"label", "discountTime2"}, {"sprite", "discountIcon"},
          {"armature", "taskRole"}, {"label", "taskTime1"}, {"label", "taskTime2"}, {"label", "task1"},
          {"label", "task2"}, {"label", "task3"}, {"sprite", "moreGameIcon"}}},
        {"KRPaperTips2", "PaperTips2.xml", [] { return KRPaperTips2::create(); },
         {{"layer", "tip1"}, {"layer", "tip2"}, {"layer", "tip3"}, {"layer", "tip4"}, {"layer", "tip5"},
          {"layer", "tip6"}, {"layer", "tip7"}, {"layer", "tip8"}, {"layer", "tip9"}, {"layer", "tip10"},
          {"sprite", "tip9CN"}, {"sprite", "tip9EN"}, {"sprite", "tip10CN"}, {"sprite", "tip10EN"}}},
    };
    return screens;
}

// Every text the code asks for, with the printf conversions it fills ("" for plain texts).
const std::map<std::string, std::string>& kTexts() {
    // The value lists the conversions in the order the caller passes its arguments, in the letters
    // conversionsOf returns. "ddd" for time_h_m_s therefore means three integers, whatever their
    // width: "%02d" and "%d" both count as d.
    static const std::map<std::string, std::string> texts = {
        {"rewardBody", ""},        {"rewardAction", ""},      {"task1", "d"},
        {"task2", ""},             {"task3", "d"},            {"shareTitle", ""},
        {"shareContent", "d"},     {"videoTitle", ""},        {"videoContent", ""},
        {"time_h_m_s", "ddd"},     {"countdown", ""},         {"freshWeekTip1", ""},
        {"freshWeekTip2", ""},     {"CannotChallengeGuest", ""}, {"score0Content1", ""},
        {"score0Content2", ""},    {"shareChallenge", "s"},   {"manifestoLanguage", ""},
        {"timeout", ""},           {"challengeWin", ""},      {"challengeLose", ""},
        {"Received1", ""},         {"Received2", ""},         {"Received3", ""},
    };
    return texts;
}

// The printf conversions of `text` in order, one letter each ("d" for d and i); "%%" is none.
// Returns "?" for a conversion a caller could not fill safely.
std::string conversionsOf(const std::string& text) {
    // The scan goes from one percent sign to the next, steps over flags, width and precision, and
    // records the letter that ends the conversion. Length modifiers aren't stepped over, so "%ld"
    // gives "?", and so does "%*d", which would take an extra argument.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            // Jumps onto the second sign so that it isn't read as the start of a conversion.
            // Without this, "100%% of %s" would go on with "% of": the space counts as a flag, the
            // "o" is unknown, and a false "?" would come before the "s".
            i = j;
            continue;
        }
        while (j < text.size() && std::string("-+ #0123456789.").find(text[j]) != std::string::npos) ++j;
        // The text ended inside a conversion, as in "50%" or "50%2". Nothing is left to scan, so
        // the letters found so far are returned with the mark added.
        if (j >= text.size()) return out + "?";
        const char c = text[j];
        // Integers are folded into one letter because d and i take the same argument in printf.
        // Strings and floating-point values keep theirs, and anything else becomes "?", which
        // matches no entry of kTexts.
        out += (c == 'd' || c == 'i') ? 'd' : (c == 's' || c == 'f') ? c : '?';
        // Leaves i on the conversion letter; the loop's own increment then moves past it.
        i = j;
    }
    return out;
}

class ContentCheckTest : public UiTest {
protected:
    // Shipped files only (authored, then generated): nothing of the test's own content folder.
    void SetUp() override { eng::FileUtils::instance().setSearchPaths({MR_AUTHORED_ASSETS_DIR, MR_GENERATED_ASSETS_DIR}); }
};

// Plain TEST without the fixture, since the function works on the string alone and needs no
// content folder.
TEST(ContentConversionsTest, FindsPrintfConversions) {
    EXPECT_EQ(conversionsOf("%02d:%02d:%02d"), "ddd");
    EXPECT_EQ(conversionsOf("100%% of %s, %i"), "sd");
    // In printf, %n writes through its argument instead of reading it, so it must never pass for a
    // conversion that a text may hold.
    EXPECT_EQ(conversionsOf("%n"), "?");
    EXPECT_EQ(conversionsOf("50%"), "?");
    EXPECT_EQ(conversionsOf("plain"), "");
}

// Goes through each layout listed in UIEditorDesc.xml, whether a screen uses it or not. Creating a
// layer gives back a layer even if single rows were left out, so the test reads the log to learn
// about those.
TEST_F(ContentCheckTest, EveryDescribedLayoutReadsAndBuildsWithoutSkippedRows) {
    const auto& descs = TovaEditorConfig::getInstance()->getDescs();
    // With no descriptions the loop below would check nothing and the test would pass.
    ASSERT_FALSE(descs.empty());
    for (const auto& [name, desc] : descs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty()) << "a row of UIEditorDesc.xml has attributes before its name";
        // A size of 0 would mean that the description lacks its width or holds one that can't be
        // used.
        EXPECT_GT(desc.width, 0.f);
        EXPECT_GT(desc.height, 0.f);
        EXPECT_TRUE(eng::FileUtils::instance().isFileExist("TovaEditor/" + name));
        // The rows are needed by the creation and the row check below, so the test stops here when
        // they are absent. The file check before it tells a file that isn't there from one that is
        // there but gave no rows.
        ASSERT_EQ(TovaEditorConfig::getInstance()->getDatas().count(name), 1u) << "file missing or broken";
        // Cleared just before the layer is built, so that the lines read below belong to this
        // layout and not to the one before.
        harness.clearLog();
        TovaEditorBaseLayer* layer = TovaEditorBaseLayer::create(name);
        ASSERT_NE(layer, nullptr);
        harness.scene()->addChild(layer);
        for (const std::string& line : harness.logLines()) {
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
            // rfind with position 0 can match only at the start of the line, so this rejects lines
            // that begin with "multi " and lets the word pass anywhere else. Otherwise it returns
            // npos, which isn't 0.
            EXPECT_NE(line.rfind("multi ", 0), 0u) << line;
        }
        // Rows of these two types are looked for in the parsed data, so the check doesn't depend
        // on the log mentioning them.
        for (const EditorData& row : TovaEditorConfig::getInstance()->getDataByName(name)) {
            EXPECT_NE(row.type, "Particle") << "particle rows are not built: " << row.key;
            EXPECT_NE(row.type, "xiaoguotu") << "effect rows are not built: " << row.key;
        }
        // Each layer leaves the scene before the next is built, so the layouts don't pile up
        // there.
        layer->removeFromParent();
    }
}

// Builds each screen of the table from its shipped layout, runs two frames and then makes the
// later lookups by hand. A getter that finds no such key reports to the observer, which collects
// the miss with its layout and registry, so a renamed key in a layout shows up here by name.
TEST_F(ContentCheckTest, EveryScreenFindsEveryKeyItLooksUp) {
    std::vector<std::string> misses;
    // The observer is set on the class and not on a layer, so it is in place before a screen
    // exists and hears the lookups made inside its construction.
    TovaEditorBaseLayer::setMissingKeyObserver(
        [&](const std::string& layout, const char* registry, const std::string& key) {
            misses.push_back(layout + ": " + registry + " \"" + key + "\"");
        });
    for (const ScreenLayout& screen : kScreens()) {
        SCOPED_TRACE(std::string(screen.screenClass) + " / " + screen.layoutFile);
        // The two checks look at separate tables: a layout can be listed with its size and still
        // have no rows because its file is absent or broken. Both are EXPECTs, so a failure here
        // doesn't keep the build below from being tried.
        EXPECT_EQ(TovaEditorConfig::getInstance()->getDescs().count(screen.layoutFile), 1u)
            << "not listed in UIEditorDesc.xml";
        EXPECT_EQ(TovaEditorConfig::getInstance()->getDatas().count(screen.layoutFile), 1u)
            << "layout file missing or broken";
        // Has to come before the build, whose lookups count. It also drops what the previous
        // screen may have looked up while it was being removed, so that a miss isn't charged to
        // the wrong screen.
        misses.clear();
        eng::Node* node = screen.build();
        ASSERT_NE(node, nullptr);
        harness.scene()->addChild(node);
        harness.step(2);  // lookups made on entering and in the first frames count too
        // The table hands out plain nodes, while the getters below belong to the layout-built base
        // class. A node of another kind gives null here and ends the test.
        auto* layer = dynamic_cast<TovaEditorBaseLayer*>(node);
        ASSERT_NE(layer, nullptr);
        // Catches a screen that loads another file than its row says, for example a Chinese
        // variant that was built with the English layout because the language switch had no
        // effect.
        EXPECT_EQ(layer->getLayoutName(), screen.layoutFile);
        // The results are dropped on purpose: the lookup itself is the check, since a missing key
        // reaches the observer. A key has to be in the registry named with it, so a label listed
        // as a sprite counts as a miss.
        for (const LaterKey& later : screen.laterKeys) {
            const std::string r = later.registry;
            if (r == "armature") layer->getArmatureByKey(later.key);
            else if (r == "label") layer->getLabelByKey(later.key);
            else if (r == "sprite") layer->getSpriteByKey(later.key);
            else if (r == "9sprite") layer->get9SpriteByKey(later.key);
            else if (r == "btn") layer->getBtnByKey(later.key);
            else if (r == "particle") layer->getParticleByKey(later.key);
            else if (r == "layer") layer->getLayerByKey(later.key);
            else ADD_FAILURE() << "unknown registry " << r;
        }
        // Checked once after all lookups, so one failure prints every missing key of the screen
        // together.
        EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
        node->removeFromParent();
        // Runs a frame without the screen before the next one is built.
        harness.step();
    }
    TovaEditorBaseLayer::setMissingKeyObserver(nullptr);
}

// Works in two passes. The first takes the texts the code asks for and compares both languages
// with the conversions their callers fill; the second takes all texts of the file and compares the
// languages with each other.
TEST_F(ContentCheckTest, EveryTextExistsInBothLanguagesWithItsPlaceholders) {
    const auto& texts = TovaLanguage::getInstance()->getTexts();
    // An empty table would leave the second pass with nothing to check.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.count(""), 0u) << "a row of language.xml has attributes before its key";
    for (const auto& [key, conversions] : kTexts()) {
        SCOPED_TRACE(key);
        auto it = texts.find(key);
        // Must stop the test, because the lines below read through the iterator.
        ASSERT_NE(it, texts.end()) << "missing from language.xml";
        EXPECT_FALSE(it->second.cn.empty());
        EXPECT_FALSE(it->second.en.empty());
        // Order counts as well as kind, since printf takes its arguments in sequence. A text with
        // "%s" before "%d" gives "sd" and fails against "ds", even though it holds the same
        // conversions; a translation can't swap them.
        EXPECT_EQ(conversionsOf(it->second.cn), conversions);
        EXPECT_EQ(conversionsOf(it->second.en), conversions);
    }
    // Texts nobody asks for yet must still be usable in both languages and plain or matched.
    for (const auto& [key, text] : texts) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(text.cn.empty());
        EXPECT_FALSE(text.en.empty());
        // No caller is known here to say which conversions to expect, so the two languages are
        // held against each other: "%d" in one and "%s" in the other gives "d" against "s" and
        // fails, while two plain texts agree on "".
        EXPECT_EQ(conversionsOf(text.cn), conversionsOf(text.en));
    }
}

}  // namespace
