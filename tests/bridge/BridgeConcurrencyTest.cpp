// Many Java threads answering at once through the real entry points, while the game thread
// keeps requesting and draining: every completion comes exactly once, with its own answer.
#include <chrono>
#include <string>
#include <vector>

#include "events/KRRefValue.h"
#include "app/ParamHelper.h"
#include "engine/director/Director.h"
#include "tests/bridge/BridgeTestFixture.h"

namespace {

TEST_F(BridgeTest, EightJavaThreadsAnsweringTenThousandRequestsLoseAndDoubleNothing) {
    constexpr int kRequests = 10000;
    constexpr int kThreads = 8;
    std::vector<int> arrivals(kRequests, 0);
    std::vector<std::string> wrong;
    int total = 0;
    auto arrived = [&](int i, bool matches, const std::string& got) {
        ++arrivals[i];
        ++total;
        if (!matches) wrong.push_back("request " + std::to_string(i) + " got '" + got + "'");
    };

    // Frames run far faster than game time here: no request may time out meanwhile.
    ParamHelper::getInstance()->setValueByKey(KRIosAndroid::kRequestTimeoutParam, 1e9f);
    activity.startAnswerers(kThreads);
    KRIosAndroid& platform = *KRIosAndroid::GetInstance();
    for (int i = 0; i < kRequests; ++i) {
        const std::string key = "k" + std::to_string(i);
        switch (i % 3) {
            case 0:
                platform.PXAsyncGetUserKV(key.c_str(), [&arrived, i, key](bool ok, const std::string& text) {
                    arrived(i, ok && text == "got:" + key, text);
                });
                break;
            case 1: {
                const std::string value = "v" + std::to_string(i * 7);
                platform.PXAsyncSetUserKV(key.c_str(), value.c_str(), [&arrived, i, key, value](bool ok, const std::string& text) {
                    arrived(i, ok && text == "set:" + key + "=" + value, text);
                });
                break;
            }
            default:
                platform.PXAsyncOtherUserInfo(i, [&arrived, i](bool ok, const OtherUserInfo& info) {
                    arrived(i, ok && info.name == "u" + std::to_string(i), info.name);
                });
        }
        if (i % 50 == 49) step();  // frames go on while the answers come in
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (total < kRequests && std::chrono::steady_clock::now() < deadline) step();
    const int given = activity.stopAnswerers();
    step();  // anything still queued, and nothing more

    EXPECT_EQ(given, kRequests);
    EXPECT_EQ(total, kRequests);
    int lost = 0, doubled = 0;
    for (int n : arrivals) {
        lost += n == 0;
        doubled += n > 1;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(doubled, 0);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " mismatched, first: " << wrong.front();
    EXPECT_EQ(platform.pendingRequestCount(), 0u);
    EXPECT_EQ(eng::Director::instance().gameThreadQueue().pending(), 0u);
    ParamHelper::destroyInstance();
}

// Notices may come before the game has made the facade: the first of them makes it, once.
TEST_F(BridgeTest, NoticesFromJavaThreadsBeforeTheFacadeExistsAllArriveOnce) {
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    std::vector<int> seen(kThreads * kEach, 0);
    int outOfRange = 0;
    eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    events.addCustomEventListener("Event_PXCreditChange", [&](eng::EventCustom* e) {
        const int credit = static_cast<KRIntValue*>(e->getUserData())->getRefValue();
        if (credit < 0 || credit >= int(seen.size())) {
            ++outOfRange;
        } else {
            ++seen[size_t(credit)];
        }
    });
    activity.sendCreditNoticesFromThreads(kThreads, kEach);
    step();
    events.removeCustomEventListeners("Event_PXCreditChange");

    int lost = 0, doubled = 0;
    for (int n : seen) {
        lost += n == 0;
        doubled += n > 1;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(outOfRange, 0);
}

}  // namespace
