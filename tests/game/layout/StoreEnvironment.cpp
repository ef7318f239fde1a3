/*
 * Registers the store's test environment with GoogleTest during static initialisation; GoogleTest
 * then owns it.
 */
#include "tests/game/app/StoreTestEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const kStoreEnvironment =
    ::testing::AddGlobalTestEnvironment(new mrtest::StoreTestEnvironment);
}  // namespace
