// Platform notices: each entry (any thread) copies its arguments and posts; on the game thread
// the payload is built and the named game event is dispatched on the event bus.
#include "events/KRRefValue.h"
#include "events/KREventBus.h"
#include "events/KREventNames.h"
#include "platform/KRIosAndroid.h"
#include "platform/KRPlatformPayloads.h"

// The event goes out with a null payload, so a listener for it has nothing to read and must not
// dereference what it is given.
void KRIosAndroid::PXEventCloseUserCenter() {
    postToGameThread([](KRIosAndroid&) { KREventBus::push(kEventClosePXUserCenter, nullptr); });
}

void KRIosAndroid::PXEventLoginStateChanged(int state) {
    // The state is captured by value, because the parameter is gone by the time the task runs on
    // the game thread.
    postToGameThread([state](KRIosAndroid&) {
        KREventBus::push(kEventLoginStateChanged, KRIntValue::create(state));
    });
}

void KRIosAndroid::PXEventCreditChanged(int credit) {
    postToGameThread([credit](KRIosAndroid&) {
        KREventBus::push(kEventPXCreditChange, KRIntValue::create(credit));
    });
}

void KRIosAndroid::PXEventCloseLBSByChallenge(int value) {
    postToGameThread([value](KRIosAndroid&) {
        KREventBus::push(kEventCloseLBSByChallenge, KRIntValue::create(value));
    });
}

void KRIosAndroid::PXEventShakeFindUser(const std::string& text) {
    // Capturing the reference parameter by value copies the string, so the caller may free or
    // change its own as soon as this call returns.
    postToGameThread([text](KRIosAndroid&) {
        KREventBus::push(kEventPXShakeFindUser, KRStringValue::create(text));
    });
}

void KRIosAndroid::PXEventDefaultPageAcceptedChallenge(const std::string& json) {
    // Only the raw JSON crosses threads. It is turned into the payload inside the task, so that
    // work happens on the game thread and the calling thread pays just for the copy.
    postToGameThread([json](KRIosAndroid&) {
        KREventBus::push(kEventPXDefaultPageAcceptedChallenge,
                               KRVariantValue::create(eng::Value(KRPlatformPayloads::acceptedChallenge(json))));
    });
}

void KRIosAndroid::PXEventDefaultPageInvitedChallenge(const std::string& json) {
    postToGameThread([json](KRIosAndroid&) {
        KREventBus::push(kEventPXDefaultPageInvitedChallenge,
                               KRVariantValue::create(eng::Value(KRPlatformPayloads::invitedChallenge(json))));
    });
}

void KRIosAndroid::PXEventAcceptMission() {
    postToGameThread([](KRIosAndroid&) { KREventBus::push(kEventPXAcceptMission, nullptr); });
}

void KRIosAndroid::PXEventReceivePush(const std::string& type, const std::string& value) {
    // Both strings are copied into the task and handed on together, so one event carries the type
    // with its value.
    postToGameThread([type, value](KRIosAndroid&) {
        KREventBus::push(kEventPushReceive,
                               KRVariantValue::create(eng::Value(KRPlatformPayloads::pushReceived(type, value))));
    });
}
