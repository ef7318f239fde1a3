#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (only those missing).
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libexpat1-dev zlib1g-dev libpng-dev libfreetype-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  rapidjson-dev libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  default-jdk-headless fonts-wqy-microhei fonts-dejavu-core libmp3lame-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
