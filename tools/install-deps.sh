#!/usr/bin/env bash
# Installs the Debian packages the game needs, and only those that are missing.
#   tools/install-deps.sh play     what building and playing the game needs
#   tools/install-deps.sh          also what the tests and benchmarks need
#   tools/install-deps.sh ci       also a virtual display for the window tests, and clang
#   tools/install-deps.sh assets   also what regenerating the art and sound needs
#   tools/install-deps.sh web      also what building and testing the browser version needs
set -euo pipefail

packages=(build-essential cmake
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev)
if [[ "${1:-}" != "play" ]]; then
  # appstream and desktop-file-utils check the menu entry and the metadata an install puts in;
  # python3 runs the loudness test.
  packages+=(python3 libgtest-dev libgmock-dev libbenchmark-dev appstream desktop-file-utils)
fi
if [[ "${1:-}" == "ci" ]]; then
  packages+=(xvfb xauth clang)
fi
if [[ "${1:-}" == "assets" ]]; then
  packages+=(python3-pil librsvg2-bin sox libsox-fmt-mp3 lame imagemagick
    fonts-noto-core fonts-dejavu-core fonts-adf-gillius)
fi
if [[ "${1:-}" == "web" ]]; then
  # emscripten and Debian's own library sources (tools/web/build-libs.sh), the asset
  # packer's tools, a browser with a driver for the tests, and openssl for `make serve
  # TLS=1`. python3-munkres meets the fonttools dependency that apt would otherwise fill
  # with SciPy.
  packages+=(emscripten dpkg-dev optipng webp python3-munkres python3-fonttools python3-pil chromium openssl)
  # A node from elsewhere (NodeSource's) brings its own npm; Debian's would clash with it.
  command -v npm >/dev/null || packages+=(npm)
fi
if [[ "${1:-}" == "window" ]]; then
  : # a desktop session already has a display; nothing more to install
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
