#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (only those missing).
# Usage: bootstrap.sh [--arch arm64|armhf]
#   --arch also installs that ARM target's cross compiler and qemu-user, and unpacks the target's
#   libraries into a sysroot folder (see scripts/sysroot.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libexpat1-dev zlib1g-dev libpng-dev libfreetype-dev libminizip-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  rapidjson-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  default-jdk-headless fonts-wqy-microhei fonts-dejavu-core libmp3lame-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  android-platform-frameworks-native-headers android-liblog-dev
  libdeflate-dev libpugixml-dev libpixman-1-dev
)
arch=""
if [ "${1:-}" = "--arch" ]; then
  arch=${2:?"--arch needs arm64 or armhf"}
  case "$arch" in
    arm64) PACKAGES+=(g++-aarch64-linux-gnu qemu-user file binutils-aarch64-linux-gnu) ;;
    armhf) PACKAGES+=(g++-arm-linux-gnueabihf qemu-user file binutils-arm-linux-gnueabihf) ;;
    *) echo "bootstrap.sh: unknown architecture '$arch' (arm64 or armhf)" >&2; exit 2 ;;
  esac
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ -n "$arch" ]; then
  bash scripts/sysroot.sh "$arch"
fi
