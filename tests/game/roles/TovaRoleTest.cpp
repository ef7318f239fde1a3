/*
 * Checks the role catalogue and the player's progress through it: which roles are owned, which one
 * is current and which have been played. Grants and selections go through TovaRole's static calls
 * and are written to the user defaults, and startProcess then reads them back as a new start
 * would. Since TovaRole and the store are shared by the process, the order of calls within a test
 * matters. The last test follows the current role into the sound helper, where the recording audio
 * backend shows which file was played.
 */
#include "roles/TovaRole.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/KRGameHelper.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/io/UserDefaults.h"
#include "roles/KRSoundHelper.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"

namespace {

eng::UserDefaults& store() { return eng::UserDefaults::instance(); }

class TovaRoleTest : public ::testing::Test {
protected:
    // The harness member is already built when this runs, so the roles are read with the test
    // environment in place.
    void SetUp() override { startProcess(); }
    // What a new process reads from the store.
    static void startProcess() {
        // The tests keep this order of the two steps wherever they imitate a start. Calling it
        // again in the middle of a test shows what was really stored and not just held in memory.
        TovaRole::init();
        TovaRole::init_delay();
    }
    // Gives the ids in catalogue order, not in the order in which the roles were granted.
    static std::vector<int> ownedIds() {
        std::vector<int> ids;
        for (const RoleInfo& r : TovaRole::getRoles())
            if (r.owned) ids.push_back(r.id);
        return ids;
    }
    mrtest::Harness h;
};

TEST_F(TovaRoleTest, CatalogueHasEveryRoleOnceInDisplayOrderWithItsUnlock) {
    const auto& roles = TovaRole::getRoles();
    ASSERT_EQ(roles.size(), 100u);
    const std::vector<int> head = {12, 15, 20, 26, 28, 29, 16, 30, 3, 63, 4, 6, 11, 14, 19, 13, 67,
                                   1, 2, 5, 7, 8, 9, 10, 17, 18, 21, 22, 23, 24, 25, 27, 31};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(roles[i].id, head[i]) << i;
    // The head covers indexes 0 to 32; from there only the places around the gaps are checked. Ids
    // 63 and 67 already stand in the head, so 62 is at index 63, 64 at 64, 68 at 67 and 100 at 99.
    EXPECT_EQ(roles[63].id, 62);
    EXPECT_EQ(roles[64].id, 64);
    EXPECT_EQ(roles[66].id, 66);
    EXPECT_EQ(roles[67].id, 68);
    EXPECT_EQ(roles[99].id, 100);
    // A set drops duplicates, so 100 distinct ids in a list of 100 means that no role appears
    // twice.
    std::set<int> ids;
    for (const RoleInfo& r : roles) ids.insert(r.id);
    EXPECT_EQ(ids.size(), 100u);

    // Kind and price: counts per (kind, price) and a few spot checks.
    std::map<std::pair<RoleTarget, int>, int> counts;
    for (const RoleInfo& r : roles) ++counts[{r.target, r.price}];
    // The counts add up to the 100 roles: 22 that are not sold, 39 for gold and 39 for credits.
    // Whole maps are compared, so an unexpected kind or price fails as well as a wrong count.
    const std::map<std::pair<RoleTarget, int>, int> expected = {
        {{RoleTarget::Included, 0}, 17}, {{RoleTarget::Free, 0}, 2},      {{RoleTarget::Login, 0}, 1},
        {{RoleTarget::Shake, 0}, 1},     {{RoleTarget::Challenge, 0}, 1}, {{RoleTarget::Gold, 50}, 3},
        {{RoleTarget::PXCredits, 10}, 4}, {{RoleTarget::Gold, 100}, 4},   {{RoleTarget::PXCredits, 20}, 4},
        {{RoleTarget::Gold, 200}, 4},    {{RoleTarget::PXCredits, 40}, 4}, {{RoleTarget::Gold, 300}, 4},
        {{RoleTarget::PXCredits, 50}, 16}, {{RoleTarget::Gold, 400}, 4},  {{RoleTarget::Gold, 500}, 8},
        {{RoleTarget::Gold, 900}, 4},    {{RoleTarget::PXCredits, 70}, 4}, {{RoleTarget::Gold, 1200}, 4},
        {{RoleTarget::PXCredits, 80}, 4}, {{RoleTarget::Gold, 1500}, 4},  {{RoleTarget::PXCredits, 90}, 3},
    };
    EXPECT_EQ(counts, expected);
    struct Spot {
        int id;
        RoleTarget target;
        int price;
    };
    // The counts would not notice two roles with their prices swapped, so single ids are checked
    // too.
    for (const Spot& s : {Spot{5, RoleTarget::Login, 0}, Spot{7, RoleTarget::Shake, 0},
                          Spot{8, RoleTarget::Challenge, 0}, Spot{64, RoleTarget::Gold, 500},
                          Spot{65, RoleTarget::PXCredits, 50}, Spot{77, RoleTarget::PXCredits, 50},
                          Spot{63, RoleTarget::Included, 0}, Spot{100, RoleTarget::PXCredits, 90}}) {
        SCOPED_TRACE(s.id);
        const RoleInfo* r = TovaRole::getRoleInfo(s.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->target, s.target);
        EXPECT_EQ(r->price, s.price);
    }

    // The file names carry the role's id, and the Chinese and English entries for the first sound
    // name the same file.
    const RoleInfo* r12 = TovaRole::getRoleInfo(12);
    EXPECT_EQ(r12->name, "role12");
    EXPECT_EQ(r12->armature, "AE_Role12");
    EXPECT_EQ(r12->oneSoundCn, "one12.mp3");
    EXPECT_EQ(r12->oneSoundEn, "one12.mp3");
    EXPECT_EQ(r12->twoSoundEn, "two12.mp3");
    EXPECT_EQ(r12->deadSoundEn, "dead12.mp3");
    EXPECT_EQ(r12->eatSoundEn, "eat12.mp3");
    EXPECT_EQ(r12->openSoundCn, "open12.mp3");
    // Ids run from 1 to 100, so the first value past either end gives null.
    EXPECT_EQ(TovaRole::getRoleInfo(0), nullptr);
    EXPECT_EQ(TovaRole::getRoleInfo(101), nullptr);
}

TEST_F(TovaRoleTest, FirstStartOwnsTheFreeAndIncludedRolesWithRoleOneCurrent) {
    const std::vector<int> expected = {12, 15, 20, 26, 28, 29, 16, 30, 3, 63, 4, 6, 11, 14, 19, 13, 67, 1, 2};
    EXPECT_EQ(ownedIds(), expected);
    // The 17 included roles and the 2 free ones.
    EXPECT_EQ(TovaRole::getHaveGetRoleNum(), 19);
    ASSERT_NE(TovaRole::getCurRole(), nullptr);
    EXPECT_EQ(TovaRole::getCurRole()->id, 1);
    EXPECT_EQ(TovaRole::getCurIndex(), 1);
    // Owned and used are separate: even the current role counts as unused until haveUseRole
    // records it.
    for (const RoleInfo& r : TovaRole::getRoles()) EXPECT_FALSE(r.used) << r.id;
    EXPECT_EQ(TovaRole::getMinGoldPrice(), 50);
    EXPECT_EQ(TovaRole::getMinPXPrice(), 10);
    EXPECT_FALSE(TovaRole::haveGetShakeRole());
    EXPECT_FALSE(TovaRole::haveGetChallengeRole());
    EXPECT_FALSE(TovaRole::isNewSelect());
    // The 39 gold and 39 credit roles, none of them owned yet. Role 9 is the first of them in
    // catalogue order, after 5, 7 and 8, which are not for sale.
    EXPECT_EQ(TovaRole::haveGoldPXCanBuyRole().size(), 78u);
    EXPECT_EQ(TovaRole::haveGoldPXCanBuyRole().front(), 9);
}

TEST_F(TovaRoleTest, GrantingAGoldRoleSelectsItAndMarksTheSelection) {
    TovaRole::getRole(9);
    EXPECT_EQ(TovaRole::getCurRole()->id, 9);
    EXPECT_EQ(TovaRole::getCurIndex(), 9);
    EXPECT_TRUE(TovaRole::isNewSelect());
    EXPECT_TRUE(TovaRole::getRoleInfo(9)->owned);
    // The store lists granted roles alone, in the order of granting; the 19 owned from the start
    // do not appear in it.
    EXPECT_EQ(store().getStringForKey("s_roleKey"), "9");
    TovaRole::getRole(10);
    EXPECT_EQ(store().getStringForKey("s_roleKey"), "9,10");

    startProcess();
    EXPECT_EQ(TovaRole::getCurRole()->id, 10);
    EXPECT_TRUE(TovaRole::getRoleInfo(9)->owned);
    EXPECT_TRUE(TovaRole::getRoleInfo(10)->owned);
    EXPECT_EQ(TovaRole::getMinGoldPrice(), 50);  // role 17 is still for sale
    // Three roles cost 50 gold. With 9, 10 and 17 owned none is left at that price, so the minimum
    // moves up to 100.
    TovaRole::getRole(17);
    EXPECT_EQ(TovaRole::getMinGoldPrice(), 100);
}

TEST_F(TovaRoleTest, PlatformGrantsSelectWithoutMarkingTheSelectionAndOnlyOnce) {
    // Unlike getRole, this leaves isNewSelect false, although it makes role 5 current and stores
    // it in the same way.
    TovaRole::haveLogin();
    EXPECT_EQ(TovaRole::getCurRole()->id, 5);
    EXPECT_EQ(TovaRole::getCurIndex(), 5);
    EXPECT_FALSE(TovaRole::isNewSelect());
    EXPECT_EQ(store().getStringForKey("s_roleKey"), "5");
    TovaRole::haveLogin();  // already owned: nothing more
    EXPECT_EQ(store().getStringForKey("s_roleKey"), "5");

    TovaRole::haveShake();
    TovaRole::haveChallenge();
    EXPECT_TRUE(TovaRole::haveGetShakeRole());
    EXPECT_TRUE(TovaRole::haveGetChallengeRole());
    EXPECT_EQ(store().getStringForKey("s_roleKey"), "5,7,8");
    // Each grant moves the selection, so the last one, role 8, ends up current.
    EXPECT_EQ(TovaRole::getCurRole()->id, 8);
    TovaRole::getRole(4242);  // unknown: nothing happens
    EXPECT_EQ(store().getStringForKey("s_roleKey"), "5,7,8");
}

TEST_F(TovaRoleTest, PlayedRolesAreRecordedOnce) {
    TovaRole::haveUseRole(12);
    TovaRole::haveUseRole(12);
    TovaRole::haveUseRole(15);
    // A negative id is not recorded, and neither is the second play of role 12, which leaves
    // "12,15".
    TovaRole::haveUseRole(-1);
    EXPECT_EQ(store().getStringForKey("s_usedRoleKey"), "12,15");
    startProcess();
    EXPECT_TRUE(TovaRole::getRoleInfo(12)->used);
    EXPECT_TRUE(TovaRole::getRoleInfo(15)->used);
    EXPECT_FALSE(TovaRole::getRoleInfo(20)->used);
}

TEST_F(TovaRoleTest, StoredListsReadWithSpacesAndJunk) {
    store().setStringForKey("s_roleKey", "9, 10,17,zz,,");
    store().setIntegerForKey("s_curIndexKey", 17);
    startProcess();
    EXPECT_TRUE(TovaRole::getRoleInfo(9)->owned);
    EXPECT_TRUE(TovaRole::getRoleInfo(10)->owned);
    EXPECT_TRUE(TovaRole::getRoleInfo(17)->owned);
    // The 19 roles owned from the start and the three ids that could be read. The space before 10
    // does no harm, and "zz" and the empty entries add nothing.
    EXPECT_EQ(TovaRole::getHaveGetRoleNum(), 22);
    EXPECT_EQ(TovaRole::getCurRole()->id, 17);
    EXPECT_EQ(TovaRole::getMinGoldPrice(), 100);

    const std::vector<int> others = TovaRole::getCanUseRoleExceptCurRole();
    // The 22 owned roles less the current one.
    EXPECT_EQ(others.size(), 21u);
    for (int id : others) EXPECT_NE(id, 17);
}

TEST_F(TovaRoleTest, AnUnknownCurrentIdFallsBackToRoleOne) {
    // Zero and 101 lie just outside the range of ids; the others are a negative number and one far
    // too large.
    for (int bad : {0, 101, -3, 4242}) {
        SCOPED_TRACE(bad);
        store().setIntegerForKey("s_curIndexKey", bad);
        startProcess();
        ASSERT_NE(TovaRole::getCurRole(), nullptr);
        EXPECT_EQ(TovaRole::getCurRole()->id, 1);
        EXPECT_EQ(TovaRole::getCurIndex(), 1);
        const std::vector<int> others = TovaRole::getCanUseRoleExceptCurRole();
        // Role 1 is among the 19 owned roles, so leaving it out as the current one gives 18.
        EXPECT_EQ(others.size(), 18u);
    }
    EXPECT_TRUE(h.loggedContaining("TovaRole: current role 4242 unknown"));

    // Text that is not a number under the index key must also end at role 1.
    store().setStringForKey("s_curIndexKey", "not a number");
    startProcess();
    EXPECT_EQ(TovaRole::getCurRole()->id, 1);
}

TEST_F(TovaRoleTest, VoicesFollowTheCurrentRoleAndTheDeviceLanguage) {
    KRSoundHelper::GetInstance()->setMusicOn(true);
    // Role 15 is one of the included roles, so it can be made current without a grant.
    TovaRole::saveCurIndex(15);
    PlatformFake::instance().setText("PXGetLanguage", "en");
    // Called after each change of the fake's language, so that the helper takes up the new one
    // before a voice is played.
    KRGameHelper::initLocalLanguage();
    TovaRole::playOneSound();
    TovaRole::playTwoSound();
    TovaRole::playDieSound();
    TovaRole::playEatSound();
    std::vector<std::string> played;
    for (const auto& c : h.audio().callsOf(eng::AudioCall::Kind::PlayEffect)) {
        played.push_back(c.path);
        EXPECT_FALSE(c.loop);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"SoundFiles/one15.mp3", "SoundFiles/two15.mp3",
                                                "SoundFiles/dead15.mp3", "SoundFiles/eat15.mp3"}));

    // Both variants share one file in the catalogue; give the Chinese one its own name to see
    // which one the language picks.
    PlatformFake::instance().setText("PXGetLanguage", "zh_CN");
    KRGameHelper::initLocalLanguage();
    // Writes through the returned pointer into the catalogue entry itself, which is why the next
    // playOneSound sees the new name.
    TovaRole::getRoleInfo(15)->oneSoundCn = "one15_cn.mp3";
    TovaRole::playOneSound();
    EXPECT_EQ(h.audio().callsOf(eng::AudioCall::Kind::PlayEffect).back().path, "SoundFiles/one15_cn.mp3");
    PlatformFake::instance().setText("PXGetLanguage", "en");
    KRGameHelper::initLocalLanguage();

    KRSoundHelper::GetInstance()->setMusicOn(false);
    // Drops the plays recorded so far, so that an empty list proves the switch silenced this one.
    h.audio().clear();
    TovaRole::playOneSound();
    EXPECT_TRUE(h.audio().callsOf(eng::AudioCall::Kind::PlayEffect).empty());
    // The sound helper is a shared instance, so the switch is put back on for whatever runs next.
    KRSoundHelper::GetInstance()->setMusicOn(true);
}

}  // namespace
