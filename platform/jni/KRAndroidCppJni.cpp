// The calls into the Java activity, one per row of the call table, each with its exact name and
// JNI signature (checked against its parameters as this file compiles). With no activity, or
// when a method cannot be found, nothing is called and the result is false, 0 or the empty
// text; a request then reports that it was not made.
#include "platform/KRAndroidCpp.h"
#include "platform/jni/KRJavaCall.h"
#include "platform/jni/KRJniSignature.h"

#define KR_JAVA_CALL_Void KRJavaCall::callVoid
#define KR_JAVA_CALL_Bool KRJavaCall::callBool
#define KR_JAVA_CALL_Int KRJavaCall::callInt
#define KR_JAVA_CALL_Text KRJavaCall::callString
#define KR_JAVA_CALL_Request KRJavaCall::callRequest
#define KR_IS_REQUEST_Void false
#define KR_IS_REQUEST_Bool false
#define KR_IS_REQUEST_Int false
#define KR_IS_REQUEST_Text false
#define KR_IS_REQUEST_Request true

#define KR_JNI_CALL(kind, name, java, signature, params)                                                 \
    static_assert(KRJniSignature::matches(&Jni##name, signature, KR_IS_REQUEST_##kind),                  \
                  "the JNI signature of " java " does not match the parameters of Jni" #name);           \
    KR_RESULT_##kind Jni##name(KR_LIST(PARAM, params)) {                                                 \
        return KR_JAVA_CALL_##kind(java, signature KR_SEQ(COMMA_ARG, params));                           \
    }
KR_CALLS_INTO_JAVA(KR_JNI_CALL)
