#!/usr/bin/env bash
# Unpacks the ARM target's libraries and headers from Debian's archive (multiarch packages such as
# libexpat1-dev:arm64) into a sysroot folder that the cross toolchain files search:
#   build-sysroot/<arch>/usr/{include,lib/<triple>}      (MR_SYSROOT_DIR overrides build-sysroot)
# The packages are downloaded and unpacked, not installed: installed multiarch libraries must
# have exactly the build machine's versions of libc6 and the rest, which would force upgrades of
# the machine's own packages. C and C++ runtimes come with the cross compiler (/usr/<triple>).
# Usage: sysroot.sh arm64|armhf
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?"usage: sysroot.sh arm64|armhf"}
case "$arch" in
  arm64) triple=aarch64-linux-gnu ;;
  armhf) triple=arm-linux-gnueabihf ;;
  *) echo "sysroot.sh: unknown architecture '$arch' (arm64 or armhf)" >&2; exit 2 ;;
esac
PACKAGES=(
  libexpat1 libexpat1-dev zlib1g zlib1g-dev libpng16-16 libpng-dev
  libfreetype6 libfreetype-dev libbrotli1 libbrotli-dev libminizip1 libminizip-dev
  libmp3lame0 libmp3lame-dev libgtest-dev libgmock-dev libdeflate0 libdeflate-dev libpugixml1v5 libpugixml-dev
  libgles2 libgles-dev libegl1 libegl-dev libgl-dev libglvnd0
)
# Header-only, the same for every architecture.
ARCH_ALL_PACKAGES=(rapidjson-dev)
root=${MR_SYSROOT_DIR:-$PWD/build-sysroot}
sysroot=$root/$arch
stamp=$sysroot/.packages
want="${PACKAGES[*]} ${ARCH_ALL_PACKAGES[*]}"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  $SUDO dpkg --add-architecture "$arch"
  $SUDO apt-get update -qq
elif [ -z "$(apt-cache madison "libexpat1:$arch" 2>/dev/null)" ]; then
  $SUDO apt-get update -qq
fi

debs=$root/debs-$arch
rm -rf "$debs" "$sysroot"
mkdir -p "$debs" "$sysroot"
echo "Unpacking $arch libraries into $sysroot"
(cd "$debs" && apt-get download -qq "${PACKAGES[@]/%/:$arch}" "${ARCH_ALL_PACKAGES[@]}" 2>&1 | grep -v "unsandboxed" || true)
for deb in "$debs"/*.deb; do
  dpkg-deb -x "$deb" "$sysroot"
done
# Development links that point to an absolute path must point inside the sysroot instead.
find "$sysroot" -type l | while read -r link; do
  target=$(readlink "$link")
  if [ "${target#/}" != "$target" ]; then
    ln -sfnr "$sysroot$target" "$link"
  fi
done
for file in lib/$triple/libexpat.so lib/$triple/libz.so lib/$triple/libpng.so lib/$triple/libfreetype.so \
    lib/$triple/libminizip.so lib/$triple/libgtest.a lib/$triple/libdeflate.so lib/$triple/libpugixml.a \
    lib/$triple/libGLESv2.so include/GLES2/gl2.h include/KHR/khrplatform.h include/rapidjson/document.h; do
  if [ ! -e "$sysroot/usr/$file" ]; then
    echo "sysroot.sh: usr/$file missing in $sysroot" >&2
    exit 1
  fi
done
rm -rf "$debs"
echo "$want" >"$stamp"
