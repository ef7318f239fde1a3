// The bridge's compile-time check of a JNI signature against the native function's parameters
// and kind: it must refuse every kind of mismatch, not only accept the table's rows.
#include <gtest/gtest.h>

#include <string>

#include "platform/jni/KRJniSignature.h"

namespace {

// Stub functions lend their addresses to matches(), which compares parameter and result types with
// a signature string; the tests call none of them. Pairs that must match are static_asserts and
// stop the build, while pairs that must not match go through a table at run time.
void none() {}
bool request(int, const std::string&) { return true; }
std::string text(bool) { return {}; }
int number(int, int, const std::string&, bool) { return 0; }

using KRJniSignature::matches;

static_assert(matches(&none, "()V", false));
// The last argument marks a request: C++ returns bool here while the Java result is V. The same
// pair with false is in the refusal table, so the flag alone decides it.
static_assert(matches(&request, "(ILjava/lang/String;)V", true), "a request's Java method is void");
static_assert(matches(&text, "(Z)Ljava/lang/String;", false));
static_assert(matches(&number, "(IILjava/lang/String;Z)I", false));

TEST(JniSignatureTest, RefusesEveryKindOfMismatch) {
    struct Case {
        bool matched;
        const char* why;
    };
    const Case cases[] = {
        {matches(&none, "()Z", false), "wrong result"},
        {matches(&request, "(ILjava/lang/String;)Z", true), "a request whose Java method returns"},
        {matches(&request, "(ILjava/lang/String;)V", false), "a void Java method for a call returning bool"},
        {matches(&request, "(Ljava/lang/String;I)V", true), "parameters in the wrong order"},
        {matches(&request, "(I)V", true), "a parameter missing"},
        {matches(&request, "(ILjava/lang/String;I)V", true), "a parameter too many"},
        {matches(&text, "(I)Ljava/lang/String;", false), "int for bool"},
        {matches(&text, "(Z)Ljava/lang/Object;", false), "another class"},
        {matches(&number, "(IILjava/lang/String;Z)IV", false), "text after the result"},
        {matches(&number, "IILjava/lang/String;Z)I", false), "no opening parenthesis"},
        {matches(&none, "", false), "empty"},
    };
    // EXPECT, not ASSERT: one wrongly accepted signature does not hide the rows after it, and the
    // reason names the row.
    for (const Case& c : cases) EXPECT_FALSE(c.matched) << c.why;
}

}  // namespace
