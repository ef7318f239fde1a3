// Platform notices: each entry (any thread) copies its arguments and posts; on the game thread
// the payload is built and the named game event is dispatched.
#include "ads/KRRefValue.h"
#include "app/KRGameHelper.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformPayloads.h"

void KRIosAndroid::PXEventCloseUserCenter() {
    postToGameThread([](KRIosAndroid&) { KRGameHelper::pushEvent("Event_ClosePXUserCenter", nullptr); });
}

void KRIosAndroid::PXEventLoginStateChanged(int state) {
    postToGameThread([state](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_LoginStateChanged", KRIntValue::create(state));
    });
}

void KRIosAndroid::PXEventCreditChanged(int credit) {
    postToGameThread([credit](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_PXCreditChange", KRIntValue::create(credit));
    });
}

void KRIosAndroid::PXEventCloseLBSByChallenge(int value) {
    postToGameThread([value](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_CloseLBSByChallenge", KRIntValue::create(value));
    });
}

void KRIosAndroid::PXEventShakeFindUser(const std::string& text) {
    postToGameThread([text](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_PXShakeFindUser", KRStringValue::create(text));
    });
}

void KRIosAndroid::PXEventDefaultPageAcceptedChallenge(const std::string& json) {
    postToGameThread([json](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_PXDefaultPageAcceptedChallenge",
                               KRVariantValue::create(eng::Value(KRPlatformPayloads::acceptedChallenge(json))));
    });
}

void KRIosAndroid::PXEventDefaultPageInvitedChallenge(const std::string& json) {
    postToGameThread([json](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_PXDefaultPageInvitedChallenge",
                               KRVariantValue::create(eng::Value(KRPlatformPayloads::invitedChallenge(json))));
    });
}

void KRIosAndroid::PXEventAcceptMission() {
    postToGameThread([](KRIosAndroid&) { KRGameHelper::pushEvent("Event_PXAcceptMission", nullptr); });
}

void KRIosAndroid::PXEventReceivePush(const std::string& type, const std::string& value) {
    postToGameThread([type, value](KRIosAndroid&) {
        KRGameHelper::pushEvent("Event_PushReceive",
                               KRVariantValue::create(eng::Value(KRPlatformPayloads::pushReceived(type, value))));
    });
}
