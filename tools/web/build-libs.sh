#!/usr/bin/env bash
# Builds the libraries the browser build links against (SDL2 and its image, font
# and sound satellites, FreeType, nlohmann-json) with emscripten, from Debian's
# own source packages, because emscripten's ports would download from the internet.
#   tools/web/build-libs.sh BUILD_DIR     prints the installed prefix on its last line
# The prefix is cached under BUILD_DIR/libs/<key>, keyed on the source versions,
# emscripten's version and this script (which holds every flag), so a rebuild
# happens only when one of those changes.
set -euo pipefail

build_dir=$(realpath -m "${1:?usage: build-libs.sh BUILD_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Source package name and the binary package whose version pins it: the browser
# build then uses the very versions the desktop build links against.
sources=(libsdl2:libsdl2-dev libsdl2-image:libsdl2-image-dev libsdl2-ttf:libsdl2-ttf-dev
  libsdl2-mixer:libsdl2-mixer-dev freetype:libfreetype-dev nlohmann-json3:nlohmann-json3-dev
  libwebp:libwebp-dev)

versions=()
for s in "${sources[@]}"; do
  v=$(dpkg-query -W -f='${Version}' "${s#*:}" 2>/dev/null || true)
  [[ -n "$v" ]] || v=$(apt-cache policy "${s#*:}" 2>/dev/null | awk '/Candidate:/ {print $2}')
  [[ -n "$v" && "$v" != "(none)" ]] || { echo "build-libs: cannot tell which version of ${s%%:*} to build (is ${s#*:} known to apt?)" >&2; exit 1; }
  versions+=("${s%%:*}=$v")
done
emver=$(emcc --version | head -1)
key=$( { printf '%s\n' "${versions[@]}" "$emver"; cat "$0"; } | sha256sum | cut -c1-16)
root="$build_dir/libs/$key"
prefix="$root/prefix"
if [[ -f "$root/done" ]]; then
  echo "$prefix"
  exit 0
fi

rm -rf "$root"
mkdir -p "$root/src" "$root/apt/lists/partial" "$root/obj"
log="$root/build.log"
echo "building the browser libraries into $prefix (log: $log)" >&2

# A private sources list with deb-src lines on the mirror the system already uses,
# so the machine's own apt configuration stays untouched.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
  | sed 's/#.*//' | grep -oE 'https?://[^ ]*/debian/?( |$)' | grep -v security | head -1 | tr -d ' ' || true)
mirror=${mirror:-http://deb.debian.org/debian}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$root/apt/sources.list" <<SRC
deb-src $mirror $codename main
deb-src $mirror $codename-updates main
SRC
apt_opts=(-o "Dir::Etc::SourceList=$root/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$root/apt/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update -qq >>"$log" 2>&1 || { echo "build-libs: apt-get update on the private source list failed (see $log)" >&2; exit 1; }
cd "$root/src"
for v in "${versions[@]}"; do
  apt-get "${apt_opts[@]}" source --download-only -qq "$v" >>"$log" 2>&1 \
    || apt-get "${apt_opts[@]}" source --download-only -qq "${v%%=*}" >>"$log" 2>&1 \
    || { echo "build-libs: cannot download the source of ${v%%=*} (see $log)" >&2; exit 1; }
done
for dsc in *.dsc; do
  dpkg-source -x --skip-debianization "$dsc" >>"$log" 2>&1
done
srcdir() { find "$root/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Built for size: every byte of code is part of a phone's first visit.
common=(-DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
lib() {  # name source-dir cmake-options...
  local name=$1 src=$2; shift 2
  echo "  $name" >&2
  emcmake cmake -S "$src" -B "$root/obj/$name" "${common[@]}" "$@" >>"$log" 2>&1 \
    && cmake --build "$root/obj/$name" -j "$jobs" >>"$log" 2>&1 \
    && cmake --install "$root/obj/$name" >>"$log" 2>&1 \
    || { echo "build-libs: $name failed (see $log)" >&2; tail -20 "$log" >&2; exit 1; }
}

# FreeType with the drivers for the game's TrueType and CFF fonts only (the table of
# modules is what pulls each one into the program).
ftmodules="$(srcdir freetype)/include/freetype/config/ftmodule.h"
sed -i -E '/(t1_driver|t1cid_driver|pfr_driver|t42_driver|winfnt_driver|pcf_driver|bdf_driver|sdf_renderer|svg_renderer)_class/d' "$ftmodules"

lib nlohmann-json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
lib SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
lib freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON
# Lossless WebP is how the browser copy carries the art (tools/web/pack-assets.sh).
lib libwebp "$(srcdir libwebp)" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
  -DWEBP_ENABLE_SIMD=OFF -DWEBP_NEAR_LOSSLESS=OFF
# The pictures a phone's gallery holds: JPEG photos (an iPhone's HEIC arrives as JPEG
# through a file input), PNG screenshots, WebP, GIF and BMP, as the desktop decodes them.
lib SDL2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=ON \
  -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
lib SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
lib SDL2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF

# SDL2_image decodes PNG with its bundled stb code, yet its installed config still
# asks for libpng.
sed -i -E 's/if\(SDL2IMAGE_(PNG|JPG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
# Built once per key; older builds are of no more use.
find "$build_dir/libs" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
touch "$root/done"
echo "$prefix"
