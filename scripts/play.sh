#!/usr/bin/env bash
# Sets up a fresh Debian machine if needed, builds, and runs the game: in a window where there is
# a display; otherwise a few automatic runs headless, with screenshots in out/.
# Arguments, when given, go to the game as they are (see `build/desktop/marblerush --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh
game=build/desktop/marblerush
if [ $# -gt 0 ]; then
  exec "$game" "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi
echo "No display: playing three automatic runs headless; screenshots go to out/."
script=$(mktemp)
trace=$(mktemp)
trap 'rm -f "$script" "$trace"' EXIT
# The menu once its start button stands ready, before the automatic player presses it; a run
# two seconds in.
cat > "$script" <<'EOS'
@menu screenshot mainmenu.png
@run+120 screenshot run.png
EOS
"$game" --headless --autoplay --runs 3 --param s_scoreUpperLimit=40 --trace \
  --script "$script" --output-dir out --data-dir out/data | tee "$trace"
ls out/*.png
# "<frame> gameover <score> <best>": the best score, kept in out/data for the next time (the
# game's last line on stderr tells the gold and the runs played so far, too).
best=$(awk '$2 == "gameover" { best = $4 } END { print best }' "$trace")
echo "Best score so far: ${best:-none} (progress kept in out/data)"
