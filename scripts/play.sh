#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds, and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh
if [ -x build/desktop/marblerush ]; then
  exec build/desktop/marblerush "$@"
fi
echo "Built: engine library, game library, libMarbleRush.so, asset generator and tests in build/."
echo "The desktop host (build/desktop/marblerush) is not part of this build yet."
