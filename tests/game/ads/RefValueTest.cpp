// Event payload holders: auto-released by the frame, copies out, and map payloads that are safe
// to walk straight from a holder's copy.
#include <gtest/gtest.h>

#include "events/KRRefValue.h"
#include "testing/Harness.h"

// The holders belong to the autorelease pool alone, so the count is back at its start after one
// frame. A listener that needs the value for longer has to take the value and not keep the
// pointer.
TEST(RefValue, HoldersLiveUntilTheEndOfTheFrame) {
    mrtest::Harness harness;
    const int64_t before = eng::Ref::liveCount();
    KRIntValue* number = KRIntValue::create(7);
    KRStringValue* text = KRStringValue::create("CompletedVungleVedio");
    EXPECT_EQ(number->getRefValue(), 7);
    number->setRefValue(-3);
    EXPECT_EQ(number->getRefValue(), -3);
    EXPECT_EQ(text->getRefValue(), "CompletedVungleVedio");
    EXPECT_EQ(eng::Ref::liveCount(), before + 2);
    harness.step();
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST(RefValue, MapPayloadCopiesAreDeepAndSafeToWalk) {
    mrtest::Harness harness;
    KRVariantValue* holder = KRVariantValue::create(eng::Value(eng::ValueMap{{"nCredit", 5}, {"type", "tag"}}));
    eng::Value copy = holder->getRefValue();
    holder->setRefValue(eng::Value(eng::ValueMap{{"nCredit", 6}}));
    EXPECT_EQ(copy.asValueMap().at("nCredit").asInt(), 5) << "a copy does not follow the holder";

    std::string walked;
    // If the copy is a temporary, it dies before the first pass of the loop in C++ before C++23.
    // The walk is sound only when asValueMap() gives a temporary's map out by value and not by
    // reference.
    for (const auto& [key, value] : holder->getRefValue().asValueMap()) walked += key + std::to_string(value.asInt());
    EXPECT_EQ(walked, "nCredit6");
    EXPECT_EQ(copy.asValueMap().at("type").asString(), "tag");
    EXPECT_EQ(copy.asValueMap().at("type").asInt(), 0) << "another type reads as its default";
    // A number read as a map gives an empty map, so a loop over the wrong kind of payload simply
    // does nothing.
    EXPECT_TRUE(eng::Value(3).asValueMap().empty());
}
