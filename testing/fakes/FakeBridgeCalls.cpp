// Every bridge function of the game, made from the call table, recording into the platform fake
// instead of calling Java: a request is recorded and answered by the fake's responders when it
// can be made; any other call is recorded and returns the scripted result of its Java method.
#include <string>
#include <vector>

#include "platform/KRAndroidCpp.h"
#include "testing/fakes/PlatformFake.h"

namespace {
std::string arg(int v) { return std::to_string(v); }
std::string arg(bool v) { return v ? "true" : "false"; }
std::string arg(const std::string& v) { return v; }
}  // namespace

#define KR_FAKE_ARG_Int(n) arg(n)
#define KR_FAKE_ARG_Bool(n) arg(n)
#define KR_FAKE_ARG_Text(n) arg(n)
#define KR_FAKE_ARG_

// What the fake does for each kind of call, inside its call scope (the arguments' texts included).
#define KR_FAKE_Void(java, args) call->record(java, {KR_UNPAREN_ args})
#define KR_FAKE_Bool(java, args) (call->record(java, {KR_UNPAREN_ args}), call->boolResult(java))
#define KR_FAKE_Int(java, args) (call->record(java, {KR_UNPAREN_ args}), call->intResult(java))
#define KR_FAKE_Text(java, args) (call->record(java, {KR_UNPAREN_ args}), call->textResult(java))
#define KR_FAKE_Request(java, args) call->request(java, {KR_UNPAREN_ args})

#define KR_FAKE_CALL(kind, name, java, signature, params)         \
    KR_RESULT_##kind Jni##name(KR_LIST(PARAM, params)) {          \
        PlatformFake::BridgeCall call;                            \
        return KR_FAKE_##kind(java, (KR_LIST(FAKE_ARG, params))); \
    }
KR_CALLS_INTO_JAVA(KR_FAKE_CALL)
