#!/usr/bin/env bash
# Plays the game as a phone does: the Java stand-in of the phone's surface loads libMarbleRush.so
# with System.loadLibrary, draws on an OpenGL ES context without a window from a GL thread at
# 60 Hz, and delivers touches, the back key, pauses and resumes from its UI thread. The default
# session is a run played by taps from a cold start, the revive offer's "no video" message box,
# the back key closing the settings dialog, a pause and resume in the run and on the main menu,
# and a quit; pictures read back from the GL
# surface go to out/phone/, the session's events to stdout.
# Usage: phone.sh [--script FILE] [--seed N] [--param ID=VALUE]... [--platform-scenario NAME]
#                 [--size WxH] [--out DIR] [--data DIR] [--lang en|zh]
#        (a fresh data folder under the output folder unless --data is given; the default
#        session plays seed 11 unless --seed is given, with the revive offered at once and the
#        platform's "video-none" scenario)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
build=${MR_BUILD_DIR:-build}
bash scripts/build.sh "$build" >/dev/null
out=out/phone
data=
script=
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --seed|--size|--lang|--param|--platform-scenario) args+=("$1" "$2"); shift 2 ;;
    *) echo "phone.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ ! -e "$build/game/libPhoneStandIn.so" ]; then
  echo "phone.sh: $build/game/libPhoneStandIn.so is not built: the phone surface needs the OpenGL ES renderer's EGL library (engine_egl)" >&2
  exit 1
fi
mkdir -p "$out"
if [ -z "$data" ]; then
  data=$out/data
  rm -rf "$data"
fi
if [ -z "$script" ]; then
  # The default session's taps are those of the course seed 11 lays out, with the revive offered
  # in the first run and no video ready (its message box).
  script=tests/phone/sessions/cold-start.txt
  case " ${args[*]-} " in *" --seed "*) ;; *) args+=(--seed 11) ;; esac
  args+=(--param s_tipsRevive=0 --platform-scenario video-none)
fi
java -Xrs -cp "$build/desktop/classes" -Djava.library.path="$build/game" com.mintleaf.phone.PhoneSession \
  --data "$data" --assets "assets:$build/assets-gen" --script "$script" --out "$out" "${args[@]}"
ls "$out"/*.png
