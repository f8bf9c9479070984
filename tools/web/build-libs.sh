#!/usr/bin/env bash
# Builds the libraries the browser build links against (SDL2 and its image, font
# and sound satellites, FreeType, nlohmann-json) with emscripten, from Debian's
# own source packages, because emscripten's ports would download from the internet.
#   tools/web/build-libs.sh     prints the installed prefix on its last line
# The prefix is kept outside the clone, under ${XDG_CACHE_HOME:-~/.cache}/kalovra/, keyed
# on the source versions, emscripten's version and this script (which holds every
# flag): every clone and worktree on the machine shares it, and a rebuild happens only
# when one of those changes. A build happens in a folder of its own and is moved into
# place with one rename, so two builds at once cannot clash; a cached prefix is checked
# against its list of checksums before use.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache_dir="${XDG_CACHE_HOME:-$HOME/.cache}/kalovra"

# Source package name and the binary package whose version pins it: the browser
# build then uses the very versions the desktop build links against.
sources=(libsdl2:libsdl2-dev libsdl2-image:libsdl2-image-dev libsdl2-ttf:libsdl2-ttf-dev
  libsdl2-mixer:libsdl2-mixer-dev freetype:libfreetype-dev nlohmann-json3:nlohmann-json3-dev
  libwebp:libwebp-dev)

versions=()
for s in "${sources[@]}"; do
  v=$(dpkg-query -W -f='${Version}' "${s#*:}" 2>/dev/null || true)
  [[ -n "$v" ]] || v=$(apt-cache policy "${s#*:}" 2>/dev/null | awk '/Candidate:/ {print $2; exit}')
  [[ -n "$v" && "$v" != "(none)" ]] || { echo "build-libs: cannot tell which version of ${s%%:*} to build (is ${s#*:} known to apt?)" >&2; exit 1; }
  versions+=("${s%%:*}=$v")
done
# Read whole, never through a pipe a reader may close early: emcc would die of the
# broken pipe.
emver=$(emcc --version)
emver=${emver%%$'\n'*}
key=$( { printf '%s\n' "${versions[@]}" "$emver"; cat "$0"; } | sha256sum | cut -c1-16)
final="$cache_dir/libs-$key"
prefix="$final/prefix"
if [[ -f "$final/SHA256SUMS" ]] && (cd "$final" && sha256sum --check --quiet --strict SHA256SUMS >/dev/null 2>&1); then
  touch "$final/SHA256SUMS"  # when it was last used, for the clean-up below
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache_dir"
if [[ -e "$final" ]]; then
  echo "build-libs: the cached libraries in $final fail their checksums: building them again" >&2
  stale=$(mktemp -d "$cache_dir/.stale.XXXXXX")
  mv -T "$final" "$stale/old" 2>/dev/null || true
  rm -rf "$stale"
fi
root=$(mktemp -d "$cache_dir/.libs-$key.XXXXXX")
trap 'rm -rf "$root"' EXIT
build_prefix="$root/prefix"
mkdir -p "$root/src" "$root/apt/lists/partial" "$root/obj"
log="$cache_dir/libs-$key.log"
: >"$log"
echo "building the browser libraries into $final (log: $log)" >&2

# A private sources list with deb-src lines on the mirror the system already uses,
# so the machine's own apt configuration stays untouched.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null \
  | sed 's/#.*//' | grep -oE 'https?://[^ ]*/debian/?( |$)' | awk '!/security/ && !found {print $1; found=1}' || true)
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
srcdir() { find "$root/src" -maxdepth 1 -type d -name "$1-[0-9]*" -print -quit; }

# Built for size: every byte of code is part of a phone's first visit. Installed into
# the build's own folder, whose paths are made the final ones before the rename.
# Source paths as the program may quote them (an assertion's file name) are the build
# folder's, random: they are cut to the package's own, so two builds are the same bytes.
cflags="-ffile-prefix-map=$root/src/="
common=(-DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_FLAGS=$cflags" -DCMAKE_INSTALL_PREFIX="$build_prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_FIND_ROOT_PATH="$build_prefix" -DCMAKE_PREFIX_PATH="$build_prefix")
lib() {  # name source-dir cmake-options...
  local name=$1 src=$2; shift 2
  local own="$root/obj/$name.log"
  emcmake cmake -S "$src" -B "$root/obj/$name" "${common[@]}" "$@" >"$own" 2>&1 \
    && cmake --build "$root/obj/$name" -j "$jobs" >>"$own" 2>&1 \
    && cmake --install "$root/obj/$name" >>"$own" 2>&1
}
# Libraries that do not depend on each other are configured and built side by side
# (SDL2's configure alone is minutes of checks one after another).
side_by_side() {  # "name|source-dir|options..." ...
  local pids=() names=() failed=()
  for spec in "$@"; do
    IFS='|' read -r -a parts <<<"$spec"
    echo "  ${parts[0]}" >&2
    lib "${parts[@]}" &
    pids+=($!)
    names+=("${parts[0]}")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed+=("${names[$i]}")
    cat "$root/obj/${names[$i]}.log" >>"$log"
  done
  if ((${#failed[@]})); then
    echo "build-libs: ${failed[*]} failed (see $log)" >&2
    tail -20 "$root/obj/${failed[0]}.log" >&2
    exit 1
  fi
}

# FreeType with the drivers for the game's TrueType and CFF fonts only (the table of
# modules is what pulls each one into the program).
ftmodules="$(srcdir freetype)/include/freetype/config/ftmodule.h"
sed -i -E '/(t1_driver|t1cid_driver|pfr_driver|t42_driver|winfnt_driver|pcf_driver|bdf_driver|sdf_renderer|svg_renderer)_class/d' "$ftmodules"

# Lossless WebP is how the browser copy carries the art (tools/web/pack-assets.sh); its
# SSE2 code runs on WebAssembly's SIMD, which every browser with WebGL 2 has.
side_by_side \
  "nlohmann-json|$(srcdir nlohmann-json3)|-DJSON_BuildTests=OFF|-DJSON_Install=ON" \
  "SDL2|$(srcdir libsdl2)|-DSDL_SHARED=OFF|-DSDL_STATIC=ON|-DSDL_TEST=OFF|-DSDL_JOYSTICK=OFF|-DSDL_HAPTIC=OFF|-DSDL_SENSOR=OFF|-DSDL_HIDAPI=OFF|-DSDL_POWER=OFF|-DSDL_LOCALE=OFF|-DSDL_MISC=OFF" \
  "freetype|$(srcdir freetype)|-DFT_DISABLE_HARFBUZZ=ON|-DFT_DISABLE_ZLIB=ON|-DFT_DISABLE_PNG=ON|-DFT_DISABLE_BROTLI=ON|-DFT_DISABLE_BZIP2=ON" \
  "libwebp|$(srcdir libwebp)|-DWEBP_BUILD_ANIM_UTILS=OFF|-DWEBP_BUILD_CWEBP=OFF|-DWEBP_BUILD_DWEBP=OFF|-DWEBP_BUILD_GIF2WEBP=OFF|-DWEBP_BUILD_IMG2WEBP=OFF|-DWEBP_BUILD_VWEBP=OFF|-DWEBP_BUILD_WEBPINFO=OFF|-DWEBP_BUILD_WEBPMUX=OFF|-DWEBP_BUILD_EXTRAS=OFF|-DWEBP_BUILD_WEBP_JS=OFF|-DWEBP_BUILD_LIBWEBPMUX=OFF|-DWEBP_ENABLE_SIMD=ON|-DCMAKE_C_FLAGS=$cflags -msimd128|-DWEBP_NEAR_LOSSLESS=OFF"
# The pictures a phone's gallery holds: JPEG photos (an iPhone's HEIC arrives as JPEG
# through a file input), PNG screenshots, WebP, GIF and BMP, as the desktop decodes them.
side_by_side \
  "SDL2_image|$(srcdir libsdl2-image)|-DSDL2IMAGE_SAMPLES=OFF|-DSDL2IMAGE_VENDORED=OFF|-DSDL2IMAGE_DEPS_SHARED=OFF|-DSDL2IMAGE_BACKEND_STB=ON|-DSDL2IMAGE_PNG=ON|-DSDL2IMAGE_JPG=ON|-DSDL2IMAGE_AVIF=OFF|-DSDL2IMAGE_JXL=OFF|-DSDL2IMAGE_TIF=OFF|-DSDL2IMAGE_WEBP=ON|-DSDL2IMAGE_BMP=ON|-DSDL2IMAGE_GIF=ON|-DSDL2IMAGE_LBM=OFF|-DSDL2IMAGE_PCX=OFF|-DSDL2IMAGE_PNM=OFF|-DSDL2IMAGE_QOI=OFF|-DSDL2IMAGE_SVG=OFF|-DSDL2IMAGE_TGA=OFF|-DSDL2IMAGE_XCF=OFF|-DSDL2IMAGE_XPM=OFF|-DSDL2IMAGE_XV=OFF" \
  "SDL2_ttf|$(srcdir libsdl2-ttf)|-DSDL2TTF_SAMPLES=OFF|-DSDL2TTF_VENDORED=OFF|-DSDL2TTF_HARFBUZZ=OFF" \
  "SDL2_mixer|$(srcdir libsdl2-mixer)|-DSDL2MIXER_SAMPLES=OFF|-DSDL2MIXER_VENDORED=OFF|-DSDL2MIXER_DEPS_SHARED=OFF|-DSDL2MIXER_CMD=OFF|-DSDL2MIXER_WAVE=ON|-DSDL2MIXER_MP3=ON|-DSDL2MIXER_MP3_DRMP3=ON|-DSDL2MIXER_MP3_MPG123=OFF|-DSDL2MIXER_OPUS=OFF|-DSDL2MIXER_FLAC=OFF|-DSDL2MIXER_MOD=OFF|-DSDL2MIXER_MIDI=OFF|-DSDL2MIXER_VORBIS=OFF|-DSDL2MIXER_WAVPACK=OFF"

# SDL2_image decodes PNG with its bundled stb code, yet its installed config still
# asks for libpng.
sed -i -E 's/if\(SDL2IMAGE_(PNG|JPG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$build_prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
# The installed configs and scripts name the prefix they were installed into.
grep -rlF "$build_prefix" "$build_prefix" | while read -r f; do sed -i "s|$build_prefix|$prefix|g" "$f"; done || true
(cd "$root" && find prefix -type f -print0 | sort -z | xargs -0 sha256sum >SHA256SUMS)
rm -rf "$root/src" "$root/obj" "$root/apt"
# One rename puts it in place; should another build have got there first, theirs is as good.
mv -T "$root" "$final" 2>/dev/null || true
# Builds of other keys unused for a month are of no more use.
find "$cache_dir" -mindepth 2 -maxdepth 2 -path "$cache_dir/libs-*/SHA256SUMS" -mtime +30 -printf '%h\0' | xargs -0 -r rm -rf
echo "$prefix"
