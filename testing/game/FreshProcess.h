#pragma once
// The game as a new process finds it, for tests and benchmarks that run it in one process
// after another: every singleton and store starts afresh; and the menus' content loaded as the
// game scene loads it.

namespace mrtest {

// The random generator's seed after a fresh start, unless a test picks its own.
constexpr long kTestSeed = 20260314;

// Every singleton and store the game reads starts afresh (the platform fake forgets its calls,
// scripts and responders); the random generator is seeded with `seed` after the global state's
// creation has seeded it.
void freshProcess(long seed = kTestSeed);

// The pictures and armatures the menus name, loaded the way the game scene loads them.
void loadMenuContent();

}  // namespace mrtest
